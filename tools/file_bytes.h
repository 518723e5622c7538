// Whole-file reads for the small files the tools parse (constants, descriptors, archive indexes).
// Only regular files are read (a named pipe or a device may never end). A failure names the file
// and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tools {

// maxBytes: a larger file is refused by its size before any byte is read, and a file that grows past
// it while read is refused there.
[[nodiscard]] bool readFileBytes(const std::filesystem::path& path, std::string& bytes, std::string& error,
                                 std::size_t maxBytes = SIZE_MAX);

}  // namespace tools

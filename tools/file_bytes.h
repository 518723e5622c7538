// Whole-file reads for the small files the tools parse (constants, descriptors, archive indexes).
// Only regular files are read (a named pipe or a device may never end). A failure names the file
// and the reason.
#pragma once

#include <filesystem>
#include <string>

namespace tools {

[[nodiscard]] bool readFileBytes(const std::filesystem::path& path, std::string& bytes, std::string& error);

}  // namespace tools

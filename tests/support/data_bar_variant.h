// Test helper: a copy of a data.bar with some entries replaced or dropped, or with entries the packer
// refuses put first, and the text pack of a language cut to its first texts. For the tests that
// feed the program damaged data files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_index.h"
#include "tools/bar_writer.h"
#include "tools/file_bytes.h"
#include "tools/pack_writer.h"

// Entry name -> new bytes, or nullopt to drop the entry.
using DataBarEdits = std::map<std::string, std::optional<std::string>>;

inline void writeDataBarVariant(const std::filesystem::path& from, const std::filesystem::path& to,
                                const DataBarEdits& edits) {
    std::string archive, error;
    ASSERT_TRUE(tools::readFileBytes(from, archive, error)) << error;
    std::vector<archive::IndexEntry> index;
    ASSERT_TRUE(archive::readIndex(archive, index, error)) << error;
    std::vector<tools::BarEntry> entries;
    for (const auto& entry : index) {
        std::string name;
        for (char16_t c : entry.name) name.push_back(static_cast<char>(c));
        if (!name.empty() && name[0] == '/') name.erase(0, 1);
        const auto edit = edits.find(name);
        if (edit == edits.end()) {
            entries.push_back(tools::BarEntry::fromBytes(
                name, archive.substr(static_cast<size_t>(entry.offset), static_cast<size_t>(entry.size))));
        } else if (edit->second) {
            entries.push_back(tools::BarEntry::fromBytes(name, *edit->second));
        }
    }
    ASSERT_TRUE(tools::writeArchive(to, entries, error)) << error;
}

// A copy of a data.bar with more entries put before its own, each a copy of one of its entries'
// bytes under the name given, written as given: the packer refuses what these are for (a name
// twice, an empty name, a path).
struct LeadingEntry {
    std::string name;
    std::string copyOf;
};
inline void writeDataBarWithLeadingEntries(const std::filesystem::path& from, const std::filesystem::path& to,
                                           const std::vector<LeadingEntry>& leading) {
    std::string archive, error;
    ASSERT_TRUE(tools::readFileBytes(from, archive, error)) << error;
    std::vector<archive::IndexEntry> index;
    ASSERT_TRUE(archive::readIndex(archive, index, error)) << error;
    std::vector<std::pair<std::string, std::string>> entries;
    auto bytesOf = [&](const std::string& name) {
        for (const auto& entry : index)
            if (std::u16string(name.begin(), name.end()) == entry.name)
                return archive.substr(static_cast<size_t>(entry.offset), static_cast<size_t>(entry.size));
        ADD_FAILURE() << "no entry " << name;
        return std::string();
    };
    for (const LeadingEntry& entry : leading) entries.emplace_back(entry.name, bytesOf(entry.copyOf));
    for (const auto& entry : index) {
        const std::string name(entry.name.begin(), entry.name.end());
        entries.emplace_back(name, bytesOf(name));
    }
    uint32_t offset = 2;
    for (const auto& [name, bytes] : entries) offset += static_cast<uint32_t>(2 + name.size() + 8);
    std::string out;
    auto put = [&out](uint32_t v, int n) {
        for (int shift = 8 * (n - 1); shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    put(static_cast<uint32_t>(entries.size()), 2);
    for (const auto& [name, bytes] : entries) {
        put(static_cast<uint32_t>(name.size()), 2);
        out += name;
        put(offset, 4);
        put(static_cast<uint32_t>(bytes.size()), 4);
        offset += static_cast<uint32_t>(bytes.size());
    }
    for (const auto& entry : entries) out += entry.second;
    std::ofstream(to, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// A one-item pack (one sub-file) whose item is a text pack of `count` texts "t0", "t1", ...
inline std::string shortTextPack(int count) {
    std::string payload(4, '\0');
    auto putInt = [&payload](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) payload[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    putInt(0, static_cast<uint32_t>(count));
    std::string texts;
    for (int i = 0; i < count; ++i) {
        texts += "t" + std::to_string(i);
        payload += std::string(4, '\0');
        putInt(payload.size() - 4, static_cast<uint32_t>(texts.size()));
    }
    payload += texts;
    std::vector<std::string> subFiles;
    std::string error;
    EXPECT_TRUE(tools::writePack({tools::PackItem{false, 0, false, payload}}, {0}, subFiles, error)) << error;
    return subFiles.empty() ? std::string() : subFiles[0];
}

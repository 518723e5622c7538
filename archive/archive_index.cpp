// The index reader. Bytes are pulled in index order and counted, so every failure names the byte
// where its entry starts; nothing of the index is kept unless all of it is sound.
#include "archive/archive_index.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>

#include "archive/modified_utf8.h"

namespace archive {

namespace {

// The archive's bytes in order, counting what was taken; false once the data ends early.
class IndexBytes {
public:
    IndexBytes(const ReadBytes& read, uint64_t archiveSize) : m_read(read), m_archiveSize(archiveSize) {}

    // Loops because a reader may hand over fewer bytes than asked; a zero means the data has
    // ended, and a count above what was asked is treated the same way. The position moves only
    // when all n bytes arrived.
    [[nodiscard]] bool take(uint8_t* into, std::size_t n) {
        std::size_t got = 0;
        while (got < n) {
            const std::size_t k = m_read(into + got, n - got);
            if (k == 0 || k > n - got) return false;
            got += k;
        }
        m_pos += n;
        return true;
    }
    [[nodiscard]] bool u16(uint16_t& v) {
        uint8_t b[2];
        if (!take(b, 2)) return false;
        // Big-endian: the bytes 0x01 0x02 give 258.
        v = static_cast<uint16_t>((b[0] << 8) | b[1]);
        return true;
    }
    [[nodiscard]] bool s32(int32_t& v) {
        uint8_t b[4];
        if (!take(b, 4)) return false;
        // Built as unsigned so that shifting the top byte cannot overflow; FF FF FF FE gives -2.
        v = static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                                 (static_cast<uint32_t>(b[2]) << 8) | b[3]);
        return true;
    }
    // True when n more bytes lie inside the archive.
    [[nodiscard]] bool fits(uint64_t n) const { return m_pos <= m_archiveSize && m_archiveSize - m_pos >= n; }
    [[nodiscard]] uint64_t pos() const { return m_pos; }

private:
    // Held by reference: the reader must outlive this object, as it does within readIndex.
    const ReadBytes& m_read;
    uint64_t m_archiveSize;
    // Bytes taken so far, used to name the byte where each failing entry starts.
    uint64_t m_pos = 0;
};

}  // namespace

bool readIndex(const ReadBytes& read, uint64_t archiveSize, std::vector<IndexEntry>& entries, std::string& error) {
    IndexBytes in(read, archiveSize);
    uint16_t count16 = 0;
    if (!in.u16(count16)) {
        error = "shorter than the 2-byte entry count";
        return false;
    }
    // The count is read as signed s16, so 0x8000 becomes -32768 and is refused below.
    const auto count = static_cast<int16_t>(count16);
    if (count < 0) {
        error = "entry count " + std::to_string(count) + " is negative (more than 32767 entries)";
        return false;
    }
    // The whole index first, so an index cut short is reported as such rather than as an entry
    // that runs past the end of what little was read.
    std::vector<IndexEntry> result;
    std::vector<uint64_t> starts;
    // The count is at most 32767 here, so the reservation stays bounded.
    result.reserve(static_cast<std::size_t>(count));
    // Reused for every entry so its buffer is not reallocated each time.
    std::string name;
    for (int i = 0; i < count; ++i) {
        const uint64_t start = in.pos();
        // Prefixes the entry's index and start byte and returns false, so each check can end with
        // return fail(...).
        const auto fail = [&](const std::string& message) {
            error = "index entry " + std::to_string(i) + " at byte " + std::to_string(start) + ": " + message;
            return false;
        };
        uint16_t length = 0;
        // The length is checked against what is left of the file before resizing, so a length
        // beyond the file fails without reading.
        if (!in.u16(length) || !in.fits(length)) return fail("index cut short inside the name");
        name.resize(length);
        if (!in.take(reinterpret_cast<uint8_t*>(name.data()), length)) return fail("index cut short inside the name");
        IndexEntry entry;
        if (!decodeModifiedUtf8(name, entry.name)) return fail("name is not modified UTF-8");
        if (!in.s32(entry.offset) || !in.s32(entry.size)) return fail("index cut short after the name");
        result.push_back(std::move(entry));
        starts.push_back(start);
    }
    // Offsets and sizes are checked only after the whole index has been read.
    for (std::size_t i = 0; i < result.size(); ++i) {
        const IndexEntry& entry = result[i];
        const std::string where = "index entry " + std::to_string(i) + " at byte " + std::to_string(starts[i]) +
                                  ": \"" + printableUtf16(entry.name) + "\" ";
        // Negative values are refused first so that the 64-bit casts below cannot wrap.
        if (entry.offset < 0 || entry.size < 0) {
            error = where + "has offset " + std::to_string(entry.offset) + " and size " + std::to_string(entry.size);
            return false;
        }
        // Both values are at most 2^31-1, so the sum cannot overflow. Offset 100 with size 50 in a
        // 120-byte file ends at 150 and is refused.
        const uint64_t end = static_cast<uint64_t>(entry.offset) + static_cast<uint64_t>(entry.size);
        if (end > archiveSize) {
            error = where + "ends at byte " + std::to_string(end) + ", past the end of the " +
                    std::to_string(archiveSize) + "-byte file";
            return false;
        }
    }
    // The caller's vector is replaced only when every entry passed.
    entries = std::move(result);
    return true;
}

bool readIndex(std::string_view archive, std::vector<IndexEntry>& entries, std::string& error) {
    std::size_t at = 0;
    const ReadBytes read = [&](uint8_t* into, std::size_t n) {
        // at never exceeds the view's size, so the subtraction cannot wrap; at the end k is 0,
        // which take reads as the end of the data.
        const std::size_t k = std::min(n, archive.size() - at);
        if (k > 0) std::memcpy(into, archive.data() + at, k);
        at += k;
        return k;
    };
    return readIndex(read, archive.size(), entries, error);
}

bool readIndexFile(const std::filesystem::path& path, std::vector<IndexEntry>& entries, std::string& error) {
    std::error_code ec;
    // The file's size bounds the entries, but only the index's bytes are read.
    const uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        return false;
    }
    // The fclose deleter closes the file on every return path.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = path.string() + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // fread gives 0 both at the end of the file and on an error, and either one stops take.
    const ReadBytes read = [&](uint8_t* into, std::size_t n) { return std::fread(into, 1, n, file.get()); };
    return readIndex(read, size, entries, error);
}

bool checkEntryNames(const std::vector<IndexEntry>& entries, std::string& error) {
    // Maps each case-folded name to the first entry that used it.
    std::map<std::u16string, std::size_t> firstOfName;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::u16string& name = entries[i].name;
        const std::string quoted = "\"" + printableUtf16(name) + "\"";
        if (name.empty()) {
            error = "the index holds an empty name (entry " + std::to_string(i) + ")";
            return false;
        }
        if (name.find_first_of(u"/\\") != std::u16string::npos || name.find(u"..") != std::u16string::npos) {
            error =
                "the index names " + quoted + " (entry " + std::to_string(i) + "): a name holds no '/', '\\' or \"..\"";
            return false;
        }
        std::u16string folded = name;
        // Only ASCII A-Z is folded, so "Data.BIN" and "data.bin" collide while other letters keep
        // their case.
        for (char16_t& c : folded)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        // emplace keeps the existing entry; isNew is false for a repeated name, and first then
        // gives the earlier index.
        const auto [first, isNew] = firstOfName.emplace(std::move(folded), i);
        if (!isNew) {
            error = "the index names " + quoted + " twice (entries " + std::to_string(first->second) + " and " +
                    std::to_string(i) + ")";
            return false;
        }
    }
    return true;
}

std::string formatIndex(const std::vector<IndexEntry>& entries) {
    // The count line reads "1 entry" for one and "N entries" otherwise.
    std::string out = std::to_string(entries.size()) + (entries.size() == 1 ? " entry\n" : " entries\n");
    for (const IndexEntry& entry : entries) {
        char numbers[32];
        // Each number is right-aligned in 10 columns; two signed 32-bit values plus their spaces
        // fit in the 32-byte buffer.
        std::snprintf(numbers, sizeof numbers, "%10d %10d ", entry.offset, entry.size);
        out += numbers;
        out += printableUtf16(entry.name);
        out += '\n';
    }
    return out;
}

}  // namespace archive

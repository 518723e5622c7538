// A level the shipped data file cannot give as built is refused at load, as a user meets it (the main
// menu, the box saying the level could not be loaded, a log line naming why): its sprites entry
// damaged in the data file's index or inside its pack, or another level's pack under its name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actors/z.h"
#include "archive/archive_index.h"
#include "game/cgame.h"
#include "game/cgame_level_tables.h"
#include "tests/game/loader_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

uint32_t u32le(const std::string& b, std::size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    return v;
}
void putU32le(std::string& b, std::size_t at, uint32_t v) {
    for (std::size_t k = 0; k < 4; ++k) b[at + k] = static_cast<char>(v >> (8 * k) & 0xFF);
}
void putS32be(std::vector<uint8_t>& b, std::size_t at, int32_t v) {
    for (std::size_t k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * k));
}

// Sub-file 0 of a pack: u16 item count, u16 sub-file count, a u16 first item per sub-file, then the
// sub-file's item offsets (u32, one more than its items).
struct PackTable {
    std::size_t items = 0, offsetsAt = 0;
    explicit PackTable(const std::string& pack) {
        items = static_cast<unsigned char>(pack[0]) | static_cast<unsigned char>(pack[1]) << 8;
        const std::size_t subFiles = static_cast<unsigned char>(pack[2]) | static_cast<unsigned char>(pack[3]) << 8;
        offsetsAt = 4 + 2 * subFiles;
    }
    [[nodiscard]] std::size_t offsetOf(std::size_t item) const { return offsetsAt + 4 * item; }
};

class LoaderDamagedDataTest : public LoaderTest {
protected:
    // The shipped data file's entries, in its order.
    static Entries shipped() {
        const std::vector<uint8_t> file = readFile(BRINDLEX_DATA_BAR);
        const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
        std::vector<archive::IndexEntry> index;
        std::string error;
        EXPECT_TRUE(archive::readIndex(bytes, index, error)) << error;
        Entries out;
        for (const archive::IndexEntry& e : index)
            out.emplace_back(
                std::string(e.name.begin(), e.name.end()),
                std::string(bytes.substr(static_cast<std::size_t>(e.offset), static_cast<std::size_t>(e.size))));
        return out;
    }
    static std::string& entry(Entries& entries, const std::string& name) {
        for (auto& [n, bytes] : entries)
            if (n == name) return bytes;
        ADD_FAILURE() << name;
        return entries.front().second;
    }

    // Writes the entries as the data file; `index` then changes its index in place before the game
    // reads it: the offset and size fields of the entry named, found by the name's bytes.
    void useEntries(const Entries& entries, int level, const std::string& indexed = {},
                    const std::function<void(int32_t& offset, int32_t& size)>& index = {}) {
        std::vector<tools::BarEntry> bar;
        for (const auto& [name, bytes] : entries) bar.push_back(tools::BarEntry::fromBytes(name, bytes));
        std::string error;
        ASSERT_TRUE(tools::writeArchive(temp.path() / "data.bar", std::move(bar), error)) << error;
        if (index) {
            std::vector<uint8_t> file = readFile((temp.path() / "data.bar").c_str());
            std::vector<archive::IndexEntry> read;
            ASSERT_TRUE(archive::readIndex(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                                           read, error));
            // The fields follow the name: u16 length, the name, s32 offset, s32 size (big-endian).
            std::size_t at = 2;
            for (const archive::IndexEntry& e : read) {
                at += 2 + e.name.size();
                if (std::string(e.name.begin(), e.name.end()) == indexed) {
                    int32_t offset = e.offset, size = e.size;
                    index(offset, size);
                    putS32be(file, at, offset);
                    putS32be(file, at + 4, size);
                }
                at += 8;
            }
            temp.write("data.bar", std::string(file.begin(), file.end()));
        }
        useData(temp.path() / "data.bar");
        Z::buildTypeSpriteMap();
        cGame::copyActorTables();
        cGame::setLevel(level);
    }
};

// Level 2 needs sprites of the sprites pack (its mask names 0, 2, 13, 15, 22 and those of its actors);
// each damage keeps at least one of them from being read.
TEST_F(LoaderDamagedDataTest, ASpritesEntryThatCannotBeReadKeepsTheLevelFromPlay) {
    using Damage = std::function<void(std::string & pack, int32_t & offset, int32_t & size)>;
    // Every LZMA item's unpacked size (after its kind byte and the 5 bytes of properties and dictionary).
    const auto lzmaSizes = [](uint32_t (*size)(uint32_t)) {
        return [size](std::string& pack, int32_t&, int32_t&) {
            const PackTable table(pack);
            for (std::size_t item = 0; item < table.items; ++item) {
                const std::size_t at = u32le(pack, table.offsetOf(item)), end = u32le(pack, table.offsetOf(item + 1));
                if (end - at < 14 || static_cast<unsigned char>(pack[at]) < 127) continue;
                putU32le(pack, at + 6, size(u32le(pack, at + 6)));
            }
        };
    };
    struct Case {
        const char* what;
        Damage damage;
        bool inIndex;  // the change is to the data file's index
    };
    const Case cases[] = {
        {"index: the size cut to the pack's header", [](std::string&, int32_t&, int32_t& size) { size = 6; }, true},
        {"index: the size cut inside the offsets", [](std::string&, int32_t&, int32_t& size) { size = 40; }, true},
        {"index: the size halved", [](std::string&, int32_t&, int32_t& size) { size /= 2; }, true},
        {"index: the size 0", [](std::string&, int32_t&, int32_t& size) { size = 0; }, true},
        {"index: the offset one on", [](std::string&, int32_t& offset, int32_t& size) { ++offset, --size; }, true},
        {"index: the offset on its last bytes",
         [](std::string&, int32_t& offset, int32_t& size) { offset += size - 16, size = 16; }, true},
        {"pack: an offset past the end",
         [](std::string& pack, int32_t&, int32_t&) { putU32le(pack, PackTable(pack).offsetOf(20), 0x7FFFFFFF); },
         false},
        {"pack: an offset before the one before",
         [](std::string& pack, int32_t&, int32_t&) { putU32le(pack, PackTable(pack).offsetOf(10), 3); }, false},
        {"pack: the item count 10", [](std::string& pack, int32_t&, int32_t&) { pack[0] = 10, pack[1] = 0; }, false},
        {"pack: the sub-file count 0", [](std::string& pack, int32_t&, int32_t&) { pack[2] = pack[3] = 0; }, false},
        {"lzma: sizes 0", lzmaSizes([](uint32_t) { return 0u; }), false},
        {"lzma: sizes 1", lzmaSizes([](uint32_t) { return 1u; }), false},
        {"lzma: sizes halved", lzmaSizes([](uint32_t s) { return s / 2; }), false},
        {"lzma: sizes one more", lzmaSizes([](uint32_t s) { return s + 1; }), false},
        {"lzma: sizes past the cap", lzmaSizes([](uint32_t) { return 0x7FFFFFFFu; }), false},
        {"lzma: sizes negative", lzmaSizes([](uint32_t) { return 0xFFFFFFFFu; }), false},
    };
    const Entries original = shipped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorldStatics();
        Entries entries = original;
        int32_t offset = 0, size = 0;
        if (c.inIndex) {
            useEntries(entries, 2, "sprites", [&](int32_t& o, int32_t& s) {
                std::string unused;
                c.damage(unused, o, s);
            });
        } else {
            c.damage(entry(entries, "sprites"), offset, size);
            useEntries(entries, 2);
        }
        expectLevelRefused(2, "of pack \"sprites\" is missing or malformed; the level cannot be played without it", -1);
    }
}

// Another level's pack under the level's name, every ordered pair of the shipped levels: the level's
// table says which tile layers its pack holds, three items each after the records and the triggers,
// and a pack of another shape is refused before its items are read; one of the same shape (levels
// that share their tables, the races) names another level in its first layer's header (item 3).
TEST_F(LoaderDamagedDataTest, AnotherLevelsPackUnderTheLevelsNameIsRefused) {
    const auto itemsOf = [](int level) {
        int items = 2;
        for (int k = 0; k < level_tables::kLayersPerLevel; ++k)
            if (k != 1 && level_tables::kLayerItems[level * level_tables::kLayersPerLevel + k] >= 0) items += 3;
        return items;
    };
    const Entries original = shipped();
    int sameShape = 0;
    for (int level = 0; level < level_tables::kLevelCount; ++level) {
        for (int packOf = 0; packOf < level_tables::kLevelCount; ++packOf) {
            if (packOf == level) continue;
            SCOPED_TRACE("level " + std::to_string(level) + " with level " + std::to_string(packOf) + "'s pack");
            resetWorldStatics();
            Entries entries = original;
            const std::string name = "level" + std::to_string(level);
            entry(entries, name) = entry(entries, "level" + std::to_string(packOf));
            useEntries(entries, level);
            const std::string head = "loader: level " + std::to_string(level) + ": ";
            if (itemsOf(packOf) != itemsOf(level)) {
                expectLevelRefused(level,
                                   head + "pack \"" + name + "\" holds " + std::to_string(itemsOf(packOf)) +
                                       " items, the level's " + std::to_string(itemsOf(level)) +
                                       ": it is not the level's own",
                                   3);
            } else {
                ++sameShape;
                expectLevelRefused(level,
                                   head + "item 3 of pack \"" + name + "\" is a tile layer of level " +
                                       std::to_string(packOf) + ": it is not the level's own",
                                   4);
            }
        }
    }
    EXPECT_EQ(sameShape, 5 * 4 + 3 * 2 + 2 * 1);  // {0, 2, 3, 8, 9}, the races {1, 4, 7} and {5, 6}
}

}  // namespace

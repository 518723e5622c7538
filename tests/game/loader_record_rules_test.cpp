// The loader holds a built level's actor records to the level compiler's rules: every shipped level,
// compiled from its source as the build does, loads to play; with one of its records changed to break
// a rule, the level is not played: back to the main menu with the box saying it could not be loaded,
// and a log line naming the level, the record (its index, id and type) and the rule.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actors/actor_kinds.h"
#include "actors/z.h"
#include "archive/archive_index.h"
#include "game/cgame.h"
#include "tests/game/loader_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/level_source.h"

namespace {

using Records = std::vector<std::vector<int>>;

const char* const kSources[] = {"level0.pack/mossmere.level",    "level1.pack/updraft.level",
                                "level2.pack/copperworks.level", "level3.pack/smelter.level",
                                "level4.pack/stormcloud.level",  "level5.pack/drowned_vault.level",
                                "level6.pack/kelp_abyss.level",  "level7.pack/starfall.level",
                                "level8.pack/skyhollow.level",   "level9.pack/gloam_throne.level"};
const std::string kAssets = BRINDLEX_FIXTURES "/../../assets";

// A level as the build compiles it (once a run).
const tools::CompiledLevelFile& builtLevel(int level) {
    static std::map<int, tools::CompiledLevelFile> built;
    auto [at, fresh] = built.try_emplace(level);
    if (fresh) {
        std::string error;
        EXPECT_TRUE(tools::compileLevelFile(kAssets + "/" + kSources[level], kAssets, at->second, error)) << error;
    }
    return at->second;
}

// The actor item's records: a count byte, then that many 16-bit values, read sign-extended.
Records readRecords(const std::string& item) {
    Records out;
    for (std::size_t at = 0; at < item.size();) {
        const std::size_t n = static_cast<unsigned char>(item[at++]);
        std::vector<int> values;
        for (std::size_t k = 0; k < n; ++k, at += 2)
            values.push_back(static_cast<int16_t>(static_cast<unsigned char>(item[at]) |
                                                  static_cast<unsigned char>(item[at + 1]) << 8));
        out.push_back(std::move(values));
    }
    return out;
}

std::string writeRecords(const Records& records) {
    std::string out;
    for (const std::vector<int>& values : records) {
        out += static_cast<char>(values.size());
        for (int v : values) out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
    }
    return out;
}

class LoaderRecordRulesTest : public LoaderTest {
protected:
    // The shipped data file with level `level`'s pack built from `records` and the rest of its source.
    void useLevel(int level, const Records& records) { useLevel(level, writeRecords(records)); }
    // The same with its actor item's bytes as given.
    void useLevel(int level, const std::string& recordsItem) {
        const std::vector<uint8_t> shipped = readFile(BRINDLEX_DATA_BAR);
        const std::string_view bytes(reinterpret_cast<const char*>(shipped.data()), shipped.size());
        std::vector<archive::IndexEntry> index;
        std::string error;
        ASSERT_TRUE(archive::readIndex(bytes, index, error)) << error;
        const std::string packName = "level" + std::to_string(level);
        std::vector<tools::BarEntry> entries;
        for (const archive::IndexEntry& e : index) {
            const std::string name(e.name.begin(), e.name.end());
            if (name == packName) continue;
            entries.push_back(tools::BarEntry::fromBytes(
                name, std::string(bytes.substr(static_cast<std::size_t>(e.offset), static_cast<std::size_t>(e.size)))));
        }
        std::vector<tools::PackItem> items;
        for (const std::string& part : builtLevel(level).items.levelPack) items.push_back(item(part));
        items[0] = item(recordsItem);
        entries.push_back(pack(packName, items));
        ASSERT_TRUE(tools::writeArchive(temp.path() / "data.bar", std::move(entries), error)) << error;
        useData(temp.path() / "data.bar");
        // The type-to-sprite map the program's start-up builds: the starting animations are held to it.
        Z::buildTypeSpriteMap();
        cGame::copyActorTables();
        cGame::setLevel(level);
    }

    // The log line naming record k of the level's actor item and the rule it breaks.
    static std::string recordLine(int level, std::size_t k, const std::vector<int>& record, const std::string& field,
                                  const std::string& rule) {
        return "loader: level " + std::to_string(level) + ": record " + std::to_string(k) +
               " of item 0 of pack \"level" + std::to_string(level) + "\" (id " + std::to_string(record[1]) +
               ", type " + std::to_string(record[0]) + " " + tools::actorTypeName(record[0]) +
               ") breaks a rule: field " + field + ": " + rule;
    }
};

TEST_F(LoaderRecordRulesTest, EveryLevelAsBuiltKeepsTheRulesAndIsPlayed) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        resetWorldStatics();
        useLevel(level, readRecords(builtLevel(level).items.levelPack[0]));
        LogCapture log;
        EXPECT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
        EXPECT_EQ(cGame::s_state, cGame::kStatePlay);
        EXPECT_FALSE(log.contains("breaks a rule"));
        StaticClass::releaseStatics();
    }
}

// One record of a built level changed, for each rule the loader holds it to.
TEST_F(LoaderRecordRulesTest, ARecordThatBreaksARuleKeepsItsLevelFromPlay) {
    struct Case {
        const char* what;
        int level;
        int type;  // the record changed: the first of this type, or one of it added at the end
        std::vector<std::pair<const char*, int>> set;
        const char* field;  // what the log line says
        std::string rule;   // its start
        bool added = false;
        int stepsRun = 6;  // the failing step included
    };
    using namespace actor_names;
    const Case cases[] = {
        // Links to an id nothing holds.
        {"a switch's target", 2, kTypeSwitch, {{"target-1", 999}}, "target-1", "no actor or trigger has id 999"},
        {"a switch's watch", 2, kTypeSwitch, {{"watch-2", 999}}, "watch-2", "no actor or trigger has id 999"},
        {"a gate's partner", 2, kTypeGate, {{"partner", 999}}, "partner", "no actor or trigger has id 999"},
        {"a warp door's destination",
         2,
         kTypeWarpDoor,
         {{"destination", 999}},
         "destination",
         "no actor or trigger has id 999"},
        {"a lift's partner", 2, kTypeLift, {{"partner", 999}}, "partner", "no actor or trigger has id 999"},
        {"a companion", 9, kTypeNightKing, {{"companion", 999}}, "companion", "no actor or trigger has id 999"},
        // Links to the wrong kind.
        {"a gate partnered with a zone", 2, kTypeGate, {{"partner", 2}}, "partner", "names no lever"},
        {"a warp door to a gate", 2, kTypeWarpDoor, {{"destination", 4}}, "destination", "names no warp door"},
        {"a warp door to itself", 2, kTypeWarpDoor, {{"destination", 13}}, "destination", "names the door itself"},
        {"a switch targeting the hero", 2, kTypeSwitch, {{"target-1", 1}}, "target-1", "names the hero"},
        {"a switch targeting itself", 2, kTypeSwitch, {{"target-2", 5}}, "target-2", "names the switch itself"},
        // Kinds and modes out of range.
        {"zone kind 99", 2, kTypeZone, {{"kind", 99}}, "kind", "a zone's kind is 0 to 14"},
        {"zone kind -1", 2, kTypeZone, {{"kind", -1}}, "kind", "a zone's kind is 0 to 14"},
        {"switch condition 99",
         2,
         kTypeSwitch,
         {{"condition", 99}},
         "condition",
         "a switch's condition is 0, 1, 4 or 7"},
        {"lift mode 99", 2, kTypeLift, {{"mode", 99}}, "mode", "a lift's mode is 0 to 2"},
        {"hazard kind 99", 2, kTypeHazard, {{"kind", 99}}, "kind", "a hazard's kind is 0 to 4"},
        {"pickup animation 200", 2, kTypePickup, {{"anim", 200}}, "anim", "a pickup's animation is what it gives"},
        {"pickup animation -1", 2, kTypePickup, {{"anim", -1}}, "anim", "a pickup's animation is what it gives"},
        // Checked once the level's sprites are in.
        {"hero animation 255", 2, kTypeHero, {{"anim", 255}}, "anim", "the sprite of hero has ", false, 50},
        // Values the game cannot play.
        {"hero id 0", 2, kTypeHero, {{"id", 0}}, "id", "ids start at 1"},
        {"hero id -1", 2, kTypeHero, {{"id", -1}}, "id", "ids start at 1"},
        {"hero at x 65535", 2, kTypeHero, {{"x", -1}}, "x", "the hero is right of the map"},
        // Every race runs one course, x 0 to 1000 and y 0 to 36000, whatever its road layer.
        {"racer at y 65535", 1, kTypeRacer, {{"y", -1}}, "y", "the racer is below the course (y 0 to 36000)"},
        {"racer at x 1001", 4, kTypeRacer, {{"x", 1001}}, "x", "the racer is right of the course (x 0 to 1000)"},
        {"racer at y 36001", 7, kTypeRacer, {{"y", 36001}}, "y", "the racer is below the course (y 0 to 36000)"},
        {"geyser top = bottom", 2, kTypeGeyser, {{"top", 0}}, "bottom", "equals top"},
        {"carriage from = to", 2, kTypeCarriage, {{"to-x", 0}}, "to-x", "the path has no length"},
        {"orbiter radius -32768", 9, kTypeOrbiter, {{"radius", -32768}}, "radius", "an orbit's radius is 1 or more"},
        {"zone width -100", 2, kTypeZone, {{"width", -100}}, "width", "a box is 1 pixel wide or more"},
        {"switch count -32768", 2, kTypeSwitch, {{"count", -32768}}, "count", "the frames to wait are 0 or more"},
        // The figure for the level's kind.
        {"a racer on foot",
         2,
         kTypeRacer,
         {{"id", 99}, {"x", 400}, {"y", 400}},
         "type",
         "the racer belongs to a race level",
         true},
        {"a rival on foot",
         2,
         kTypeRival,
         {{"id", 99}, {"x", 400}, {"y", 400}},
         "type",
         "the rival belongs to a race level",
         true},
        {"a hero on race level 1",
         1,
         kTypeHero,
         {{"id", 99}, {"x", 500}, {"y", 15000}},
         "type",
         "a race level is played with the racer, not the hero",
         true},
    };
    std::string error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorldStatics();
        Records records = readRecords(builtLevel(c.level).items.levelPack[0]);
        std::size_t changed = records.size();
        if (c.added) {
            records.push_back(std::vector<int>(static_cast<std::size_t>(actor_kinds::valuesRead(c.type)), 0));
            records.back()[0] = c.type;
        }
        for (std::size_t k = 0; k < records.size() && changed == records.size(); ++k)
            if (records[k][0] == c.type) changed = k;
        ASSERT_LT(changed, records.size());
        for (const auto& [field, value] : c.set) {
            const int index = tools::actorFieldIndex(c.type, field);
            ASSERT_GT(index, 0) << field;
            records[changed][static_cast<std::size_t>(index)] = value;
        }
        useLevel(c.level, records);

        expectLevelRefused(c.level, recordLine(c.level, changed, records[changed], c.field, c.rule), c.stepsRun);
    }
}

// A count byte of 128 to 255 is the count: what follows is that many values, not further records. The
// compiler writes as many values as the type has, so a record of more, or one the item ends inside,
// keeps its level from play.
TEST_F(LoaderRecordRulesTest, ACountByteIsReadUnsignedAndOnlyTheCompilersCountIsPlayed) {
    struct Case {
        const char* what;
        int level;
        bool last;  // the level's last record, else its first
        int count;
    };
    const Case cases[] = {
        {"128 on the first record", 2, false, 128},
        {"200 on the first record", 9, false, 200},
        {"255 on the last record", 2, true, 255},
        {"128 on the last record", 0, true, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorldStatics();
        const Records records = readRecords(builtLevel(c.level).items.levelPack[0]);
        const std::size_t k = c.last ? records.size() - 1 : 0;
        std::string bytes = writeRecords(records);
        std::size_t at = 0;
        for (std::size_t r = 0; r < k; ++r) at += 1 + 2 * records[r].size();
        bytes[at] = static_cast<char>(c.count);
        const int type = records[k][0];
        const std::size_t held = (bytes.size() - at - 1) / 2;
        ASSERT_EQ(c.last, held < static_cast<std::size_t>(c.count)) << "the case's record must end where it says";
        const std::string rule =
            c.last ? "the item ends after " + std::to_string(held) + " of its " + std::to_string(c.count) + " values"
                   : std::to_string(c.count) + " values, where the " + tools::actorTypeName(type) + " has " +
                         std::to_string(actor_kinds::valuesRead(type));
        useLevel(c.level, bytes);
        expectLevelRefused(c.level, recordLine(c.level, k, records[k], "count", rule), 6);
    }
}

// Records past what the actor table holds would make no actor, and so would the platforms of the
// level's polylines past it: 700 more collectables on a race, a level whose records fill the table.
TEST_F(LoaderRecordRulesTest, MoreThanTheActorTableHoldsKeepsTheLevelFromPlay) {
    using namespace actor_names;
    struct Case {
        const char* what;
        int level;
        int type;   // the records added, each with its own id
        int total;  // records in all
        int stepsRun;
    };
    const Case cases[] = {
        {"700 more collectables", 1, kTypeCollectable, -700, 6},
        {"records to the table's size, before the platforms", 2, kTypePickup, cGame::kActorTableSize, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorldStatics();
        Records records = readRecords(builtLevel(c.level).items.levelPack[0]);
        const std::size_t total =
            c.total < 0 ? records.size() + static_cast<std::size_t>(-c.total) : static_cast<std::size_t>(c.total);
        for (int id = 10000; records.size() < total; ++id) {
            std::vector<int> added(static_cast<std::size_t>(actor_kinds::valuesRead(c.type)), 0);
            added[0] = c.type;
            added[1] = id;
            added[2] = added[3] = 400;
            records.push_back(std::move(added));
        }
        useLevel(c.level, records);
        const std::string geometry = builtLevel(c.level).items.geometry;
        const std::string line =
            c.stepsRun == 6
                ? "loader: level " + std::to_string(c.level) + ": item 0 of pack \"level" + std::to_string(c.level) +
                      "\" breaks a rule: field actor: " + std::to_string(total) + " records, the actor table holds " +
                      std::to_string(cGame::kActorTableSize)
                : "loader: level " + std::to_string(c.level) + ": the actor table holds 0 platforms of its " +
                      std::to_string(static_cast<unsigned char>(geometry[0]) | static_cast<unsigned char>(geometry[1])
                                                                                   << 8) +
                      " polylines";
        expectLevelRefused(c.level, line, c.stepsRun);
    }
}

}  // namespace

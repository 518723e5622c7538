/*
 * Tests of the level source compiler: readLevelSource parses text into a LevelSource, adding to a
 * problems vector; checkLevel holds it to the rules against a LevelContent (tiles per tile set,
 * animations per type or sprite slot); compileLevel turns it into the items the game reads; and
 * compileLevelFile does all of this for a file beside an asset tree. Most cases start from the
 * good level kGood, replace one or more of its lines with replaceLine, and pin either the first
 * problem's file, line and field or its whole message from describe. checkLevel is only called
 * after a read succeeds, and a refused level must leave at least one problem either way.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/level_source.h"

namespace {

// Level 2: layers 0 (set 4), 2 and 3 (set 3); geometry item 1.
const std::string kGood =
    "level 2\n"                                        // 1
    "layer 0 tileset 4\n"                              // 2
    "  0 1\n"                                          // 3
    "end\n"                                            // 4
    "layer 2 tileset 3\n"                              // 5
    "  . . . .\n"                                      // 6
    "  . . 5 .\n"                                      // 7
    "end\n"                                            // 8
    "layer 3 tileset 3\n"                              // 9
    "  . . . .\n"                                      // 10
    "  1 2h 2v 3hv\n"                                  // 11
    "end\n"                                            // 12
    "poly one-way harmful: 0,70 80,70 159,60\n"        // 13
    "actor hero id=1 x=20 y=60 anim=0\n"               // 14
    "actor carriage id=2 x=40 y=40 from-x=0 from-y=0 to-x=60 to-y=10\n"  // 15
    "actor geyser id=3 x=90 y=70 left=-10 top=-40 inner-left=-4 unused=0 inner-right=4 bottom=0 right=10\n"  // 16
    "actor gate id=4 x=100 y=50 lever=1 partner=0\n"   // 17
    "trigger 9\n"                                      // 18
    "  camera\n"                                       // 19
    "    at 0: move 100,40\n"                          // 20
    "  actor 2\n"                                      // 21
    "    at 0: anim 3; set 0x800000\n"                 // 22
    "    at 20: move 120,30; wake 4\n"                 // 23
    "  other\n"                                        // 24
    "    at 3: sound 9\n"                              // 25
    "end\n";                                           // 26

std::string replaceLine(const std::string& text, int line, const std::string& with) {
    std::string out;
    int n = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        out += n == line ? with : text.substr(start, end - start);
        out += '\n';
        start = end + 1;
        ++n;
    }
    return out;
}

// The asset facts checkLevel needs, given directly rather than read: tile set 3 has 6 tiles
// (indices 0 to 5, so kGood's 5 passes and 6 fails) and set 4 has 2; type 1, the hero, has 12
// animations (anim=11 passes, anim=12 fails) and type 7, the carriage, has 4 (a script's anim 3
// passes, anim 4 fails).
tools::LevelContent content() {
    tools::LevelContent c;
    c.tileCounts = {{3, 6}, {4, 2}};
    c.typeAnimations = {{1, 12}, {7, 4}};
    return c;
}

// A case may fail in either stage: parse errors such as an unknown polyline flag or a script word
// come from readLevelSource, the rest from checkLevel, and both are reported through the same
// problems vector.
TEST(LevelSourceTest, EachBrokenRuleIsRefusedWithFileLineAndField) {
    struct Case {
        const char* rule;
        int line;
        std::string with;  // replaces that line of the good level
        int wantLine;
        const char* wantField;
    };
    const std::vector<Case> cases = {
        {"skipped type", 17, "actor type16 id=4 x=1 y=1 flags=0 param-flags=0 anim=0", 17, "type"},
        {"type 58 and above", 17, "actor type58 id=4 x=1 y=1 flags=0 param-flags=0 anim=0", 17, "type"},
        {"field missing for the type", 15, "actor carriage id=2 x=40 y=40 from-x=0 from-y=0 to-x=60", 15, "to-y"},
        {"id below 1", 17, "actor gate id=0 x=100 y=50 lever=1 partner=2", 17, "id"},
        {"id shared with a trigger", 18, "trigger 3", 18, "id"},
        {"link to a missing actor", 17, "actor gate id=4 x=100 y=50 lever=1 partner=77", 17, "partner"},
        {"link to a negative id", 17, "actor gate id=4 x=100 y=50 lever=1 partner=-3", 17, "partner"},
        {"zone one kind past the last", 17, "actor zone id=4 x=1 y=1 width=40 height=40 kind=15", 17, "kind"},
        {"lift one mode past the last", 17, "actor lift id=4 x=1 y=1 travel=-200 mode=3", 17, "mode"},
        {"switch target missing", 17, "actor switch id=4 x=1 y=1 width=40 height=40 condition=0 count=0 target-2=77", 17,
         "target-2"},
        {"zone names a missing actor", 17, "actor zone id=4 x=1 y=1 width=40 height=40 kind=11 a=77", 17, "a"},
        {"zone without its box", 17, "actor zone id=4 x=1 y=1 height=40 kind=0", 17, "width"},
        {"field of another type", 17, "actor gate id=4 x=1 y=1 lever=1 partner=2 kind=3", 17, "kind"},
        {"script names a missing actor", 21, "  actor 66", 21, "actor"},
        {"script wakes a missing id", 23, "    at 20: move 120,30; wake 40", 23, "wake"},
        {"polyline of one point", 13, "poly one-way: 0,70", 13, "points"},
        {"polyline of 34 points", 13, [] {
             // 34 distinct points, 0,60 then 4,60 up to 132,60, so only their count can be at
             // fault, while kGood's 3 points pass.
             std::string p = "poly:";
             for (int i = 0; i < 34; ++i) p += " " + std::to_string(i * 4) + ",60";
             return p;
         }(), 13, "points"},
        {"unknown polyline flag", 13, "poly sticky: 0,70 80,70", 13, "sticky"},
        {"vertical carriage path", 15, "actor carriage id=2 x=40 y=40 from-x=5 from-y=0 to-x=5 to-y=10", 15, "to-x"},
        {"zero-length carriage path", 15, "actor carriage id=2 x=4 y=4 from-x=5 from-y=7 to-x=5 to-y=7", 15, "to-x"},
        {"geyser with equal bounds", 16,
         "actor geyser id=3 x=90 y=70 left=-10 top=-4 inner-left=-4 unused=0 inner-right=4 bottom=-4 right=10", 16,
         "bottom"},
        {"animation the sprite lacks", 14, "actor hero id=1 x=20 y=60 anim=12", 14, "anim"},
        {"pickup that gives nothing", 17, "actor pickup id=4 x=1 y=1 anim=5", 17, "anim"},
        {"releaser dropping the hero", 17, "actor releaser id=4 x=1 y=1 drop-2=1", 17, "drop-2"},
        {"releaser dropping itself", 17, "actor releaser id=4 x=1 y=1 drop-1=4", 17, "drop-1"},
        {"releaser dropping a trigger", 17, "actor releaser id=4 x=1 y=1 drop-3=9", 17, "drop-3"},
        {"releaser whose ride is no ride", 17, "actor releaser id=4 x=1 y=1 drop-1=2 ride=3", 17, "ride"},
        {"script animation the sprite lacks", 22, "    at 0: anim 4; set 0x800000", 22, "anim"},
        {"script that does not parse", 22, "    at 0: anim 3; jump", 22, "jump"},
        {"camera given an animation", 20, "    at 0: anim 2", 20, "anim"},
        {"tile outside the tile set", 11, "  1 2h 2v 6", 11, "tile"},
        {"ragged tile row", 11, "  1 2 3", 11, "row"},
        {"layer the level lacks", 2, "layer 4 tileset 4", 2, "layer"},
        {"layer drawn with another set", 9, "layer 3 tileset 4", 9, "tileset"},
        {"hero missing", 14, "actor dropper id=1 x=20 y=60", 1, "hero"},
        {"hero off the map", 14, "actor hero id=1 x=160 y=60", 14, "x"},
        {"hero below the map", 14, "actor hero id=1 x=10 y=80", 14, "y"},
        {"level number missing", 1, "", 1, "level"},
        {"level number given twice", 13, "level 3", 13, "level"},
        {"number with two signs", 17, "actor gate id=4 x=100 y=50 lever=--0 partner=2", 17, "lever"},
        {"hex number with a sign inside", 17, "actor gate id=4 x=100 y=50 lever=-0x-10 partner=2", 17, "lever"},
        {"hex number without digits", 17, "actor gate id=4 x=100 y=50 lever=0x partner=2", 17, "lever"},
        {"mask with a sign", 22, "    at 0: anim 3; set -0", 22, "set"},
        {"hex mask with a sign inside", 22, "    at 0: anim 3; clear 0x-1", 22, "clear"},
        {"negative starting animation", 14, "actor hero id=1 x=20 y=60 anim=-1", 14, "anim"},
        {"a control byte in a statement", 17, "actor gate id=4 x=100 y=50 lever=1\x01 partner=2", 17, "text"},
        {"a byte past ASCII in a statement", 17, "actor g\xC3\xA4te id=4 x=100 y=50 lever=1 partner=2", 17, "text"},
        // One polyline: its platform takes the id after the largest actor id.
        {"platform id past 32767", 17, "actor gate id=32767 x=100 y=50 lever=1 partner=0", 17, "id"},
        {"trigger id a platform takes", 18, "trigger 5", 18, "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string text = replaceLine(kGood, c.line, c.with);
        tools::LevelSource level;
        std::vector<tools::LevelProblem> problems;
        // A level that fails to read is not checked: its parse problem is the one expected.
        if (tools::readLevelSource(text, "meadow.level", level, problems)) {
            EXPECT_FALSE(tools::checkLevel(level, content(), problems));
        }
        // Only the first problem is pinned, so a case stays valid if a fault also triggers further
        // problems after it.
        ASSERT_FALSE(problems.empty());
        const tools::LevelProblem& p = problems.front();
        EXPECT_EQ(p.file, "meadow.level");
        EXPECT_EQ(p.line, c.wantLine) << tools::describe(p);
        EXPECT_EQ(p.field, c.wantField) << tools::describe(p);
    }
}

// The build checks a level against the sources of the assets beside it: the tile sets' frames and
// the animations of the sprite each type is drawn with (the hero's is item 0 of the sprites pack).
TEST(LevelSourceTest, TheBuildChecksTilesAndAnimationsAgainstTheAssets) {
    TempFolder assets;
    // A sprite source whose frame and animation counts are both n, e.g. frames(2) gives {"frames":
    // [{},{}], "animations": [{},{}]}; only the counts matter to readLevelContent.
    auto frames = [](int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + "{}";
        return "{\"frames\": [" + list + "], \"animations\": [" + list + "]}";
    };
    // Items 0 to 2 are empty, so cave.json is item 3 and backdrop.json item 4, and the tile counts
    // come out keyed by item: {3, 6} and {4, 2}, the same as content().
    assets.write("tiles.pack/pack.json", R"({"items": [{"empty": true}, {"empty": true}, {"empty": true},
        {"sprite": "cave.json"}, {"sprite": "backdrop.json"}]})");
    assets.write("tiles.pack/cave.json", frames(6));
    assets.write("tiles.pack/backdrop.json", frames(2));
    // One sprite in slot 0 with 12 animations; both types drawn with slot 0 get its count, and
    // spawn scripts are checked through slotAnimations.
    assets.write("sprites.pack/pack.json", R"({"items": [{"sprite": "hero.json"}]})");
    assets.write("sprites.pack/hero.json", frames(12));
    tools::LevelContent content;
    std::string error;
    ASSERT_TRUE(tools::readLevelContent(assets.path(), content, error)) << error;
    EXPECT_EQ(content.tileCounts, (std::map<int, int>{{3, 6}, {4, 2}}));
    EXPECT_EQ(content.typeAnimations, (std::map<int, int>{{1, 12}, {34, 12}})) << "types 1 and 34 share the hero's";
    EXPECT_EQ(content.slotAnimations, (std::map<int, int>{{0, 12}}));

    struct Case {
        int line;
        std::string with;
        std::string error;   // empty: compiles
    };
    const std::vector<Case> cases = {
        {11, "  1 2h 2v 5", ""},
        {11, "  1 2h 2v 6", "meadow.level:11: field tile: tile 6 outside set 3 of 6 tiles"},
        {14, "actor hero id=1 x=20 y=60 anim=11", ""},
        {14, "actor hero id=1 x=20 y=60 anim=12", "meadow.level:14: field anim: the sprite of hero has 12 animations"},
        {24, "  spawn 0\n    at 1: anim 11", ""},
        {24, "  spawn 0\n    at 1: anim 12", "meadow.level:25: field anim: the sprite of slot 0 has 12 animations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.with);
        // The level sits in level2.pack of the same tree, so the expected message is the error
        // prefixed by that file's full path.
        const auto level = assets.write("level2.pack/meadow.level", replaceLine(kGood, c.line, c.with));
        tools::CompiledLevelFile compiledLevel;
        // Reads the content from assets.path() itself, so these cases test the file-level path
        // from asset sources to refusal.
        const bool compiled = tools::compileLevelFile(level, assets.path(), compiledLevel, error);
        EXPECT_EQ(compiled, c.error.empty());
        if (!compiled) {
            EXPECT_EQ(error, (assets.path() / "level2.pack" / c.error).string());
        }
    }
}

// A race (levels 1, 4 and 7) is played with the racer: it takes the hero's place in the rules, the
// hero is refused there, and so is an exit zone, which would stop the racer short of the top.
TEST(LevelSourceTest, RaceLevelsArePlayedWithTheRacer) {
    const std::string race =
        "level 4\n"                                                     // 1
        "layer 0 tileset 2\n"                                           // 2
        "  0 1\n"                                                       // 3
        "end\n"                                                         // 4
        "actor racer id=1 x=500 y=30000\n"                              // 5
        "actor rival id=2 x=400 y=30000\n"                              // 6
        "actor zone id=3 x=0 y=20000 width=1000 height=40 kind=13\n";   // 7
    struct Case {
        const char* rule;
        int line;
        std::string with;   // replaces that line; empty field: the race is good
        int wantLine;
        const char* wantField;
    };
    const std::vector<Case> cases = {
        {"a good race", 7, "actor zone id=3 x=0 y=20000 width=1000 height=40 kind=13", 0, ""},
        {"racer missing", 5, "actor obstacle id=1 x=500 y=30000", 1, "racer"},
        {"hero on a race", 6, "actor hero id=2 x=400 y=30000", 6, "type"},
        {"exit zone on a race", 7, "actor zone id=3 x=0 y=20000 width=1000 height=40 kind=0", 7, "kind"},
        {"geometry on a race", 7, "poly: 0,70 80,70", 7, "poly"},
        {"two racers", 6, "actor racer id=2 x=400 y=30000", 6, "racer"},
        // Every race runs one course, x 0 to 1000 and y 0 to 36000, whatever its road layer's size.
        {"racer below the course", 5, "actor racer id=1 x=500 y=65535", 5, "y"},
        {"racer right of the course", 5, "actor racer id=1 x=1001 y=30000", 5, "x"},
        {"racer on the course's far corner", 5, "actor racer id=1 x=1000 y=36000", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        tools::LevelSource level;
        std::vector<tools::LevelProblem> problems;
        // Every race case must read cleanly, so each refusal here comes from checkLevel's race
        // rules.
        ASSERT_TRUE(tools::readLevelSource(replaceLine(race, c.line, c.with), "race.level", level, problems));
        // wantLine 0 marks a race that must pass; then no problem is inspected.
        EXPECT_EQ(tools::checkLevel(level, content(), problems), c.wantLine == 0);
        if (c.wantLine == 0) continue;
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front().line, c.wantLine) << tools::describe(problems.front());
        EXPECT_EQ(problems.front().field, c.wantField) << tools::describe(problems.front());
    }
}

// Copies joined by '\n' with none after the last, since replaceLine adds the final newline:
// repeated("a", 3) is "a\na\na", and 0 times gives an empty string.
std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (i ? "\n" : "") + line;
    return out;
}

// A tile row: `first`, then empty cells.
std::string row(const std::string& first, int cells) {
    std::string out = "  " + first;
    for (int i = 1; i < cells; ++i) out += " .";
    return out;
}

// What the game reads in 16 bits or less: a layer's columns and rows (signed), a trigger command's
// length (the game keeps a 16-bit resume position in it and drops every script of the level past
// 32765 bytes). At the limit the level compiles; one past it is refused where it is passed.
TEST(LevelSourceTest, CountsPastWhatTheGameReadsAreRefusedWhereTheyPassIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> lines;  // replaced lines of the good level, from the last
        int wantLine;       // 0: compiles
        const char* wantField;
    };
    // A camera entry "at F: move X,Y" is 8 bytes (frame, count, code, x, y); the command's head is 4.
    const auto cameraEntries = [](int n) { return "  camera\n" + repeated("    at 1: move 1,1", n); };
    const std::vector<Case> cases = {
        {"ground 32767 columns wide", {{11, row("1", 32767)}, {10, row(".", 32767)}}, 0, ""},
        {"ground 32768 columns wide", {{11, row("1", 32768)}, {10, row(".", 32768)}}, 10, "row"},
        {"ground 65537 columns wide", {{11, row("1", 65537)}, {10, row(".", 65537)}}, 10, "row"},
        {"layer of 32767 rows", {{6, repeated("  . . . .", 32766)}}, 0, ""},
        {"layer of 32768 rows", {{6, repeated("  . . . .", 32767)}}, 6 + 32767, "row"},
        {"tiles past what the game unpacks of an item",  // 2 bytes a cell, 16 MiB: 256 rows of 32767 fit
         {{11, row("1", 32767)}, {10, repeated(row(".", 32767), 256)}}, 10 + 256, "row"},
        {"command of 32764 bytes", {{20, ""}, {19, cameraEntries(4095)}}, 0, ""},
        {"command of 32772 bytes", {{20, ""}, {19, cameraEntries(4096)}}, 19, "camera"},
        {"command of 70000 entries", {{20, ""}, {19, cameraEntries(70000)}}, 19, "camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kGood;
        for (const auto& [line, with] : c.lines) text = replaceLine(text, line, with);
        tools::LevelSource level;
        std::vector<tools::LevelProblem> problems;
        // The && keeps checkLevel from running on a level that failed to read.
        const bool accepted = tools::readLevelSource(text, "big.level", level, problems) &&
                              tools::checkLevel(level, content(), problems);
        EXPECT_EQ(accepted, c.wantLine == 0);
        if (c.wantLine == 0) continue;
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front().line, c.wantLine) << tools::describe(problems.front());
        EXPECT_EQ(problems.front().field, c.wantField) << tools::describe(problems.front());
    }
}

// Messages show what a person can read: a byte-order mark is no part of the text, and a word the
// compiler does not know is shown in at most 40 characters.
TEST(LevelSourceTest, MessagesShowOnlyPrintableText) {
    struct Case {
        std::string text;
        std::string error;  // empty: read without a problem
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF" + kGood, ""},
        {"\xEF\xBB\xBF" "lvl 2\n", "t.level:1: field lvl: unknown statement"},
        {"level 2\n\x7F\n", "t.level:2: field text: byte 0x7F in column 1 is not printable ASCII"},
        {"level 2 # caf\xC3\xA9\n" + std::string(50, 'w') + "\n",
         "t.level:2: field " + std::string(40, 'w') + "...: unknown statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        tools::LevelSource level;
        std::vector<tools::LevelProblem> problems;
        // A case with an expected message must fail the read; one without must pass it.
        EXPECT_EQ(tools::readLevelSource(c.text, "t.level", level, problems), c.error.empty());
        if (!c.error.empty()) {
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(tools::describe(problems.front()), c.error);
        }
    }
}

// The rules a level maker meets most, with the whole message the build prints: one hero, sounds the
// game has, each field once, and a repeated id reported at the repeat, naming the first use.
TEST(LevelSourceTest, RefusalsSayWhatIsWrongAndWhereItWasFirst) {
    const struct {
        const char* rule;
        int line;
        std::string with;
        const char* message;
    } cases[] = {
        {"a second hero", 17, "actor hero id=4 x=30 y=60",
         "meadow.level:17: field hero: a second hero (the first on line 14)"},
        {"a sound past the game's 17", 25, "    at 3: sound 17", "meadow.level:25: field sound: out of range 0..16"},
        {"the last sound", 25, "    at 3: sound 16", ""},
        {"a field given twice", 17, "actor gate id=4 x=100 y=50 lever=1 partner=2 lever=0",
         "meadow.level:17: field lever: given twice"},
        {"an id given twice", 17, "actor gate id=4 x=100 y=50 id=5 lever=1 partner=2",
         "meadow.level:17: field id: given twice"},
        // The trigger comes first (line 13), the actor repeats its id (line 18).
        {"a trigger's id repeated by a later actor", 13, "trigger 4\nend",
         "meadow.level:18: field id: id 4 already used on line 13"},
        // A field repeated when it is the last one given so far.
        {"the last field given twice", 17, "actor gate id=4 x=100 y=50 lever=1 partner=2 partner=3",
         "meadow.level:17: field partner: given twice"},
        {"a polyline flag given twice", 13, "poly one-way harmful one-way: 0,70 80,70",
         "meadow.level:13: field one-way: given twice"},
        {"a polyline of no length", 13, "poly one-way: 40,70 40,70 40,70",
         "meadow.level:13: field points: the polyline has no length: every point is 40,70"},
        {"a segment of no length", 13, "poly one-way: 0,70 80,70 80,70 159,60",
         "meadow.level:13: field points: point 3 repeats the point before it: a segment of no length"},
        // The record rules, which the game's loader holds the built level to as well.
        {"zone kind 99", 17, "actor zone id=4 x=1 y=1 width=40 height=40 kind=99",
         "meadow.level:17: field kind: a zone's kind is 0 to 14"},
        {"zone width -100", 17, "actor zone id=4 x=1 y=1 width=-100 height=40 kind=1",
         "meadow.level:17: field width: a box is 1 pixel wide or more"},
        {"a switch whose target is itself", 17,
         "actor switch id=4 x=1 y=1 width=40 height=40 condition=0 count=0 target-1=4",
         "meadow.level:17: field target-1: names the switch itself"},
        {"a switch that targets the hero", 17,
         "actor switch id=4 x=1 y=1 width=40 height=40 condition=0 count=0 target-3=1",
         "meadow.level:17: field target-3: names the hero"},
        {"count -32768", 17, "actor switch id=4 x=1 y=1 width=40 height=40 condition=1 count=-32768 watch-1=1",
         "meadow.level:17: field count: the frames to wait are 0 or more"},
        {"switch condition 99", 17, "actor switch id=4 x=1 y=1 width=40 height=40 condition=99 count=0",
         "meadow.level:17: field condition: a switch's condition is 0, 1, 4 or 7"},
        {"lift mode 99", 17, "actor lift id=4 x=1 y=1 travel=-200 mode=99",
         "meadow.level:17: field mode: a lift's mode is 0 to 2"},
        {"hazard kind 99", 17, "actor hazard id=4 x=1 y=1 extent-x=9 extent-y=0 kind=99 interval=9 pause=9",
         "meadow.level:17: field kind: a hazard's kind is 0 to 4"},
        {"a lever whose partner is a carriage", 17, "actor gate id=4 x=100 y=50 lever=1 partner=2",
         "meadow.level:17: field partner: names no gate: a lever's partner is a gate (lever=0)"},
        {"a warp door to itself", 17,
         "actor warp-door id=4 x=1 y=1 box-left=0 box-top=0 box-width=9 box-height=9 destination=4 room=0 "
         "disabled=0 basic-mode=0 dest-x=0 dest-y=0 exit=-1",
         "meadow.level:17: field destination: names the door itself"},
        {"a warp door to a geyser", 17,
         "actor warp-door id=4 x=1 y=1 box-left=0 box-top=0 box-width=9 box-height=9 destination=3 room=0 "
         "disabled=0 basic-mode=0 dest-x=0 dest-y=0 exit=-1",
         "meadow.level:17: field destination: names no warp door"},
        {"orbiter radius -32768", 17, "actor orbiter id=4 x=1 y=1 radius=-32768 spin=4 start-angle=0",
         "meadow.level:17: field radius: an orbit's radius is 1 or more"},
        {"a racer on a level played on foot", 17, "actor racer id=4 x=1 y=1",
         "meadow.level:17: field type: the racer belongs to a race level (1, 4 or 7), not one played on foot"},
        {"a rival on a level played on foot", 17, "actor rival id=4 x=1 y=1",
         "meadow.level:17: field type: the rival belongs to a race level (1, 4 or 7), not one played on foot"},
        {"the hero at x 65535", 14, "actor hero id=1 x=65535 y=60",
         "meadow.level:14: field x: the hero is right of the map (160)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        tools::LevelSource level;
        std::vector<tools::LevelProblem> problems;
        const bool read = tools::readLevelSource(replaceLine(kGood, c.line, c.with), "meadow.level", level, problems);
        // read and check together: any refusal, in either stage, is matched by its whole message
        // from describe.
        const bool good = read && tools::checkLevel(level, content(), problems);
        EXPECT_EQ(good, std::string(c.message).empty());
        if (!good) {
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(tools::describe(problems.front()), c.message);
        }
    }
}

// A source larger than the compiler reads is refused by its size, before a byte of it is read.
TEST(LevelSourceTest, ASourcePastItsSizeIsRefusedUnread) {
    TempFolder assets;
    const auto huge = assets.path() / "level2.pack" / "huge.level";
    std::filesystem::create_directories(huge.parent_path());
    { std::ofstream(huge) << kGood; }
    tools::CompiledLevelFile compiled;
    std::string error;
    // A gigabyte of holes: read, it would take seconds and a gigabyte of memory.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    EXPECT_FALSE(tools::compileLevelFile(huge, assets.path(), compiled, error));
    EXPECT_EQ(error, huge.string() + ": larger than 16777216 bytes, the most a source may hold");
    // One byte past the limit is refused with the same text, so the message names the limit, not
    // the file's own size.
    std::filesystem::resize_file(huge, tools::kMaxLevelSourceBytes + 1);
    EXPECT_FALSE(tools::compileLevelFile(huge, assets.path(), compiled, error));
    EXPECT_EQ(error, huge.string() + ": larger than 16777216 bytes, the most a source may hold");
}

// A level source that is a named pipe is refused at once, not read (the read would wait for a writer).
TEST(LevelSourceTest, ASourceThatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempFolder assets;
    const auto pipe = assets.path() / "level2.pack" / "pipe.level";
    std::filesystem::create_directories(pipe.parent_path());
    // Opening a FIFO for reading blocks until a writer opens it, and none ever does here, so the
    // test only ends if compileLevelFile refuses it by its type first.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    tools::CompiledLevelFile compiled;
    std::string error;
    EXPECT_FALSE(tools::compileLevelFile(pipe, assets.path(), compiled, error));
    EXPECT_EQ(error, pipe.string() + ": not a regular file");
}

TEST(LevelSourceTest, TooManyActorsForTheTableAreRefused) {
    std::string text = kGood;
    // 650 droppers with ids 100 to 749, each a distinct id, added to kGood's 4 actors, so the only
    // fault is their number.
    for (int i = 0; i < 650; ++i)
        text += "actor dropper id=" + std::to_string(100 + i) + " x=1 y=1\n";
    tools::LevelSource level;
    std::vector<tools::LevelProblem> problems;
    ASSERT_TRUE(tools::readLevelSource(text, "crowd.level", level, problems));
    EXPECT_FALSE(tools::checkLevel(level, content(), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[0].field, "actor");
}

}  // namespace

namespace {

using namespace std::string_literals;

// A little-endian signed 16-bit value at `at`: bytes FF FF give -1, 90 00 give 144. at() throws
// past the end, so a short item fails the test instead of reading beyond it.
int s16(const std::string& b, std::size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b.at(at)) | static_cast<uint8_t>(b.at(at + 1)) << 8);
}

TEST(LevelSourceTest, GoodLevelCompilesToTheGamesLayouts) {
    tools::LevelSource level;
    std::vector<tools::LevelProblem> problems;
    ASSERT_TRUE(tools::readLevelSource(kGood, "meadow.level", level, problems));
    ASSERT_TRUE(tools::checkLevel(level, content(), problems)) << tools::describe(problems.front());
    const tools::LevelItems items = tools::compileLevel(level);
    // Two items (actor records and trigger scripts) and three for each of the three tile layers:
    // layer 0 in items 2 to 4, layer 2 in 5 to 7, layer 3 in 8 to 10.
    ASSERT_EQ(items.levelPack.size(), 2u + 3 * 3);

    // Actor records: a count byte, then 16-bit values; flags and animation always present.
    const std::string& records = items.levelPack[0];
    std::vector<std::vector<int>> actors;
    for (std::size_t at = 0; at < records.size();) {
        // The count is read as a signed byte, the width the records hold it in, and the walk moves
        // 2 bytes per value, so a wrong count shows up as a wrong number of records.
        const int n = static_cast<int8_t>(records[at++]);
        std::vector<int> values;
        for (int k = 0; k < n; ++k, at += 2) values.push_back(s16(records, at));
        actors.push_back(values);
    }
    ASSERT_EQ(actors.size(), 4u);
    // The first seven values are the type number, id, x, y and three zeros; each type's fields
    // follow in source order, so the carriage's 0, 0, 60, 10 are from-x, from-y, to-x and to-y,
    // and the geyser's run left to right, unused included.
    EXPECT_EQ(actors[0], (std::vector<int>{1, 1, 20, 60, 0, 0, 0}));
    EXPECT_EQ(actors[1], (std::vector<int>{7, 2, 40, 40, 0, 0, 0, 0, 0, 60, 10}));
    EXPECT_EQ(actors[2], (std::vector<int>{6, 3, 90, 70, 0, 0, 0, -10, -40, -4, 0, 4, 0, 10}));
    EXPECT_EQ(actors[3], (std::vector<int>{30, 4, 100, 50, 0, 0, 0, 1, 0}));

    // Trigger scripts, walked by the argument sizes the loader skips by.
    const std::string want = std::string("\x01", 1) +
                             "\x09\x00" "\x03" "\x00\x00"s +                 // trigger 9, 3 commands
                             "\x01\x00" "\x01\x00" "\x00\x00\x01" "\x0B\x64\x00\x28\x00"s +  // camera
                             "\x02\x00" "\x02\x00" "\x02\x00"s +             // actor 2, 2 entries
                             "\x00\x00\x02" "\x16\x03" "\x17\x00\x00\x80\x00"s +
                             "\x14\x00\x02" "\x15\x78\x00\x1E\x00" "\x22\x04\x00\x00\x00"s +
                             "\x04\x00" "\x01\x00" "\x03\x00\x01" "\x25\x09\x00"s;  // sound 9 at frame 3
    // Compared whole, so any change in the layout of a command or entry fails here.
    EXPECT_EQ(items.levelPack[1], want);

    // Tile layers 0, 2, 3: tiles, header (columns, rows, the level's number), cell flags.
    EXPECT_EQ(items.levelPack[2], "\x00\x00\x01\x00"s);
    EXPECT_EQ(items.levelPack[3], "\x02\x00\x01\x00\x02\x00"s);
    // Layer 3's tiles at 2 bytes a cell: the first cell is "." and reads -1; byte 8 is the fifth
    // cell, the first of the second row, tile 1.
    EXPECT_EQ(s16(items.levelPack[8], 0), -1);
    EXPECT_EQ(s16(items.levelPack[8], 8), 1);
    EXPECT_EQ(items.levelPack[9], "\x04\x00\x02\x00\x02\x00"s);
    // Layer 3's cell flags, one byte a cell: the first row and the plain 1 give 0, while 2h, 2v
    // and 3hv give 1, 2 and 3.
    EXPECT_EQ(items.levelPack[10], "\0\0\0\0\0\1\2\3"s);

    // Geometry: level 2's item, one polyline whose flag word is its last attribute.
    EXPECT_EQ(items.geometryItem, 1);
    EXPECT_EQ(items.geometry, "\x01\x00\x01\x00" "\x90\x00\x03\x00" "\x00\x00\x46\x00" "\x50\x00\x46\x00"
                              "\x9F\x00\x3C\x00"s);
}

}  // namespace

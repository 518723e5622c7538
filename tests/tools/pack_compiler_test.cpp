// The packs stage of the asset compiler: nested arrays from JSON in their smallest stored form, and
// the mistakes in pack sources that must fail the build with a message naming the file and field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/asset_packer.h"
#include "tools/nested_array_compiler.h"

namespace {

using namespace std::string_literals;

// Each case pairs a nested-array source with the exact bytes it must compile to, so a width,
// length or child that comes out wider or narrower than expected fails on the whole-string
// comparison.
TEST(PackCompilerTest, NestedArraysTakeTheSmallestWidthThatGivesTheValuesBack) {
    struct Case {
        const char* json;
        // A std::string built with the s suffix, because the expected output holds zero bytes that
        // would cut a const char* short.
        std::string bytes;
    };
    const Case cases[] = {
        {R"({"bytes": [255, -1, 0]})", "\x00\x03\xFF\xFF\x00"s},
        {R"({"shorts": [-1, 127]})", "\x01\x02\xFF\x7F"s},
        {R"({"shorts": [65535]})", "\x11\x01\xFF\xFF"s},
        {R"({"ints": [40000]})", "\x22\x01\x40\x9C\x00\x00"s},
        {R"({"ints": [-300, 5]})", "\x12\x02\xD4\xFE\x05\x00"s},
        {R"({"ints": [4294967295]})", "\x02\x01\xFF"s},
        {R"({"ints": [1], "width": 4})", "\x22\x01\x01\x00\x00\x00"s},
        {R"({"bytes": [], "wideLength": true})", "\x08\x00\x00"s},
        {R"({"arrays": [{"bytes": [7]}, {"arrays": []}]})", "\x03\x02\x00\x01\x07\x03\x00"s},
    };
    for (const Case& c : cases) {
        // Failures print the JSON source of the case, since all cases share one assertion.
        SCOPED_TRACE(c.json);
        std::string out, error;
        // "t" is the node name that error messages start with, as the next test shows. ASSERT
        // stops the case before comparing output that a failed compile left unspecified, and
        // prints the compiler's message.
        ASSERT_TRUE(tools::compileNestedArray(nlohmann::json::parse(c.json), "t", out, error)) << error;
        EXPECT_EQ(out, c.bytes);
    }
    std::string out, error;
    // The node is built straight from an initializer list: a "bytes" list of 300 ones, too many
    // for a one-byte length.
    ASSERT_TRUE(tools::compileNestedArray({{"bytes", std::vector<int>(300, 1)}}, "t", out, error));
    // Only the first three bytes are compared; the 300 element bytes after them are not checked
    // here.
    EXPECT_EQ(out.substr(0, 3), "\x08\x2C\x01"s);  // more than 255 elements: a 16-bit length
}

TEST(PackCompilerTest, BadNestedArraysNameTheNode) {
    // Each pass wraps the node in one more "arrays" level, so after 33 passes an empty bytes list
    // sits under 33 levels of "arrays" and the compiler must refuse it. The text is about 475
    // characters long.
    std::string deep = R"({"bytes": []})";
    for (int i = 0; i < 33; ++i) deep = R"({"arrays": [)" + deep + "]}";
    struct Case {
        // A std::string rather than a const char*, because the deep case is built at run time.
        std::string json;
        // Only a prefix of the message: the deep case checks just that the error points into the
        // first child, t.arrays[0], and not what follows.
        const char* error;
    };
    // Errors inside a child are named by their path from the root, as in t.arrays[0]; errors in
    // the root are named t.
    const Case cases[] = {
        {"[1, 2]", "t: a nested array is an object with \"bytes\", \"shorts\", \"ints\" or \"arrays\""},
        {R"({"ints": [1], "bytes": [2]})", "t: more than one of \"bytes\", \"shorts\", \"ints\", \"arrays\""},
        {R"({"longs": [1]})", "t: unknown key \"longs\""},
        {R"({"width": 2})", "t: one of \"bytes\", \"shorts\", \"ints\" or \"arrays\" is needed"},
        {R"({"bytes": [256]})", "t: bytes[0] is not an integer from -128 to 255"},
        {R"({"shorts": [1, 1.5]})", "t: shorts[1] is not an integer from -32768 to 65535"},
        {R"({"ints": [1, 70000], "width": 2})", "t: ints[1] does not fit 2 bytes"},
        {R"({"shorts": [1], "width": 4})", "t: \"width\" of shorts is 1, 2"},
        {R"({"arrays": [{"ints": "x"}]})", "t.arrays[0]: \"ints\" is not a list"},
        {R"({"arrays": [], "width": 1})", "t: \"width\" is for bytes, shorts and ints"},
        {deep, "t.arrays[0]", },
    };
    for (const Case& c : cases) {
        // The first 40 characters are enough to tell the cases apart and keep the deep case's
        // trace short.
        SCOPED_TRACE(c.json.substr(0, 40));
        std::string out, error;
        EXPECT_FALSE(tools::compileNestedArray(nlohmann::json::parse(c.json), "t", out, error));
        // Compares the first as many characters as the expected text has, so messages may go on
        // after it. A message shorter than the expected text is returned whole by substr and fails
        // the comparison.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
}

TEST(PackCompilerTest, BadPackSourcesFailTheBuildNamingFileAndField) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // under assets/
        // Cases whose only file is s.arrays.txt test a byte-array pack at the top of the assets
        // folder, not a pack folder.
        const char* error;  // the part after the assets folder
    };
    // Puts the JSON at p.pack/pack.json, which makes p.pack a pack folder whose entry is named p.
    const auto pack = [](const std::string& json) { return std::pair{"p.pack/pack.json"s, json}; };
    // pack.json's items one a line from line 2: "FILE PART" a level item, "empty" an empty one.
    const auto levelItems = [](const std::vector<std::string>& items) {
        std::string json = "{\"items\": [";
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Each item text is split at its first space. For example, "a.level 2" becomes
            // {"level": "a.level", "part": 2}, with the part inserted unquoted so it is a JSON
            // number. "empty" has no space and becomes {"empty": true}.
            const std::size_t space = items[i].find(' ');
            json += std::string(i ? "," : "") + "\n  " +
                    (space == std::string::npos ? "{\"empty\": true}"
                                                : "{\"level\": \"" + items[i].substr(0, space) + "\", \"part\": " +
                                                      items[i].substr(space + 1) + "}");
        }
        // The closing brackets get their own line, after the last item's line.
        return json + "\n]}";
    };
    // A race level: five parts (records, scripts, layer 0's three).
    const auto race = [](const std::string& name) {
        // The same text as the "level part past its pack" source, whose message says level 7
        // compiles to parts 0 to 4. Five items, parts 0 to 4 in order, are therefore a complete
        // pack of it.
        return std::pair{"p.pack/" + name, "level 7\nlayer 0 tileset 2\n0 0\nend\nactor racer id=1 x=1 y=1\n"s};
    };
    // Expected messages name the file relative to the assets folder, then its line where there is
    // one, then the field. Pack-folder cases need the separator literal, which the loop supplies.
    const Case cases[] = {
        {"no items", {pack("{}")}, "p.pack/pack.json:1: field items: needed, a list of items"},
        // Text that is not JSON names where the parser stopped: for a text cut short, where it ends.
        {"an empty pack.json", {pack("")}, "p.pack/pack.json:1: not valid JSON: the text is empty"},
        {"a pack.json of spaces", {pack(" \n\n  ")}, "p.pack/pack.json:1: not valid JSON: the text is empty"},
        {"a pack.json cut short", {pack("{\"items\": [\n  {\"empty\": true},\n  {\"emp")},
         "p.pack/pack.json:3: not valid JSON: the text ends at column 7, before its value is complete"},
        {"a pack.json cut after a line", {pack("{\"items\": [\n  {\"empty\": true},\n")},
         "p.pack/pack.json:2: not valid JSON: the text ends at column 18, before its value is complete"},
        {"a comma before a brace", {pack("{\"items\": [],\n \"subFiles\": [0],}")},
         "p.pack/pack.json:2: not valid JSON: column 18: unexpected '}'; expected string literal"},
        {"unknown key", {pack("{\"items\": [],\n \"size\": 1}")}, "p.pack/pack.json:2: field size: unknown key"},
        {"two contents", {pack(R"({"items": [{"empty": true, "texts": "t"}]})")},
         "p.pack/pack.json:1: field items: exactly one of \"file\", \"nested\", \"texts\", \"music\", \"synth\", \"built\", \"sprite\", \"font\", \"charMap\", \"level\", \"geometry\", \"empty\" is needed"},
        {"kind out of range", {pack(R"({"items": [{"nested": {"bytes": []}, "kind": 127}]})")},
         "p.pack/pack.json:1: field kind: an integer from 0 to 126, not 127"},
        {"LZMA on an empty item", {pack(R"({"items": [{"empty": true, "lzma": true}]})")},
         "p.pack/pack.json:1: field lzma: an empty item has no kind and no LZMA"},
        // Type mistakes name the item's line and the field.
        {"a file name that is a number", {pack("{\"items\": [\n  {\"empty\": true},\n  {\"file\": 3}\n]}")},
         "p.pack/pack.json:3: field file: a file name is a string"},
        {"LZMA as text", {pack("{\"items\": [\n  {\"nested\": {\"bytes\": []}, \"lzma\": \"yes\"}]}")},
         "p.pack/pack.json:2: field lzma: true or false, not \"yes\""},
        {"a kind as text", {pack("{\"items\": [\n\n  {\"nested\": {\"bytes\": []}, \"kind\": \"2\"}]}")},
         "p.pack/pack.json:3: field kind: an integer from 0 to 126, not \"2\""},
        {"a part as text", {pack("{\"items\": [\n  {\"level\": \"a.level\", \"part\": \"0\"}]}")},
         "p.pack/pack.json:2: field part: the item of the level pack, 0 to 255, not \"0\""},
        {"empty false", {pack("{\"items\": [\n  {\"empty\": false}]}")},
         "p.pack/pack.json:2: field empty: true or absent, not false"},
        {"an item that is no object", {pack("{\"items\": [\n  {\"empty\": true},\n  7]}")},
         "p.pack/pack.json:3: field items: an item is an object"},
        {"sub-files as text", {pack("{\"items\": [],\n\"subFiles\": \"0\"}")},
         "p.pack/pack.json:2: field subFiles: a list of item indices 0 to 65535"},
        {"file outside the folder", {pack(R"({"items": [{"file": "../constants.txt"}]})")},
         "p.pack/pack.json:1: field file: \"../constants.txt\" is not a path inside the pack's folder"},
        {"missing file", {pack(R"({"items": [{"file": "gone.bin"}]})")}, "p.pack/gone.bin"},
        {"bad nested array", {pack(R"({"items": [{"nested": {"ints": [true]}}]})")},
         "p.pack/pack.json:1: field nested: ints[0] is not an integer"},
        {"sub-files not from 0", {pack(R"({"subFiles": [1], "items": [{"empty": true}, {"empty": true}]})")},
         "p.pack/pack.json:1: field subFiles: sub-file 0 starts at item 1"},
        {"sub-file past the items", {pack(R"({"subFiles": [0, 1], "items": [{"empty": true}]})")},
         "p.pack/pack.json:1: field subFiles: sub-file 1 starts at item 1"},
        {"text beyond U+FFFF", {pack(R"({"items": [{"texts": "t.txt"}]})"), {"p.pack/t.txt", "ok\n\xF0\x9F\x98\x80\n"}},
         "p.pack/t.txt:2: text 1: character U+1F600 is beyond U+FFFF"},
        {"text not UTF-8", {pack(R"({"items": [{"texts": "t.txt"}]})"), {"p.pack/t.txt", "caf\xE9\n"}},
         "p.pack/t.txt:1: text 0: invalid UTF-8"},
        {"unknown escape in a text", {pack(R"({"items": [{"texts": "t.txt"}]})"), {"p.pack/t.txt", "\\t\n"}},
         "p.pack/t.txt:1: text 0: unknown escape \\t (only \\n, \\\\, \\# and \\xHH exist)"},
        {"byte-array entry too long", {{"s.arrays.txt", std::string(256, 'a')}},
         "s.arrays.txt:1: entry 0: 256 bytes, at most 255 fit"},
        {"level that breaks a rule", {pack(R"({"items": [{"level": "a.level", "part": 0}]})"),
                                      {"p.pack/a.level", "level 1\nlayer 0 tileset 2\n0 0\nend\nactor racer id=0 x=1 y=1\n"}},
         "p.pack/a.level:5: field id: ids start at 1"},
        {"level part past its pack", {pack(R"({"items": [{"level": "a.level", "part": 5}]})"),
                                      {"p.pack/a.level", "level 7\nlayer 0 tileset 2\n0 0\nend\nactor racer id=1 x=1 y=1\n"}},
         "p.pack/pack.json:1: field part: level 7 compiles to parts 0 to 4"},
        {"geometry of a level without any", {pack(R"({"items": [{"geometry": "a.level"}]})"),
                                             {"p.pack/a.level", "level 7\nlayer 0 tileset 2\n0 0\nend\nactor racer id=1 x=1 y=1\n"}},
         "p.pack/pack.json:1: field geometry: level 7 has no polylines"},
        // A level pack holds its level's parts in order, each item k part k, and all of them; the
        // message names pack.json's line of the item at fault.
        {"level parts out of order", {pack(levelItems({"a.level 0", "a.level 2", "a.level 1", "a.level 3", "a.level 4"})),
                                      race("a.level")},
         "p.pack/pack.json:3: field part: item 1 of a level pack is part 1, not part 2"},
        {"two levels in one pack", {pack(levelItems({"a.level 0", "a.level 1", "b.level 2", "a.level 3", "a.level 4"})),
                                    race("a.level"), race("b.level")},
         "p.pack/pack.json:4: field level: names b.level, item 0 a.level: a level pack holds one level"},
        {"a level part missing", {pack(levelItems({"a.level 0", "a.level 1", "a.level 2", "a.level 3"})), race("a.level")},
         "p.pack/pack.json:5: field items: 4 items, level 7 has 5 parts"},
        {"another item in a level pack", {pack(levelItems({"a.level 0", "a.level 1", "a.level 2", "a.level 3", "empty"})),
                                          race("a.level")},
         "p.pack/pack.json:6: field level: item 4 of a level pack is part 4 of a.level"},
        {"geometry at another level's item", {pack(R"({"items": [{"geometry": "a.level"}]})"),
                                              {"p.pack/a.level", "level 2\nlayer 0 tileset 4\n0\nend\nlayer 2 tileset 3\n.\nend\n"
                                                                 "layer 3 tileset 3\n.\nend\nactor hero id=1 x=1 y=1\npoly: 0,0 9,0\n"}},
         "p.pack/pack.json:1: field geometry: level 2's polylines are item 1 of the geometry pack, not item 0"},
        {"too many byte-array entries", {{"s.arrays.txt", std::string(256, '\n')}},
         "s.arrays.txt: 256 entries, at most 255 fit"},
    };
    // Every case must fail packAssets, with a message that begins with the full assets path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so files from one case cannot satisfy or break another.
        TempFolder temp;
        temp.write("assets/constants.txt", "# c\n");
        // app.jad must exist, or collectAssets stops at the missing descriptor before any pack is
        // compiled.
        temp.write("assets/app.jad", "K: v\n");
        // Paths in the case are relative to assets/, so a case can place files in p.pack or at the
        // top level.
        for (const auto& [name, bytes] : c.files) temp.write("assets/" + name, bytes);
        // Every case but the separator's own has the separator literal at its number.
        std::string constants;
        // 331 lines, while the separator test's two-line file lacks literal 330, the number its
        // message names.
        for (int i = 0; i < 331; ++i) constants += "_\n";
        temp.write("assets/constants.txt", constants);
        std::string error;
        // data.bar is the output path; no case is expected to get as far as writing it.
        EXPECT_FALSE(tools::packAssets(temp.path() / "assets", temp.path() / "data.bar", error));
        // Messages start with the full path of the file at fault, which lies under the assets
        // folder.
        const std::string prefix = (temp.path() / "assets").string() + "/";
        // ASSERT, so a message that does not start with the assets path stops the case instead of
        // comparing the wrong slice.
        ASSERT_EQ(error.substr(0, prefix.size()), prefix);
        // The rest of the message is compared as a prefix, and the whole message is printed on a
        // mismatch.
        EXPECT_EQ(error.substr(prefix.size(), std::string(c.error).size()), c.error) << error;
    }
}

// A pack folder is present but constants.txt has only two lines, so looking up the separator
// literal fails.
TEST(PackCompilerTest, PacksNeedTheSeparatorLiteral) {
    TempFolder temp;
    temp.write("assets/constants.txt", "a\nb\n");
    temp.write("assets/app.jad", "K: v\n");
    temp.write("assets/p.pack/pack.json", R"({"items": []})");
    std::string error;
    // Both special files exist, so the failure can only come from the separator lookup that pack
    // folders require.
    EXPECT_FALSE(tools::packAssets(temp.path() / "assets", temp.path() / "data.bar", error));
    // The whole message is checked: findConstant's message for the constants path, followed by the
    // suffix that collectAssets appends.
    EXPECT_EQ(error, (temp.path() / "assets/constants.txt").string() +
                         ": has no literal 330 (the packs' sub-file separator)");
}

}  // namespace

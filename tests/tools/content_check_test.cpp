// The content checker over a copy of the shipped assets: they pass, and each way of breaking a rule
// the game's code relies on fails the build with the file and the field at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string_view>
#include <string>

#include "tests/support/temp_folder.h"
#include "tools/asset_packer.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fixture of its own and so a fresh temporary copy of the shipped assets, so the
// edits one case makes never reach another case or the asset tree in the source folder.
class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The packer reads this copy, never BRINDLEX_ASSETS itself, which is what lets edit()
        // break a rule freely; checkContent turns on the content rules the broken-rule cases
        // expect to fail.
        fs::copy(BRINDLEX_ASSETS, temp.path() / "assets", fs::copy_options::recursive);
        options.builtFolder = BRINDLEX_BUILT_ASSETS;
        options.checkContent = true;
    }

    // The absolute path of an asset inside the copy; expected messages are built on it, so they
    // only match while collectAssets names files by this same path.
    std::string file(const std::string& relative) const { return (temp.path() / "assets" / relative).string(); }

    // Replaces the first match of `pattern` in an asset file.
    void edit(const std::string& relative, const std::string& pattern, const std::string& replacement) {
        // Relative to the temporary folder, so "assets/" is prefixed to reach the copy rather than
        // the source tree.
        std::string text = temp.read(fs::path("assets") / relative);
        // With format_first_only only the first match is replaced, so a pattern that also matches
        // later in the file leaves those later matches alone.
        const std::string changed = std::regex_replace(text, std::regex(pattern), replacement,
                                                       std::regex_constants::format_first_only);
        // An unchanged text means the pattern matched nothing (or the replacement equalled the
        // match), so the asset was not broken; stopping here keeps a pattern that no longer fits
        // the shipped text from passing as a test of an intact asset.
        ASSERT_NE(changed, text) << pattern;
        temp.write(fs::path("assets") / relative, changed);
    }

    // Expects the pack to fail and returns its message; if the pack succeeds the message is empty,
    // so the caller's starts_with check fails as well.
    std::string packError() {
        std::vector<tools::BarEntry> entries;
        std::string error;
        EXPECT_FALSE(tools::collectAssets(temp.path() / "assets", entries, error, options));
        return error;
    }

    TempFolder temp;
    tools::PackOptions options;
};

// The baseline every broken-rule case departs from: without it a broken-rule case could fail for
// some other, unrelated fault in the shipped assets and still seem to pass.
TEST_F(ContentCheckTest, TheShippedAssetsPass) {
    std::vector<tools::BarEntry> entries;
    std::string error;
    EXPECT_TRUE(tools::collectAssets(temp.path() / "assets", entries, error, options)) << error;
}

// One broken rule: the asset file broken (its first match of `pattern` replaced), and the file the
// message names with the start of what it says.
struct BrokenRule {
    const char* what;
    const char* file;
    const char* pattern;
    const char* replacement;
    const char* errorFile;
    const char* error;
};

// Found by gtest through argument lookup and used when a parameter is printed, so failure output
// shows the case's description instead of the struct's raw bytes.
void PrintTo(const BrokenRule& rule, std::ostream* os) { *os << rule.what; }

// Named because NamesItsFileAndField picks out this one case by comparing `what` with it and edits
// a level first.
constexpr const char* kRacePickUps = "the race pick-ups made from a sprite without their animations";

// Each entry becomes one BrokenRuleTest case through ValuesIn. The patterns are regular
// expressions over the shipped text: ", [0-9]+\]" with "]" drops the last number of the first list
// in times.pack/pack.json, leaving 9 entries where the game reads 10; the sounds entry inserts an
// item before the closing "]}", giving items[17] while sound ids run 0 to 16.
const BrokenRule kBrokenRules[] = {
    {"a text the game draws is emptied",
     "text_EN.pack/en.txt", "\nTap to continue\n", "\n\n",
     "text_EN.pack/en.txt", ": text 35 is empty, but the game draws it (the blinking prompt)"},
    {"the cheat sequence's message is emptied",
     "text_EN.pack/en.txt", "\nCheat mode switched.\n", "\n\n",
     "text_EN.pack/en.txt", ": text 71 is empty, but the game draws it (the message box of the cheat sequence)"},
    {"the failed level's message is emptied",
     "text_EN.pack/en.txt", "\nThis level could not be loaded. Please try another one.\n", "\n\n",
     "text_EN.pack/en.txt", ": text 24 is empty, but the game draws it (the message box after a level failed to load)"},
    {"app.jad names an icon the data file lacks",
     "app.jad", "/icon.png", "/no_icon.png",
     "app.jad", ": MIDlet-1 names the icon /no_icon.png, which the data file lacks"},
    {"a text line is lost, shifting every id after it",
     "text_EN.pack/en.txt", "\nYes\n", "\n",
     "text_EN.pack/en.txt", ":16: the comment numbers 7, but the text after it is text 6"},
    {"the pack ends before the last help page",
     "text_EN.pack/en.txt", "# 157:[\\s\\S]*", "",
     "text_EN.pack/en.txt", ": text 157 is missing (help page 6); the pack has 157 texts"},
    {"the credits lose their placeholder",
     "text_EN.pack/en.txt", "Edition %s0", "Edition 1.0",
     "text_EN.pack/en.txt", ": text 81 has no %s0"},
    {"a cosine is wrong",
     "boot.pack/cosines.json", "256, 256, 256, 255", "256, 256, 256, 200",
     "boot.pack/cosines.json", ": entry 3 is 200, the cosine of angle 3 is 255"},
    {"the reference times stop at level 8",
     "times.pack/pack.json", ", [0-9]+\\]", "]",
     "times.pack/pack.json", ": items[0]: 9 entries, the game reads 10"},
    {"an eighteenth sound",
     "sounds.pack/pack.json", "\n\\]\\}", ",\n{\"synth\": \"tick.sfx\"}\n]}",
     "sounds.pack/pack.json", ": items[17]: sound ids are 0 to 16"},
    {"a sound's kind names no content type",
     "sounds.pack/pack.json", "\"kind\": 2", "\"kind\": 3",
     "sounds.pack/title.notes", ": kind 3 names no content type"},
    {"a WAVE clip labelled MIDI",
     "sounds.pack/pack.json", "\"select.sfx\", ", "\"select.sfx\", \"kind\": 2, ",
     "sounds.pack/select.sfx", ": kind 2 says audio/midi, but the data is not of that type"},
    {"the touch buttons are left out of the sprites pack",
     "sprites.pack/pack.json", "\\{\"sprite\": \"touch.json\", \"lzma\": true\\}", "{\"empty\": true}",
     "sprites.pack/pack.json", ": items[40]: sprite 40 is missing (the touch buttons"},
    {"the heads-up display made from a sprite without its frames",
     "sprites.pack/pack.json", "\"hud.json\"", "\"lift.json\"",
     "sprites.pack/lift.json", ": frames[9] is missing; the sprite has 6 frames (the heads-up display"},
    {kRacePickUps,
     "sprites.pack/pack.json", "\"race_items.json\"", "\"sprout.json\"",
     "sprites.pack/sprout.json", ": animations[2] is missing; the sprite has 2 animations (the race pick-ups"},
    {"the hero made from a sprite without its animations",
     "sprites.pack/pack.json", "\"hero.json\"", "\"lift.json\"",
     "sprites.pack/lift.json", ": animations[3] is missing; the sprite has 3 animations (the hero"},
    {"the hero's first shot loses its gun point",
     "sprites.pack/hero.json", "\"boxes\": \\[\\s*\\[[^\\]]*\\]\\s*\\],\\s*", "",
     "sprites.pack/hero.json", ": animations[11] frame 0 lacks frame box 0 (the hero"},
    {"the air station loses its dock on one frame of many",
     "sprites.pack/air_station.json", "\"boxes\": \\[\\s*\\[[^\\]]*\\]\\s*\\],\\s*", "",
     "sprites.pack/air_station.json", ": animations[0]: a frame lacks frame box 0 (the air station"},
    {"the race's obstacles made from a sprite with longer animations than the code copes with",
     "sprites.pack/pack.json", "\"obstacles.json\"", "\"hero.json\"",
     "sprites.pack/hero.json", ": animations[2] has 8 frames, the code copes with 5 (the race's obstacles"},
    {"the menu sprite made from one without its rows and arrows",
     "ui.pack/pack.json", "\"menu.json\"", "\"logo.json\"",
     "ui.pack/logo.json", ": frames[6] is missing; the sprite has "},
    {"a sound source with a mistake",
     "sounds.pack/race_won.notes", "song hooray", "song hooray fanfare",
     "sounds.pack/race_won.notes", ":20: song: no pattern \"fanfare\""},
    {"a level's source in another level's pack",
     "level2.pack/pack.json", "\"items\": \\[[^\\]]*\\]",
     "\"items\": ["
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 0}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 1}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 2}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 3}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 4}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 5}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 6}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 7}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 8}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 9}, "
     "{\"level\": \"level3.pack/smelter.level\", \"part\": 10}]",
     "level3.pack/smelter.level", ":4: field level: level 3 is read from pack level3, but this source is in pack level2"},
    {"a level's polylines left out of the geometry pack",
     "geometry.pack/pack.json", "\\{\"geometry\": \"level2.pack/copperworks.level\"\\}", "{\"empty\": true}",
     "geometry.pack/pack.json", ":4: field items: item 1 is level 2's polylines, from "},
};

// Deriving from both gives each parameterised case the fresh asset copy and helpers of
// ContentCheckTest, and its BrokenRule through GetParam.
class BrokenRuleTest : public ContentCheckTest, public ::testing::WithParamInterface<BrokenRule> {};

// Each case packs the whole asset tree, so each is a test of its own (they run side by side).
TEST_P(BrokenRuleTest, NamesItsFileAndField) {
    const BrokenRule& c = GetParam();
    SCOPED_TRACE(c.what);
    // A race that gives out shields would name the missing animation first, from its own check.
    if (std::string_view(c.what) == kRacePickUps)
        edit("level1.pack/updraft.level", "(collectable [^\\n]*) anim=2", "$1 anim=0");
    // Applied after the level edit, so both changes are in place before the single pack run.
    edit(c.file, c.pattern, c.replacement);
    const std::string error = packError();
    // Only a prefix is compared: several messages go on past the expected text (the sprite rules
    // end in a parenthesised use), and file() turns errorFile into the copy's absolute path the
    // packer reports.
    EXPECT_TRUE(error.starts_with(file(c.errorFile) + c.error)) << error;
}

// Cases are named by index ("case0", "case1", ...) because `what` holds spaces and punctuation
// gtest names cannot carry; the index follows kBrokenRules' order, so inserting an entry renames
// every case after it.
INSTANTIATE_TEST_SUITE_P(EachRule, BrokenRuleTest, ::testing::ValuesIn(kBrokenRules),
                         [](const ::testing::TestParamInfo<BrokenRule>& info) {
                             return "case" + std::to_string(info.index);
                         });

}  // namespace

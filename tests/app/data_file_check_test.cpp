// The data file check before start-up: every way the file can be unusable is named, nothing hangs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/host/data_file_check.h"
#include "platform/device/headless/event_script.h"
#include "tests/support/temp_folder.h"
#include "tests/support/data_bar_variant.h"

namespace {

// Each crafted file starts from a copy of the shipped data archive with one entry changed, dropped
// or led by a bad index entry, so each case breaks one rule while the rest stays valid.
TEST(DataFileCheckTest, NamesWhatMakesADataFileUnusable) {
    TempFolder temp;
    const auto good = temp.path() / "good.bar";
    std::filesystem::copy_file(BRINDLEX_DATA_BAR, good);
    // A std::nullopt value drops the named entry and a string replaces its bytes, as the expected
    // reasons for nojad.bar and emptyconstants.bar show.
    writeDataBarVariant(good, temp.path() / "nojad.bar", {{"app.jad", std::nullopt}});
    // Four zero bytes make a literal count that reads as 0, while emptyconstants.bar below has no
    // count at all; the check tells the two apart.
    writeDataBarVariant(good, temp.path() / "noliterals.bar", {{"constants.bin", std::string(4, '\0')}});
    writeDataBarVariant(good, temp.path() / "emptyconstants.bar", {{"constants.bin", ""}});
    // Literal 0 announced as 5 bytes, with 2 left.
    writeDataBarVariant(good, temp.path() / "cutconstants.bar", {{"constants.bin", std::string("\0\0\1\x61\0\5ab", 8)}});
    writeDataBarVariant(good, temp.path() / "shorttexts.bar", {{"text_EN", shortTextPack(62)}});
    writeDataBarVariant(good, temp.path() / "notexts.bar", {{"text_EN", std::nullopt}});
    // Names the program must not take: the lookup finds the first of two (another level's bytes,
    // here), and an empty name or a path is no entry of this file.
    writeDataBarWithLeadingEntries(good, temp.path() / "twice.bar", {{"level0", "level2"}});
    // Only the letter case differs, yet the expected reason is the same duplicate, so names are
    // compared without regard to case.
    writeDataBarWithLeadingEntries(good, temp.path() / "twicebutcase.bar", {{"LEVEL0", "level2"}});
    // Each of these files leads with one bad name, so the expected reason names entry 0.
    writeDataBarWithLeadingEntries(good, temp.path() / "emptyname.bar", {{"", "app.jad"}});
    writeDataBarWithLeadingEntries(good, temp.path() / "parent.bar", {{"../level0", "level0"}});
    writeDataBarWithLeadingEntries(good, temp.path() / "backslash.bar", {{"sub\\level0", "level0"}});
    writeDataBarWithLeadingEntries(good, temp.path() / "dots.bar", {{"level..0", "level0"}});
    writeDataBarWithLeadingEntries(good, temp.path() / "slash.bar", {{"/level0", "level0"}});
    std::string goodBytes = temp.read("good.bar");
    // The first nine bytes of a good file are expected to be reported as not a data archive, not
    // as some later, more specific fault.
    temp.write("truncated.bar", goodBytes.substr(0, 9));
    temp.write("empty.bar", "");
    temp.write("random.bar", "\x7f\x13garbage that is no index at all");
    std::filesystem::create_directories(temp.path() / "folder.bar");
    // Opening a FIFO for reading blocks until a writer appears, so this case would hang the test
    // if the check read the file before refusing anything that is not a regular file.
    ASSERT_EQ(::mkfifo((temp.path() / "fifo.bar").c_str(), 0600), 0);

    struct Case {
        const char* file;
        const char* why;  // empty: usable
    };
    const Case cases[] = {
        {"good.bar", ""},
        {"missing.bar", "not found"},
        {"empty.bar", "the file is empty"},
        {"folder.bar", "not a regular file"},
        {"fifo.bar", "not a regular file"},
        {"truncated.bar", "not a data archive"},
        {"random.bar", "not a data archive"},
        {"nojad.bar", "the archive has no app.jad"},
        {"noliterals.bar", "constants.bin holds 0 literals; the program reads 353"},
        {"emptyconstants.bar", "constants.bin has no literal count"},
        {"cutconstants.bar", "constants.bin: literal 0 of 353 is cut short or malformed"},
        {"shorttexts.bar", "the text pack text_EN holds 62 texts; the game draws 158"},
        {"notexts.bar", "the archive has no text pack text_EN"},
        {"twice.bar", "the index names \"level0\" twice (entries 0 and 8)"},
        {"twicebutcase.bar", "the index names \"level0\" twice (entries 0 and 8)"},
        {"emptyname.bar", "the index holds an empty name (entry 0)"},
        {"parent.bar", "the index names \"../level0\" (entry 0): a name holds no '/', '\\' or \"..\""},
        {"backslash.bar", "the index names \"sub\\\\level0\" (entry 0)"},
        {"dots.bar", "the index names \"level..0\" (entry 0)"},
        {"slash.bar", "the index names \"/level0\" (entry 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        // The check must succeed exactly when the expected reason is empty.
        EXPECT_EQ(checkDataFile(temp.path() / c.file, why), *c.why == '\0');
        // This is a prefix match: why must start with the expected text, so backslash.bar may
        // carry the rule text that parent.bar spells out, and an empty expectation accepts any
        // why.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    }
}

TEST(DataFileCheckTest, AFolderOrFifoIsNoScript) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path() / "script");
    ASSERT_EQ(::mkfifo((temp.path() / "fifo").c_str(), 0600), 0);
    for (const char* name : {"script", "fifo", "missing"}) {
        SCOPED_TRACE(name);
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(loadEventScript((temp.path() / name).string(), events, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

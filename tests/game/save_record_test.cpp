#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "classlib/java_lang/java_lang_exceptions.h"
#include "classlib/rms/javax_microedition_rms_record_store.h"
#include "game/cgame.h"
#include "tests/classlib/record_store_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace {

constexpr const char* kIndex = "rms_zarnquist.rs";
constexpr const char* kRecord1 = "rms_zarnquist.rs.1.rs";
constexpr int kCrashed = 86;

std::string record(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

class SaveRecordTest : public RecordStoreTest {
protected:
    void SetUp() override {
        RecordStoreTest::SetUp();
        resetGame();
    }
    void TearDown() override {
        resetGame();
        RecordStoreTest::TearDown();
    }
    static void resetGame() {
        cGame::s_saveBuffer = nullptr;
        cGame::s_saveStore = nullptr;
        cGame::s_saveStreamData = nullptr;
        cGame::s_midlet = nullptr;
        cGame::s_musicOn = false;
        cGame::s_sfxOn = false;
        cGame::s_difficulty = 0;
        cGame::s_firstRun = false;
    }
    void removeStore() {
        std::error_code ec;
        std::filesystem::remove_all(temp.path() / "home", ec);
        std::filesystem::create_directories(temp.path() / "home", ec);
    }
    static std::string saveHead() { return text(cGame::s_saveBuffer, cGame::kSaveRecordSize); }
    static std::string storedSave() {
        return text(cGame::rmsRead(Runtime::ldcString(350)));
    }
    // A save of these flags and highest level, made the game's way.
    static void save(bool music, bool effects, int level) {
        cGame::s_musicOn = music;
        cGame::s_sfxOn = effects;
        static_cast<jbyte*>(cGame::s_saveBuffer->data)[7] = static_cast<jbyte>(level);
        cGame::saveData();
    }

private:
    // The statics reset before the set-up and after the tear-down.
    WorldStatics m_world;
};

TEST_F(SaveRecordTest, FirstRunStoresTheDefaultRecordWithTheFlagsOfTheMoment) {
    for (int m : {0, 1}) {
        for (int e : {0, 1}) {
            removeStore();
            resetGame();
            cGame::s_musicOn = m == 1;
            cGame::s_sfxOn = e == 1;
            cGame::loadSave();
            EXPECT_TRUE(cGame::s_firstRun);
            EXPECT_EQ(hostFile(kRecord1), record({0x01, 0x00, m, e, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}));
            EXPECT_EQ(hostFile(kIndex), ints({1, 1, 1}));
            ASSERT_NE(cGame::s_saveBuffer, nullptr);
            EXPECT_EQ(cGame::s_saveBuffer->length, 20493);
            EXPECT_EQ(saveHead(), hostFile(kRecord1));
        }
    }
}

// A valid record (version 1, holding at least the highest level reached) is loaded and its options
// applied; any other leaves the stored files as they are and starts from the defaults in memory. A
// damaged index is rebuilt from the record files, so the record it lost is loaded again.
TEST_F(SaveRecordTest, LoadingAcceptsValidRecordsAndNeverOverwritesAStoredOne) {
    const std::string valid = record({1, 0, 1, 0, 0, 0, 0, 3, 7, 0, 2});
    std::string longer = valid + std::string(30000 - valid.size(), '\x04');
    longer[20492] = 9;
    struct Case {
        const char* what;
        std::string index;
        std::string record1;
        bool accepted;
        bool rebuilt = false;
    };
    const Case cases[] = {
        {"exactly 11 bytes", ints({1, 1, 1}), valid, true},
        {"longer than the buffer: cut", ints({1, 1, 1}), longer, true},
        {"7 bytes, cut before the highest level", ints({1, 1, 1}), valid.substr(0, 7), false},
        {"another version", ints({1, 1, 1}), record({2, 0, 1, 0, 0, 0, 0, 3, 7, 0, 2}), false},
        {"record file too big to read", ints({1, 1, 1}),
         std::string(javax_microedition_rms_RecordStore::kMaxRecordBytes + 1, '\x01'), false},
        {"an emptied store", "", "", false},
        {"a damaged index", ints({1}).substr(0, 2), valid, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeStore();
        resetGame();
        temp.write(std::string("home/") + kIndex, c.index);
        if (!c.record1.empty()) temp.write(std::string("home/") + kRecord1, c.record1);
        cGame::loadSave();
        EXPECT_FALSE(Runtime::pending());
        ASSERT_NE(cGame::s_saveBuffer, nullptr);
        EXPECT_EQ(cGame::s_saveBuffer->length, 20493);
        EXPECT_EQ(cGame::s_firstRun, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(saveHead(), c.record1.substr(0, 11));
            EXPECT_EQ(static_cast<jbyte*>(cGame::s_saveBuffer->data)[20492], c.record1.size() > 20492 ? 9 : 0);
            EXPECT_EQ(cGame::s_difficulty, c.record1[10]);
            EXPECT_EQ(cGame::s_musicOn, c.record1[2] == 1);
            EXPECT_EQ(cGame::s_sfxOn, c.record1[3] == 1);
        } else {
            EXPECT_EQ(saveHead(), record({1, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0}));
        }
        EXPECT_EQ(hostFile(kIndex), c.rebuilt ? ints({1, 1, 1}) : c.index);
        EXPECT_EQ(hostFile(kRecord1), c.record1);
    }
}

// A loaded record's fields after the version are held to their ranges one at a time: a field out of
// range is said in the log and taken as its held value, and the rest of the save is kept. The
// stored record stays as it is until the game's next save.
TEST_F(SaveRecordTest, EachFieldOutOfRangeIsHeldAloneAndTheRestOfTheSaveKept) {
    // Music on, effects off, level 3 reached, the hard setting.
    const std::string sound = record({1, 0, 1, 0, 0, 0, 0, 3, 0, 0, 2});
    struct Case {
        const char* what;
        int byte;
        int stored;
        int loaded;
    };
    const Case cases[] = {
        {"highest level 0x7F (opened every level)", 7, 0x7F, -1},
        {"highest level 0x80 (hid every level)", 7, 0x80, -1},
        {"highest level 11", 7, 11, -1},
        {"highest level -2", 7, 0xFE, -1},
        {"highest level 10: the last level finished", 7, 10, 10},
        {"highest level -1: none reached", 7, 0xFF, -1},
        {"setting 0x0A", 10, 0x0A, 1},
        {"setting 0xFF", 10, 0xFF, 1},
        {"setting 3", 10, 3, 1},
        {"setting 1", 10, 1, 1},
        {"setting 0: not chosen yet", 10, 0, 0},
        {"music 0x0A", 2, 0x0A, 0},
        {"effects 0xFF", 3, 0xFF, 0},
        {"reserved byte 1", 1, 0x33, 0},
        {"reserved byte 4", 4, 0x80, 0},
        {"reserved byte 5", 5, 1, 0},
        {"reserved byte 6", 6, 0xFF, 0},
        {"reserved byte 9", 9, 0x7F, 0},
        {"menu progress 0x7F: any value", 8, 0x7F, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeStore();
        resetGame();
        std::string stored = sound;
        stored[static_cast<size_t>(c.byte)] = static_cast<char>(c.stored);
        std::string loaded = sound;
        loaded[static_cast<size_t>(c.byte)] = static_cast<char>(c.loaded);
        temp.write(std::string("home/") + kIndex, ints({1, 1, 1}));
        temp.write(std::string("home/") + kRecord1, stored);
        LogCapture log;
        cGame::loadSave();
        EXPECT_FALSE(cGame::s_firstRun);
        EXPECT_EQ(saveHead(), loaded);
        EXPECT_EQ(cGame::highestLevelReached(), static_cast<jbyte>(loaded[7]));
        EXPECT_EQ(cGame::s_difficulty, loaded[10]);
        EXPECT_EQ(cGame::s_musicOn, loaded[2] == 1);
        EXPECT_EQ(cGame::s_sfxOn, loaded[3] == 1);
        EXPECT_EQ(log.contains("the saved game's "), stored != loaded);
        EXPECT_EQ(hostFile(kRecord1), stored);
    }
    // The line names the field, its value and its range.
    removeStore();
    resetGame();
    temp.write(std::string("home/") + kIndex, ints({1, 1, 1}));
    temp.write(std::string("home/") + kRecord1, record({1, 0, 1, 0, 0, 0, 0, 0x7F, 0, 0, 0xFF}));
    LogCapture log;
    cGame::loadSave();
    EXPECT_TRUE(log.contains("the saved game's highest level reached is 127, outside -1..10: taken as -1"));
    EXPECT_TRUE(log.contains("the saved game's game setting is -1, outside 0..2: taken as 1"));
}

TEST_F(SaveRecordTest, SavingStoresElevenBytesWithTheFlags) {
    cGame::loadSave();
    auto* buffer = static_cast<jbyte*>(cGame::s_saveBuffer->data);
    for (jint i = 11; i < cGame::kSaveBufferSize; ++i) buffer[i] = 0x55;
    buffer[10] = 2;
    save(false, true, 4);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 1);
    EXPECT_EQ(hostFile(kRecord1), record({1, 0, 0, 1, 0, 0, 0, 4, 0, 0, 2}));
    EXPECT_EQ(hostFile(kIndex), ints({1, 1, 1}));  // set, not added

    resetGame();
    cGame::loadSave();
    EXPECT_FALSE(cGame::s_firstRun);
    EXPECT_EQ(cGame::s_difficulty, 2);
    EXPECT_FALSE(cGame::s_musicOn);
    EXPECT_TRUE(cGame::s_sfxOn);
    buffer = static_cast<jbyte*>(cGame::s_saveBuffer->data);
    for (jint i = 11; i < cGame::kSaveBufferSize; ++i) ASSERT_EQ(buffer[i], 0) << i;

    // The whole-array writer stores what it is given as the save record.
    cGame::rmsWriteAll(Runtime::ldcString(350), bytes("whole array"));
    EXPECT_EQ(hostFile(kRecord1), "whole array");
    java_io_InputStream* in = cGame::rmsReadStream(Runtime::ldcString(350));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->available(), 11);
    EXPECT_EQ(cGame::rmsReadStream(str("no such store")), nullptr);
}

// A save index that is missing, cut to 0 bytes, or a named pipe or folder in its place, beside an
// intact record: the start rebuilds the index from the record files (said once in the log) and
// keeps the highest level reached, also through the next save and start; the record is never
// written over at start, and what stands at the index's name is left.
TEST_F(SaveRecordTest, AStartWithoutTheSaveIndexKeepsTheHighestLevelReached) {
    const std::string level9 = record({1, 0, 1, 1, 0, 0, 0, 9, 0, 0, 1});
    const std::string unreadable = record({2, 0, 1, 1, 0, 0, 0, 9, 0, 0, 1});
    const std::filesystem::path index = temp.path() / "home" / kIndex;
    struct Case {
        const char* what;
        std::function<void()> placeIndex;
        std::string record1;
        bool indexWritten;   // a plain file can be written back; a pipe or folder is left as it is
    };
    const Case cases[] = {
        {"index deleted", [] {}, level9, true},
        {"index cut to 0 bytes", [&] { std::ofstream(index, std::ios::binary).flush(); }, level9, true},
        {"a named pipe at the index", [&] { ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0); }, level9, false},
        {"a folder at the index", [&] { std::filesystem::create_directory(index); }, level9, false},
        {"index deleted, record of another version", [] {}, unreadable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeStore();
        resetGame();
        temp.write(std::string("home/") + kRecord1, c.record1);
        c.placeIndex();
        LogCapture log;
        cGame::loadSave();
        EXPECT_FALSE(Runtime::pending());
        ASSERT_NE(cGame::s_saveBuffer, nullptr);
        const bool readable = c.record1 == level9;
        EXPECT_EQ(cGame::s_firstRun, !readable);
        EXPECT_EQ(static_cast<jbyte*>(cGame::s_saveBuffer->data)[7], readable ? 9 : -1);
        EXPECT_EQ(hostFile(kRecord1), c.record1) << "the record is never written over";
        int rebuilt = 0;
        for (const auto& line : log.lines) rebuilt += line.find("rebuilt from 1 record file(s)") != std::string::npos;
        EXPECT_EQ(rebuilt, 1);
        if (c.indexWritten) {
            EXPECT_EQ(hostFile(kIndex), ints({1, 1, 1}));
        } else {
            EXPECT_FALSE(std::filesystem::is_regular_file(index)) << "left as it was";
            EXPECT_TRUE(std::filesystem::exists(index));
        }
        // The next save and start keep it (the record of another version was never the save).
        cGame::saveData();
        resetGame();
        cGame::loadSave();
        EXPECT_EQ(cGame::highestLevelReached(), readable ? 9 : -1);
        std::error_code ec;
        std::filesystem::remove(index, ec);
    }
}

// A read that fails gives null with the store closed and says so, whatever failed: the store (a
// record file too large to read) or anything else (here an exception of another class already on
// its way when the new store's open returns).
TEST_F(SaveRecordTest, AFailedReadGivesNullWithTheStoreClosed) {
    struct Case {
        const char* what;
        std::string record1;   // empty: no store at all
        bool otherException;
    };
    const Case cases[] = {
        {"the store's error", std::string(javax_microedition_rms_RecordStore::kMaxRecordBytes + 1, '\x01'), false},
        {"another exception", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeStore();
        if (!c.record1.empty()) {
            temp.write(std::string("home/") + kIndex, ints({1, 1, 1}));
            temp.write(std::string("home/") + kRecord1, c.record1);
        }
        LogCapture log;
        if (c.otherException) Runtime::raise<java_lang_IllegalStateException>();
        EXPECT_EQ(cGame::rmsRead(Runtime::ldcString(350)), nullptr);
        EXPECT_FALSE(Runtime::pending());
        EXPECT_EQ(cGame::s_saveStore, nullptr);
        EXPECT_TRUE(log.contains("the saved game in ")) << (log.lines.empty() ? "" : log.lines.back());
        if (!c.record1.empty()) {
            EXPECT_EQ(hostFile(kRecord1), c.record1);
        }
        Runtime::clearPendingException();
    }
}

// Damage that leaves the store without record 1 (a power cut taking record 1 and the index, a store
// of one record, at the last id, an earlier build's added saves): the
// start reads the newest record, and every later save writes that record again. However many
// saves follow, the store gains no record file but the one a store with no record takes, and each
// restart reads the newest save; killed anywhere in a save, the restart reads the old or the new.
TEST_F(SaveRecordTest, AStoreWithoutRecordOneTakesEverySaveInTheRecordItReads) {
    constexpr int kTop = 0x7FFFFFFF;
    const std::string level6 = record({1, 0, 1, 1, 0, 0, 0, 6, 0, 0, 1});
    const std::string level3 = record({1, 0, 1, 1, 0, 0, 0, 3, 0, 0, 1});
    struct Case {
        const char* what;
        std::string index;  // empty: none
        std::vector<std::pair<int, std::string>> files;
        int levelRead;
        int recordFilesAfter;
        bool killed;  // also killed at every byte of its first save
    };
    const Case cases[] = {
        {"record 1 cut to 0 bytes, the index lost", "", {{1, ""}}, -1, 2, true},
        {"one record, record 2", ints({2, 1, 2}), {{2, level6}}, 6, 1, true},
        {"one record, at the last id", ints({kTop, 1, kTop}), {{kTop, level6}}, 6, 1, false},
        {"records 2, 3 and 4 an earlier build added", ints({4, 3, 2, 3, 4}), {{2, level3}, {3, level3}, {4, level6}}, 6, 3,
         false},
    };
    auto recordFiles = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path() / "home")) {
            const std::string name = entry.path().filename().string();
            n += name.rfind("rms_zarnquist.rs.", 0) == 0 && name.size() > 20 && name.substr(name.size() - 3) == ".rs" &&
                 name.find(".tmp") == std::string::npos;
        }
        return n;
    };
    auto placeStore = [&](const Case& c) {
        removeStore();
        resetGame();
        if (!c.index.empty()) temp.write(std::string("home/") + kIndex, c.index);
        for (const auto& [id, body] : c.files) temp.write("home/rms_zarnquist.rs." + std::to_string(id) + ".rs", body);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeStore(c);
        cGame::loadSave();
        EXPECT_EQ(cGame::highestLevelReached(), c.levelRead);
        // The progress read survives the first save as it was read.
        cGame::saveData();
        resetGame();
        cGame::loadSave();
        EXPECT_EQ(cGame::highestLevelReached(), c.levelRead);
        for (int level = 0; level < 6; ++level) {
            save(level % 2 == 0, true, level);
            EXPECT_FALSE(Runtime::pending());
            resetGame();
            cGame::loadSave();
            EXPECT_EQ(cGame::highestLevelReached(), level) << "round " << level;
        }
        EXPECT_EQ(recordFiles(), c.recordFilesAfter);
        if (!c.killed) continue;
        for (int64_t at = 0; at < 11 + 12; ++at) {
            SCOPED_TRACE("killed at byte " + std::to_string(at));
            placeStore(c);
            cGame::loadSave();
            EXPECT_EXIT(
                {
                    platform::setFileFaults({.writeBudget = at, .crashExitCode = kCrashed});
                    save(true, true, 9);
                    ::_exit(0);
                },
                ::testing::ExitedWithCode(kCrashed), "");
            resetGame();
            cGame::loadSave();
            const int read = cGame::highestLevelReached();
            EXPECT_TRUE(read == c.levelRead || read == 9) << read;
            save(true, true, 8);
            resetGame();
            cGame::loadSave();
            EXPECT_EQ(cGame::highestLevelReached(), 8);
            EXPECT_LE(recordFiles(), 2);
        }
    }
}

// What the start finds in the save store, as damage leaves it, and the one line it says: a record
// that is no file is named for what it is; a store whose first save was killed before its record
// landed holds no saved game (not one that could not be read); a record cut short is kept while it
// holds the highest level reached (byte 7), its missing bytes the defaults. Then a save lands and
// the next start reads it.
TEST_F(SaveRecordTest, WhatTheStartFindsInADamagedStoreItSaysAsItIs) {
    const std::string level6 = record({1, 0, 1, 1, 0, 0, 0, 6, 0, 0, 2});
    const std::filesystem::path home = temp.path() / "home";
    const std::filesystem::path record1 = home / kRecord1;
    struct Case {
        std::string what;
        std::function<void()> damage;
        std::string said;
        int levelRead;
        int settingRead = 0;
    };
    std::vector<Case> cases = {
        {"record 1 a folder", [&] { std::filesystem::create_directory(record1); },
         "the index lists record 1, which is a folder, not a file; rebuilt from 0 record file(s)", -1},
        {"record 1 a named pipe", [&] { ASSERT_EQ(::mkfifo(record1.c_str(), 0600), 0); },
         "the index lists record 1, which is a named pipe, not a file", -1},
        {"record 1 a socket",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(record1.string().size(), sizeof(address.sun_path));
             std::strcpy(address.sun_path, record1.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
             ::close(fd);
         },
         "the index lists record 1, which is a socket, not a file", -1},
        {"record 1 a device", [&] { std::filesystem::create_symlink("/dev/null", record1); },
         "the index lists record 1, which is a device, not a file", -1},
        {"the first save killed before its record landed",
         [&] {
             std::filesystem::remove(home / kIndex);
             EXPECT_EXIT(
                 {
                     platform::setFileFaults({.writeBudget = 8 + 5, .crashExitCode = kCrashed});
                     cGame::loadSave();
                     ::_exit(0);
                 },
                 ::testing::ExitedWithCode(kCrashed), "");
             ASSERT_EQ(hostFile(kIndex), ints({0, 0}));
         },
         "the save store holds no saved game; starting from the defaults", -1},
    };
    for (size_t length = 0; length <= 11; ++length) {
        const bool kept = length >= 8;
        cases.push_back({"record 1 cut to " + std::to_string(length) + " bytes",
                         [&, length] { temp.write(std::string("home/") + kRecord1, level6.substr(0, length)); },
                         length == 11 ? ""
                         : kept       ? "the saved game is cut short at " + std::to_string(length) +
                                      " bytes: the fields it holds are kept, the rest are the defaults"
                                      : "the saved game holds " + std::to_string(length) +
                                      " bytes, too few to read; starting from the defaults",
                         kept ? 6 : -1, length == 11 ? 2 : 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeStore();
        resetGame();
        temp.write(std::string("home/") + kIndex, ints({1, 1, 1}));
        c.damage();
        LogCapture log;
        cGame::loadSave();
        EXPECT_FALSE(Runtime::pending());
        if (!c.said.empty()) {
            EXPECT_TRUE(log.contains(c.said)) << (log.lines.empty() ? "(nothing)" : log.lines.front());
        }
        if (c.said.find("no saved game") != std::string::npos) EXPECT_FALSE(log.contains("could not be read"));
        EXPECT_EQ(cGame::highestLevelReached(), c.levelRead);
        EXPECT_EQ(cGame::s_difficulty, c.settingRead);
        EXPECT_EQ(cGame::s_firstRun, c.levelRead < 0);
        save(true, false, 4);
        resetGame();
        cGame::loadSave();
        EXPECT_EQ(cGame::highestLevelReached(), 4);
        EXPECT_FALSE(cGame::s_firstRun);
        std::error_code ec;
        std::filesystem::remove_all(record1, ec);
    }
}

TEST_F(SaveRecordTest, AFullDiskKeepsTheOldSave) {
    cGame::loadSave();
    save(false, false, 2);
    const std::string old = hostFile(kRecord1);
    const std::string index = hostFile(kIndex);
    for (int64_t budget : {0, 5, 11, 14}) {
        platform::setFileFaults({.writeBudget = budget});
        save(true, true, 3);
        EXPECT_FALSE(Runtime::pending());  // the game drops store errors
        platform::setFileFaults({});
        EXPECT_EQ(hostFile(kIndex), index);
        // The record is whole: old while the record itself failed, new once only the index did.
        EXPECT_EQ(hostFile(kRecord1), budget < 11 ? old : record({1, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0}));
        save(false, false, 2);
        EXPECT_EQ(hostFile(kRecord1), old);
    }
}

// A save that fails says why in the line that says it failed, as the system gave it: a disk with no
// room left, one mounted read-only, a folder the program may not write. A small file system of its
// own is mounted over the home folder where the test may mount one; a spent write budget stands for
// a full disk everywhere.
TEST_F(SaveRecordTest, AFailedSaveSaysTheSystemsReason) {
    const std::filesystem::path home = temp.path() / "home";
    struct Case {
        const char* what;
        std::function<bool()> breakDisk;  // false: not possible here
        const char* reason;
    };
    auto mountSmall = [&](unsigned long flags) {
        if (::mount("tmpfs", home.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
        cGame::loadSave();
        save(false, false, 2);
        return ::mount(nullptr, home.c_str(), nullptr, MS_REMOUNT | flags, "size=64k") == 0;
    };
    const Case cases[] = {
        {"write budget spent",
         [] {
             platform::setFileFaults({.writeBudget = 0});
             return true;
         },
         "No space left on device"},
        {"a full disk",
         [&] {
             if (!mountSmall(0)) return false;
             std::ofstream(home / "filler", std::ios::binary) << std::string(1 << 20, 'f');
             return true;
         },
         "No space left on device"},
        {"a read-only disk", [&] { return mountSmall(MS_RDONLY); }, "Read-only file system"},
        {"a folder without permission",
         [&] {
             // The superuser writes anyway: the save runs as nobody.
             if (::geteuid() == 0) return ::seteuid(65534) == 0;
             std::filesystem::permissions(home,
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             return true;
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeStore();
        resetGame();
        cGame::loadSave();
        save(false, false, 2);
        LogCapture log;
        const bool broken = c.breakDisk();
        if (broken) save(true, true, 5);
        platform::setFileFaults({});
        if (::geteuid() != ::getuid()) {
            ASSERT_EQ(::seteuid(::getuid()), 0);
        }
        std::error_code ec;
        std::filesystem::permissions(home, std::filesystem::perms::owner_all, ec);
        ::umount2(home.c_str(), MNT_DETACH);
        if (!broken) {
            std::cout << "[ SKIPPED  ] " << c.what << ": not possible here\n";
            continue;
        }
        EXPECT_FALSE(Runtime::pending());
        EXPECT_TRUE(log.contains(std::string("the game could not be saved in ") + home.c_str() +
                                 ": Record store write failed (" + c.reason + ")"))
            << (log.lines.empty() ? "" : log.lines.back());
    }
}

// The process dies at every byte of a save (the record's 11, then the index's 12) and after every
// durable step; on restart the save reads as the old one or the new one, and the next save lands.
TEST_F(SaveRecordTest, ACrashAnywhereInASaveLeavesTheOldOrTheNewSave) {
    cGame::loadSave();
    save(false, false, 2);
    const std::string old = storedSave();
    const std::string fresh = record({1, 0, 1, 1, 0, 0, 0, 5, 0, 0, 0});
    ASSERT_EQ(old, record({1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));

    auto restartAndCheck = [&](const std::string& expected) {
        resetGame();
        cGame::loadSave();
        EXPECT_FALSE(cGame::s_firstRun);
        EXPECT_EQ(saveHead(), expected);
        EXPECT_EQ(storedSave(), expected);
        save(false, false, 2);  // writable again: back to the old save for the next round
        EXPECT_EQ(storedSave(), old);
        EXPECT_EQ(hostFile(kIndex), ints({1, 1, 1}));
    };

    constexpr int kSaveBytes = 11 + 12;
    for (int64_t at = 0; at < kSaveBytes; ++at) {
        SCOPED_TRACE("crash at byte " + std::to_string(at));
        EXPECT_EXIT(
            {
                platform::setFileFaults({.writeBudget = at, .crashExitCode = kCrashed});
                save(true, true, 5);
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kCrashed), "");
        restartAndCheck(at < 11 ? old : fresh);
    }
    // Steps: the record's fsync, rename, folder fsync, then the index's.
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE("crash after step " + std::to_string(step));
        EXPECT_EXIT(
            {
                int seen = 0;
                platform::setFileFaults({.onCommitStep = [&](const char*) {
                    if (seen++ == step) ::_exit(kCrashed);
                }});
                save(true, true, 5);
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kCrashed), "");
        restartAndCheck(step < 1 ? old : fresh);
    }

    // The very first run cut anywhere (its empty index, the default record, the index listing it):
    // the restart starts from the defaults and saves again.
    for (int64_t at = 0; at < 8 + kSaveBytes; ++at) {
        SCOPED_TRACE("first save, crash at byte " + std::to_string(at));
        removeStore();
        resetGame();
        EXPECT_EXIT(
            {
                platform::setFileFaults({.writeBudget = at, .crashExitCode = kCrashed});
                cGame::loadSave();
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kCrashed), "");
        resetGame();
        cGame::loadSave();
        EXPECT_EQ(saveHead(), record({1, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0}));
        save(true, false, 1);
        EXPECT_EQ(storedSave(), record({1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}));
    }
}

}  // namespace

// A save that cannot land is said in the log (never silent), and the store stays as it was: an
// unwritable store folder, then a record file that is a folder.
TEST_F(SaveRecordTest, AFailedSaveIsLoggedAndKeepsTheStoredRecord) {
    cGame::loadSave();
    save(false, false, 2);
    const std::string old = hostFile(kRecord1);
    struct Case {
        const char* name;
        std::function<void()> breakStore;
        std::function<void()> mend;
    };
    const std::filesystem::path home = temp.path() / "home";
    const Case cases[] = {
        {"folder not writable", [&] { std::filesystem::permissions(home, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec); },
         [&] { std::filesystem::permissions(home, std::filesystem::perms::owner_all); }},
        {"write budget spent", [] { platform::setFileFaults({.writeBudget = 0}); }, [] { platform::setFileFaults({}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "folder not writable" && ::geteuid() == 0) continue;   // root writes anyway
        LogCapture log;
        c.breakStore();
        save(true, true, 5);
        c.mend();
        EXPECT_FALSE(Runtime::pending());
        EXPECT_TRUE(log.contains("the game could not be saved")) << c.name;
        EXPECT_EQ(hostFile(kRecord1), old);
    }
    {
        // A store made by this save: neither its record nor the index its close writes lands.
        removeStore();
        LogCapture log;
        platform::setFileFaults({.writeBudget = 0});
        save(true, true, 5);
        platform::setFileFaults({});
        EXPECT_FALSE(Runtime::pending());
        EXPECT_TRUE(log.contains("the game could not be saved"));
        EXPECT_TRUE(log.contains("the save store could not be closed"));
    }
    LogCapture log;
    save(true, true, 5);
    EXPECT_FALSE(log.contains("could not be saved"));
    EXPECT_FALSE(log.contains("could not be closed"));
}

// The level start raises the highest level reached and the game stores it; killed at any byte of
// that save, the next start reads the level it had or the one reached, never a damaged save.
TEST_F(SaveRecordTest, TheHighestLevelReachedSurvivesAKillAnywhereInItsSave) {
    cGame::loadSave();
    save(false, false, 2);
    constexpr int kSaveBytes = 11 + 12;
    for (int64_t at = 0; at < kSaveBytes; ++at) {
        SCOPED_TRACE("killed at byte " + std::to_string(at));
        EXPECT_EXIT(
            {
                platform::setFileFaults({.writeBudget = at, .crashExitCode = kCrashed});
                cGame::s_level = 4;
                cGame::writeSaveBuffer(0);
                cGame::saveData();
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kCrashed), "");
        resetGame();
        cGame::loadSave();
        EXPECT_FALSE(cGame::s_firstRun);
        EXPECT_EQ(cGame::highestLevelReached(), at < 11 ? 2 : 4);
        save(false, false, 2);
    }
}


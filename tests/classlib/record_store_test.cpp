#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "classlib/java_lang/java_lang_exceptions.h"
#include "classlib/java_lang/java_lang_integer.h"
#include "classlib/java_util/java_util_vector.h"
#include "classlib/rms/javax_microedition_rms_record_enumeration_impl.h"
#include "classlib/rms/javax_microedition_rms_record_store.h"
#include "tests/classlib/record_store_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using Store = javax_microedition_rms_RecordStore;

constexpr int kInvalidId = CID_javax_microedition_rms_InvalidRecordIDException;
constexpr int kStoreError = CID_javax_microedition_rms_RecordStoreException;

Store* open(const char* name, bool create = true) { return Store::openRecordStore_2(String::fromCString(name), create); }

class StoreTest : public RecordStoreTest {
protected:
    jint add(Store* s, std::string_view bytesText) {
        return s->addRecord(bytesText.empty() ? nullptr : bytes(bytesText), 0, static_cast<jint>(bytesText.size()));
    }
};

TEST_F(StoreTest, AddThreeDeleteTheSecondAndReopen) {
    Store* s = open("Save");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(hostExists("rms_save.rs"));  // a new store writes nothing until its first add
    EXPECT_EQ(add(s, "one"), 1);
    EXPECT_EQ(add(s, "two"), 2);
    EXPECT_EQ(add(s, "three"), 3);
    s->deleteRecord(2);
    EXPECT_EQ(hostFile("rms_save.rs"), ints({3, 2, 1, 3}));
    EXPECT_TRUE(hostExists("rms_save.rs.2.rs"));
    EXPECT_EQ(hostFile("rms_save.rs.2.rs"), "");
    EXPECT_EQ(hostFile("rms_save.rs.1.rs"), "one");
    EXPECT_EQ(s->getNextRecordID(), 4);
    EXPECT_EQ(s->getNumRecords(), 2);
    EXPECT_EQ(s->getSize(), 8);

    EXPECT_EQ(s->getRecord(2), nullptr);
    EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::string("2")));
    s->deleteRecord(2);  // no longer held: nothing happens
    EXPECT_EQ(takeThrown().first, -1);
    for (int id : {2, 9}) {
        EXPECT_EQ(s->getRecordSize(id), 0);
        EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::to_string(id)));
        s->setRecord(id, bytes("x"), 0, 1);
        EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::to_string(id)));
    }
    s->closeRecordStore();

    Store* again = open("save", false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(text(again->getRecord(3)), "three");
    EXPECT_EQ(add(again, "four"), 4);
    EXPECT_EQ(hostFile("rms_save.rs"), ints({4, 3, 1, 3, 4}));
    again->setRecord(1, bytes("uno!"), 0, 4);
    EXPECT_EQ(text(again->getRecord(1)), "uno!");
    EXPECT_EQ(again->getRecordSize(1), 4);
    EXPECT_EQ(takeThrown().first, -1);
}

// The index path: install folder, piece A, piece B, name, piece C; the seven characters / : * ? < > |
// become '_' over the whole path; the files on disk are lower-cased.
TEST_F(StoreTest, PathRules) {
    struct Case {
        const char* name;
        const char* vendor;
        const char* suite;
        const char* path;
        const char* hostName;  // empty: outside the install folder, no file can be made
    };
    const Case cases[] = {
        {"Save", "", "", "\\Program Files\\Brindlex\\Zarnquist\\rms_Save.rs", "rms_save.rs"},
        {"a/b:c*d?e<f>g|h", nullptr, "x", "\\Program Files\\Brindlex\\Zarnquist\\rms_a_b_c_d_e_f_g_h.rs",
         "rms_a_b_c_d_e_f_g_h.rs"},
        {"Mix", "Brindlex", "Zarnquist", "\\Program Files\\Brindlex\\Zarnquist\\rms_Mix.rs", "rms_mix.rs"},
        {"n", "V:1", "S/2", "\\Program Files\\V_1\\S_2\\rms_n.rs", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store* s = Store::openRecordStoreImpl(str(c.name), c.vendor ? str(c.vendor) : nullptr, str(c.suite), 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(narrow(s->getName()), c.path);
        EXPECT_EQ(add(s, "r"), *c.hostName ? 1 : 0);
        if (*c.hostName) {
            EXPECT_EQ(hostFile(c.hostName), ints({1, 1, 1}));
            EXPECT_EQ(hostFile(std::string(c.hostName) + ".1.rs"), "r");
        } else {
            EXPECT_EQ(takeThrown(), std::make_pair(kStoreError, std::string("Record store write failed")));
        }
    }
    // Names that differ in case, or in a replaced character against '_', share the files.
    EXPECT_EQ(text(open("SAVE", false)->getRecord(1)), "r");
    EXPECT_EQ(text(open("a_b_c_d_e_f_g_h", false)->getRecord(1)), "r");
    EXPECT_EQ(text(Store::openRecordStore_3(str("mix"), str("Brindlex"), str("Zarnquist"))->getRecord(1)), "r");

    EXPECT_EQ(open("missing", false), nullptr);
    EXPECT_EQ(takeThrown(), std::make_pair(static_cast<int>(CID_javax_microedition_rms_RecordStoreNotFoundException),
                                           std::string("\\Program Files\\Brindlex\\Zarnquist\\rms_missing.rs")));
    EXPECT_EQ(Store::openRecordStore_3(str("mix"), str("Other"), str("Suite")), nullptr);
    EXPECT_EQ(takeThrown().first, CID_javax_microedition_rms_RecordStoreNotFoundException);

    ObjectArray* listed = Store::listRecordStores();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->length, 0);
}

TEST_F(StoreTest, EmptyStoresEmptyRecordsAndSmallBuffers) {
    Store* s = open("edge");
    s->writeStoreFile();
    EXPECT_EQ(hostFile("rms_edge.rs"), ints({0, 0}));
    EXPECT_EQ(s->getNextRecordID(), 1);

    EXPECT_EQ(s->addRecord(nullptr, 0, 0), 1);
    ByteArray* empty = s->getRecord(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(hostFile("rms_edge.rs.1.rs"), "");

    EXPECT_EQ(add(s, "12345"), 2);
    ByteArray* buffer = bytes("........");
    EXPECT_EQ(s->getRecord_3(2, buffer, 3), 5);
    EXPECT_EQ(text(buffer), "...12345");
    EXPECT_EQ(s->getRecord_3(2, buffer, 4), 0);  // one byte short
    EXPECT_EQ(s->getRecord_3(2, bytes("...."), 0), 0);
    EXPECT_EQ(s->getRecord_3(2, buffer, -1), 0);
    EXPECT_EQ(takeThrown().first, -1);

    // Two opens are two objects: the index ends as the one written last.
    Store* other = open("edge");
    EXPECT_EQ(add(s, "third"), 3);
    other->deleteRecord(1);
    EXPECT_EQ(hostFile("rms_edge.rs"), ints({2, 1, 2}));
}

// The index and record files are untrusted input: reads stop at their end, ids held in a damaged
// index are never issued again, and a record file too big for a record is refused unread.
// A damaged index is rebuilt from the record files present: those holding bytes are the records, the
// newest file's id the last issued. A sound index (an emptied record file is a deleted record; one
// file past the last id is an add whose index never landed) is kept as it is.
TEST_F(StoreTest, DamagedIndexIsRebuiltFromTheRecordFilesAndHugeRecordFilesAreRefused) {
    struct Case {
        const char* what;
        std::string index;
        std::vector<std::pair<int, std::string>> files;
        std::vector<jint> records;
        jint nextId;
        bool rebuilt;
    };
    const Case cases[] = {
        {"a deleted store", "", {}, {}, 1, false},
        {"a deleted store, its record files emptied", "", {{1, ""}, {2, ""}}, {}, 1, false},
        {"cut to 0 bytes beside a record", "", {{1, "a"}, {2, ""}}, {1}, 3, true},
        {"sound, with a deleted record", ints({2, 1, 1}), {{1, "a"}, {2, ""}}, {1}, 3, false},
        {"sound, an add's index lost", ints({1, 1, 1}), {{1, "a"}, {2, "b"}}, {1}, 2, false},
        {"cut inside the last id", ints({5}).substr(0, 3), {{1, "a"}}, {1}, 2, true},
        {"count beyond the file", ints({5, 3, 1}), {{1, "a"}}, {1}, 2, true},
        {"an id above the last one issued", ints({2, 2, 1, 7}), {{1, "a"}, {2, "b"}}, {1, 2}, 3, true},
        {"a huge count", ints({1, 0x7FFFFFFF, 1, 2, 3}), {}, {}, 1, true},
        {"a negative count", ints({3, -4, 1, 2}), {{3, "c"}}, {3}, 4, true},
        {"the last id at the top", ints({0x7FFFFFFF, 1, 1}), {{1, "a"}}, {1}, 2, true},
        {"negative ids", ints({-5, 2, -7, -6}), {{1, "a"}}, {1}, 2, true},
        {"a listed record's file missing", ints({2, 2, 1, 2}), {{1, "a"}, {2, ""}, {10, "x"}}, {1, 10}, 11, true},
        {"an id twice", ints({1, 2, 1, 1}), {{1, "a"}}, {1}, 2, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "bad" + std::to_string(n++);
        temp.write("home/rms_" + name + ".rs", c.index);
        for (const auto& [id, body] : c.files) temp.write("home/rms_" + name + ".rs." + std::to_string(id) + ".rs", body);
        Store* s = open(name.c_str(), false);
        ASSERT_NE(s, nullptr);
        std::vector<jint> ids;
        for (jint i = 0; i < s->getNumRecords(); ++i)
            ids.push_back(static_cast<java_lang_Integer*>(s->recordIds->elementAt(i))->intValue());
        EXPECT_EQ(ids, c.records);
        EXPECT_EQ(s->getNextRecordID(), c.nextId);
        EXPECT_EQ(takeThrown().first, -1);
        s->closeRecordStore();
        std::vector<jint> rebuilt = {c.nextId - 1, static_cast<jint>(c.records.size())};
        rebuilt.insert(rebuilt.end(), c.records.begin(), c.records.end());
        EXPECT_EQ(hostFile("rms_" + name + ".rs"), c.rebuilt ? ints(rebuilt) : c.index);
        // A rebuilt store saves again.
        if (!c.rebuilt) continue;
        Store* again = open(name.c_str(), false);
        EXPECT_EQ(again->addRecord(bytes("new"), 0, 3), c.nextId);
        EXPECT_EQ(takeThrown().first, -1);
    }

    // Past the last id there is none to issue: the store is full rather than wrapping round.
    temp.write("home/rms_top.rs", ints({0x7FFFFFFF, 1, 0x7FFFFFFF}));
    temp.write("home/rms_top.rs.2147483647.rs", "t");
    Store* top = open("top", false);
    EXPECT_EQ(top->addRecord(nullptr, 0, 0), 0);
    EXPECT_EQ(takeThrown().first, CID_javax_microedition_rms_RecordStoreFullException);
    EXPECT_EQ(hostFile("rms_top.rs"), ints({0x7FFFFFFF, 1, 0x7FFFFFFF}));

    temp.write("home/rms_big.rs", ints({1, 1, 1}));
    temp.write("home/rms_big.rs.1.rs", std::string(Store::kMaxRecordBytes + 1, 'x'));
    Store* big = open("big", false);
    EXPECT_EQ(big->getRecord(1), nullptr);
    EXPECT_EQ(takeThrown(), std::make_pair(kStoreError, std::string("Record too large")));
    EXPECT_EQ(big->getRecord_3(1, Runtime::newByteArray(Store::kMaxRecordBytes + 8), 0), 0);
    EXPECT_EQ(big->addRecord(nullptr, 0, Store::kMaxRecordBytes + 1), 0);
    EXPECT_EQ(takeThrown(), std::make_pair(static_cast<int>(CID_javax_microedition_rms_RecordStoreFullException),
                                           std::string("Record store full")));
    // An offset or length outside the data writes nothing, and the store is as it was.
    EXPECT_EQ(big->addRecord(bytes("abc"), 2, 2), 0);
    EXPECT_EQ(takeThrown().first, kStoreError);
    big->setRecord(1, bytes("abc"), -1, 1);
    EXPECT_EQ(takeThrown().first, kStoreError);
    EXPECT_EQ(big->getNextRecordID(), 2);
    EXPECT_EQ(hostFile("rms_big.rs"), ints({1, 1, 1}));
    EXPECT_EQ(hostFile("rms_big.rs.1.rs").size(), static_cast<size_t>(Store::kMaxRecordBytes + 1));
}

// The bytes this process has read from files so far (the kernel's count).
uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        uint64_t value = 0;
        io >> value;
        if (key == "rchar:") return value;
    }
    return 0;
}

// An index is 8 + 4 bytes per record and a store holds at most kMaxRecords: an index file larger
// than that is damage, rebuilt from the record files without a byte of it read (a 4 GiB one would
// otherwise be read whole). One of exactly the largest size is read, and rebuilt for its count.
TEST_F(StoreTest, AnIndexLargerThanAnyStoreWritesIsRebuiltUnread) {
    struct Case {
        const char* what;
        uint64_t size;
        bool read;
    };
    const Case cases[] = {
        {"the largest index", static_cast<uint64_t>(Store::kMaxIndexBytes), true},
        {"one byte more", static_cast<uint64_t>(Store::kMaxIndexBytes) + 1, false},
        {"4 GiB", uint64_t{1} << 32, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "huge" + std::to_string(n++);
        const auto index = temp.write("home/rms_" + name + ".rs", ints({1, 1, 1}));
        std::filesystem::resize_file(index, c.size);  // sparse: no disk is used
        temp.write("home/rms_" + name + ".rs.1.rs", "kept");
        LogCapture log;
        const uint64_t before = bytesReadSoFar();
        Store* s = open(name.c_str(), false);
        const uint64_t read = bytesReadSoFar() - before;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(read >= Store::kMaxIndexBytes, c.read) << read << " bytes read";
        EXPECT_EQ(
            log.contains("is larger than 262152 bytes, the index of 65536 records); rebuilt from 1 record file(s)"),
            !c.read);
        EXPECT_EQ(text(s->getRecord(1)), "kept");
        EXPECT_EQ(s->getNextRecordID(), 2);
        s->closeRecordStore();
        EXPECT_EQ(hostFile("rms_" + name + ".rs"), ints({1, 1, 1}));
    }
    // The store never writes such an index: it is full at kMaxRecords records.
    Store* full = open("full");
    java_lang_Integer* held = Runtime::make<java_lang_Integer>(1);  // one id object: only the count matters
    for (jint i = 0; i < Store::kMaxRecords; ++i) full->recordIds->addElement(held);
    full->lastRecordId = Store::kMaxRecords;
    EXPECT_EQ(add(full, "one too many"), 0);
    EXPECT_EQ(takeThrown().first, CID_javax_microedition_rms_RecordStoreFullException);
    EXPECT_FALSE(hostExists("rms_full.rs"));
}

// A file whose read ends before the size it gives (a system file: a page long by its size, a few
// bytes by its read) is read to the end of its data, then found damaged and rebuilt. A read that
// took the end of data for a pause would ask again forever: the store is opened in a child process
// whose alarm ends it if the open has not finished.
TEST_F(StoreTest, AnIndexWhoseReadEndsBeforeItsSizeIsReadToTheEndAndRebuilt) {
    const std::filesystem::path shorter = "/sys/devices/system/cpu/online";
    std::ifstream in(shorter, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::error_code ec;
    const auto size = std::filesystem::file_size(shorter, ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_LT(data.size(), size);
    temp.write("home/rms_sys.rs.1.rs", "kept");
    std::filesystem::create_symlink(shorter, temp.path() / "home" / "rms_sys.rs");
    EXPECT_EXIT(
        {
            ::alarm(10);
            Store* s = open("sys", false);
            const bool rebuilt = s && s->getNumRecords() == 1 && text(s->getRecord(1)) == "kept";
            std::_Exit(rebuilt && !Runtime::pending() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each file is replaced whole: a temporary beside it, synced, renamed, the folder synced; a write
// that fails raises RecordStoreException (literal 122) and leaves files and ids as they were.
TEST_F(StoreTest, WritesAreAtomicAndFailuresAreReported) {
    std::vector<std::string> steps;
    platform::setFileFaults({.onCommitStep = [&](const char* step) { steps.emplace_back(step); }});
    Store* s = open("disk");
    EXPECT_EQ(add(s, "first"), 1);
    const std::vector<std::string> oneFile{"fsync file", "rename", "fsync folder"};
    std::vector<std::string> twoFiles = oneFile;
    twoFiles.insert(twoFiles.end(), oneFile.begin(), oneFile.end());
    EXPECT_EQ(steps, twoFiles);  // the record, then the index
    EXPECT_EQ(add(s, "second"), 2);
    const std::string index = hostFile("rms_disk.rs");

    struct Case {
        const char* what;
        platform::FileFaults faults;
    };
    const Case cases[] = {
        {"full disk at once", {.writeBudget = 0}},
        {"full disk inside the record", {.writeBudget = 3}},
        {"full disk inside the index", {.writeBudget = 6}},
        {"no file can be opened", {.failOpens = 100}},
        {"fsync fails", {.failFsync = true}},
        {"close fails", {.failClose = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::setFileFaults(c.faults);
        const bool indexOnly = c.faults.writeBudget == 6;  // the record's 5 bytes fit, the index's do not
        s->setRecord(1, bytes("newer"), 0, 5);
        EXPECT_EQ(takeThrown(), std::make_pair(kStoreError, std::string("Record store write failed")));

        platform::setFileFaults(c.faults);
        EXPECT_EQ(add(s, "third"), 0);
        EXPECT_EQ(takeThrown(), std::make_pair(kStoreError, std::string("Record store write failed")));
        platform::setFileFaults(c.faults);
        s->deleteRecord(2);
        EXPECT_EQ(takeThrown(), std::make_pair(kStoreError, std::string("Record store write failed")));

        platform::setFileFaults({});
        EXPECT_EQ(s->getNumRecords(), 2);
        EXPECT_EQ(s->getNextRecordID(), 3);
        EXPECT_EQ(hostFile("rms_disk.rs"), index);
        EXPECT_EQ(text(s->getRecord(2)), "second");
        EXPECT_EQ(text(s->getRecord(1)), indexOnly ? "newer" : "first");
        s->setRecord(1, bytes("first"), 0, 5);
        ASSERT_EQ(takeThrown().first, -1);
    }
    // Still writable after every failure, and no temporary left behind.
    EXPECT_EQ(add(s, "third"), 3);
    EXPECT_EQ(text(open("disk", false)->getRecord(3)), "third");
    for (const auto& entry : std::filesystem::directory_iterator(temp.path() / "home"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(StoreTest, EnumerationIsALiveCursorOverTheIds) {
    Store* s = open("walk");
    for (const char* r : {"a", "b", "c", "d"}) add(s, r);
    s->deleteRecord(2);
    // The test reaches the enumerations through their interface, a pointer into the object that the
    // collector's stack scan does not count, so it holds each in a root slot.
    Object* held[2] = {};
    objectManager().addRoot(&held[0]);
    objectManager().addRoot(&held[1]);
    auto* impl = s->enumerateRecords();
    held[0] = impl;
    ASSERT_NE(impl, nullptr);
    auto* e = static_cast<javax_microedition_rms_RecordEnumeration*>(
        impl->getInterface(CID_javax_microedition_rms_RecordEnumeration));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(impl->getInterface(CID_java_util_Enumeration), nullptr);

    EXPECT_EQ(e->numRecords(), 3);
    EXPECT_FALSE(e->hasPreviousElement());
    EXPECT_EQ(e->nextRecordId(), 1);
    EXPECT_EQ(e->previousRecordId(), 3);  // the element at the cursor, not the one just returned
    EXPECT_EQ(e->nextRecordId(), 1);
    EXPECT_EQ(e->nextRecordId(), 3);
    EXPECT_EQ(e->nextRecordId(), 4);
    EXPECT_FALSE(e->hasNextElement());
    EXPECT_EQ(e->nextRecordId(), 0);
    EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::string("3")));
    EXPECT_EQ(e->nextRecord(), nullptr);
    EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::string("3")));

    e->reset();
    EXPECT_FALSE(e->hasPreviousElement());
    EXPECT_EQ(text(e->nextRecord()), "a");
    EXPECT_TRUE(e->hasPreviousElement());
    EXPECT_EQ(text(e->previousRecord()), "c");
    EXPECT_EQ(e->previousRecordId(), 1);
    EXPECT_EQ(e->previousRecordId(), 0);
    EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::string("-1")));
    EXPECT_EQ(e->previousRecord(), nullptr);
    EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::string("-1")));

    // Live: an add shows at once; nothing else changes with keepUpdated or rebuild.
    e->reset();
    add(s, "e");
    EXPECT_EQ(e->numRecords(), 4);
    e->keepUpdated(true);
    e->rebuild();
    EXPECT_FALSE(e->isKeptUpdated());
    e->destroy();
    for (int id : {1, 3, 4, 5}) EXPECT_EQ(e->nextRecordId(), id);

    auto* emptyImpl = open("void")->enumerateRecords();
    held[1] = emptyImpl;
    auto* none = static_cast<javax_microedition_rms_RecordEnumeration*>(
        emptyImpl->getInterface(CID_javax_microedition_rms_RecordEnumeration));
    EXPECT_EQ(none->numRecords(), 0);
    EXPECT_FALSE(none->hasNextElement());
    EXPECT_EQ(none->nextRecord(), nullptr);
    EXPECT_EQ(takeThrown(), std::make_pair(kInvalidId, std::string("0")));
    objectManager().removeRoot(&held[1]);
    objectManager().removeRoot(&held[0]);
}

// Opening a store removes the temporaries its interrupted saves left, by their exact names (its
// index's or a record's, then ".tmp" and six letters or digits), and nothing else in the home; one
// that cannot be removed is said.
TEST_F(StoreTest, OpeningAStoreRemovesOnlyItsOwnInterruptedSaves) {
    temp.write("home/rms_save.rs", ints({1, 1, 1}));
    temp.write("home/rms_save.rs.1.rs", "a");
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"rms_save.rs.tmpAb12Cd", true},          // the index's
        {"rms_save.rs.1.rs.tmpZz9988", true},     // a record's
        {"rms_save.rs.7.rs.tmp000000", true},     // a record's that never landed
        {"notes.tmpABCDEF", false},               // the user's
        {"memdump.dat.tmpABCDEF", false},         // not a store's
        {"rms_other.rs.tmpABCDEF", false},        // another store's, until it opens
        {"rms_save.rs.backup.tmpABCDEF", false},  // no file of the store
        {"rms_save.rs.07.rs.tmpABCDEF", false},   // no record's name
        {"rms_save.rs.1.rs.tmpABCDE", false},     // five letters
        {"rms_save.rs.1.rs.tmpABCDEFG", false},   // seven
        {"rms_save.rs.1.rs.tmpABC-EF", false},    // not a letter or digit
    };
    for (const Case& c : cases) temp.write(std::string("home/") + c.name, "kept?");
    std::filesystem::create_directory(temp.path() / "home" / "rms_save.rs.2.rs.tmpFOLDER");
    {
        LogCapture log;
        Store* s = open("save", false);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getNumRecords(), 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(hostExists(c.name), !c.removed);
            EXPECT_EQ(log.contains(std::string("removed ") + (temp.path() / "home" / c.name).string() +
                                   ", left by an interrupted save"),
                      c.removed);
        }
        EXPECT_TRUE(hostExists("rms_save.rs.2.rs.tmpFOLDER")) << "a folder is no temporary";
    }

    // A temporary in a folder the program may not write stays, and is said. The superuser removes
    // anyway, so as root the open runs as nobody.
    temp.write("home/rms_save.rs.1.rs.tmpStuck1", "stuck");
    const bool asRoot = ::geteuid() == 0;
    using std::filesystem::perms;
    std::filesystem::permissions(temp.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                  perms::others_read | perms::others_exec);
    std::filesystem::permissions(temp.path() / "home", perms::owner_read | perms::owner_exec | perms::group_read |
                                                           perms::group_exec | perms::others_read | perms::others_exec);
    LogCapture log;
    if (asRoot) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    Store* s = open("save", false);
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    std::filesystem::permissions(temp.path() / "home", perms::owner_all);
    ASSERT_NE(s, nullptr) << takeThrown().second;
    EXPECT_TRUE(hostExists("rms_save.rs.1.rs.tmpStuck1"));
    EXPECT_TRUE(log.contains((temp.path() / "home" / "rms_save.rs.1.rs.tmpStuck1").string() +
                             ", left by an interrupted save, could not be removed: Permission denied"))
        << (log.lines.empty() ? "(nothing)" : log.lines.front());
}

TEST_F(StoreTest, DeleteRecordStoreEmptiesEverything) {
    Store* s = open("gone");
    add(s, "x");
    add(s, "y");
    Store::deleteRecordStore(str("GONE"));
    EXPECT_EQ(takeThrown().first, -1);
    EXPECT_EQ(hostFile("rms_gone.rs"), "");
    EXPECT_EQ(hostFile("rms_gone.rs.1.rs"), "");
    EXPECT_EQ(hostFile("rms_gone.rs.2.rs"), "");
    Store* again = open("gone", false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getNumRecords(), 0);
    EXPECT_EQ(add(again, "z"), 1);
    Store::deleteRecordStore(str("never"));
    EXPECT_EQ(takeThrown().first, CID_javax_microedition_rms_RecordStoreNotFoundException);
}

}  // namespace

// The save record: the first 11 bytes of the save buffer, stored as record 1 of the save store.
// Byte 0 version (1), 2 music, 3 effects, 7 highest level (-1 none), 8 menu progress, 10 game setting;
// a loaded record's fields are held to their ranges, and one cut short after byte 7 keeps them.
#include <algorithm>

#include "classlib/io/javax_microedition_io_file.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "classlib/rms/javax_microedition_rms_record_store.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/log.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "runtime/string.h"
#include "runtime/system_natives.h"

ByteArray* cGameSave::s_saveBuffer = nullptr;
javax_microedition_rms_RecordStore* cGameSave::s_saveStore = nullptr;
ByteArray* cGameSave::s_saveStreamData = nullptr;
javax_microedition_midlet_MIDlet* cGameSave::s_midlet = nullptr;
bool cGameSave::s_musicOn = false;
bool cGameSave::s_sfxOn = false;
jint cGameSave::s_difficulty = 0;
bool cGameSave::s_firstRun = false;

namespace {

const StaticRefRegistration kStatics(CID_cGame, &cGame::s_saveBuffer, &cGame::s_saveStore, &cGame::s_saveStreamData,
                                     &cGame::s_midlet);

constexpr jint kSaveStoreName = 350;
constexpr jint kSoundPropertyName = 192;
constexpr jint kSoundOnSuffix = 13;

constexpr jint kVersion = 1;
constexpr jint kVersionByte = 0;
constexpr jint kMusicByte = 2;
constexpr jint kEffectsByte = 3;
constexpr jint kHighestLevelByte = 7;
constexpr jint kSettingByte = 10;

jbyte* bytesOf(ByteArray* a) { return static_cast<jbyte*>(a->data); }

// The record's fields after the version: the values the game writes there, and what one out of
// range is taken as. The menu's progress byte (8) is any value: above 0 it only makes a new game
// ask first.
struct RecordField {
    jint byte;
    const char* name;
    jint low, high;
    jint heldAs;
};
constexpr RecordField kRecordFields[] = {
    {1, "reserved byte 1", 0, 0, 0},
    {kMusicByte, "music flag", 0, 1, 0},
    {kEffectsByte, "effects flag", 0, 1, 0},
    {4, "reserved byte 4", 0, 0, 0},
    {5, "reserved byte 5", 0, 0, 0},
    {6, "reserved byte 6", 0, 0, 0},
    // -1 none; the level count once the last level is finished. Out of range: none reached.
    {kHighestLevelByte, "highest level reached", -1, cGame::kLevelCount, -1},
    {9, "reserved byte 9", 0, 0, 0},
    // 0 before the player chose (the default record); out of range: 1, the setting the game starts with.
    {kSettingByte, "game setting", 0, 2, 1},
};

// A loaded record's fields held to their ranges one by one: a field out of range is logged and
// taken as its held value, and the rest of the save is kept.
void holdRecordFields(ByteArray* buffer) {
    for (const RecordField& field : kRecordFields) {
        const jint value = bytesOf(buffer)[field.byte];
        if (value >= field.low && value <= field.high) continue;
        Log::warn("the saved game's %s is %d, outside %d..%d: taken as %d", field.name, value, field.low, field.high,
                  field.heldAs);
        bytesOf(buffer)[field.byte] = static_cast<jbyte>(field.heldAs);
    }
}

// A zeroed buffer holding the default record: version 1, no level reached.
ByteArray* newDefaultBuffer() {
    ByteArray* buffer = Runtime::newByteArray(cGame::kSaveBufferSize);
    if (!buffer) return nullptr;
    bytesOf(buffer)[kVersionByte] = kVersion;
    bytesOf(buffer)[kHighestLevelByte] = -1;
    return buffer;
}

// What the named store leaves on disk: its index file (it may still hold no record), and record
// files (or something else at a record's name), with or without an index.
struct StoreFiles {
    bool index = false;
    bool records = false;
};
StoreFiles storeFilesOf(String* name) {
    String* path = javax_microedition_rms_RecordStore::indexPathFor(name, nullptr, nullptr);
    if (!path) return {};
    return {javax_microedition_io_File::fileExists(path) != 0, javax_microedition_rms_RecordStore::hasRecordFiles(path)};
}

// A record cut short is kept when it still holds the highest level reached; the bytes it lacks are
// the default record's.
constexpr jint kShortestKeptRecord = kHighestLevelByte + 1;

}  // namespace

void cGame::saveData() {
    BX_RETURN_IF_NULL(s_saveBuffer);
    if (s_saveBuffer->length < kSaveRecordSize) return;
    ByteArray* record = Runtime::newByteArray(kSaveRecordSize);
    BX_RETURN_IF_NULL(record);
    bytesOf(s_saveBuffer)[kMusicByte] = s_musicOn ? 1 : 0;
    bytesOf(s_saveBuffer)[kEffectsByte] = s_sfxOn ? 1 : 0;
    java_lang_System::arraycopy(s_saveBuffer, 0, record, 0, kSaveRecordSize);
    rmsWrite(Runtime::ldcString(kSaveStoreName), record, 0, kSaveRecordSize);
}

void cGame::createDefaultSave() {
    ByteArray* buffer = newDefaultBuffer();
    BX_RETURN_IF_NULL(buffer);
    s_saveBuffer = buffer;
    saveData();
}

void cGame::loadSave() {
    String* name = Runtime::ldcString(kSaveStoreName);
    // Asked before the read: closing the store after reading writes a new store's empty index.
    const StoreFiles files = storeFilesOf(name);
    ByteArray* data = rmsRead(name);
    BX_RETURN_IF_PENDING();
    if (data && data->length >= kShortestKeptRecord && bytesOf(data)[kVersionByte] == kVersion) {
        ByteArray* buffer = newDefaultBuffer();
        BX_RETURN_IF_NULL(buffer);
        // A record longer than the buffer is cut: only its beginning is the save.
        java_lang_System::arraycopy(data, 0, buffer, 0, std::min(data->length, kSaveBufferSize));
        if (data->length < kSaveRecordSize)
            Log::warn("the saved game is cut short at %d bytes: the fields it holds are kept, the rest are the defaults",
                      data->length);
        holdRecordFields(buffer);
        s_saveBuffer = buffer;
        applySaveOptions();
        return;
    }
    s_firstRun = true;
    if (files.index || files.records) {
        // A store that exists but gave no valid record keeps its files: the defaults live in memory
        // until the game's next save.
        if (data && data->length < kShortestKeptRecord)
            Log::info("the saved game holds %d bytes, too few to read; starting from the defaults", data->length);
        else if (data)
            Log::info("the saved game is of version %d, not %d; starting from the defaults", bytesOf(data)[kVersionByte],
                      kVersion);
        else if (files.records)
            Log::info("the saved game could not be read; starting from the defaults");
        else
            // An index and no record: a first save cut short before its record landed, say.
            Log::info("the save store holds no saved game; starting from the defaults");
        ByteArray* buffer = newDefaultBuffer();
        BX_RETURN_IF_NULL(buffer);
        s_saveBuffer = buffer;
    } else {
        createDefaultSave();
        BX_RETURN_IF_PENDING();
    }
    if (isAppPropertyTrue()) {
        s_musicOn = true;
        s_sfxOn = true;
    }
}

void cGame::rmsWriteAll(String* name, ByteArray* data) {
    BX_RETURN_IF_NULL(data);
    rmsWrite(name, data, 0, data->length);
}

void cGame::applySaveOptions() {
    BX_RETURN_IF_NULL(s_saveBuffer);
    if (s_saveBuffer->length < kSaveRecordSize) return;
    s_difficulty = bytesOf(s_saveBuffer)[kSettingByte];
    s_musicOn = bytesOf(s_saveBuffer)[kMusicByte] == 1;
    s_sfxOn = bytesOf(s_saveBuffer)[kEffectsByte] == 1;
}

bool cGame::isAppPropertyTrue() {
    if (!s_midlet) return false;
    String* value = s_midlet->getAppProperty(Runtime::ldcString(kSoundPropertyName));
    String* lowered = value ? value->toLowerCase() : nullptr;
    return lowered && lowered->endsWith(Runtime::ldcString(kSoundOnSuffix));
}

namespace {

const StaticStartValues kStartValues(StaticLifetime::kProgram, &cGameSave::s_saveBuffer, &cGameSave::s_saveStore,
                                     &cGameSave::s_saveStreamData, &cGameSave::s_midlet, &cGameSave::s_musicOn,
                                     &cGameSave::s_sfxOn, &cGameSave::s_difficulty, &cGameSave::s_firstRun);

}  // namespace


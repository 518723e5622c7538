// libFuzzer target for a whole level's load over untrusted bytes: the level pack (actor records,
// trigger scripts, tile layers) and the level's geometry item, written into a data file and loaded
// by the loading state's level run (kind 1) frame by frame, as the program loads it. Invariants checked: nothing stays pending; the run ends within its 53 steps, in play
// or, for a level it refuses, back at the main menu; the next input's load releases this level.
//
// An input is a level byte (its value mod 10), then chunks of a 16-bit little-endian length and
// that many bytes (0xFFFF: an empty item): the first is the geometry item, the rest the level
// pack's items in order. BRINDLEX_LEVEL_SEEDS=DIR writes the shipped levels as inputs there and ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/constant_pool_loader.h"
#include "classlib/io/javax_microedition_io_resource_input_stream.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "platform/file_paths.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/heaps.h"
#include "runtime/log.h"
#include "runtime/object_manager.h"
#include "sprites/asprite.h"
#include "sprites/bsprite.h"
#include "tests/support/tile_sprite.h"
#include "tools/asset_packer.h"
#include "tools/bar_writer.h"
#include "tools/level_source.h"
#include "tools/pack_writer.h"
#include "tools/sprite_writer.h"

namespace {

namespace fs = std::filesystem;
using Image = javax_microedition_lcdui_Image;

constexpr int kLevels = 10, kSpriteItems = 41, kLevelSteps = 53, kMostFrames = 100;
constexpr uint16_t kEmptyChunk = 0xFFFF;

struct World {
    fs::path folder;
    std::vector<tools::BarEntry> fixed;   // constants, app.jad, tiles, sprites, times
    int geometryItems = 0;                // the geometry pack's item count
};

tools::PackItem item(std::string data) { return tools::PackItem{false, 0, false, std::move(data)}; }
tools::PackItem emptyItem() { return tools::PackItem{true, 0, false, {}}; }

tools::BarEntry pack(const std::string& name, const std::vector<tools::PackItem>& items) {
    std::vector<std::string> files;
    std::string error;
    if (!tools::writePack(items, {0}, files, error) || files.empty()) __builtin_trap();
    return tools::BarEntry::fromBytes(name, files[0]);
}

// A 40 x 40 tile sprite of two colours (tests/support/tile_sprite.h); the compiler never refuses it.
std::string tileSprite(int tiles, uint32_t shade) {
    std::string error;
    std::string out = tileSpriteBytes(tiles, shade, error);
    if (out.empty()) __builtin_trap();
    return out;
}

std::string s32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    return out;
}

void writeBar(const World& w, std::vector<tools::BarEntry> entries) {
    for (const tools::BarEntry& e : w.fixed) entries.push_back(e);
    std::string error;
    if (!tools::writeArchive(w.folder / "data.bar", std::move(entries), error)) __builtin_trap();
    javax_microedition_io_ResourceInputStream::unloadArchiveIndex();
}

// What the boot state prepares before any loading run, over a data file of the shipped constants
// and synthetic tile sets (one at every item a level's layer names), touch buttons and times.
World* start() {
    auto* w = new World;
    char pattern[] = "/tmp/brindlex-level-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) __builtin_trap();
    w->folder = pattern;
    std::string error;
    fs::create_directories(w->folder / "basics");
    for (const char* name : {"constants.txt", "app.jad"}) fs::copy_file(fs::path(BRINDLEX_ASSETS) / name, w->folder / "basics" / name);
    if (!tools::collectAssets(w->folder / "basics", w->fixed, error)) __builtin_trap();
    int tileItems = 1;
    for (int level = 0; level < kLevels; ++level) {
        for (int layer = 0; layer < 5; ++layer) tileItems = std::max(tileItems, tools::levelLayerItem(level, layer) + 1);
        w->geometryItems = std::max(w->geometryItems, tools::levelGeometryItem(level) + 1);
    }
    std::vector<tools::PackItem> tiles;
    for (int t = 0; t < tileItems; ++t) tiles.push_back(item(tileSprite(6, 0x204060u + 0x1010u * static_cast<uint32_t>(t))));
    // Every sprite a level's mask may name: a level without one is refused.
    std::vector<tools::PackItem> sprites;
    for (int n = 0; n < kSpriteItems; ++n) sprites.push_back(item(tileSprite(1, 0x0F0F0Fu)));
    std::string times = "\x22\x0A";
    for (uint32_t l = 0; l < kLevels; ++l) times += s32(l * 100 + 7);
    w->fixed.push_back(pack("tiles", tiles));
    w->fixed.push_back(pack("sprites", sprites));
    w->fixed.push_back(pack("times", {item(times)}));
    writeBar(*w, {});

    if (!Runtime::initHeaps(16 << 20, 64 << 20)) __builtin_trap();
    Log::setLevel(LogLevel::Off);
    new ObjectManager();  // lives as long as the process
    platform::setHomeFolder(w->folder / "home");
    platform::setDataFile(w->folder / "data.bar");
    Runtime::loadConstants();
    if (Runtime::pending()) __builtin_trap();
    cGame::s_encoding = Runtime::ldcString(cGamePacks::kEncodingLiteral);
    cGame::initStaticData();
    cGame::s_sprites = Runtime::newObjectArray(CID_Bsprite, kSpriteItems);
    cGame::s_screenImages = Runtime::newObjectArray(CID_javax_microedition_lcdui_Image, 2);
    ASprite::InitCachePools(1);
    ASprite::InitCachePool(0, 300);
    cGame::s_frameImage = Image::createImage(480, 800);   // a static root
    if (Runtime::pending() || !cGame::s_frameImage) __builtin_trap();
    return w;
}

// The shipped levels as inputs of this target.
void writeSeeds(const fs::path& out) {
    tools::LevelContent content;
    std::string error;
    if (!tools::readLevelContent(BRINDLEX_ASSETS, content, error)) __builtin_trap();
    fs::create_directories(out);
    for (const fs::directory_entry& dir : fs::directory_iterator(BRINDLEX_ASSETS)) {
        if (!dir.is_directory()) continue;
        for (const fs::directory_entry& file : fs::directory_iterator(dir.path())) {
            if (file.path().extension() != ".level") continue;
            std::ifstream in(file.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            tools::LevelSource source;
            std::vector<tools::LevelProblem> problems;
            if (!tools::readLevelSource(text, file.path().filename().string(), source, problems) ||
                !tools::checkLevel(source, content, problems))
                continue;
            const tools::LevelItems items = tools::compileLevel(source);
            std::string input(1, static_cast<char>(source.level));
            auto chunk = [&input](const std::string& bytes) {
                input += static_cast<char>(bytes.size() & 0xFF);
                input += static_cast<char>(bytes.size() >> 8);
                input += bytes;
            };
            chunk(items.geometry);
            for (const std::string& bytes : items.levelPack) chunk(bytes);
            std::ofstream(out / ("level" + std::to_string(source.level)), std::ios::binary) << input;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("BRINDLEX_LEVEL_SEEDS")) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* const world = start();
    if (size < 1 || size > 0x20000) return 0;
    const jint level = data[0] % kLevels;
    std::vector<tools::PackItem> chunks;
    for (size_t at = 1; at + 2 <= size;) {
        const uint16_t length = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        at += 2;
        if (length == kEmptyChunk) {
            chunks.push_back(emptyItem());
            continue;
        }
        const size_t n = std::min<size_t>(length, size - at);
        chunks.push_back(item(std::string(reinterpret_cast<const char*>(data + at), n)));
        at += n;
    }
    std::vector<tools::PackItem> geometry(static_cast<size_t>(world->geometryItems), emptyItem());
    const int geometryItem = tools::levelGeometryItem(level);
    if (geometryItem >= 0 && !chunks.empty()) geometry[static_cast<size_t>(geometryItem)] = chunks[0];
    std::vector<tools::PackItem> levelPack(chunks.size() > 1 ? chunks.begin() + 1 : chunks.end(), chunks.end());
    std::vector<tools::BarEntry> entries{pack("geometry", geometry)};
    if (!levelPack.empty()) entries.push_back(pack("level" + std::to_string(level), levelPack));
    writeBar(*world, std::move(entries));

    cGame::setLevel(level);
    cGame::s_state = 0;
    cGame::s_stateEntered = 0;
    cGame::s_stateChangePending = 0;
    cGame::s_frameTime = 50;
    cGame::requestLoading(cGame::kLoadKindLevel, cGame::kStatePlay);
    cGame::s_g = cGame::s_frameImage->getGraphics();
    cGame::stepStateMachine(nullptr);   // state 0's frame applies the request
    if (cGame::s_state != cGame::kStateLoading) __builtin_trap();
    int frames = 0;
    while (cGame::s_state == cGame::kStateLoading && frames < kMostFrames) {
        cGame::s_g = cGame::s_frameImage->getGraphics();
        cGame::stepStateMachine(nullptr);
        if (Runtime::getPendingException()) __builtin_trap();
        ++frames;
    }
    cGame::s_g = nullptr;
    if (cGame::s_state != cGame::kStatePlay && cGame::s_state != cGame::kStateMainMenu) __builtin_trap();
    if (frames > kLevelSteps) __builtin_trap();
    // As the level's end does: the next load releases this one.
    cGame::s_levelLoaded = cGame::s_state == cGame::kStatePlay ? 1 : 0;
    cGame::s_pendingAction = 0;
    return 0;
}

// Level runs (kind 1) and their release (kind 2) over small packs written here with the project's
// pack and sprite writers: a level loads in its 53 frames and ends in its target state with its tile
// layers, size, records, reference time, touch buttons and the sprites its mask names, and what the
// scene, the triggers and the save do for it; a release and a
// new level keep the game-wide sprites, fonts and interface sprites; equal layer items share one
// sprite; an alternate-player level takes the open extent and the arc table; a level's trigger
// scripts load with it and bring their sprites, and malformed ones leave it playing without them;
// and a level whose pack items are missing or malformed is logged by pack and item and sends the
// game back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/cactor.h"
#include "game/cgame.h"
#include "runtime/static_start_values.h"
#include "runtime/string.h"
#include "tests/game/loader_fixture.h"
#include "tests/game/trigger_script_bytes.h"
#include "tests/support/log_capture.h"

namespace {

using B = BXLibPlayer;

std::string u16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string s32(uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }

struct Layer {
    int cols, rows;
};

// A layer's three items: tile ids (a checker of tiles 0 and 1), header (naming `level`), cell flags.
std::vector<tools::PackItem> layerItems(Layer l, int level) {
    std::string tiles, flags;
    for (int i = 0; i < l.cols * l.rows; ++i) {
        tiles += u16(static_cast<uint32_t>((i % l.cols + i / l.cols) % 2));
        flags += '\0';
    }
    return {LoaderTest::item(tiles), LoaderTest::item(u16(l.cols) + u16(l.rows) + u16(static_cast<uint32_t>(level))),
            LoaderTest::item(flags)};
}

// One actor record: its value count, then the values.
std::string actorRecord(std::initializer_list<int> values) {
    std::string out(1, static_cast<char>(values.size()));
    for (int v : values) out += u16(static_cast<uint32_t>(v));
    return out;
}
// The figure a level is played with: the hero (type 1), or the racer (type 14) on level 1.
const std::string kHeroRecord = actorRecord({1, 1, 100, 100, 0, 0, 0});
const std::string kRacerRecord = actorRecord({14, 1, 100, 100, 0, 0, 0});

// Records, trigger scripts, then the layers' items in the order 0, 2, 3, 4.
std::vector<tools::PackItem> levelItems(const std::vector<Layer>& layers, const std::string& records = kHeroRecord,
                                        int level = 0) {
    std::vector<tools::PackItem> items{LoaderTest::item(records), LoaderTest::item("TRG")};
    for (const Layer& l : layers) {
        for (auto& i : layerItems(l, level)) items.push_back(i);
    }
    return items;
}

constexpr Layer kLevel0Layer0{5, 3}, kLevel0Layer2{30, 15}, kLevel0Layer3{25, 14};
// The level's own mask: sprites 0, 2, 8, 13 and 15 (its records make no actor).
constexpr jint kMaskSprites[] = {0, 2, 8, 13, 15};
constexpr jint kKeptSprites[] = {7, 16, 18, 25, 33};

class LoaderLevelTest : public LoaderTest {
protected:
    // Tile sprites by item (level 0 uses 1 for layer 0 and 0 for layers 2 and 3, level 1 uses 2 for
    // layer 0, level 5 uses 6 for layer 0 and 5 for layers 2, 3 and 4), the sprites pack (a sprite in every item), one reference time per level, and the level packs.
    std::vector<tools::BarEntry> entries(std::vector<tools::PackItem> level0 = levelItems({kLevel0Layer0, kLevel0Layer2,
                                                                                           kLevel0Layer3})) {
        std::vector<tools::PackItem> tiles;
        for (int i = 0; i < 7; ++i) tiles.push_back(i >= 3 && i <= 4 ? emptyItem() : item(tileSprite(2, 0x101010u * i)));
        const std::vector<tools::PackItem> sprites = spriteItems();
        std::string times = "\x22\x0A";
        for (uint32_t l = 0; l < 10; ++l) times += s32(l * 100 + 7);
        // Each level's geometry: one polyline of two points (flag word 1).
        const std::string line = u16(1) + u16(1) + u16(1) + u16(2) + u16(100) + u16(300) + u16(400) + u16(300);
        std::vector<tools::PackItem> geometry(7, item(line));
        std::vector<tools::BarEntry> out{pack("tiles", tiles), pack("sprites", sprites), pack("times", {item(times)}),
                                         pack("geometry", geometry),
                                         pack("level1", levelItems({{20, 12}}, kRacerRecord, 1)),
                                         pack("level5",
                                              levelItems({{20, 12}, {20, 12}, {22, 13}, {20, 12}}, kHeroRecord, 5))};
        if (!level0.empty()) out.push_back(pack("level0", level0));
        return out;
    }
    static Bsprite* spriteAt(jint n) { return static_cast<Bsprite*>(cGame::s_sprites->get(n)); }
    static Object* layerSprite(jint k) { return cGame::s_layerSprites->get(k); }
};

TEST_F(LoaderLevelTest, LevelLoadsInItsStepsAndEndsInTheTargetState) {
    std::vector<tools::PackItem> level0 = levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3});
    level0[1] = item(script::item({script::trigger(9, {})}));
    writeData(entries(level0));
    // The previous level's scene, drawn; a save with no level reached yet.
    cGame::s_sceneCache = Image::createImage(4, 4);
    cGame::s_sceneCacheRedraw = 0;
    cGame::s_saveBuffer = Runtime::newByteArray(cGame::kSaveBufferSize);
    ASSERT_NE(cGame::s_saveBuffer, nullptr);
    cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, -1);
    cGame::s_saveBuffer->set(cGame::kCheckpointIdByte, 5);   // a checkpoint of that level
    cGame::s_difficulty = 2;
    cGame::setLevel(0);
    cGame::setSoftkeys(55, cGame::kSoftkeyIcon, false);   // the screen before: the loading screen shows none
    cGame::s_levelComplete = 1;                            // the level before was won
    EXPECT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
    EXPECT_EQ(cGame::s_state, cGame::kStatePlay);
    EXPECT_EQ(cGame::s_levelComplete, 0) << "a new level starts unwon: the night king's fall must end it";
    EXPECT_EQ(cGame::s_softkeyLeft, cGame::kSoftkeyNone);
    EXPECT_EQ(cGame::s_softkeyRight, cGame::kSoftkeyNone);

    // Tile layers 0, 2 and 3 (layer 3's size is the level's), records, triggers, reference time.
    EXPECT_EQ(cGame::s_levelWidth, 25 * 40);
    EXPECT_EQ(cGame::s_levelHeight, 14 * 40);
    for (const auto& [layer, l] : std::vector<std::pair<jint, Layer>>{{0, kLevel0Layer0}, {2, kLevel0Layer2}, {3, kLevel0Layer3}}) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(B::TilesetGetTile(layer, 1, 0), 1);
        EXPECT_EQ(B::TilesetGetTile(layer, l.cols - 1, l.rows - 1), (l.cols + l.rows) % 2);
        EXPECT_EQ(B::TilesetGetTile(layer, l.cols, 0), B::kEmptyTile);
        // A back buffer is opaque: over the background it would hide it where the layer has no tile.
        auto* record = static_cast<IntArray*>(B::s_layerRecords->get(layer));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ((record->get(B::kLayerFlags) & B::kTileBuffered) != 0, layer == 0);
        // The background repeats both ways; the other layers stop at their edges.
        const jint edges = B::kTileRepeatX | B::kTileRepeatY | B::kTileClampX | B::kTileClampY;
        EXPECT_EQ(record->get(B::kLayerFlags) & edges,
                  layer == 0 ? B::kTileRepeatX | B::kTileRepeatY : B::kTileClampX | B::kTileClampY);
    }
    EXPECT_EQ(B::TilesetGetTile(4, 0, 0), B::kEmptyTile);
    ASSERT_NE(cGame::s_levelRecords, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(cGame::s_levelRecords->data), cGame::s_levelRecords->length),
              kHeroRecord);
    EXPECT_EQ(cGame::s_levelStats->get(5), 7);
    ASSERT_NE(layerSprite(0), nullptr);
    EXPECT_NE(layerSprite(0), layerSprite(2));
    EXPECT_EQ(layerSprite(3), layerSprite(2)) << "layers 2 and 3 both use tile item 0";
    EXPECT_EQ(layerSprite(4), nullptr);

    // The mask's sprites and the touch buttons; nothing else.
    for (jint n = 0; n < 41; ++n) {
        const bool wanted = std::find(std::begin(kMaskSprites), std::end(kMaskSprites), n) != std::end(kMaskSprites);
        EXPECT_EQ(spriteAt(n) != nullptr, wanted) << n;
        if (wanted) {
            EXPECT_GT(spriteAt(n)->moduleCount, 0) << n;
        }
    }
    ASSERT_NE(cGame::s_touchSprite, nullptr);
    EXPECT_EQ(cGame::s_touchSprite->cachePoolIndex, 1) << "the touch buttons' own cache";

    // The scene is drawn anew into a cache of the screen's size made as the load ended (the
    // previous level's went with it); the level's trigger scripts are loaded; its start is saved:
    // no checkpoint, its setting, level 0 reached.
    EXPECT_EQ(cGame::s_sceneCacheRedraw, 1);
    ASSERT_NE(cGame::s_sceneCache, nullptr);
    EXPECT_EQ(cGame::s_sceneCache->getWidth(), cGame::kPortraitWidth) << "not the previous level's";
    EXPECT_NE(cGame::s_backgroundCache, nullptr);
    ASSERT_EQ(cGame::triggerCount(), 1);
    EXPECT_EQ(cGame::findTriggerById(9), 0);
    EXPECT_EQ(cGame::getShortLE(cGame::s_saveBuffer, cGame::kCheckpointIdByte), 0);
    EXPECT_EQ(cGame::s_saveBuffer->get(cGame::kSaveSettingByte), 2);
    EXPECT_EQ(cGame::s_saveBuffer->get(cGame::kSaveHighestLevelByte), 0);
    EXPECT_EQ(cGame::s_cameraMaxX, 200);
    EXPECT_EQ(cGame::s_cameraMaxY, 80);
    EXPECT_EQ(cGame::s_cameraSnap, 1) << "the camera jumps to its target on its next move";
    EXPECT_EQ(cGame::s_polyCount, 1);
    ASSERT_EQ(cGame::s_actorCount, 2) << "the hero and the polyline's platform";
    EXPECT_EQ(cGame::actorAt(0), cGame::s_hero);
    EXPECT_EQ(cGame::actorAt(1)->type, 2);
}

// Every level static starts from its start value where a level starts, whatever the level before
// left in it: the first step of the next level's load and a restart put each one back (every one
// is moved off its start here). A new game does the same for the statics a game carries.
TEST_F(LoaderLevelTest, EveryLevelStaticIsAtItsStartWhereALevelStarts) {
    writeData(entries());
    cGame::s_saveBuffer = Runtime::newByteArray(cGame::kSaveBufferSize);
    cGame::setLevel(0);
    ASSERT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
    ASSERT_GT(RegisteredStatics::slotCount(StaticLifetime::kLevel), 80u);

    // The next level, after this one's end (its statics still held).
    cGame::setLevel(5);
    cGame::s_levelLoaded = 1;
    cGame::s_loadKind = cGame::kLoadKindLevel;
    cGame::startLoading();
    RegisteredStatics::move(StaticLifetime::kLevel);
    cGame::loadStep();
    ASSERT_EQ(Runtime::getPendingException(), nullptr);
    EXPECT_TRUE(RegisteredStatics::slotsAwayFromStart(StaticLifetime::kLevel).empty());
    while (!cGame::s_loadDone) cGame::loadStep();
    ASSERT_EQ(Runtime::getPendingException(), nullptr);
    ASSERT_NE(cGame::s_hero, nullptr);

    // A restart from moved statics ends as one from the level's own.
    cGame::restartLevel(false);
    const std::vector<const void*> fromLevel = RegisteredStatics::slotsAwayFromStart(StaticLifetime::kLevel);
    RegisteredStatics::move(StaticLifetime::kLevel);
    cGame::restartLevel(false);
    ASSERT_EQ(Runtime::getPendingException(), nullptr);
    EXPECT_EQ(RegisteredStatics::slotsAwayFromStart(StaticLifetime::kLevel), fromLevel);

    RegisteredStatics::move(StaticLifetime::kGame);
    cGame::transitionToNewGame(0);
    EXPECT_TRUE(RegisteredStatics::slotsAwayFromStart(StaticLifetime::kGame).empty());
}

TEST_F(LoaderLevelTest, ReleaseThenNewLevelKeepsTheGameWideSprites) {
    writeData(entries());
    // What the game start loaded: the five kept sprites, the fonts, the interface sprites; and the
    // previous level's sprite 2 and sprite 13.
    cGame::packOpen(Runtime::ldcString(138));
    for (jint n : {2, 7, 13, 16, 18, 25, 33}) cGame::loadSpriteWithPalettes(n);
    cGame::packClose();
    std::vector<Object*> kept;
    for (jint n : kKeptSprites) kept.push_back(spriteAt(n));
    for (jint f = 0; f < 3; ++f) cGame::s_fonts->set(f, Runtime::make<Bsprite>());
    std::vector<Object*> fonts{cGame::s_fonts->get(0), cGame::s_fonts->get(1), cGame::s_fonts->get(2)};
    cGame::s_loadingPicture = Runtime::make<Bsprite>();
    cGame::s_menuSprite = Runtime::make<Bsprite>();
    Object* picture = cGame::s_loadingPicture;
    Object* menu = cGame::s_menuSprite;
    auto expectKept = [&] {
        for (size_t i = 0; i < std::size(kKeptSprites); ++i) EXPECT_EQ(spriteAt(kKeptSprites[i]), kept[i]) << kKeptSprites[i];
        for (jint f = 0; f < 3; ++f) EXPECT_EQ(cGame::s_fonts->get(f), fonts[f]) << f;
        EXPECT_EQ(cGame::s_loadingPicture, picture);
        EXPECT_EQ(cGame::s_menuSprite, menu);
    };

    EXPECT_EQ(runLoad(cGame::kLoadKindUnload, cGame::kStateMainMenu), 4);
    EXPECT_EQ(cGame::s_state, cGame::kStateMainMenu);
    expectKept();
    EXPECT_EQ(spriteAt(2), nullptr);
    EXPECT_EQ(spriteAt(13), nullptr);

    // The level loads, and sprite 7 is not read again.
    cGame::setLevel(0);
    cGame::s_spriteMask[0] = (1 << 2) | (1 << 7);
    EXPECT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
    EXPECT_EQ(cGame::s_state, cGame::kStatePlay);
    expectKept();
    ASSERT_NE(spriteAt(2), nullptr);
    EXPECT_GT(spriteAt(2)->moduleCount, 0);
}

TEST_F(LoaderLevelTest, LayerItemsEqualToLayerTwosShareItsSprite) {
    writeData(entries());
    cGame::setLevel(5);   // layer items 6, -1, 5, 5, 5
    EXPECT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
    ASSERT_NE(layerSprite(2), nullptr);
    EXPECT_EQ(layerSprite(3), layerSprite(2));
    EXPECT_EQ(layerSprite(4), layerSprite(2));
    EXPECT_NE(layerSprite(0), layerSprite(2));
    EXPECT_EQ(B::s_layerSprites->get(4), layerSprite(2)) << "the tile engine paints layer 4 with it";
    EXPECT_EQ(cGame::s_levelWidth, 22 * 40) << "layer 3's size";
    EXPECT_EQ(cGame::s_levelStats->get(5), 507);
}

TEST_F(LoaderLevelTest, AlternatePlayerLevelTakesTheOpenExtentAndTheArcTable) {
    writeData(entries());
    // Sprite 16, kept from the game start, is cache B's.
    cGame::packOpen(Runtime::ldcString(138));
    cGame::loadSpriteWithPalettes(cGame::kCacheSpriteB);
    cGame::packClose();
    ASSERT_NE(spriteAt(cGame::kCacheSpriteB), nullptr);
    cGame::setLevel(1);   // layer 0 only, no polylines
    EXPECT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
    EXPECT_EQ(cGame::s_levelWidth, 256000);
    EXPECT_EQ(cGame::s_levelHeight, 9216000);
    EXPECT_NE(cGame::s_cacheFramesB, nullptr) << "the frame caches are built for the level";
    EXPECT_EQ(cGame::s_polyCount, 0);
    ASSERT_NE(cGame::s_arcTable, nullptr);
    ASSERT_EQ(cGame::s_arcTable->length, 306);
    struct Arc {
        jint i, value;
    };
    for (Arc a : {Arc{0, 0}, Arc{1, 0}, Arc{13, 1}, Arc{152, 151}, Arc{153, 153}, Arc{154, 151}, Arc{200, 73}, Arc{305, 0}}) {
        EXPECT_EQ(cGame::s_arcTable->get(a.i), a.value) << a.i;
    }
}

TEST_F(LoaderLevelTest, TriggerScriptsComeWithTheirSpritesAndMalformedOnesLeaveTheLevelPlaying) {
    struct Case {
        const char* what;
        std::string scripts;
        jint triggers;
        bool malformed;
    };
    // Sprite 39 is in the sprites pack but not in level 0's own mask: only a spawn command asks for it.
    const Case cases[] = {
        {"a spawn command's sprite", script::item({script::trigger(9, {script::command(3, 39, {{2, {}}})})}), 1, false},
        {"a count past the item", "TRG", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetWorldStatics();
        std::vector<tools::PackItem> level0 = levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3});
        level0[1] = item(c.scripts);
        writeData(entries(level0));
        cGame::setLevel(0);
        LogCapture log;
        EXPECT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
        EXPECT_EQ(cGame::s_state, cGame::kStatePlay);
        EXPECT_EQ(cGame::triggerCount(), c.triggers);
        EXPECT_EQ(log.contains("trigger scripts are malformed"), c.malformed);
        EXPECT_EQ(spriteAt(39) != nullptr, !c.malformed);
        StaticClass::releaseStatics();
    }
}

// A damaged record or tile cell that the level can do without is skipped and said once, naming the
// pack, the item and the record or cell; the level plays.
TEST_F(LoaderLevelTest, SkippedRecordsAndCellsAreLoggedByPackAndItem) {
    std::vector<tools::PackItem> level0 = levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3});
    level0[0] = item(kHeroRecord + actorRecord({63, 2, 10, 10, 0, 0}));
    std::string tiles(2 * kLevel0Layer2.cols * kLevel0Layer2.rows, '\0');
    tiles[2 * 31] = 7;   // tile 7 of a sprite of two
    tiles[2 * 40] = 9;
    level0[5] = item(tiles);
    writeData(entries(level0));
    cGame::setLevel(0);
    LogCapture log;
    EXPECT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
    EXPECT_EQ(cGame::s_state, cGame::kStatePlay);
    EXPECT_TRUE(log.contains("record 1 (byte 15) of item 0 of pack \"level0\" has type 63"));
    EXPECT_TRUE(log.contains("item 5 of pack \"level0\": 2 cell(s) of tile layer 2, the first cell 31, name tiles"));
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("pack \"level0\"") != std::string::npos; }),
              2);
}

TEST_F(LoaderLevelTest, MissingOrMalformedLevelItemsSendTheGameBackToTheMenu) {
    struct Case {
        const char* what;
        std::vector<tools::PackItem> level0;   // empty: no level pack at all
        bool tileItemOneMissing;
        const char* logged;
        int stepsRun;   // the failing step included
        bool racerLevel = false;   // level 1, played with the racer
        std::string racerRecords = kHeroRecord;  // level 1's actor records
    };
    auto withItem = [](size_t i, tools::PackItem replacement) {
        std::vector<tools::PackItem> items = levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3});
        items[i] = std::move(replacement);
        return items;
    };
    auto cutAfter = [](size_t n) {
        std::vector<tools::PackItem> items = levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3});
        items.resize(n);
        return items;
    };
    const Case cases[] = {
        {"no level pack", {}, false, "pack \"level0\" is missing", 3},
        {"tile sprite missing", levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3}), true,
         "item 1 of pack \"tiles\"", 2},
        {"layer header empty", withItem(3, emptyItem()), false, "item 3 of pack \"level0\"", 4},
        {"layer header of no columns", withItem(6, item(u16(0) + u16(15) + u16(0))), false, "item 6 of pack \"level0\"",
         4},
        // A layer of another level, or one whose header names none, is not the level's own.
        {"layer 2 of level 8", withItem(6, item(u16(30) + u16(15) + u16(8))), false,
         "loader: level 0: item 6 of pack \"level0\" is a tile layer of level 8: it is not the level's own", 4},
        {"layer 3's header naming no level", withItem(9, item(u16(25) + u16(14))), false,
         "loader: level 0: item 9 of pack \"level0\", a tile layer's header, names no level: it is not the level's own",
         4},
        {"tile ids cut short", withItem(5, item(std::string("\x01\x00", 2))), false, "item 5 of pack \"level0\"", 4},
        {"tile ids one byte short", withItem(5, item(std::string(2 * 30 * 15 - 1, '\0'))), false,
         "item 5 of pack \"level0\"", 4},
        {"cell flags cut short", withItem(10, item(std::string(3, '\0'))), false, "item 10 of pack \"level0\"", 4},
        // Told by the pack's shape before its layers are read.
        {"layer 3's items missing", cutAfter(8), false, "pack \"level0\" holds 8 items, the level's 11", 3},
        {"no hero", withItem(0, item(actorRecord({4, 1, 100, 100, 0, 0}))), false,
         "loader: level 0: item 0 of pack \"level0\" breaks a rule: field hero: the level has no hero", 6},
        {"the racer's level without the racer", levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3}), false,
         "item 0 of pack \"level1\"", 6, true},
        // A second figure or a repeated id, refused as a missing hero is, saying which.
        {"two heroes", withItem(0, item(kHeroRecord + actorRecord({1, 2, 200, 100, 0, 0, 0}))), false,
         "loader: level 0: record 1 of item 0 of pack \"level0\" (id 2, type 1 hero) breaks a rule: field hero: a "
         "second hero (the first on record 0)",
         6},
        {"the records written twice",
         withItem(0, item(kHeroRecord + actorRecord({4, 2, 300, 100, 0, 0}) + kHeroRecord +
                          actorRecord({4, 2, 300, 100, 0, 0}))),
         false,
         "loader: level 0: record 2 of item 0 of pack \"level0\" (id 1, type 1 hero) breaks a rule: field id: id 1 "
         "already used on record 0",
         6},
        {"an id given twice",
         withItem(0, item(kHeroRecord + actorRecord({4, 3, 300, 100, 0, 0}) + actorRecord({4, 3, 400, 100, 0, 0}))),
         false,
         "loader: level 0: record 2 of item 0 of pack \"level0\" (id 3, type 4 charger) breaks a rule: field id: id 3 "
         "already used on record 1",
         6},
        {"two racers", levelItems({kLevel0Layer0, kLevel0Layer2, kLevel0Layer3}), false,
         "loader: level 1: record 1 of item 0 of pack \"level1\" (id 2, type 14 racer) breaks a rule: field racer: a "
         "second racer (the first on record 0)",
         6, true, kRacerRecord + actorRecord({14, 2, 300, 100, 0, 0, 0})},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        SCOPED_TRACE(k.what);
        resetWorldStatics();
        std::vector<tools::BarEntry> e = entries(k.level0);
        const jint level = k.racerLevel ? 1 : 0;
        if (k.racerLevel) e[4] = pack("level1", levelItems({{20, 12}}, k.racerRecords, 1));
        if (k.tileItemOneMissing) {
            std::vector<tools::PackItem> tiles;
            for (int i = 0; i < 7; ++i) tiles.push_back(i >= 1 && i <= 4 ? emptyItem() : item(tileSprite(2, 0x202020)));
            e[0] = pack("tiles", tiles);
        }
        writeData(std::move(e));
        cGame::packOpen(Runtime::ldcString(138));
        cGame::loadSpriteWithPalettes(7);
        cGame::loadSpriteWithPalettes(2);
        cGame::packClose();
        Object* kept = spriteAt(7);

        LogCapture log;
        cGame::setLevel(level);
        const int frames = runLoad(cGame::kLoadKindLevel, cGame::kStatePlay);
        EXPECT_LT(frames, 53);
        EXPECT_EQ(cGame::s_state, cGame::kStateMainMenu);
        EXPECT_TRUE(log.contains(k.logged)) << k.logged;
        EXPECT_TRUE(log.contains("level " + std::to_string(level) + " cannot be loaded"));
        // The steps that ran, not the bar's full count.
        const std::string ended = "loader: kind 1 abandoned after " + std::to_string(k.stepsRun) + " of 53 steps";
        EXPECT_TRUE(log.contains(ended)) << ended;
        EXPECT_EQ(cGame::s_dialogType, 0);   // a message box with the failure text
        ASSERT_NE(cGame::s_dialogText, nullptr);
        EXPECT_TRUE(cGame::s_dialogText->equals(cGame::getString(cGame::kLevelLoadFailedText)));
        EXPECT_EQ(cGame::s_pendingAction, 2);
        EXPECT_EQ(cGame::s_loading, 0);
        // Released: no level sprites, tile sprites or records are left; the kept sprite stays.
        EXPECT_EQ(spriteAt(2), nullptr);
        EXPECT_EQ(spriteAt(7), kept);
        for (jint k4 : {0, 2, 3, 4}) EXPECT_EQ(layerSprite(k4), nullptr) << k4;
        EXPECT_EQ(cGame::s_levelRecords, nullptr);
        StaticClass::releaseStatics();
    }
}

}  // namespace

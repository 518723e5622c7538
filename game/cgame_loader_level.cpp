// The loader's level load (kind 1, 53 steps) and the level's tile sprites: reference time, tile
// sprites, tile layers and level size, actor records and triggers, the sprites the level uses, and
// the start of play. The level pack is untrusted: a tile layer's three items must agree with each
// other before the tile engine sees them, and a level whose tile sprites, layers, records or trigger
// scripts are missing or malformed, or whose actor records break a rule the level compiler holds
// a source to (actors/record_rules), is not played (loader::abandonLevel).
#include <functional>
#include <string>
#include <vector>

#include "actors/cactor.h"
#include "actors/record_rules/record_rules.h"
#include "game/cgame.h"
#include "game/cgame_loader_steps.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/log.h"
#include "runtime/static_start_values.h"
#include "runtime/string.h"
#include "sprites/asprite.h"
#include "sprites/bsprite.h"
#include "sprites/bxlib_player.h"

namespace {

using B = BXLibPlayer;

constexpr jint kSpritePackLiteral = 138, kTimesPackLiteral = 142, kTilePackLiteral = 144;
constexpr jint kTouchSpriteItem = 40, kTouchCachePool = 1, kTouchCachePoolSize = 100;
constexpr jint kViewWidth = 800, kViewHeight = 480, kTileSize = 40;
constexpr jint kRecordsItem = 0, kTriggersItem = 1, kFirstLayerItem = 2, kItemsPerLayer = 3;
constexpr jint kTileLayersFromPack[] = {0, 2, 3, 4};
constexpr jint kSizeLayer = 3;
// A tile layer's header: u16 columns, u16 rows, u16 the level it belongs to.
constexpr jint kLayerLevelAt = 4, kLayerHeaderBytes = 6;
constexpr jint kReferenceStat = 5;
// The alternate-player levels scroll through an open extent, the actors' constants for it.
constexpr jint kAltLevelWidth = 256000, kAltLevelHeight = 9216000;
constexpr jint kArcEntries = 306, kArcPeak = 153;
constexpr jint kFirstSpriteStep = 8, kSpriteCandidates = 41;
// The broken record rules a refused level logs one by one; the rest are counted.
constexpr size_t kRulesLogged = 8;
// The triggers' ids come after every record in the rules' order: a repeat is told at the trigger.
constexpr jint kTriggerOrder = 1 << 20;

// Steps with a fixed meaning; 8..48 load the sprites of the mask, 49 holds the records' starting
// animations to the sprites loaded.
enum LevelStep : jint {
    kStepReleaseAndReference = 0,
    kStepTileSprites = 1,
    kStepOpenLevelPack = 2,
    kStepTileLayers = 3,
    kStepCloseLevelPack = 4,
    kStepSpawnActors = 5,
    kStepGeometry = 6,
    kStepTouchSprite = 7,
    kStepAnimations = 49,
    kStepCloseSpritePack = 50,
    kStepFrameCaches = 51,
    kStepStartPlay = 52,
};

// The sprite item of tile layer k of the level, -1 when the level has no such layer (or the table
// does not say).
jint layerItem(jint level, jint k) {
    IntArray* items = cGame::s_levelLayerItems;
    const jlong at = jlong{level} * cGame::kLayersPerLevel + k;
    if (!items || level < 0 || k < 0 || k >= cGame::kLayersPerLevel || at >= items->length) return -1;
    return items->get(static_cast<jint>(at));
}

Bsprite* layerSprite(jint k) {
    ObjectArray* layers = cGame::s_layerSprites;
    if (!layers || k < 0 || k >= layers->length) return nullptr;
    Object* s = layers->get(k);
    return s && s->classId() == CID_Bsprite ? static_cast<Bsprite*>(s) : nullptr;
}

// Step 0 -------------------------------------------------------------------------------------

void releasePreviousLevel() {
    cGame::clearFrameCaches();
    cGame::resetLevelState(true);
    cGame::resetTriggerStates();
    cGame::clearActorTable();
    loader::dropLevelSprites();
    loader::dropLayerSprites();
    for (jint layer : {2, 3, 1, 0}) B::TilesetAllocLayer(layer, true);
}

// The level's reference time: entry L of the times pack's int array (0 when the pack lacks it).
void readReferenceTime() {
    cGame::packOpen(Runtime::ldcString(kTimesPackLiteral));
    Object* times = cGame::packReadStream(0);
    cGame::packClose();
    BX_RETURN_IF_PENDING();
    const jint level = cGame::s_level;
    jint reference = 0;
    if (times && times->classId() == CID_IntArray && level >= 0 && level < static_cast<IntArray*>(times)->length) {
        reference = static_cast<IntArray*>(times)->get(level);
    } else {
        loader::logBadItem(loader::packName(kTimesPackLiteral), 0, "the level has no reference time");
    }
    IntArray* stats = cGame::s_levelStats;
    if (stats && stats->length > kReferenceStat) stats->set(kReferenceStat, reference);
}

void prepareLevel() {
    // Whatever the last level, a restart or a menu left behind, this level starts from the start
    // values; the previous level's actor table goes with them.
    RegisteredStatics::restore(StaticLifetime::kLevel);
    loader::resetModuleImageCache();
    cGame::dropSceneCache();
    cGame::dropTitleCache();
    // The menus' title picture; a menu loads it again when it needs it.
    if (cGame::s_interfaceSprite2) cGame::s_interfaceSprite2->Unload();
    cGame::s_interfaceSprite2 = nullptr;
    if (cGame::s_levelLoaded) releasePreviousLevel();
    BX_RETURN_IF_PENDING();
    cGame::startLevelStatistics();   // the level before's rows are not this one's
    readReferenceTime();
}

// Step 1 -------------------------------------------------------------------------------------

void loadTileSprites() {
    cGame::packOpen(Runtime::ldcString(kTilePackLiteral));
    loader::resetModuleImageCache();
    cGame::loadLevelSprites();
    cGame::packClose();
    BX_RETURN_IF_PENDING();
    for (jint k : kTileLayersFromPack) {
        if (layerItem(cGame::s_level, k) != -1 && !layerSprite(k)) return loader::abandonLevel("a tile sprite");
    }
}

// Steps 2 to 4 -------------------------------------------------------------------------------

void openLevelPack() {
    String* name = cGame::levelPackName();
    if (!name) return loader::abandonLevel("no level pack name");
    cGame::packOpen(name);
    BX_RETURN_IF_PENDING();
    if (!cGame::s_packFirstItems) {
        Log::warn("loader: pack \"%s\" is missing or malformed", loader::packName(name).c_str());
        return loader::abandonLevel("its pack");
    }
    // The level's own pack holds its records, its triggers and the layers its table names: a pack of
    // another shape is another level's (one of the same shape names another level in its layers' headers).
    jint items = kFirstLayerItem;
    for (jint k : kTileLayersFromPack)
        if (layerItem(cGame::s_level, k) != -1) items += kItemsPerLayer;
    if (cGame::s_packItemCount != items) {
        Log::warn("loader: level %d: pack \"%s\" holds %d items, the level's %d: it is not the level's own",
                  cGame::s_level, loader::packName(name).c_str(), cGame::s_packItemCount, items);
        loader::abandonLevel("its pack");
    }
}

jint u16At(ByteArray* a, jint i) { return (a->get(i) & 0xFF) | (a->get(i + 1) & 0xFF) << 8; }

// Cells naming a tile the layer's sprite lacks are drawn empty; a damaged layer is said once.
void logMissingTiles(const std::string& pack, jint item, jint layer, ByteArray* tiles, jlong cells) {
    Bsprite* sprite = layerSprite(layer);
    if (!sprite) return;
    const jint available = sprite->frameCount > 0 ? sprite->frameCount : sprite->moduleCount;
    jint missing = 0, first = -1;
    for (jint cell = 0; cell < cells; ++cell) {
        const jint id = u16At(tiles, 2 * cell);
        if (id == B::kEmptyTile || id < available) continue;
        if (missing++ == 0) first = cell;
    }
    if (missing == 0) return;
    Log::warn("loader: item %d of pack \"%s\": %d cell(s) of tile layer %d, the first cell %d, name tiles its sprite "
              "lacks; they stay empty",
              item, pack.c_str(), missing, layer, first);
}

enum class LayerLoad { kLoaded, kUnusable, kNotTheLevels };

// The header ends with the number of the level it was compiled for: packs of the same shape (levels
// that share their tables, the races) differ only in it.
bool layerIsTheLevels(const std::string& pack, jint item, ByteArray* header) {
    const jint of = header->length >= kLayerHeaderBytes ? u16At(header, kLayerLevelAt) : -1;
    if (of == cGame::s_level) return true;
    if (of < 0) {
        Log::warn("loader: level %d: item %d of pack \"%s\", a tile layer's header, names no level: it is not the "
                  "level's own",
                  cGame::s_level, item, pack.c_str());
    } else {
        Log::warn("loader: level %d: item %d of pack \"%s\" is a tile layer of level %d: it is not the level's own",
                  cGame::s_level, item, pack.c_str(), of);
    }
    return false;
}

// One tile layer from its three items (tile ids, header, cell flags), checked against each other:
// the header gives at least one column and row and names the level, the ids cover every cell, and
// the flags, unless empty (no flag plane), too.
LayerLoad loadTileLayer(jint layer, jint item) {
    ByteArray* tiles = cGame::packReadData(item);
    ByteArray* header = cGame::packReadData(item + 1);
    ByteArray* flags = cGame::packReadData(item + 2);
    BX_RETURN_IF_PENDING(LayerLoad::kUnusable);
    const std::string pack = loader::packName(cGame::levelPackName());
    if (!header || header->length < 4 || u16At(header, 0) < 1 || u16At(header, 2) < 1) {
        loader::logBadItem(pack, item + 1, "the tile layer has no size");
        return LayerLoad::kUnusable;
    }
    if (!layerIsTheLevels(pack, item + 1, header)) return LayerLoad::kNotTheLevels;
    const jlong cells = jlong{u16At(header, 0)} * u16At(header, 2);
    if (!tiles || tiles->length < 2 * cells) {
        loader::logBadItem(pack, item, "the tile layer lacks tiles");
        return LayerLoad::kUnusable;
    }
    if (!flags || (flags->length != 0 && flags->length < cells)) {
        loader::logBadItem(pack, item + 2, "the tile layer lacks cell flags");
        return LayerLoad::kUnusable;
    }
    logMissingTiles(pack, item, layer, tiles, cells);
    const jint repeat = layer == 0 ? 1 : 0;
    // Only the background keeps a back buffer: the buffers are opaque, so a buffered middle or
    // foreground layer would cover everything drawn before it with black where it has no tile.
    const bool buffered = layer == 0;
    B::TilesetLoadLayer(layer, header, tiles, flags->length ? flags : nullptr, layerSprite(layer), buffered, 16,
                        repeat, repeat);
    return Runtime::pending() ? LayerLoad::kUnusable : LayerLoad::kLoaded;
}

// The pixel size of a tile layer the engine holds; false when it holds none.
bool layerPixelSize(jint layer, jint& w, jint& h) {
    if (!B::s_tilesEnabled || !B::s_layerRecords || layer < 0 || layer >= B::s_layerRecords->length) return false;
    auto* rec = static_cast<IntArray*>(B::s_layerRecords->get(layer));
    if (!rec || rec->length < B::kLayerRecordWords || rec->get(B::kLayerCols) < 1) return false;
    w = rec->get(B::kLayerPixelW);
    h = rec->get(B::kLayerPixelH);
    return true;
}

void loadTileLayersAndRecords() {
    B::TilesetInit(kViewWidth, kViewHeight, kTileSize, kTileSize);
    jint item = kFirstLayerItem;
    for (jint k : kTileLayersFromPack) {
        if (layerItem(cGame::s_level, k) == -1) continue;
        const LayerLoad loaded = loadTileLayer(k, item);
        if (loaded == LayerLoad::kNotTheLevels) return loader::abandonLevel("its pack");
        if (loaded != LayerLoad::kLoaded) return loader::abandonLevel("a tile layer");
        item += kItemsPerLayer;
    }
    if (cGame::s_altPlayerLevel) {
        cGame::s_levelWidth = kAltLevelWidth;
        cGame::s_levelHeight = kAltLevelHeight;
    } else if (!layerPixelSize(kSizeLayer, cGame::s_levelWidth, cGame::s_levelHeight)) {
        return loader::abandonLevel("no tile layer to size it");
    }
    const std::string pack = loader::packName(cGame::levelPackName());
    ByteArray* records = cGame::packReadData(kRecordsItem);
    BX_RETURN_IF_PENDING();
    if (!records) {
        loader::logBadItem(pack, kRecordsItem, "the level has no actors");
        return loader::abandonLevel("its actor records");
    }
    cGame::s_levelRecords = records;
    ByteArray* triggers = cGame::packReadData(kTriggersItem);
    BX_RETURN_IF_PENDING();
    if (!triggers) {
        loader::logBadItem(pack, kTriggersItem, "the level has no trigger scripts");
        return loader::abandonLevel("its trigger scripts");
    }
    cGame::loadTriggerScripts(triggers);
}

// Steps 5 to 52 ------------------------------------------------------------------------------

// The level's records held to the rules the level compiler holds its source to (actors/record_rules):
// each broken rule is one log line naming the level, the record (its index in the item, id and type)
// and the rule. True when none is broken. `animationsOf` set: only the starting animations are held,
// to the sprites the level has loaded by then.
bool recordsKeepTheRules(const std::function<int(int)>& animationsOf = nullptr) {
    const std::vector<record_rules::Record> records = cGame::levelRecords();
    std::vector<record_rules::Trigger> triggers;
    const ShortArray* ids = cGame::s_triggerIds;
    for (jint t = 0; ids && t < ids->length; ++t)
        triggers.push_back({kTriggerOrder + t, "trigger " + std::to_string(t), ids->get(t)});
    const record_rules::MapSize map{cGame::s_levelWidth, cGame::s_levelHeight};  // a race: the rules know its course
    const record_rules::LevelRules rules(cGame::s_level, records, triggers, map);
    std::vector<record_rules::Problem> broken;
    if (animationsOf) {
        for (size_t k = 0; k < records.size(); ++k) rules.checkAnimation(k, animationsOf, broken);
    } else {
        broken = rules.check();
        // The records past a full table would make no actor: the level would lack them.
        if (records.size() > static_cast<size_t>(cGame::kActorTableSize))
            broken.push_back({record_rules::Problem::Subject::kLevel, 0, "actor",
                              std::to_string(records.size()) + " records, the actor table holds " +
                                  std::to_string(cGame::kActorTableSize)});
    }
    const std::string pack = loader::packName(cGame::levelPackName());
    using Subject = record_rules::Problem::Subject;
    for (size_t i = 0; i < broken.size() && i < kRulesLogged; ++i) {
        const record_rules::Problem& p = broken[i];
        if (p.subject == Subject::kRecord) {
            const record_rules::Record& r = records[p.index];
            const jint type = record_rules::valueOf(r, 0);
            Log::warn("loader: level %d: %s of item %d of pack \"%s\" (id %d, type %d %s) breaks a rule: field %s: %s",
                      cGame::s_level, r.where.c_str(), kRecordsItem, pack.c_str(), record_rules::valueOf(r, 1), type,
                      record_rules::typeName(type).c_str(), p.field.c_str(), p.rule.c_str());
        } else if (p.subject == Subject::kTrigger) {
            const record_rules::Trigger& t = triggers[p.index];
            Log::warn("loader: level %d: %s of item %d of pack \"%s\" (id %d) breaks a rule: field %s: %s",
                      cGame::s_level, t.where.c_str(), kTriggersItem, pack.c_str(), t.id, p.field.c_str(),
                      p.rule.c_str());
        } else {
            Log::warn("loader: level %d: item %d of pack \"%s\" breaks a rule: field %s: %s", cGame::s_level,
                      kRecordsItem, pack.c_str(), p.field.c_str(), p.rule.c_str());
        }
    }
    if (broken.size() > kRulesLogged)
        Log::warn("loader: level %d: %zu more broken rules", cGame::s_level, broken.size() - kRulesLogged);
    return broken.empty();
}

// The level is played by its one hero, or on the alternate-player levels by that player, from records
// that keep the rules; a level that does not cannot be played.
void spawnActors() {
    cGame::spawnLevelActors();
    BX_RETURN_IF_PENDING();
    Log::info("loader: level %d has %d actors", cGame::s_level, cGame::s_actorCount);
    if (!recordsKeepTheRules()) return loader::abandonLevel("its actor records break a rule");
    if (cGame::s_altPlayerLevel ? cGame::s_altPlayer : cGame::s_hero) return;
    // Its record made no actor: the table was full before it.
    loader::logBadItem(loader::packName(cGame::levelPackName()), kRecordsItem, "the level has no hero");
    loader::abandonLevel("no hero");
}

void loadGeometry() {
    cGame::s_polyCount = 0;
    cGame::s_levelGeometry = nullptr;   // a new level: its item is read afresh
    if (!cGame::levelHasGeometry()) return;
    const jint before = cGame::s_actorCount;
    if (!cGame::loadLevelData()) return loader::abandonLevel("its geometry");
    if (cGame::s_actorCount - before < cGame::s_polyCount) {
        Log::warn("loader: level %d: the actor table holds %d platforms of its %d polylines", cGame::s_level,
                  cGame::s_actorCount - before, cGame::s_polyCount);
        return loader::abandonLevel("its geometry");
    }
    Log::info("loader: level %d has %d polylines, %d platforms", cGame::s_level, cGame::s_polyCount,
              cGame::s_actorCount - before);
}

void loadTouchSprite() {
    cGame::packOpen(Runtime::ldcString(kSpritePackLiteral));
    Bsprite* touch = cGame::loadSpriteFlags(kTouchSpriteItem, 1, false, false);
    BX_RETURN_IF_PENDING();
    cGame::s_touchSprite = touch;
    if (!touch) return loader::logBadItem(loader::packName(kSpritePackLiteral), kTouchSpriteItem, "no touch buttons");
    ASprite::InitCachePool(kTouchCachePool, kTouchCachePoolSize);
    touch->SetCachePool(kTouchCachePool);
}

bool maskHas(jint n) {
    const jint word = cGame::s_spriteMask[n >> 5];
    return (static_cast<uint32_t>(word) >> (n & 31) & 1) != 0;
}

// A sprite still in the table (one of the five kept for the whole game) is not read again. The level
// needs every sprite of its mask: without one its actors would be neither drawn nor animated.
void loadMaskedSprite(jint n) {
    if (!maskHas(n)) return;
    ObjectArray* table = cGame::s_sprites;
    if (table && n < table->length && table->get(n)) return;
    const bool loaded = loader::loadTableSprite(kSpritePackLiteral, n, "the level cannot be played without it");
    BX_RETURN_IF_PENDING();
    if (!loaded) loader::abandonLevel("a sprite it uses");
}

// The starting animations, once the level's sprites are in: each type's sprite has the one its
// records start in (a type whose sprite is missing is not held).
void checkAnimations() {
    const auto animationsOf = [](int type) {
        const jint slot = cGame::getTypeSprite(type, 0);
        ObjectArray* sprites = cGame::s_sprites;
        Object* s = sprites && slot >= 0 && slot < sprites->length ? sprites->get(slot) : nullptr;
        return s && s->classId() == CID_Bsprite ? static_cast<ASprite*>(static_cast<Bsprite*>(s))->animCount : -1;
    };
    if (!recordsKeepTheRules(animationsOf)) loader::abandonLevel("an actor starts in an animation its sprite lacks");
}

void buildArcTable() {
    IntArray* arcs = Runtime::newIntArray(kArcEntries);
    BX_RETURN_IF_NULL(arcs);
    for (jint i = 0; i < kArcEntries; ++i) {
        const jint d = i <= kArcPeak ? i : kArcEntries - i;
        arcs->set(i, d * d / kArcPeak);
    }
    cGame::s_arcTable = arcs;
}

void buildAltLevelTables() {
    if (!cGame::s_altPlayerLevel) return;
    cGame::buildFrameCaches();
    BX_RETURN_IF_PENDING();
    buildArcTable();
}

void startPlay() {
    cGame::initLevelActors();
    BX_RETURN_IF_PENDING();
    cGame::setCameraBounds(0, 0, cGame::s_levelWidth - kViewWidth, cGame::s_levelHeight - kViewHeight);
    cGame::writeSaveBuffer(0);
    BX_RETURN_IF_PENDING();
    cGame::saveData();
    BX_RETURN_IF_PENDING();
    cGame::updateCamera();
    BX_RETURN_IF_PENDING();
    cGame::updateInGame();
    BX_RETURN_IF_PENDING();
    cGame::s_cameraSnap = 1;
    cGame::makeSceneCaches();
}

}  // namespace

void cGame::loadLevelSprites() {
    ObjectArray* layers = s_layerSprites;
    BX_RETURN_IF_NULL(layers);
    const jint level = s_level;
    for (jint k : kTileLayersFromPack) {
        if (k >= layers->length) continue;
        layers->set(k, nullptr);
        const jint item = layerItem(level, k);
        if (item == -1) continue;
        Bsprite* shared = nullptr;
        if (k >= 3 && item == layerItem(level, 2)) shared = layerSprite(2);
        if (!shared && k == 4 && item == layerItem(level, 3)) shared = layerSprite(3);
        if (shared) {
            layers->set(k, shared);
            continue;
        }
        Bsprite* sprite = loadSprite(item, 1, 0, 0, true, true, false);
        BX_RETURN_IF_PENDING();
        if (!sprite) {
            loader::logBadItem(loader::packName(kTilePackLiteral), item, "its tile layer has no tiles");
            continue;
        }
        sprite->SetCachePool(0);
        layers->set(k, sprite);
    }
}

namespace loader {

void runLevelStep(jint step) {
    switch (step) {
        case kStepReleaseAndReference: return prepareLevel();
        case kStepTileSprites: return loadTileSprites();
        case kStepOpenLevelPack: return openLevelPack();
        case kStepTileLayers: return loadTileLayersAndRecords();
        case kStepCloseLevelPack: return cGame::packClose();
        case kStepSpawnActors: return spawnActors();
        case kStepGeometry: return loadGeometry();
        case kStepTouchSprite: return loadTouchSprite();
        case kStepAnimations: return checkAnimations();
        case kStepCloseSpritePack: return cGame::packClose();
        case kStepFrameCaches: return buildAltLevelTables();
        case kStepStartPlay: return startPlay();
        default:
            if (step >= kFirstSpriteStep && step < kFirstSpriteStep + kSpriteCandidates) loadMaskedSprite(step - kFirstSpriteStep);
            return;
    }
}

}  // namespace loader

// A deterministic world for actor tests: fresh heaps, every start-up step the actors and the game's
// level code read (Z's tables, cActor's statics, cGame's statics, the cosine table), a chosen level,
// a seeded random generator, synthetic sprites installed into sprite slots, actor-record and
// geometry blobs built in code, and frames stepped with held keys through the play step. A test
// observes actor fields, the sound commands the frames queued and the drawn portrait frame.
// Every static these touch is put back in tear-down, so tests never see each other's world.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/cactor.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/exceptions.h"
#include "runtime/heaps.h"
#include "runtime/object_manager.h"
#include "runtime/static_class.h"
#include "sprites/asprite.h"
#include "sprites/bsprite.h"
#include "sprites/bxlib_player.h"
#include "tests/sprites/sound_engine_reset.h"
#include "tests/support/actor_statics.h"
#include "tests/support/test_world.h"
#include "tools/sprite_writer.h"

class cHero;

class ActorWorld : public ::testing::Test {
public:
    using Image = javax_microedition_lcdui_Image;
    static constexpr int kScreenW = 480, kScreenH = 800;

    // One level actor record: n, then n little-endian 16-bit values.
    static std::string record(std::initializer_list<int> values) {
        std::string out(1, static_cast<char>(values.size()));
        for (int v : values) out += le16(v);
        return out;
    }
    // A geometry item: N polylines of M attributes each (the last one the flag word), then points.
    struct Polyline {
        std::vector<int> attributes;
        std::vector<std::pair<int, int>> points;
    };
    static std::string geometry(const std::vector<Polyline>& lines, int m) {
        std::string out = le16(static_cast<int>(lines.size())) + le16(m);
        for (const Polyline& l : lines) {
            for (int a = 0; a < m; ++a) out += le16(a < static_cast<int>(l.attributes.size()) ? l.attributes[a] : 0);
            out += le16(static_cast<int>(l.points.size()));
            for (auto [x, y] : l.points) out += le16(x) + le16(y);
        }
        return out;
    }
    static std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }

protected:
    void SetUp() override {
        ASSERT_TRUE(Runtime::initHeaps(16 << 20, 32 << 20));
        m_objects = std::make_unique<ObjectManager>();
        resetActorWorldStatics();
        buildActorStatics();
        BXLibPlayer::SndInit(cGame::kSoundCount);
        cGame::s_sfxOn = cGame::s_musicOn = true;
        cGame::s_frameImage = Image::createImage(kScreenW, kScreenH);
        cGame::s_viewRect = Runtime::newIntArray(4);
        chooseLevel(0);
        seed(1);
    }
    void TearDown() override {
        Runtime::clearPendingException();
        resetActorWorldStatics();
        resetSoundEngine();
        StaticClass::releaseStatics();
        Runtime::destroyHeaps();
        m_objects.reset();
    }
    [[nodiscard]] ObjectManager& objects() { return *m_objects; }

    // Every static back to its start value (each layer registers its own), then what an actor test
    // starts from: normal difficulty.
    static void resetActorWorldStatics() {
        ::resetWorldStatics();
        cGame::s_difficulty = 1;
    }

    // The level number (its alternate-player flag with it) and the fixed frame time of 50 ms.
    static void chooseLevel(jint level) {
        cGame::setLevel(level);
        cGame::s_frameTime = cGame::kFixedFrameTime;
        cGame::s_speedFactor = cGame::kFixedSpeedFactor;
    }
    static void seed(jlong s) { cGame::setRandomSeed(s); }

    // A synthetic sprite (syntheticSprite, actor_statics.h) in sprite slot `slot`.
    static Bsprite* installSprite(jint slot, int anims, int frames, int time = 1) {
        Bsprite* s = syntheticSprite(anims, frames, time);
        EXPECT_NE(s, nullptr);
        cGame::s_sprites->set(slot, s);
        return s;
    }

    // Tile layer `layer`'s record as the tile engine keeps it, without tiles: cols x rows cells of 40
    // pixels, placed at (0, 0); the engine is switched on so that the camera places the layer.
    static IntArray* installLayerRecord(jint layer, jint cols, jint rows) {
        using B = BXLibPlayer;
        if (!B::s_layerRecords) B::s_layerRecords = Runtime::newObjectArray(CID_IntArray, B::kTileLayers);
        IntArray* rec = B::s_layerRecords ? Runtime::newIntArray(B::kLayerRecordWords) : nullptr;
        EXPECT_NE(rec, nullptr);
        if (!rec) return nullptr;
        rec->set(B::kLayerCols, cols);
        rec->set(B::kLayerRows, rows);
        rec->set(B::kLayerPixelW, cols * 40);
        rec->set(B::kLayerPixelH, rows * 40);
        B::s_layerRecords->set(layer, rec);
        B::s_tilesEnabled = true;
        return rec;
    }

    // A sprite in slot `slot` of one animation whose frames carry these offsets (pixels), each
    // frame the synthetic sprite's 20 x 40 rectangle.
    static Bsprite* installOffsetSprite(jint slot, const std::vector<std::pair<int, int>>& offsets) {
        tools::SpriteDefinition s;
        s.palettes = {{0xFF000000u}};
        tools::SpriteModule m;
        m.kind = tools::ModuleKind::FillRect;
        m.colour = 0xFF203040u;
        m.w = 20;
        m.h = 40;
        s.modules.push_back(m);
        tools::SpriteFrame fr;
        fr.modules.push_back({0, -10, -40, 0});
        fr.rect = {-10, -40, 20, 40};
        s.frames.push_back(fr);
        tools::SpriteAnimation anim;
        for (auto [ox, oy] : offsets) anim.frames.push_back({0, 1, ox, oy, 0});
        s.animations.push_back(anim);
        std::string bytes, error;
        if (!tools::writeSprite(s, "offset sprite", bytes, error)) return nullptr;
        auto* sprite = Runtime::make<Bsprite>();
        if (!sprite || !sprite->Load(ActorWorld::bytes(bytes), 0)) return nullptr;
        cGame::s_sprites->set(slot, sprite);
        return sprite;
    }

    // A sprite in slot `slot` whose animations hold these frames: each a filled rectangle {x, y, w, h}
    // (pixels) with its boxes {x, y, w, h}.
    struct ShapedFrame {
        std::array<int, 4> rect;
        std::vector<std::array<int, 4>> boxes;
    };
    static Bsprite* installShapedSprite(jint slot, const std::vector<std::vector<ShapedFrame>>& anims) {
        tools::SpriteDefinition s;
        s.palettes = {{0xFF000000u}};
        for (const auto& frames : anims) {
            tools::SpriteAnimation anim;
            for (const ShapedFrame& f : frames) {
                tools::SpriteModule m;
                m.kind = tools::ModuleKind::FillRect;
                m.colour = 0xFF203040u;
                m.w = f.rect[2];
                m.h = f.rect[3];
                s.modules.push_back(m);
                tools::SpriteFrame fr;
                fr.modules.push_back({static_cast<int>(s.modules.size()) - 1, f.rect[0], f.rect[1], 0});
                fr.rect = f.rect;
                fr.boxes = f.boxes;
                anim.frames.push_back({static_cast<int>(s.frames.size()), 1, 0, 0, 0});
                s.frames.push_back(fr);
            }
            s.animations.push_back(anim);
        }
        std::string bytes, error;
        if (!tools::writeSprite(s, "shaped sprite", bytes, error)) return nullptr;
        auto* sprite = Runtime::make<Bsprite>();
        if (!sprite || !sprite->Load(ActorWorld::bytes(bytes), 0)) return nullptr;
        cGame::s_sprites->set(slot, sprite);
        return sprite;
    }

    // A plain actor of `type` at (x, y) pixels in no list, its box +-halfW x +-halfH pixels and,
    // with a sprite slot, a player on that sprite running `anim`.
    template <class T = cActor>
    static T* looseActor(jint type, jint id, jint xPx, jint yPx, jint halfW = 10, jint halfH = 10,
                         jint spriteSlot = -1, jint anim = 0) {
        T* a = Runtime::make<T>();
        EXPECT_NE(a, nullptr);
        if (!a) return nullptr;
        a->type = type;
        a->id = id;
        a->x = xPx << 8;
        a->y = yPx << 8;
        a->localBox->fill({-halfW << 8, -halfH << 8, halfW << 8, halfH << 8});
        if (spriteSlot >= 0) {
            Object* s = cGame::s_sprites->get(spriteSlot);
            a->player = Runtime::make<BXLibPlayer>(static_cast<ASprite*>(static_cast<Bsprite*>(s)), xPx, yPx);
            if (a->player) a->player->SetAnim(anim, -1);
        }
        a->refreshCollisionRect();
        return a;
    }

    // A level of the given size (pixels) built as the loader builds one, without tile layers:
    // records, geometry, players and per-type set-up, camera bounds, one play step, snap.
    void startLevel(const std::string& records, const std::string& geometryItem = {}, jint width = 4000,
                    jint height = 2000) {
        cGame::s_levelWidth = width;
        cGame::s_levelHeight = height;
        cGame::resetLevelState(true);
        cGame::s_levelRecords = bytes(records);
        cGame::spawnLevelActors();
        if (!geometryItem.empty()) {
            cGame::s_levelGeometry = bytes(geometryItem);   // the item as the pack would give it
            ASSERT_TRUE(cGame::loadLevelData());
        }
        cGame::initLevelActors();
        cGame::setCameraBounds(0, 0, width - cGame::kViewWidth, height - cGame::kViewHeight);
        cGame::updateCamera();
        cGame::updateInGame();
        cGame::s_cameraSnap = 1;
        ASSERT_EQ(Runtime::getPendingException(), nullptr);
    }

    // The hero standing at x on a floor at floorY (pixels, from 0 to 2000 across) with more lines
    // after it (and more actor records after the hero's), the hero's statics fresh and no key held,
    // six frames settled, with 100 energy of 100 and not invulnerable.
    cHero* startHeroOnFloor(int x, int floorY, const std::vector<Polyline>& more = {},
                            const std::string& moreRecords = {});

    // Game keys held down from now on / released.
    static void holdKey(jint k) {
        jbyte& e = cGame::s_keysLive->elements()[k];
        if (e < 1) e = 1;
    }
    static void releaseKey(jint k) {
        jbyte& e = cGame::s_keysLive->elements()[k];
        if (e >= 1) e = static_cast<jbyte>(-e);
    }

    // n frames of play: the key snapshot, the frame counter, the play step; the sound commands they
    // queue go to soundLog.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            cGame::updateKeyStates();
            ++cGame::s_frameCounter;
            cGame::updateInGame();
            ASSERT_EQ(Runtime::getPendingException(), nullptr) << "frame " << cGame::s_frameCounter;
            drainSounds();
        }
    }

    // The play scene drawn on the portrait screen; its RGB565 pixel at (x, y).
    static void drawFrame() {
        cGame::s_g = cGame::s_frameImage->getGraphics();
        cGame::paintGameScene();
        cGame::s_g = nullptr;
    }
    [[nodiscard]] static uint16_t pixel(int x, int y) { return cGame::s_frameImage->pixels565().row(y)[x]; }

    static cActor* actor(jint index) { return cGame::actorAt(index); }
    static cActor* actorById(jint id) { return cGame::findActorById(id); }

    // "channel: play S" / "channel: stop" for every live record the frames queued, oldest first.
    std::vector<std::string> soundLog;

    static ByteArray* bytes(const std::string& s) {
        ByteArray* a = Runtime::newByteArray(static_cast<jint>(s.size()));
        if (!a) return nullptr;
        for (size_t i = 0; i < s.size(); ++i) a->set(static_cast<jint>(i), static_cast<jbyte>(s[i]));
        return a;
    }

    // The sound commands queued so far into soundLog (step does it after every frame).
    void drainSounds() {
        using B = BXLibPlayer;
        if (!B::s_sndQueue) return;
        for (jint c = 0; c < B::kSndChannels; ++c) {
            for (B::SndQueuePop(c); B::s_sndScratch->get(B::kSndRecordWords) > 0; B::SndQueuePop(c)) {
                const jint code = B::s_sndScratch->get(0);
                if (code == B::kSndPlay) soundLog.push_back(std::to_string(c) + ": play " + std::to_string(B::s_sndScratch->get(1)));
                else if (code == B::kSndStop) soundLog.push_back(std::to_string(c) + ": stop");
            }
        }
    }

private:
    std::unique_ptr<ObjectManager> m_objects;
};

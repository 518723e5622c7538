// The level scene under every in-play screen: the background layer (held in a portrait image on the
// levels that allow it, drawn once a level), the middle layers, the alternate player's picture and
// texts, the actors, the foreground layer and the heads-up display.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>

#include "actors/cactor.h"
#include "actors/cenemy.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "game/cgame_text_ids.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/static_start_values.h"
#include "sprites/bxlib_player.h"
#include "sprites/cgame_draw.h"

namespace {

using Graphics = javax_microedition_lcdui_Graphics;
using Image = javax_microedition_lcdui_Image;

constexpr jint kMeadowFill = 0x50C040, kBlack = 0x000000;
constexpr jint kTopLeft = 20, kCentred = 3;
// Still frames after the layers moved before the scene cache is drawn again.
constexpr jbyte kStillFramesBeforeRedraw = 2;
constexpr jint kRaceTextFont = 2, kRaceTextX = 400, kRaceTextY = 240;

// The last frame's layers behind the actors came from the scene image whole.
bool g_sceneDrawnWhole = false;
using SceneKey = std::array<jint, cGame::kSceneCacheKeyWords>;
constexpr size_t kPostsCount = 4, kFirstPost = 5;
// This frame's scene key (see sceneKey), and whether the scene on the screen holds its posts already.
SceneKey g_key{};
bool g_postsShown = false;
const StaticStartValues kStartValues(StaticLifetime::kProgram, &g_sceneDrawnWhole, &g_key, &g_postsShown);

// The alternate-player levels redraw their background every frame: the race scrolls it on every one.
bool cachesBackground() { return !cGame::s_altPlayerLevel; }

void drawLayer(Graphics* g, jint layer) {
    if (cGame::levelHasLayer(layer)) BXLibPlayer::TilesetDraw(g, 0, 0, layer);
}

void fill(Graphics* g, jint rgb) {
    g->setClip(0, 0, cGame::kPortraitWidth, cGame::kPortraitHeight);
    g->setColor(rgb);
    g->fillRect(0, 0, cGame::kPortraitWidth, cGame::kPortraitHeight);
}

// A portrait image and its Graphics for a cache, made on first use; false when the heap has no
// room for it (the scene is then drawn as on the uncached levels).
bool makeCache(Image*& image, Graphics*& graphics) {
    if (image && graphics) return true;
    Image* made = Image::createImage(cGame::kPortraitWidth, cGame::kPortraitHeight);
    BX_RETURN_IF_NULL(made, false);
    Graphics* g = made->getGraphics();
    BX_RETURN_IF_NULL(g, false);
    image = made;
    graphics = g;
    return true;
}

// The background cache's Graphics; a new one is drawn from the start.
Graphics* backgroundGraphics() {
    if (cGame::s_backgroundCache && cGame::s_backgroundCacheGraphics) return cGame::s_backgroundCacheGraphics;
    if (!makeCache(cGame::s_backgroundCache, cGame::s_backgroundCacheGraphics)) return nullptr;
    cGame::s_sceneCacheRedraw = 1;
    return cGame::s_backgroundCacheGraphics;
}

void copyWhole(Graphics* to, Image* from) {
    to->setClip(0, 0, cGame::kPortraitWidth, cGame::kPortraitHeight);
    to->drawImage(from, 0, 0, kTopLeft);
}

// Where the middle layers are (their origins, INT32_MIN for a layer the level lacks), then this
// frame's checkpoint posts.
SceneKey sceneKey() {
    SceneKey key{};
    size_t i = 0;
    for (jint layer : {2, 3}) {
        auto* rec = BXLibPlayer::s_layerRecords && cGame::levelHasLayer(layer)
                        ? static_cast<IntArray*>(BXLibPlayer::s_layerRecords->get(layer))
                        : nullptr;
        const bool placed = rec && rec->length >= BXLibPlayer::kLayerRecordWords;
        key[i++] = placed ? rec->get(BXLibPlayer::kLayerOriginX) : INT32_MIN;
        key[i++] = placed ? rec->get(BXLibPlayer::kLayerOriginY) : INT32_MIN;
    }
    const jint posts = cGame::findCheckpointPosts(std::span<jint>(key).subspan(kFirstPost));
    key[kPostsCount] = posts <= static_cast<jint>(cGame::kSceneCachePosts) ? posts : -1;
    return key;
}

std::span<const jint> postsOf(const SceneKey& key) {
    const jint n = key[kPostsCount];
    return std::span<const jint>(key).subspan(kFirstPost, n > 0 ? static_cast<size_t>(n) * cGame::kPostWords : 0);
}

// The background holds one colour (the level has no layer 0): the scene is the same picture
// wherever the camera stands, so a moved one is the last one scrolled.
bool backgroundIsOneColour() { return !cGame::levelHasLayer(0); }

// The scene's pixels under the clip drawn anew into the scene cache: the background, the middle
// layers and the posts when the image holds them; s_g is the cache's Graphics meanwhile, as the
// layers' painters take it for the frame's target.
void drawSceneUnderClip(const SceneKey& key) {
    Graphics* g = cGame::s_sceneCacheGraphics;
    Graphics* screen = cGame::s_g;
    g->drawImage(cGame::s_backgroundCache, 0, 0, kTopLeft);
    cGame::s_g = g;
    drawLayer(g, 2);
    drawLayer(g, 3);
    if (cGame::s_sceneCachePosts) cGame::paintCheckpointPosts(postsOf(key));
    cGame::s_g = screen;
}

// How far (landscape pixels) the middle layers moved from `from` to `to` when that is all that
// changed: both layers by the same amount, less than the view, and the posts the same ones moved
// with them.
bool scrolledBy(const SceneKey& from, const SceneKey& to, jint* dx, jint* dy) {
    bool placed = false;
    for (size_t i = 0; i < kPostsCount; i += 2) {
        if ((from[i] == INT32_MIN) != (to[i] == INT32_MIN)) return false;
        if (from[i] == INT32_MIN) continue;
        const jlong mx = jlong{to[i]} - from[i], my = jlong{to[i + 1]} - from[i + 1];
        if (placed && (mx != *dx || my != *dy)) return false;
        if (mx <= -cGame::kPortraitHeight || mx >= cGame::kPortraitHeight || my <= -cGame::kPortraitWidth ||
            my >= cGame::kPortraitWidth)
            return false;
        *dx = static_cast<jint>(mx), *dy = static_cast<jint>(my);
        placed = true;
    }
    // The counts first: a key of -1 (more posts than it holds) keeps none to compare, and the kept
    // pixels hold only the old key's posts, so a post that came into view is drawn with the scene.
    if (!placed || from[kPostsCount] != to[kPostsCount]) return false;
    const std::span<const jint> a = postsOf(from), b = postsOf(to);
    for (size_t i = 0; i < a.size(); i += cGame::kPostWords) {
        if (a[i] != b[i] || jlong{a[i + 1]} - *dx != b[i + 1] || jlong{a[i + 2]} - *dy != b[i + 2]) return false;
    }
    return true;
}

// The scene cache, which holds the scene at `from`, scrolled into the spare image to the scene at
// `to`: the pixels still in view copied across, the strips that came into view drawn anew. The
// images swap. False when there is no spare image.
bool scrollSceneCache(const SceneKey& to, jint dx, jint dy) {
    if (!makeCache(cGame::s_sceneCacheSpare, cGame::s_sceneCacheSpareGraphics)) return false;
    std::swap(cGame::s_sceneCache, cGame::s_sceneCacheSpare);
    std::swap(cGame::s_sceneCacheGraphics, cGame::s_sceneCacheSpareGraphics);
    Graphics* g = cGame::s_sceneCacheGraphics;
    // Landscape (x, y) is portrait (W - 1 - y, x): the picture moves dy across and -dx down.
    const jint w = cGame::kPortraitWidth, h = cGame::kPortraitHeight;
    const jint keptX = std::max(dy, 0), keptW = w - std::abs(dy);
    const jint keptY = std::max(-dx, 0), keptH = h - std::abs(dx);
    g->setClip(keptX, keptY, keptW, keptH);
    g->drawImage(cGame::s_sceneCacheSpare, dy, -dx, kTopLeft);
    if (dy != 0) {
        g->setClip(dy > 0 ? 0 : w + dy, 0, std::abs(dy), h);
        drawSceneUnderClip(to);
    }
    if (dx != 0) {
        g->setClip(keptX, dx > 0 ? h - dx : 0, keptW, std::abs(dx));
        drawSceneUnderClip(to);
    }
    return true;
}

// The background and the middle layers onto the screen where the background is one colour: the
// scene cache is kept at the scene of every frame drawn without a draw effect (some read the screen
// back) and copied whole; a camera that moved scrolls it, so only the strips that came into view are
// drawn. A frame with a draw effect on draws the layers onto the screen, and the next one without
// draws the image anew.
void paintOneColourScene(Graphics* screen, bool redraw) {
    const SceneKey& key = g_key;
    const SceneKey held = cGame::s_sceneCacheKey;
    cGame::s_sceneCacheKey = key;
    if (cGameDraw::s_drawEffects != 0 || !makeCache(cGame::s_sceneCache, cGame::s_sceneCacheGraphics)) {
        cGame::s_sceneCacheStale = kStillFramesBeforeRedraw;
        copyWhole(screen, cGame::s_backgroundCache);
        drawLayer(screen, 2);
        drawLayer(screen, 3);
        return;
    }
    const bool current = !redraw && cGame::s_sceneCacheStale == 0;
    if (current && key == held) {
        g_sceneDrawnWhole = true;
        g_postsShown = cGame::s_sceneCachePosts;
        return copyWhole(screen, cGame::s_sceneCache);
    }
    cGame::s_sceneCacheStale = kStillFramesBeforeRedraw;
    jint dx = 0, dy = 0;
    if (!current || !scrolledBy(held, key, &dx, &dy) || !scrollSceneCache(key, dx, dy)) {
        cGame::s_sceneCachePosts = key[kPostsCount] >= 0;
        cGame::s_sceneCacheGraphics->setClip(0, 0, cGame::kPortraitWidth, cGame::kPortraitHeight);
        drawSceneUnderClip(key);
    }
    BX_RETURN_IF_PENDING();
    cGame::s_sceneCacheStale = 0;
    g_postsShown = cGame::s_sceneCachePosts;
    copyWhole(screen, cGame::s_sceneCache);
}

// The background and the middle layers onto the screen. Where the background is cached: while the
// layers and the checkpoint posts stay still the scene cache holds all of them and is copied whole;
// a frame whose layers or posts moved, or that paints with a draw effect on (some read the screen
// back), draws them straight onto the screen, and so do the still frames after it up to the
// kStillFramesBeforeRedraw-th in a row, which draws the cache anew (a camera that moves every other
// frame never pays for the redraw). The posts go into the cache when they fit in its key and no
// draw effect is on; the posts are drawn over the layers before anything else, so the cache's pixels
// are the ones the screen would get.
void paintBackgroundAndMiddle(Graphics* screen) {
    Graphics* background = cachesBackground() ? backgroundGraphics() : nullptr;
    BX_RETURN_IF_PENDING();
    Graphics* target = background ? background : screen;
    const bool redraw = cGame::s_sceneCacheRedraw;
    if (redraw) {
        if (cGame::s_level == 0) fill(target, kMeadowFill);
        else if (cGame::isLevel8or9()) fill(target, kBlack);
    }
    if (cGame::s_blackout) {
        cGame::s_sceneCacheStale = kStillFramesBeforeRedraw;
        fill(screen, kBlack);
    } else if (!background) {
        drawLayer(screen, 0);
    } else {
        if (redraw) drawLayer(background, 0);
        BX_RETURN_IF_PENDING();
        cGame::s_sceneCacheRedraw = 0;
        if (backgroundIsOneColour()) return paintOneColourScene(screen, redraw);
        const SceneKey& key = g_key;
        const bool still = key == cGame::s_sceneCacheKey && cGameDraw::s_drawEffects == 0;
        cGame::s_sceneCacheKey = key;
        const jbyte stale = cGame::s_sceneCacheStale;
        if (still && stale == 0 && !redraw && cGame::s_sceneCache) {
            g_sceneDrawnWhole = true;
            g_postsShown = cGame::s_sceneCachePosts;
            return copyWhole(screen, cGame::s_sceneCache);
        }
        cGame::s_sceneCacheStale = still ? static_cast<jbyte>(std::max(stale - 1, 0)) : kStillFramesBeforeRedraw;
        if ((cGame::s_sceneCacheStale == 0 || redraw) && makeCache(cGame::s_sceneCache, cGame::s_sceneCacheGraphics)) {
            // The layers' painters take s_g as the frame's target, as they do on the screen.
            copyWhole(cGame::s_sceneCacheGraphics, cGame::s_backgroundCache);
            cGame::s_g = cGame::s_sceneCacheGraphics;
            drawLayer(cGame::s_sceneCacheGraphics, 2);
            drawLayer(cGame::s_sceneCacheGraphics, 3);
            cGame::s_sceneCachePosts = cGameDraw::s_drawEffects == 0 && key[kPostsCount] >= 0;
            if (cGame::s_sceneCachePosts) cGame::paintCheckpointPosts(postsOf(key));
            cGame::s_g = screen;
            BX_RETURN_IF_PENDING();
            cGame::s_sceneCacheStale = 0;
            g_postsShown = cGame::s_sceneCachePosts;
            return copyWhole(screen, cGame::s_sceneCache);
        }
        BX_RETURN_IF_PENDING();
        copyWhole(screen, cGame::s_backgroundCache);
    }
    drawLayer(screen, 2);
    drawLayer(screen, 3);
}

// The pulsing picture, and the race's end written over it.
void paintRaceOverlay() {
    cGame::paintPulsingPicture();
    BX_RETURN_IF_PENDING();
    cActor* alt = cGame::s_altPlayer;
    if (!alt) return;
    jint text = -1;
    if (alt->state == cEnemy::kRaceFinishedFirst || alt->state == cEnemy::kRaceWonFlyingOff) text = text_id::kRaceWon;
    else if (alt->state == cEnemy::kRaceLost || alt->state == cEnemy::kRaceLostFalling) text = text_id::kRaceLost;
    if (text < 0) return;
    String* s = cGame::getString(text);
    BX_RETURN_IF_PENDING();
    cGame::drawStringWithPalette(kRaceTextFont, 0, s, kRaceTextX, kRaceTextY, kCentred);
}

}  // namespace

void cGameLevel::paintGameScene() {
    Graphics* g = cGame::s_g;
    BX_RETURN_IF_NULL(g);
    g->setClip(0, 0, cGame::kPortraitWidth, cGame::kPortraitHeight);
    g_sceneDrawnWhole = false;
    g_postsShown = false;
    g_key = sceneKey();
    BX_RETURN_IF_PENDING();
    paintBackgroundAndMiddle(g);
    BX_RETURN_IF_PENDING();
    if (cGame::s_altPlayerLevel) {
        paintRaceOverlay();
        BX_RETURN_IF_PENDING();
    }
    if (g_key[kPostsCount] < 0) cGame::paintCheckpointMarkers();
    else if (!g_postsShown) cGame::paintCheckpointPosts(postsOf(g_key));
    BX_RETURN_IF_PENDING();
    cGame::collectVisibleActors();
    BX_RETURN_IF_PENDING();
    drawLayer(g, 4);
    BX_RETURN_IF_PENDING();
    if (cGame::s_state == cGame::kStateInfoPages) return;
    cGame::paintHud();
}

bool cGameLevel::sceneDrawnWhole() { return g_sceneDrawnWhole; }

void cGame::redrawSceneCache() { s_sceneCacheRedraw = 1; }

void cGame::makeSceneCaches() {
    if (!cachesBackground() || !backgroundGraphics() || !makeCache(s_sceneCache, s_sceneCacheGraphics)) return;
    if (backgroundIsOneColour()) (void)makeCache(s_sceneCacheSpare, s_sceneCacheSpareGraphics);
}

void cGame::dropSceneCache() {
    s_backgroundCache = nullptr;
    s_backgroundCacheGraphics = nullptr;
    s_sceneCache = nullptr;
    s_sceneCacheGraphics = nullptr;
    s_sceneCacheSpare = nullptr;
    s_sceneCacheSpareGraphics = nullptr;
}

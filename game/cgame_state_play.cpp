// The play state: one play step a frame, the pause asked for by the left soft key or by the game
// coming back into view, and the scene with the touch pad of the current layout over it.
#include "actors/cactor.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/log.h"
#include "sprites/bsprite.h"
#include "sprites/cgame_draw.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "platform/graphics/surface.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using Graphics = javax_microedition_lcdui_Graphics;

constexpr jint kImageRow = 3, kButtonRow = 4;
// Layout 1's fire button, left off while the alternate player has none to fire.
constexpr jint kRaceFireImage = 19, kRaceFireButton = 20;

// Play steps between the log's signs of life: BRINDLEX_PLAY_LOG_STEPS (1 to 100000), else 0 (the
// default, 200).
jint askedPlayLogSteps() {
    static const jint steps = [] {
        const char* text = std::getenv("BRINDLEX_PLAY_LOG_STEPS");
        char* end = nullptr;
        const long n = text ? std::strtol(text, &end, 10) : 0;
        return text && *end == '\0' && n >= 1 && n <= 100000 ? static_cast<jint>(n) : 0;
    }();
    return steps;
}

jint playLogSteps() { return askedPlayLogSteps() > 0 ? askedPlayLogSteps() : 200; }

// The thread's CPU clock is a system call: unless the log's interval was asked for (its reader
// wants every step), one step in kTimedStepSpan is timed and the log gives their average.
constexpr jint kTimedStepSpan = 8;

// The game thread's CPU time spent in the play steps' updates and paints since the last sign of life:
// the log tells what a step of this moment of the level costs (the level frame-cost bench reads it).
struct StepCost {
    long long updateNs = 0, paintNs = 0;
    jint updates = 0, paints = 0;
    jint steps = 0;    // play steps since the last sign of life, timed or not
    bool timed = false;  // this step's update and paint are timed
};
StepCost g_stepCost;  // the game thread's only

long long threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

jint perStepUs(long long ns, jint steps) { return steps > 0 ? static_cast<jint>(ns / steps / 1000) : 0; }

jint activeActorCount() {
    jint n = 0;
    for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate)) ++n;
    return n;
}

IntArray* layoutRows(ObjectArray* tables, jint layout) {
    if (!tables || layout < 0 || layout >= tables->length) return nullptr;
    Object* o = tables->get(layout);
    return o && o->classId() == CID_IntArray ? static_cast<IntArray*>(o) : nullptr;
}

bool raceFireHidden() {
    if (cGame::s_touchLayout != 1) return false;
    cActor* alt = cGame::s_altPlayer;
    IntArray* values = alt ? alt->typeData : nullptr;
    return !values || values->length < 2 || values->get(1) == 0;
}

// One frame of the pad: where it is drawn and what it is drawn with.
struct PadPiece {
    const Bsprite* sprite = nullptr;
    const Object* target = nullptr;
    jint palette = -1, frame = -1, x = 0, y = 0;
    jint clip[4] = {};
    bool operator==(const PadPiece& o) const {
        return sprite == o.sprite && target == o.target && palette == o.palette && frame == o.frame && x == o.x &&
               y == o.y && std::equal(std::begin(clip), std::end(clip), std::begin(o.clip));
    }
};

// A pad piece over a still scene. The pad stands still on the screen, and what a piece leaves there
// depends only on the piece and the pixels under it: while those are the ones it was last drawn
// over, the pixels it left then are put back instead of blending its translucent modules again
// (the same pixels, at a fraction of the blend's cost). A piece that keeps finding other pixels
// under it (an actor passing) is kept again only now and then.
struct PadPixels {
    PadPiece piece;
    Rect area;                      // the screen rectangle the piece's modules cover, inside the clip
    std::vector<uint16_t> under;    // the area before the piece was drawn
    std::vector<uint16_t> over;     // and after
    bool valid = false;
    jint misses = 0;                // frames in a row the pixels under it were others
};
std::vector<PadPixels> g_padPixels;
jint g_padFrames = 0;
constexpr jint kPadMissesBeforeRest = 2, kPadRetrySpan = 8;

// The screen rectangle the frame's modules cover, inside the clip; empty when a module is not a
// picture (a shape's extent is not its box) or the frame covers nothing.
Rect pieceArea(Bsprite* sprite, const PadPiece& piece) {
    if (!sprite->moduleKinds) return {};
    for (jint j = 0; j < sprite->GetFModules(piece.frame); ++j) {
        const jint m = sprite->MapModule(sprite->GetFrameModule(piece.frame, j));
        if (m < 0 || m >= sprite->moduleKinds->length || sprite->moduleKinds->get(m) != ASprite::kModuleImage) return {};
    }
    IntArray* rect = Runtime::newIntArray(4);
    if (!rect) return {};
    sprite->GetFrameRect(rect, piece.frame, piece.x, piece.y, 0);
    const jlong x1 = std::max<jlong>(rect->get(0), piece.clip[0]), y1 = std::max<jlong>(rect->get(1), piece.clip[1]);
    const jlong x2 = std::min<jlong>(rect->get(2), piece.clip[2]), y2 = std::min<jlong>(rect->get(3), piece.clip[3]);
    if (x1 >= x2 || y1 >= y2) return {};
    return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)};
}

// The screen's pixels, or an empty view when the target cannot be read straight.
Surface565 screenPixels() {
    const Graphics* g = cGame::s_g;
    return g->m_target ? g->m_target->pixels565() : Surface565{};
}

bool fitsIn(const Rect& area, const Surface565& s) {
    return s.pixels && !area.empty() && area.x >= 0 && area.y >= 0 && area.right() <= s.width && area.bottom() <= s.height;
}

void saveArea(const Surface565& s, const Rect& area, std::vector<uint16_t>& to) {
    to.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    for (int r = 0; r < area.h; ++r)
        std::copy_n(s.row(area.y + r) + area.x, area.w, to.data() + static_cast<size_t>(r) * area.w);
}

bool areaHolds(const Surface565& s, const Rect& area, const std::vector<uint16_t>& pixels) {
    if (pixels.size() != static_cast<size_t>(area.w) * static_cast<size_t>(area.h)) return false;
    for (int r = 0; r < area.h; ++r)
        if (std::memcmp(s.row(area.y + r) + area.x, pixels.data() + static_cast<size_t>(r) * area.w,
                        sizeof(uint16_t) * static_cast<size_t>(area.w)) != 0)
            return false;
    return true;
}

void putArea(const Surface565& s, const Rect& area, const std::vector<uint16_t>& pixels) {
    for (int r = 0; r < area.h; ++r)
        std::copy_n(pixels.data() + static_cast<size_t>(r) * area.w, area.w, s.row(area.y + r) + area.x);
}

// The i-th piece of this frame's pad: from its pixels when they still hold, else drawn (and, over a
// still scene, kept).
void paintPadPiece(Bsprite* sprite, size_t i, jint frame, jint x, jint y, bool still) {
    Graphics* g = cGame::s_g;
    if (!still) return sprite->PaintFrame(g, frame, x, y, 0, 0, 0);
    if (g_padPixels.size() <= i) g_padPixels.resize(i + 1);
    PadPixels& kept = g_padPixels[i];
    const PadPiece piece{sprite, g->m_target, sprite->currentPalette, frame, x, y,
                         {g->m_clipX1, g->m_clipY1, g->m_clipX2, g->m_clipY2}};
    if (!(kept.piece == piece)) {
        kept = PadPixels{};
        kept.piece = piece;
        kept.area = pieceArea(sprite, piece);
        BX_RETURN_IF_PENDING();
    }
    Surface565 screen = screenPixels();
    if (!fitsIn(kept.area, screen)) return sprite->PaintFrame(g, frame, x, y, 0, 0, 0);
    if (kept.valid && areaHolds(screen, kept.area, kept.under)) {
        kept.misses = 0;
        return putArea(screen, kept.area, kept.over);
    }
    if (kept.valid) ++kept.misses;
    kept.valid = false;
    if (kept.misses >= kPadMissesBeforeRest && g_padFrames % kPadRetrySpan != 0)
        return sprite->PaintFrame(g, frame, x, y, 0, 0, 0);
    saveArea(screen, kept.area, kept.under);
    sprite->PaintFrame(g, frame, x, y, 0, 0, 0);
    BX_RETURN_IF_PENDING();
    // Drawing may have moved the heap's arrays: the screen is looked up again.
    screen = screenPixels();
    if (!fitsIn(kept.area, screen)) return;
    saveArea(screen, kept.area, kept.over);
    kept.valid = true;
}

// The idle pad of the current layout, then the held button in its pressed frame.
void paintTouchButtons() {
    Bsprite* sprite = cGame::s_touchSprite;
    Graphics* g = cGame::s_g;
    if (!sprite || !g) return;
    const bool hideFire = raceFireHidden();
    const bool still = cGameLevel::sceneDrawnWhole() && cGameDraw::s_drawEffects == 0 && g->m_translateX == 0 &&
                       g->m_translateY == 0;
    ++g_padFrames;
    size_t piece = 0;
    if (IntArray* images = layoutRows(cGame::s_touchLayoutImages, cGame::s_touchLayout)) {
        for (jint i = 0; i + kImageRow <= images->length; i += kImageRow) {
            const jint frame = images->get(i);
            if (hideFire && frame == kRaceFireImage) continue;
            paintPadPiece(sprite, piece++, frame, images->get(i + 1), images->get(i + 2), still);
            BX_RETURN_IF_PENDING();
        }
    }
    IntArray* buttons = layoutRows(cGame::s_touchLayoutButtons, cGame::s_touchLayout);
    const jint row = cGame::s_touchButton * kButtonRow;
    if (!buttons || cGame::s_touchButton < 0 || row + kButtonRow > buttons->length) return;
    const jint frame = buttons->get(row);
    if (hideFire && frame == kRaceFireButton) return;
    paintPadPiece(sprite, piece, frame, buttons->get(row + 1), buttons->get(row + 2), still);
}

}  // namespace

void cGameLevel::statePlay(cGame*, jint message) {
    if (message == cGame::kMsgEnter) {
        g_stepCost = StepCost{};
        g_padPixels.clear();
        cGame::buildTouchLayoutRects(cGame::s_touchSprite);
        BX_RETURN_IF_PENDING();
        cGame::setSoftkeys(cGame::kSoftkeyNone, cGame::kSoftkeyIcon, false);
        cGame::s_loadKind = cGame::kLoadKindNone;
        // Back from the pause menu the music may still be playing: it goes on.
        cGame::playLevelMusic();
        cGame::s_infoPending = 0;
        cGame::s_pauseInProgress = 0;
        Log::info("play: level %d with %d actors, camera at (%d, %d)", cGame::s_level, cGame::s_actorCount,
                  cGame::s_cameraX, cGame::s_cameraY);
    } else if (message == cGame::kMsgUpdate) {
        g_stepCost.timed = askedPlayLogSteps() > 0 || g_stepCost.steps++ % kTimedStepSpan == 0;
        const long long started = g_stepCost.timed ? threadCpuNs() : 0;
        updateInGame();
        if (g_stepCost.timed) {
            g_stepCost.updateNs += threadCpuNs() - started;
            g_stepCost.updates += 1;
        }
        BX_RETURN_IF_PENDING();
        // A level won or lost in this step goes first: a pause over it would resume into a play
        // whose hero has already asked once and never asks again.
        const bool pause = cGame::getReleasedKey() == cGame::kKeyLeftSoft ||
                           (cGame::s_fullRedraw && !cGame::s_pauseInProgress);
        if (pause && !cGame::s_stateChangePending) {
            cGame::s_pauseInProgress = 1;
            cGame::setState(cGame::kStatePauseMenu);
            cGame::stopAllSounds();
        }
        // A sign of life in the log every 200 play steps (about 12 s), or as often as
        // BRINDLEX_PLAY_LOG_STEPS asks: the walkthroughs' authors follow the player with it.
        if (cGame::s_stateFrames > 0 && cGame::s_stateFrames % playLogSteps() == 0) {
            const cActor* player = cGame::s_hero ? cGame::s_hero : cGame::s_altPlayer;
            Log::info("play: %d steps (%lld ms), %d actors active, camera at (%d, %d), %s at (%d, %d) in state %d; "
                      "CPU per step: update %d us, paint %d us",
                      cGame::s_stateFrames, static_cast<long long>(cGame::s_now), activeActorCount(),
                      cGame::s_cameraX, cGame::s_cameraY, cGame::s_hero ? "hero" : "player",
                      player ? player->x >> 8 : -1, player ? player->y >> 8 : -1, player ? player->state : -1,
                      perStepUs(g_stepCost.updateNs, g_stepCost.updates), perStepUs(g_stepCost.paintNs, g_stepCost.paints));
            g_stepCost = StepCost{};
        }
    } else if (message == cGame::kMsgPaint) {
        const bool timed = g_stepCost.timed;
        g_stepCost.timed = false;
        const long long started = timed ? threadCpuNs() : 0;
        paintGameScene();
        BX_RETURN_IF_PENDING();
        if (cGame::s_touchButtonsShown) paintTouchButtons();
        if (timed) {
            g_stepCost.paintNs += threadCpuNs() - started;
            g_stepCost.paints += 1;
        }
    }
}

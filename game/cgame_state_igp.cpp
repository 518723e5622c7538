// cGame's promotion screen state (31): the promotion paints an 800 x 480 off-screen picture, copied
// turned onto the portrait screen in one quarter turn; released keys become its action codes. Also
// where the promotion joins the game: its data read by the game-start load, its entry count for
// the menus, its stylus handlers.
// Invariant: every call into the promotion runs under the game lock (frames, show and hide, the
// pointer handlers), so the host thread's hit tests never meet a visit's end freeing its pictures.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "game/cgame_text_ids.h"
#include "platform/graphics/written_areas.h"
#include "promo/igp.h"
#include "runtime/compiled.h"
#include "runtime/static_start_values.h"

using Image = javax_microedition_lcdui_Image;
using Graphics = javax_microedition_lcdui_Graphics;

namespace {

constexpr jint kLoadingText = text_id::kPromotionLoading;
constexpr jint kPictureWidth = 800, kPictureHeight = 480;
constexpr jint kPictureTransform = 5;
constexpr jint kTopLeft = 20;

// The drawings of the picture as it was last turned onto the screen, and the screen's stamp just
// after: while the screen has not been written since, it shows that picture still, and only where
// this frame's drawings differ from those is the new picture turned (the promotion paints its
// whole page every frame, where only the swinging arrows and the blinking button change).
DrawLog g_shownDrawings;
uint64_t g_shownStamp = 0;
// The picture's stamp when its drawings were last made: while it is the same, it holds their pixels.
uint64_t g_pictureStamp = 0;
const StaticStartValues kShownStartValues(StaticLifetime::kProgram, &g_shownStamp, &g_pictureStamp);

// The game object's frame picture and its Graphics: the promotion's while it is shown, else 1 x 1.
void setFramePicture(cGame* game, jint width, jint height) {
    Image* picture = Image::createImage(width, height);
    BX_RETURN_IF_PENDING();
    BX_RETURN_IF_NULL(picture);
    game->m_frameImage = picture;
    game->m_frameImageGraphics = picture->getGraphics();
    g_shownDrawings = DrawLog{};  // they were another picture's
}

// The picture's region turned onto the screen where the whole picture turned would put it.
void turnRegion(cGame* game, const Rect& r) {
    cGame::drawImageRegionClipped(game->m_frameImage, r.x, r.y, r.w, r.h, kPictureTransform,
                                  cGame::kPortraitWidth - r.y - r.h, r.x, kTopLeft);
}

// The drawings start with an opaque cover of the whole picture: nothing under them shows.
bool startsCovered(const DrawLog& log) {
    return !log.drawings.empty() && log.drawings.front().opaque &&
           log.drawings.front().area == Rect{0, 0, kPictureWidth, kPictureHeight};
}

// Where the pictures the two lists of drawings made can differ: the areas of the drawings that
// differ, in both frames, and of those only one frame made.
WrittenAreas differences(const DrawLog& now, const DrawLog& shown) {
    WrittenAreas changed;
    changed.reset(kPictureWidth, kPictureHeight);
    const size_t n = std::max(now.drawings.size(), shown.drawings.size());
    for (size_t i = 0; i < n; ++i) {
        const DrawLog::Drawing* a = i < now.drawings.size() ? &now.drawings[i] : nullptr;
        const DrawLog::Drawing* b = i < shown.drawings.size() ? &shown.drawings[i] : nullptr;
        if (a && b && a->what == b->what && a->area == b->area) continue;
        if (a) changed.add(a->area);
        if (b) changed.add(b->area);
    }
    return changed;
}

// Under checked proofs: the screen shows the whole picture turned, as one turned copy would leave it.
void checkShown(cGame* game, Image* screen) {
    Image* turned = Image::createImage(kPictureHeight, kPictureWidth);
    BX_RETURN_IF_PENDING();
    Graphics* g = turned ? turned->getGraphics() : nullptr;
    BX_RETURN_IF_NULL(g);
    g->drawRegion(game->m_frameImage, 0, 0, kPictureWidth, kPictureHeight, kPictureTransform, 0, 0, kTopLeft);
    const Surface565 expected = turned->pixels565(), shown = screen->pixels565();
    const int left = cGame::kPortraitWidth - kPictureHeight;
    bool same = expected.pixels && shown.pixels;
    for (int y = 0; same && y < expected.height; ++y)
        same = std::equal(expected.row(y), expected.row(y) + expected.width, shown.row(y) + left);
    Image::checkedProof(same);
}

// The picture's left edge along the screen's right edge, as its 100 x 60 tiles laid turned side
// by side would put it: one turned copy writes the same pixels without 80 copies' start-up costs.
// `drawn` is what the promotion drew on it this frame.
void showPicture(cGame* game, DrawLog&& drawn) {
    Image* picture = game->m_frameImage;
    Image* screen = cGame::s_g ? cGame::s_g->m_target : nullptr;
    BX_RETURN_IF_NULL(picture);
    // Untouched since it was last made, the picture holds the last drawings' pixels: the drawings
    // kept this frame are made only where they differ from those.
    const bool pictureAsLeft = Image::s_damageProofs != Image::kProofsOff && g_shownDrawings.target == picture &&
                               picture->stamp() == g_pictureStamp && startsCovered(drawn) &&
                               startsCovered(g_shownDrawings);
    const WrittenAreas changed = pictureAsLeft ? differences(drawn, g_shownDrawings) : WrittenAreas{};
    const bool whole = !pictureAsLeft || changed.mostly();
    if (whole) drawn.replay({0, 0, kPictureWidth, kPictureHeight});
    else changed.forEachRect([&](const Rect& r) { drawn.replay(r); });
    BX_RETURN_IF_PENDING();
    drawn.later.clear();
    g_pictureStamp = picture->stamp();
    BX_RETURN_IF_NULL(screen);
    if (whole || screen->stamp() != g_shownStamp) {
        turnRegion(game, {0, 0, kPictureWidth, kPictureHeight});
    } else {
        changed.forEachRect([&](const Rect& r) { turnRegion(game, r); });
        if (Image::s_damageProofs == Image::kProofsChecked) checkShown(game, screen);
    }
    BX_RETURN_IF_PENDING();
    g_shownDrawings = std::move(drawn);
    g_shownStamp = screen->stamp();
}

}  // namespace

void cGame::initPromotion() {
    IGP::initialize(s_midlet, s_canvas, kPictureWidth, kPictureHeight, nullptr);
}

jint cGame::promoEntryCount() { return IGP::getAvailableCount(); }

jint cGame::promotionAction(jint key) {
    switch (key) {
    case kKeyUp: case kKey2: return IGP::kActionUp;
    case kKeyDown: case kKey8: return IGP::kActionDown;
    case kKeyLeft: case kKey4: return IGP::kActionLeft;
    case kKeyRight: case kKey6: return IGP::kActionRight;
    case kKeyFire: case kKeyLeftSoft: return IGP::kActionSelect;
    case kKeyRightSoft: return IGP::kActionBack;
    default: return IGP::kActionNone;
    }
}

void cGame::stateIGP(cGame* game, jint message) {
    BX_RETURN_IF_NULL(game);
    switch (message) {
    case kMsgEnter:
        setSoftkeys(kSoftkeyNone, kSoftkeyNone, false);
        setFramePicture(game, kPictureWidth, kPictureHeight);
        BX_RETURN_IF_PENDING();
        IGP::enter(getString(kLoadingText), 0);
        BX_RETURN_IF_PENDING();
        stopAllSounds();
        return;
    case kMsgUpdate: {
        const jint action = promotionAction(getReleasedKey());
        game->m_savedGraphics = s_g;
        s_g = game->m_frameImageGraphics;
        DrawLog drawn;
        drawn.target = game->m_frameImage;
        drawn.deferred = true;
        Graphics::s_drawLog = &drawn;
        IGP::paint(s_g);
        Graphics::s_drawLog = nullptr;
        s_g = game->m_savedGraphics;
        game->m_savedGraphics = nullptr;
        BX_RETURN_IF_PENDING();
        showPicture(game, std::move(drawn));
        BX_RETURN_IF_PENDING();
        if (IGP::update(action)) {
            s_musicOnMenuEntry = 1;
            setState(kStateMainMenu);
            setFramePicture(game, 1, 1);
        }
        return;
    }
    case kMsgShow:
        IGP::notifyInterruption(false);
        return;
    case kMsgHide:
        IGP::notifyInterruption(true);
        return;
    default:
        return;
    }
}

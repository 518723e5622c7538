// cGame's promotion screen state (31): the promotion paints an 800 x 480 off-screen picture, copied
// turned onto the portrait screen in one quarter turn; released keys become its action codes. Also
// where the promotion joins the game: its data read by the game-start load, its entry count for
// the menus, its stylus handlers.
// Invariant: every call into the promotion runs under the game lock (frames, show and hide, the
// pointer handlers), so the host thread's hit tests never meet a visit's end freeing its pictures.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "game/cgame_text_ids.h"
#include "promo/igp.h"
#include "runtime/compiled.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"

using Image = javax_microedition_lcdui_Image;
using Graphics = javax_microedition_lcdui_Graphics;

namespace {

constexpr jint kLoadingText = text_id::kPromotionLoading;
constexpr jint kPictureWidth = 800, kPictureHeight = 480;
constexpr jint kPictureTransform = 5;
constexpr jint kTopLeft = 20;

// The game object's frame picture and its Graphics: the promotion's while it is shown, else 1 x 1.
void setFramePicture(cGame* game, jint width, jint height) {
    Image* picture = Image::createImage(width, height);
    BX_RETURN_IF_PENDING();
    BX_RETURN_IF_NULL(picture);
    game->m_frameImage = picture;
    game->m_frameImageGraphics = picture->getGraphics();
}

// The picture as it was last turned onto the screen, and the screen's stamp just after: while the
// screen has not been written since, it shows that picture still, and only the parts of the new
// picture that differ from it are turned (the promotion paints its whole page every frame, where
// only the swinging arrows and the blinking button change).
Image* g_shownPicture = nullptr;
uint64_t g_shownStamp = 0;
const StaticRefRegistration kShownRefs(CID_cGame, &g_shownPicture);
const StaticStartValues kShownStartValues(StaticLifetime::kProgram, &g_shownPicture, &g_shownStamp);

// The picture's columns are compared in lanes: each lane's changes turn as one box.
constexpr int kLanes = 8;

// The picture's region turned onto the screen where the whole picture turned would put it.
void turnRegion(cGame* game, const Rect& r) {
    cGame::drawImageRegionClipped(game->m_frameImage, r.x, r.y, r.w, r.h, kPictureTransform,
                                  cGame::kPortraitWidth - r.y - r.h, r.x, kTopLeft);
}

// The boxes, at most one a lane, holding every pixel where `now` differs from `shown`.
std::vector<Rect> changedBoxes(const Surface565& now, const Surface565& shown) {
    struct Lane {
        int top = -1, bottom = -1, left = INT32_MAX, right = -1;
    };
    std::array<Lane, kLanes> lanes{};
    const int laneWidth = (now.width + kLanes - 1) / kLanes;
    const size_t rowBytes = sizeof(uint16_t) * static_cast<size_t>(now.width);
    for (int y = 0; y < now.height; ++y) {
        const uint16_t* a = now.row(y);
        const uint16_t* b = shown.row(y);
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        for (int l = 0; l < kLanes; ++l) {
            const int x0 = l * laneWidth, x1 = std::min(now.width, x0 + laneWidth);
            if (x0 >= x1 || std::memcmp(a + x0, b + x0, sizeof(uint16_t) * static_cast<size_t>(x1 - x0)) == 0) continue;
            int first = x0, last = x1 - 1;
            while (a[first] == b[first]) ++first;
            while (a[last] == b[last]) --last;
            Lane& lane = lanes[static_cast<size_t>(l)];
            if (lane.top < 0) lane.top = y;
            lane.bottom = y;
            lane.left = std::min(lane.left, first);
            lane.right = std::max(lane.right, last);
        }
    }
    std::vector<Rect> boxes;
    for (const Lane& lane : lanes)
        if (lane.top >= 0)
            boxes.push_back({lane.left, lane.top, lane.right - lane.left + 1, lane.bottom - lane.top + 1});
    return boxes;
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
void showPicture(cGame* game) {
    Image* picture = game->m_frameImage;
    Image* screen = cGame::s_g ? cGame::s_g->m_target : nullptr;
    BX_RETURN_IF_NULL(picture);
    BX_RETURN_IF_NULL(screen);
    const Surface565 now = picture->pixels565();
    Surface565 shown = g_shownPicture ? g_shownPicture->pixels565() : Surface565{};
    const bool same = Image::s_damageProofs != Image::kProofsOff && shown.pixels && now.pixels &&
                      shown.width == now.width && shown.height == now.height && screen->stamp() == g_shownStamp;
    if (!same) {
        turnRegion(game, {0, 0, kPictureWidth, kPictureHeight});
        BX_RETURN_IF_PENDING();
        if (!shown.pixels || shown.width != kPictureWidth || shown.height != kPictureHeight) {
            g_shownPicture = Image::createImage(kPictureWidth, kPictureHeight);
            BX_RETURN_IF_PENDING();
            BX_RETURN_IF_NULL(g_shownPicture);
        }
        Graphics* g = g_shownPicture->getGraphics();
        BX_RETURN_IF_NULL(g);
        g->drawImage(picture, 0, 0, kTopLeft);
        g_shownStamp = screen->stamp();
        return;
    }
    for (const Rect& r : changedBoxes(now, shown)) {
        for (int y = r.y; y < r.bottom(); ++y) std::copy_n(now.row(y) + r.x, r.w, shown.row(y) + r.x);
        g_shownPicture->noteWrite(r);
        turnRegion(game, r);
        BX_RETURN_IF_PENDING();
    }
    if (Image::s_damageProofs == Image::kProofsChecked) checkShown(game, screen);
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
        IGP::paint(s_g);
        s_g = game->m_savedGraphics;
        game->m_savedGraphics = nullptr;
        BX_RETURN_IF_PENDING();
        showPicture(game);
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

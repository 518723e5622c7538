// The frame every menu screen shares (the list handed to the menu engine, the confirm blink, the
// transition, the white backdrop with the title picture), and the small helpers the front-end screens
// use: the title picture and the shutters, the dialog answers, the save bytes they change, music.
// A choice acts once: its blink ends, the screen runs the action, and the chosen entry is cleared.
#include <algorithm>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/log.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "sprites/bsprite.h"
#include "sprites/bxlib_player.h"
#include "sprites/cgame_draw.h"
#include "sprites/interface_frames.h"

jbyte cGameScreens::s_musicOnMenuEntry = 0;
jbyte cGameScreens::s_gameFinished = 0;
ASprite* cGameScreens::s_titleSprite = nullptr;
IntArray* cGameScreens::s_titleKey = nullptr;
javax_microedition_lcdui_Image* cGameScreens::s_titleCache = nullptr;
IntArray* cGameScreens::s_titleBoxes = nullptr;
ObjectArray* cGameScreens::s_titlePatches = nullptr;

namespace {

// Used by this file only.
jint g_menuChosenIndex = -1;   // the row of the last choice, remembered on leaving

constexpr jint kConfirmSfx = 7;
constexpr jint kTitleMusic = 0;
constexpr jint kMusicChannel = 0;
constexpr jint kPictureX = 400, kPictureY = 240;

using Image = javax_microedition_lcdui_Image;
using Graphics = javax_microedition_lcdui_Graphics;

constexpr jint kTopLeft = 20;
// s_titleKey and s_titleBoxes.
enum : jint { kKeyPalette, kKeyAnim, kKeyX, kKeyY, kKeyFlags, kKeyFirstFrame, kKeyWords };
enum : jint { kBoxKnown, kBoxX, kBoxY, kBoxW, kBoxH, kBoxWords };

bool sameKey(const BXLibPlayer* player, jint palette) {
    const IntArray* key = cGame::s_titleKey;
    return cGame::s_titleCache && cGame::s_titleBoxes && cGame::s_titlePatches && key &&
           cGame::s_titleSprite == player->sprite && key->get(kKeyPalette) == palette &&
           key->get(kKeyAnim) == player->anim && key->get(kKeyX) == player->x && key->get(kKeyY) == player->y &&
           key->get(kKeyFlags) == player->flags;
}

// After the frame `aframe` was drawn on the screen: kept whole as the first, or as the box where it
// differs from the first.
void keepTitleFrame(const BXLibPlayer* player, jint palette, jint aframe) {
    Graphics* g = cGame::s_g;
    const Surface565 screen = g->m_target->pixels565();
    if (!screen.pixels || screen.width != cGame::kPortraitWidth || screen.height != cGame::kPortraitHeight) return;
    if (!sameKey(player, palette)) {
        cGame::dropTitleCache();
        const jint frames = player->GetAnimFrameCount();
        IntArray* key = Runtime::newIntArray(kKeyWords);
        IntArray* boxes = Runtime::newIntArray(frames * kBoxWords);
        ObjectArray* patches = Runtime::newObjectArray(CID_javax_microedition_lcdui_Image, frames);
        Image* cache = Image::createImage(cGame::kPortraitWidth, cGame::kPortraitHeight);
        BX_RETURN_IF_PENDING();
        if (!key || !boxes || !patches || !cache || aframe < 0 || aframe >= frames) return;
        Graphics* to = cache->getGraphics();
        BX_RETURN_IF_NULL(to);
        to->drawImage(g->m_target, 0, 0, kTopLeft);
        for (const auto& [i, v] : {std::pair{kKeyPalette, palette},
                                   {kKeyAnim, player->anim},
                                   {kKeyX, player->x},
                                   {kKeyY, player->y},
                                   {kKeyFlags, player->flags},
                                   {kKeyFirstFrame, aframe}})
            key->set(i, v);
        boxes->set(aframe * kBoxWords + kBoxKnown, 1);
        cGame::s_titleSprite = player->sprite;
        cGame::s_titleKey = key;
        cGame::s_titleCache = cache;
        cGame::s_titleBoxes = boxes;
        cGame::s_titlePatches = patches;
        return;
    }
    IntArray* boxes = cGame::s_titleBoxes;
    if (aframe < 0 || (aframe + 1) * kBoxWords > boxes->length) return;
    const Surface565 first = cGame::s_titleCache->pixels565();
    if (!first.pixels) return;
    int left = screen.width, top = screen.height, right = -1, bottom = -1;
    for (int y = 0; y < screen.height; ++y) {
        const uint16_t* a = screen.row(y);
        const uint16_t* b = first.row(y);
        if (std::equal(a, a + screen.width, b)) continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < screen.width; ++x) {
            if (a[x] == b[x]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (right >= 0) {
        Image* patch = Image::createImage(right - left + 1, bottom - top + 1);
        BX_RETURN_IF_PENDING();
        Graphics* to = patch ? patch->getGraphics() : nullptr;
        BX_RETURN_IF_NULL(to);
        to->drawImage(g->m_target, -left, -top, kTopLeft);
        cGame::s_titlePatches->set(aframe, patch);
        for (const auto& [i, v] :
             {std::pair{kBoxX, left}, {kBoxY, top}, {kBoxW, right - left + 1}, {kBoxH, bottom - top + 1}})
            boxes->set(aframe * kBoxWords + i, v);
    }
    boxes->set(aframe * kBoxWords + kBoxKnown, 1);
}

// The title picture's frame from what was kept of it: the first frame whole (only what was drawn
// over it since its last copy is copied back), then the frame's box. False when it was not kept.
bool paintKeptTitle(const BXLibPlayer* player, jint palette) {
    const jint aframe = player->frame;
    if (!sameKey(player, palette) || aframe < 0 || (aframe + 1) * kBoxWords > cGame::s_titleBoxes->length ||
        cGame::s_titleBoxes->get(aframe * kBoxWords + kBoxKnown) == 0)
        return false;
    Graphics* g = cGame::s_g;
    g->drawImage(cGame::s_titleCache, 0, 0, kTopLeft);
    Object* patch = cGame::s_titlePatches->get(aframe);
    if (patch) {
        const jint* box = &static_cast<const jint*>(cGame::s_titleBoxes->data)[aframe * kBoxWords];
        g->drawImage(static_cast<Image*>(patch), box[kBoxX], box[kBoxY], kTopLeft);
    }
    return true;
}

}  // namespace

void cGame::dropTitleCache() {
    s_titleSprite = nullptr;
    s_titleKey = nullptr;
    s_titleCache = nullptr;
    s_titleBoxes = nullptr;
    s_titlePatches = nullptr;
}

bool cGame::screenTakesInput() { return s_pendingAction == kActionNone && s_transitionPhase >= 0; }

void cGame::startOpeningTransition() {
    s_transitionPhase = 1;
    s_transitionTime = 0;
}

void cGame::enterMenuScreen(jint menu, IntArray* items, jint visibleRows) {
    setMenuItems(menu, items, visibleRows);
    forgetMenuRows();
    loadInterfaceSprite(true);   // a level load drops the title picture
    s_chosen = -1;
    s_chosenBlink = 0;
    g_menuChosenIndex = -1;
    startOpeningTransition();
}

jint cGame::updateMenuScreen() {
    jint acted = -1;
    if (screenTakesInput()) {
        // A choice in progress finishes: a scroll during its blink would clear the selection that
        // the painter counts the blink down on, and the choice would never act.
        if (s_chosen == -1) menuNavigate();
        const jint k = getReleasedKey();
        if (s_chosen == -1 && isConfirmKey(k) && s_menuSelection >= 0 && s_menuSelection < s_menuCount) {
            const jint item = s_menuItems->get(s_menuSelection);
            if (item >= 0) {   // a disabled row (bit 31) is never chosen
                playSfx(kConfirmSfx);
                s_chosen = item;
                s_chosenBlink = kBlinkFrames;
                g_menuChosenIndex = s_menuSelection;
            }
        }
        // A chosen row no longer shown (its list changed under it) has nothing left to blink.
        if (s_chosen != -1 && (s_chosenBlink <= 0 || s_menuSelection < 0)) {
            acted = s_chosen & kMenuTextMask;
            s_chosen = -1;
            s_menuSelection = -1;
        }
    }
    updateTransition(true);
    return acted;
}

void cGame::rememberMenuSelection(jint menu) {
    if (menu < 0 || !s_menuRemembered || menu >= s_menuRemembered->length) return;
    s_menuRemembered->set(menu, g_menuChosenIndex < 0 ? 0 : g_menuChosenIndex);
}

jint cGame::takeDialogAnswer(jint textId) {
    if (!s_dialogAnswered || s_dialogTextId != textId) return -1;
    s_dialogAnswered = false;
    s_dialogTextId = -1;
    const jint choice = s_dialogChoice;
    s_dialogChoice = -1;
    startOpeningTransition();
    return choice;
}

void cGame::transitionToState(jint state) {
    s_loadTarget = state;
    s_pendingAction = kActionLoadTarget;
}

void cGame::transitionToLevel(jint level) {
    setLevel(level);
    s_levelLoaded = 0;
    s_loadKind = kLoadKindLevel;
    s_loadTarget = kStatePlay;
    s_pendingAction = kActionLoad;
}

void cGame::transitionToNewGame(jint level) {
    RegisteredStatics::restore(StaticLifetime::kGame);
    transitionToLevel(level);
}

void cGame::fillScreen(jint rgb) {
    javax_microedition_lcdui_Graphics* g = s_g;
    BX_RETURN_IF_NULL(g);
    g->setClip(0, 0, kPortraitWidth, kPortraitHeight);
    g->setColor(rgb);
    g->fillRect(0, 0, kPortraitWidth, kPortraitHeight);
}

void cGame::paintTitlePicture(jint anim, jint palette, jint underRgb) {
    BXLibPlayer* player = s_loadingPlayer;
    if (!player || !s_loadingPicture) return fillScreen(underRgb);
    s_loadingPicture->SetCurrentPalette(palette);
    if (player->anim != anim) {
        player->SetAnim(anim, 0);
        player->SetFrame(0);
    }
    player->x = kPictureX;
    player->y = kPictureY;
    player->Update(s_frameTime);
    // A frame that hides the whole screen (the backdrop's opaque tiles) leaves nothing of the fill
    // to see: a full-screen fill costs as much as a copy of the screen.
    const bool hidden = player->effectParamA == -1 && player->effectParamB == -1 &&
                        s_loadingPicture->AFrameHidesArea(player->anim, player->frame, player->x, player->y,
                                                          player->flags, 0, 0, kPortraitWidth, kPortraitHeight);
    if (!hidden) fillScreen(underRgb);
    else if (s_g) s_g->setClip(0, 0, kPortraitWidth, kPortraitHeight);
    // A frame that hides the whole screen, drawn with no effect and no translation, is the same
    // pixels every time it is drawn: it is kept.
    const bool keptAlike =
        hidden && s_g && cGameDraw::s_drawEffects == 0 && s_g->m_translateX == 0 && s_g->m_translateY == 0;
    if (keptAlike && paintKeptTitle(player, palette)) return;
    player->Render();
    if (keptAlike) keepTitleFrame(player, palette, player->frame);
}

void cGame::paintTransition() {
    BXLibPlayer* player = s_transitionPlayer;
    if (s_transitionPhase == 0 || !player) return;
    player->x = kPictureX;
    player->y = kPictureY;
    player->Update(s_frameTime);
    player->Render();
}

void cGame::paintMenuScreen(jint centreY) {
    paintTitlePicture(TitlePicture::kMenuAnim, 1, 0xFFFFFF);
    if (!s_dialogOpen) paintMenuList(centreY);
    paintTransition();
    if (s_g) s_g->setClip(0, 0, kPortraitWidth, kPortraitHeight);
}

jint cGame::highestLevelReached() {
    if (!s_saveBuffer || s_saveBuffer->length <= kSaveHighestLevelByte) return -1;
    return s_saveBuffer->get(kSaveHighestLevelByte);
}

void cGame::saveRecordByte(jint index, jint value) {
    if (!s_saveBuffer || index < 0 || index >= kSaveRecordSize) return;
    s_saveBuffer->set(index, static_cast<jbyte>(value));
    saveData();
}

void cGame::setMusic(bool on) {
    if (on) {
        s_musicOn = true;
        playMusic(kTitleMusic, false);
        return;
    }
    stopChannel(kMusicChannel);
    s_musicOn = false;
}

namespace {

const StaticRefRegistration kTitleRefs(CID_cGame, &cGameScreens::s_titleSprite, &cGameScreens::s_titleKey,
                                       &cGameScreens::s_titleCache, &cGameScreens::s_titleBoxes,
                                       &cGameScreens::s_titlePatches);

const StaticStartValues kStartValues(StaticLifetime::kProgram, &cGameScreens::s_musicOnMenuEntry,
                                     &cGameScreens::s_gameFinished, &g_menuChosenIndex, &cGameScreens::s_scrollY,
                                     &cGameScreens::s_scrollHeight, &cGameScreens::s_scrollEnded,
                                     &cGameScreens::s_scrollText, &cGameScreens::s_helpPage,
                                     &cGameScreens::s_helpFromPause, &cGameScreens::s_levelSelectLast,
                                     &cGameScreens::s_levelSelectArrow, &cGameScreens::s_levelSelectArrowStep,
                                     &cGameScreens::s_levelSelectItems, &cGameScreens::s_titleSprite,
                                     &cGameScreens::s_titleKey, &cGameScreens::s_titleCache,
                                     &cGameScreens::s_titleBoxes, &cGameScreens::s_titlePatches);

}  // namespace


// The two soft keys in the corners of the landscape picture: none, the corner icon, or a labelled
// key; a key whose touch square is under the finger is highlighted (blinking during the tap delay).
// The plates stand still in their corners: they are kept pieces, one slot a key.
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "game/cgame.h"
#include "game/cgame_text_ids.h"
#include "game/kept_pieces.h"
#include "runtime/compiled.h"
#include "runtime/string.h"
#include "sprites/bsprite.h"
#include "sprites/cgame_draw.h"
#include "sprites/interface_frames.h"

jint cGameMenus::s_softkeyLeft = kSoftkeyNone;
jint cGameMenus::s_softkeyRight = kSoftkeyNone;
bool cGameMenus::s_softkeyFlag = false;

namespace {

constexpr jint kSoftkeyFont = 1, kLabelAnchor = 36;
constexpr jint kBackText = text_id::kNo;
constexpr jint kLeftSquare = 1, kRightSquare = 2;
// States whose soft-key labels use the font's second palette.
constexpr jint kSecondPaletteStates[] = {cGame::kStateLossMenu, cGame::kStateUnusedScreen};

bool highlighted(jint square) {
    const jint timer = cGame::s_softkeyTapTimer;
    return cGame::s_softkeyTouched == square && (timer <= 0 || timer % 2 == 0);
}

KeptPieces g_plates;
constexpr size_t kLeftPlate = 0, kRightPlate = 1;

// Frame (or its highlighted successor) of the menu sprite at the landscape point, in its key's slot.
void paintKeyFrame(size_t slot, jint frame, bool lit, jint x, jint y) {
    if (cGame::s_menuSprite) g_plates.paint(slot, cGame::s_menuSprite, lit ? frame + 1 : frame, x, y);
}

void paintLabel(Bsprite* font, jint text, jint x, jint y) {
    String* label = cGame::getString(text);
    BX_RETURN_IF_PENDING();
    if (label) font->DrawStringAt(cGame::s_g, label, x, y, kLabelAnchor, true);
}

}  // namespace

void cGame::setSoftkeys(jint right, jint left, bool flag) {
    // A screen's keys are kept anew: what was kept came from another screen's sprites.
    g_plates.clear();
    s_softkeyRight = right;
    s_softkeyLeft = left;
    s_softkeyFlag = flag;
}

void cGame::paintSoftkeys() {
    Bsprite* font = fontSprite(kSoftkeyFont);
    if (!font || !s_g) return;
    bool secondPalette = false;
    for (jint state : kSecondPaletteStates) secondPalette = secondPalette || s_state == state;
    font->SetCurrentPalette(secondPalette ? 1 : 0);
    // A draw effect or a translation makes a plate's pixels other than its pixels under it make.
    g_plates.beginFrame(cGameDraw::s_drawEffects == 0 && s_g->m_translateX == 0 && s_g->m_translateY == 0);
    if (s_softkeyLeft == kSoftkeyIcon) {
        paintKeyFrame(kLeftPlate, MenuSprite::kSoftkeyIconFrame, highlighted(kLeftSquare), 800, 0);
    } else if (s_softkeyLeft != kSoftkeyNone) {
        paintKeyFrame(kLeftPlate, MenuSprite::kSoftkeyLabelFrame, highlighted(kLeftSquare), 0, 480);
        BX_RETURN_IF_PENDING();
        paintLabel(font, s_softkeyLeft, 7, 473);
    }
    BX_RETURN_IF_PENDING();
    if (s_softkeyRight == kSoftkeyIcon) {
        // The icon sits in the left square's corner whichever key shows it.
        paintKeyFrame(kRightPlate, MenuSprite::kSoftkeyIconFrame, highlighted(kLeftSquare), 800, 0);
    } else if (s_softkeyRight == kBackText) {
        paintKeyFrame(kRightPlate, MenuSprite::kSoftkeyLabelFrame, highlighted(kRightSquare), 706, 480);
        BX_RETURN_IF_PENDING();
        paintLabel(font, kBackText, 740, 473);
    } else if (s_softkeyRight != kSoftkeyNone) {
        paintKeyFrame(kRightPlate,
                      s_state == kStateIntro ? MenuSprite::kIntroArrowFrame : MenuSprite::kSoftkeyArrowFrame,
                      highlighted(kRightSquare), 800, 480);
    }
}

void cGame::paintSoftkeysGuarded() {
    const jint left = s_softkeyLeft;
    const jint right = s_softkeyRight;
    s_softkeyLeft = s_softkeyRight = kSoftkeyNone;
    paintSoftkeys();
    s_softkeyLeft = left;
    s_softkeyRight = right;
}

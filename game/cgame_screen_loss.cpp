// The hero lost (its loss animation on black, one life taken) and the loss menu after it: retry from
// the checkpoint with the retry animation, or back to the main menu; with no lives left only the
// game-over text, and any confirm key leaves the level. The loss menu stands the figure in a small
// scene of its own: a morning meadow while there is a retry, a starry night at game over.
#include <algorithm>
#include <cmath>

#include "actors/chero.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "game/cgame.h"
#include "game/cgame_text_ids.h"
#include "runtime/compiled.h"
#include "runtime/string.h"
#include "runtime/system_natives.h"
#include "sprites/bxlib_player.h"

namespace {

constexpr jint kHeroLossAnim = 62, kAltLossAnim = 0, kHeroRetryAnim = 55, kAltRetryAnim = 1;
constexpr jint kFigureX = 400, kFigureY = 240;
constexpr jint kMiddleSfx = 9;
constexpr jint kMusicChannel = 0;
constexpr jint kYes = text_id::kYes, kNo = text_id::kNo;
constexpr jint kTextFont = 0, kCentred = 3;
constexpr jint kMenuY = 360, kPromptBlinkBit = 0x200;

// The player's figure: the hero, or the alternate player on its levels.
BXLibPlayer* figure() {
    cActor* a = cGame::s_altPlayerLevel ? cGame::s_altPlayer : cGame::s_hero;
    return a ? a->player : nullptr;
}

void startFigure(jint heroAnim, jint altAnim, jint loops) {
    BXLibPlayer* p = figure();
    if (!p) return;
    p->SetAnimForced(cGame::s_altPlayerLevel ? altAnim : heroAnim, loops, true);
    p->x = kFigureX;
    p->y = kFigureY;
}

bool figureDone() {
    BXLibPlayer* p = figure();
    return !p || p->IsAnimOver();
}

void paintFigure() {
    BXLibPlayer* p = figure();
    if (!p || !p->sprite) return;
    p->Update(cGame::s_frameTime);
    p->Render();
}

void leaveLevel() { cGame::requestLoading(cGame::kLoadKindUnload, cGame::kStateMainMenu); }

// The colour a fraction num/den of the way from a to b.
jint mix(jint a, jint b, jint num, jint den) {
    jint out = 0;
    for (jint shift = 0; shift <= 16; shift += 8) {
        const jint ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= (ca + (cb - ca) * num / den) << shift;
    }
    return out;
}

void fill(jint rgb, jint x, jint y, jint w, jint h) {
    if (!cGame::s_g) return;
    cGame::s_g->setColor(rgb);
    cGame::fillRectRotated(x, y, w, h);
}

// The oval in the box (x, y, w, h), row by row, 2 pixels a row.
void oval(jint rgb, jint x, jint y, jint w, jint h) {
    if (!cGame::s_g || w < 2 || h < 2) return;
    cGame::s_g->setColor(rgb);
    const double rx = w / 2.0, ry = h / 2.0;
    for (jint row = 0; row < h; row += 2) {
        const double dy = (row + 1 - ry) / ry;
        const jint half = static_cast<jint>(rx * std::sqrt(std::max(0.0, 1 - dy * dy)));
        if (half > 0) cGame::fillRectRotated(x + static_cast<jint>(rx) - half, y + row, 2 * half, 2);
    }
}

struct LossScene {
    jint skyTop, skyHorizon, hillBack, hillFront, ground, shadow;
};
constexpr LossScene kMorning{0x3C5A8C, 0xBFE3F2, 0x95D5B2, 0x52B788, 0x2D6A4F, 0x1E4A37};
constexpr LossScene kNight{0x0B1020, 0x27406B, 0x3A4555, 0x2A3444, 0x1C2433, 0x10151F};
constexpr jint kHorizonY = 250, kSkyBand = 10;
// The night's stars, landscape points away from the figure and the texts.
constexpr jint kStars[][2] = {{60, 40},   {140, 110}, {210, 30},  {300, 80},  {90, 190},  {250, 160},
                              {520, 50},  {600, 120}, {680, 35},  {740, 150}, {560, 190}, {460, 20},
                              {30, 120},  {770, 70},  {660, 210}, {170, 220}};

void paintLossScene(bool gameOver) {
    const LossScene& s = gameOver ? kNight : kMorning;
    cGame::fillScreen(s.skyHorizon);
    for (jint y = 0; y < kHorizonY; y += kSkyBand) fill(mix(s.skyTop, s.skyHorizon, y, kHorizonY), 0, y, 800, kSkyBand);
    if (gameOver)
        for (const auto& star : kStars) {
            fill(0xE5E9F0, star[0], star[1], 3, 3);
            fill(0x8ECAE6, star[0] - 2, star[1] + 1, 7, 1);
            fill(0x8ECAE6, star[0] + 1, star[1] - 2, 1, 7);
        }
    oval(s.hillBack, -260, 190, 760, 260);
    oval(s.hillBack, 380, 205, 720, 240);
    oval(s.hillFront, -120, 232, 1040, 200);
    fill(s.ground, 0, 300, 800, 180);
    oval(s.ground, -200, 276, 1200, 80);
    oval(s.shadow, 340, 228, 120, 22);
}

}  // namespace

void cGame::stateHeroLost(cGame*, jint message) {
    switch (message) {
        case kMsgEnter:
            stopChannel(kMusicChannel);
            cHero::s_lives = jt::sub(cHero::s_lives, 1);
            startFigure(kHeroLossAnim, kAltLossAnim, 1);
            setSoftkeys(kSoftkeyNone, kSoftkeyNone, false);
            s_lossAnimStep = 0;
            return;
        case kMsgUpdate: {
            BXLibPlayer* p = figure();
            if (s_lossAnimStep == 0 && p && p->frame >= p->GetAnimFrameCount() / 2) {
                playSfx(kMiddleSfx);
                s_lossAnimStep = 1;
            }
            if (figureDone()) setState(kStateLossMenu);
            return;
        }
        case kMsgPaint:
            fillScreen(0x000000);
            paintFigure();
            return;
        default:
            return;
    }
}

void cGame::stateLossMenu(cGame*, jint message) {
    switch (message) {
        case kMsgEnter: {
            stopChannel(kMusicChannel);
            if (BXLibPlayer* p = figure()) {
                p->SetAnimForced(0, 0, true);
                p->x = kFigureX;
                p->y = kFigureY;
                p->flags = 0;
            }
            s_lossAnimStep = 0;
            // Game over offers no choice: no rows left for a tap to find.
            if (cHero::s_lives > 0) enterMenuScreen(kMenuNotRemembered, s_menuYesNo, 2);
            else setMenuItems(kMenuNotRemembered, nullptr, 0);
            return;
        }
        case kMsgUpdate: {
            if (cHero::s_lives <= 0) {
                const jint k = getReleasedKey();
                if (k == kKeyLeftSoft || k == kKeyFire || k == kKey5) leaveLevel();
                return;
            }
            if (s_lossAnimStep == 1) {
                if (!figureDone()) return;
                restartLevel(true);
                BX_RETURN_IF_PENDING();
                setState(kStatePlay);
                return;
            }
            const jint item = updateMenuScreen();
            if (item == kYes) {
                startFigure(kHeroRetryAnim, kAltRetryAnim, 1);
                s_lossAnimStep = 1;
            } else if (item == kNo) {
                leaveLevel();
            }
            return;
        }
        case kMsgPaint: {
            paintLossScene(cHero::s_lives <= 0);
            BX_RETURN_IF_PENDING();
            paintFigure();
            BX_RETURN_IF_PENDING();
            if (cHero::s_lives <= 0) {
                drawStringOnPlate(kTextFont, 0, getString(text_id::kGameOver), 400, 270, kCentred);
                BX_RETURN_IF_PENDING();
                if (java_lang_System::currentTimeMillis() & kPromptBlinkBit)
                    drawStringOnPlate(kTextFont, 0, getString(text_id::kTapPrompt), 400, 410, kCentred);
                return;
            }
            drawStringOnPlate(kTextFont, 0, getString(text_id::kRetryQuestion), 400, 270, kCentred);
            BX_RETURN_IF_PENDING();
            if (s_lossAnimStep == 0) paintMenuList(kMenuY);
            BX_RETURN_IF_PENDING();
            paintTransition();
            return;
        }
        default:
            return;
    }
}

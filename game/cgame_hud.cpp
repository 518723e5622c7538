// The heads-up display: lives, energy, meter or special shots, the submarine's air, and on the
// alternate player's levels its counters and the race gauge. It draws from the values the actors
// hand over (nothing without a hero) and writes only its own clock, which runs in play
// alone so that a menu over the frozen scene shows the blinking in the phase play left it.
#include <array>
#include <cstddef>

#include "actors/actor_view.h"
#include "game/cgame.h"
#include "game/kept_pieces.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "runtime/string.h"
#include "sprites/bsprite.h"
#include "sprites/cgame_draw.h"

jint cGameTouch::s_hudClock = 0;

namespace {

using Graphics = javax_microedition_lcdui_Graphics;

constexpr jint kHudSprite = 2, kEnergySprite = 7, kHudFont = 1, kDigitFont = 0;
constexpr jint kLowEnergy = 15, kLowMeter = 100, kLowAirMs = 20000;
constexpr jint kGaugeLength = 357, kAirPanelFrame = 21;
constexpr jint kWhite = 0xFFFFFF, kPlayerTick = 0xF87800;

Bsprite* spriteIn(ObjectArray* table, jint slot) {
    if (!table || slot < 0 || slot >= table->length) return nullptr;
    Object* o = table->get(slot);
    return o && o->classId() == CID_Bsprite ? static_cast<Bsprite*>(o) : nullptr;
}

// Three painted frames on, three off.
bool blinkShown() { return jt::rem(cGame::s_hudClock, 6) < 3; }

// The panels and marks stand in their places frame after frame: they are kept, each in its own slot.
KeptPieces g_pieces;
enum Slot : size_t {
    kPanelSlot,
    kMeterSlot,
    kAirSlot,
    kAltFirstSlot,
    kAltSecondSlot,
    kGaugeSlot,
    kRivalSlot,
    kPlayerSlot,
    kLivesText,
    kEnergyText,
    kCountText,
    kAltFirstText,
    kAltSecondText,
    kEnergyIcon,
    kShotIcon
};

// The texts' strings, each kept with what it was made from: a HUD whose numbers stand still makes no
// new strings frame after frame (nor the collections they would bring). Kept by what they say, they
// hold for the whole run.
enum class TextKind : jint { kCount, kEnergy, kMeter };
constexpr size_t kTextSlots = kAltSecondText - kLivesText + 1;
std::array<String*, kTextSlots> g_texts{};
// Per text slot: its kind, its number and the language it was written in.
std::array<std::array<jint, 3>, kTextSlots> g_textsMadeFrom{};
const StaticRefRegistration kStatics(CID_cGame, &g_texts[0], &g_texts[1], &g_texts[2], &g_texts[3], &g_texts[4]);
const StaticStartValues kStartValues(StaticLifetime::kProgram, &g_texts, &g_textsMadeFrom);
static_assert(kTextSlots == 5, "each text slot's string is a registered root");

void paintFrame(Slot slot, Bsprite* sprite, jint f, jint x, jint y) { g_pieces.paint(slot, sprite, f, x, y); }

// The icon animation: its frame follows the HUD clock. An animation frame without flips is its
// frame moved by its offset, and is kept as that frame.
void icon(Slot slot, Bsprite* sprite, jint anim, jint x, jint y) {
    if (!sprite) return;
    const jint frames = sprite->GetAFrames(anim);
    if (frames <= 0) return;
    const jint aframe = jt::rem(cGame::s_hudClock, frames);
    const ASprite::AFrame f = sprite->GetAFrame(anim, aframe);
    if (f.valid && (f.flags & 15) == 0)
        return paintFrame(slot, sprite, f.frame, jt::add(x, f.offX), jt::add(y, f.offY));
    sprite->PaintAFrame(cGame::s_g, anim, aframe, x, y, 0, 0, 0);
}

void text(Slot slot, String* s, jint x, jint y) {
    Bsprite* font = cGame::fontSprite(kHudFont);
    if (font && s) g_pieces.paintText(slot, font, s, x, y);
}

String* join(String* a, String* b) { return a && b ? a->concat(b) : nullptr; }

// The text of `kind` for `value`: the slot's string when it was made from the same, else made anew.
String* madeText(Slot slot, TextKind kind, jint value) {
    const size_t i = slot - kLivesText;
    const std::array<jint, 3> from = {static_cast<jint>(kind), value, kind == TextKind::kMeter ? cGame::s_language : 0};
    if (g_texts[i] && g_textsMadeFrom[i] == from) return g_texts[i];
    String* made = nullptr;
    switch (kind) {
        case TextKind::kCount: made = join(Runtime::ldcString(cGame::kHudCountLiteral), String::valueOfInt(value)); break;
        case TextKind::kEnergy: made = join(String::valueOfInt(value), Runtime::ldcString(cGame::kHudEnergyLiteral)); break;
        case TextKind::kMeter:
            made = join(Runtime::ldcString(cGame::kHudCountLiteral), cGame::formatNumber(value, cGame::s_language));
            break;
    }
    if (!made) return nullptr;
    g_texts[i] = made;
    g_textsMadeFrom[i] = from;
    return made;
}

void count(Slot slot, jint n, jint x, jint y) { text(slot, madeText(slot, TextKind::kCount, n), x, y); }

void energy(jint value) {
    if (value < kLowEnergy && !blinkShown()) return;
    icon(kEnergyIcon, spriteIn(cGame::s_sprites, kEnergySprite), 1, 233, 44);
    text(kEnergyText, madeText(kEnergyText, TextKind::kEnergy, value), 266, 34);
}

// The rival's or the player's mark on the gauge and its tick, straight on the screen.
void racer(Slot slot, Bsprite* hud, jlong height, jlong top, jint markFrame, jint tickColour) {
    if (top == 0) return;   // no distance handed over: no place on the gauge
    const jint d = jt::l2i(jt::sub(jlong{kGaugeLength}, jt::div(jt::mul(height, jlong{kGaugeLength}), top)));
    paintFrame(slot, hud, markFrame, jt::add(142, d), 110);
    if (!cGame::s_g) return;
    cGame::s_g->setColor(tickColour);
    cGame::s_g->drawLine(402, jt::add(140, d), 397, jt::add(140, d));
}

}  // namespace

void cGame::paintHud() {
    if (s_state == kStatePlay) s_hudClock = s_frameCounter;
    HudValues v{};
    if (!actor_view::hudValues(&v)) return;
    Bsprite* hud = spriteIn(s_sprites, kHudSprite);
    if (Bsprite* font = fontSprite(kHudFont)) font->SetCurrentPalette(0);
    const Graphics* g = s_g;
    g_pieces.beginFrame(g && cGameDraw::s_drawEffects == 0 && g->m_translateX == 0 && g->m_translateY == 0);
    paintFrame(kPanelSlot, hud, 0, 6, 30);
    count(kLivesText, v.lives, 116, 34);
    BX_RETURN_IF_PENDING();
    if (!s_altPlayerLevel) {
        energy(v.energy);
        if (v.specialShots > 0) {
            icon(kShotIcon, hud, 3, 340, 30);
            count(kCountText, v.specialShots, 400, 30);
        } else if (v.meter >= kLowMeter || blinkShown()) {
            paintFrame(kMeterSlot, hud, 9, 340, 30);
            text(kCountText, madeText(kCountText, TextKind::kMeter, v.meter), 400, 30);
        }
        BX_RETURN_IF_PENDING();
        // The air blinks by its own clock: 150 ms on, 150 ms off; its panel and tank stay, so the
        // number reads over light water and says what it counts.
        if (!v.inVehicle) return;
        paintFrame(kAirSlot, hud, kAirPanelFrame, 700, 55);
        if (v.airMs >= kLowAirMs || jt::rem(v.airMs, 300) >= 150)
            drawDigitString(jt::div(jt::add(v.airMs, 999), 1000), 700, 55);
        return;
    }
    energy(v.altHealth);
    paintFrame(kAltFirstSlot, hud, 16, 400, 30);
    count(kAltFirstText, v.altValues[0], 450, 34);
    paintFrame(kAltSecondSlot, hud, 17, 566, 30);
    count(kAltSecondText, v.altValues[1], 616, 34);
    BX_RETURN_IF_PENDING();
    if (s_g) s_g->setColor(kWhite);
    paintFrame(kGaugeSlot, hud, 20, 140, 70);
    racer(kRivalSlot, hud, v.raceHeightRival, v.raceTop, 19, kWhite);
    racer(kPlayerSlot, hud, v.raceHeightPlayer, v.raceTop, 18, kPlayerTick);
}

void cGameLevel::forgetHudPieces() { g_pieces.clear(); }

void cGame::drawDigitString(jint number, jint x, jint y) {
    Bsprite* font = fontSprite(kDigitFont);
    String* digits = formatNumber(number, s_language);
    if (!font || !digits) return;
    const jint length = digits->length();
    jint pen = jt::sub(x, jt::mul(25, length));
    if (length >= 4) pen = jt::add(pen, 12);
    for (jint i = 0; i < length; ++i) {
        const jchar c = digits->charAt(i);
        if (c == ' ' || c == '.' || c == ',') {
            pen = jt::add(pen, 12);
            continue;
        }
        font->PaintFrame(s_g, c - 46, pen, y, 0, 0, 0);
        pen = jt::add(pen, 25);
    }
}

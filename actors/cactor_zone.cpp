// The level's invisible zones: type 5 trigger zones in their fifteen kinds (record word 8) and the
// type 11 camera zones that take the camera while its target is inside. Boxes are world
// rectangles, inclusive on every edge; "the hero's point" is its position (its feet).
// Invariant: at most one camera zone holds the camera (cGame::s_cameraZone), and it is in state 194.
#include "actors/cactor.h"

#include <algorithm>

#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "actors/record_rules/record_rules.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/string.h"
#include "sprites/bsprite.h"

using enum cActor::ZoneState;

// A level passes the record rules only with kinds and modes these routines name.
static_assert(cActor::kZoneTitleText + 1 == record_rules::kZoneKinds);
// The same check for the lift modes as for the zone kinds above.
static_assert(cActor::kLiftPair + 1 == record_rules::kLiftModes);

namespace {

// This is written to s_cameraLock each time a zone lets the camera go.
constexpr jint kCameraFollowMode = 2;
// The zone's parameter 9 is added to these bases to give a string or page id.
constexpr jint kInfoPageBase = 102, kTitleTextBase = 130;
// String 81 is formatted with the application property named by literal 70 and wrapped to 780 px
// in font 1.
constexpr jint kScrollTextId = 81, kScrollPropertyLiteral = 70, kScrollFont = 1, kScrollWidth = 780;
// The text starts at y 448 and rises 2 each update.
constexpr jint kScrollStartY = 448, kScrollStep = 2;
constexpr jint kTitleFramesPerPhase = 10;

// A world box copied out of the actor's scratch rectangle (the next toWorldRect reuses it).
struct Box {
    jint l = 0, t = 0, r = 0, b = 0;
    bool valid = false;
    // An invalid box contains nothing and overlaps nothing.
    [[nodiscard]] bool contains(jint px, jint py) const { return valid && px >= l && px <= r && py >= t && py <= b; }
    [[nodiscard]] bool overlaps(IntArray* o) const { return valid && o && cActor::rectOverlapsBox(o, l, t, r, b); }
};

Box worldBox(cActor* a) {
    Box box;
    // Invalid when the actor has no localBox or scratch rectangle.
    IntArray* w = a->toWorldRect(a->localBox);
    if (!w) return box;
    box = {w->get(0), w->get(1), w->get(2), w->get(3), true};
    return box;
}

// The hero's world box, when the hero has one that is not degenerate.
IntArray* heroBox(cActor* hero) {
    // The rectangle given is the hero's own scratchRect, which the next toWorldRect on the hero
    // overwrites.
    if (!hero || !hero->localBox) return nullptr;
    IntArray* w = hero->toWorldRect(hero->localBox);
    if (!w || w->get(0) == w->get(2)) return nullptr;
    return w;
}

cActor* drivenVehicle() {
    for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate))
        if (a->classId() == CID_cSubmarine && a->state == cSubmarine::kStateDriving) return a;
    return nullptr;
}

// The two platforms of a track switch change roles and the hero moves onto the one now solid.
void runTrackSwitch(cActor* zone, cActor* hero) {
    // Words 0 and 1 hold the active platform's id and segment, and words 2 and 3 hold the other's.
    // If either platform cannot be found, nothing changes.
    IntArray* v = zone->typeData;
    cActor* active = cGame::findActorById(v->get(0));
    cActor* other = cGame::findActorById(v->get(2));
    if (!active || !other) return;
    active->setFlag(cActor::kFlagSwitchedOff);
    other->clearFlag(cActor::kFlagSwitchedOff);
    const jint id = v->get(0), segment = v->get(1);
    v->set(0, v->get(2));
    v->set(1, v->get(3));
    v->set(2, id);
    v->set(3, segment);
    hero->snapToSegment(v->get(0), v->get(1));
}

void startScrollText(cActor* zone) {
    javax_microedition_midlet_MIDlet* midlet = cGame::s_midlet;
    String* property = midlet ? midlet->getAppProperty(Runtime::ldcString(kScrollPropertyLiteral)) : nullptr;
    BX_RETURN_IF_PENDING();
    String* text = cGame::formatText1(cGame::getString(kScrollTextId), property);
    BX_RETURN_IF_PENDING();
    Bsprite* font = cGame::fontSprite(kScrollFont);
    jint lines = 0, lineHeight = 0;
    cGame::s_wrappedText = text;
    cGame::s_scrollLines = nullptr;
    if (font && text) {
        // The font's line table is shared with every other wrapped text: keep a copy.
        ShortArray* table = font->SplitText(text, kScrollWidth);
        BX_RETURN_IF_PENDING();
        if (table) {
            ShortArray* copy = Runtime::newShortArray(table->length);
            BX_RETURN_IF_NULL(copy);
            for (jint i = 0; i < table->length; ++i) copy->set(i, table->get(i));
            cGame::s_scrollLines = copy;
            // Word 0 of the line table is the line count. With no font or text, both count and
            // height stay 0 and the scroll ends almost at once.
            lines = copy->get(0);
        }
        lineHeight = font->GetFontHeight();
    }
    // s_loadStep serves here as the scroll's y.
    cGame::s_loadStep = kScrollStartY;
    cGame::s_scrollHeight = (lineHeight + 1) * lines;
    zone->setState(kZoneRunning);
}

void stepScrollText(cActor* zone) {
    if (cGame::s_loadStep > -cGame::s_scrollHeight) {
        cGame::s_loadStep -= kScrollStep;
        return;
    }
    // The zone dies first, then releases the trigger in parameter 9, then fires the one in
    // parameter 10.
    const jint done = zone->param(9), next = zone->param(10);
    zone->setState(cActor::kStateDead);
    BX_RETURN_IF_PENDING();
    cGame::releaseTrigger(cGame::findTriggerById(done));
    BX_RETURN_IF_PENDING();
    cGame::fireTriggerById(next);
}

void stepTitleText(cActor* zone) {
    if (zone->state == cActor::kStateIdle) {
        cGame::s_titleFrames = 0;
        cGame::s_titleTextId = zone->param(9) + kTitleTextBase;
        String* text = cGame::getString(cGame::s_titleTextId);
        BX_RETURN_IF_PENDING();
        IntArray* offsets = Runtime::newIntArray(text ? text->length() : 0);
        BX_RETURN_IF_NULL(offsets);
        // Each character gets its own starting offset from getRandom(5, 10).
        for (jint i = 0; i < offsets->length; ++i) offsets->set(i, cGame::getRandom(5, 10));
        cGame::s_titleOffsets = offsets;
        zone->setState(kZoneRunning);
    } else if (zone->state == kZoneRunning) {
        // The painter counts the frames while the title blinks in.
        if (cGame::s_titleFrames > kTitleFramesPerPhase) {
            cGame::s_titleFrames = 0;
            zone->setState(kTitleSinking);
        }
    } else if (zone->state == kTitleSinking) {
        IntArray* offsets = cGame::s_titleOffsets;
        for (jint i = 0; offsets && i < offsets->length; ++i) offsets->set(i, offsets->get(i) + 1);
        // The offsets grow by 1 each update. After 11 sinking updates the count passes 10, the
        // offsets are dropped and the zone dies.
        if (++cGame::s_titleFrames > kTitleFramesPerPhase) {
            cGame::s_titleOffsets = nullptr;
            zone->setState(cActor::kStateDead);
        }
    }
}

}  // namespace

void cActor::updateTrigger() {
    cActor* hero = cGame::s_hero;
    const Box box = worldBox(this);
    // The box and the inside test are worked out once and serve every kind. An edge point counts
    // as inside.
    const bool heroInside = hero && box.contains(hero->x, hero->y);
    switch (param(8)) {
        case kZoneExit: {
            bool reached;
            if (cGame::s_altPlayerLevel) {
                cActor* alt = cGame::s_altPlayer;
                // In an alternate-player level, the exit is reached once the alternate player's y
                // is at or above the bottom of the zone's collision box. Otherwise the hero must
                // be inside and on ground, except in level 9, where the air counts too.
                reached = alt && collisionRect && alt->y <= collisionRect->get(3);
            } else {
                reached = heroInside && (hero->isOnGround() || cGame::s_level == 9);
            }
            // The hero leaves when there is one; otherwise the alternate player does.
            cActor* leaving = hero ? hero : cGame::s_altPlayer;
            if (!reached || !leaving) return;
            leaving->setState(cHero::kStateExit);
            BX_RETURN_IF_PENDING();
            leaving->setFlipped(false);
            setState(kStateDead);
            return;
        }
        case kZoneCheckpoint:
            // A waiting hero does not set the checkpoint off.
            if (!heroInside || hero->hasFlag(kFlagWaiting)) return;
            deactivate(true);
            BX_RETURN_IF_PENDING();
            cGame::writeSaveBuffer(id);
            return;
        case kZoneGrabEdge: {
            if (!hero || hero->classId() != CID_cHero) return;
            const bool leftSide = param(9) == 0;
            // scratchRect still holds this zone's world box, since worldBox above filled it and
            // nothing has written it since.
            IntArray* r = scratchRect;
            if (!static_cast<cHero*>(hero)->tryGrabEdge(r, leftSide, true)) return;
            // The message carries the left or right edge's x and the top, by the side in parameter
            // 9.
            hero->onMessage(this, kMsgGrabPoint, leftSide ? box.l : box.r, box.t, 0);
            return;
        }
        case kZoneLanding:
            if (heroInside) hero->onMessage(this, kMsgLandingSpeed, 0, 0, 0);
            return;
        case kZoneLift:
            if (heroInside) hero->onMessage(this, kMsgLiftZone, 0, box.t, 0);
            return;
        case kZoneTrackSwitch: {
            IntArray* v = typeData;
            if (!v || v->length < 5) return;
            if (!box.overlaps(heroBox(hero))) {
                // Word 4 latches the switch: it clears when the hero leaves, so each visit
                // switches only once. The switch needs the hero walking with nonzero moveX on the
                // active platform.
                v->set(4, 0);
                return;
            }
            const bool walking = hero->state == cHero::kStateWalk && hero->moveX != 0;
            if (v->get(4) == 1 || !walking || hero->groundId != v->get(0)) return;
            v->set(4, 1);
            runTrackSwitch(this, hero);
            return;
        }
        case kZoneOverdraw:
            if (!box.overlaps(heroBox(hero))) {
                cGame::s_overdrawActive = 0;
                return;
            }
            if (!cGame::s_overdrawRect) cGame::s_overdrawRect = Runtime::newIntArray(4);
            BX_RETURN_IF_NULL(cGame::s_overdrawRect);
            // The order is left, right, top, bottom, in pixels. The array is made once and reused.
            cGame::s_overdrawRect->fill({cGame::fixedToInt(box.l), cGame::fixedToInt(box.r), cGame::fixedToInt(box.t),
                                         cGame::fixedToInt(box.b)});
            cGame::s_overdrawActive = 1;
            return;
        case kZoneBarrier:
            if (state == kStateIdle) {
                if (heroInside) setState(kZoneRunning);
            } else if (state == kZoneRunning && hero && hero->x > box.r) {
                hero->x = box.r;
            }
            return;
        case kZoneBlackout:
            if (heroInside) cGame::s_blackout = 1;
            return;
        case kZoneBouncePad:
            if (box.overlaps(heroBox(hero))) hero->onMessage(this, kMsgBouncePad, 0, 0, 0);
            return;
        case kZoneVehicleExit: {
            cActor* vehicle = drivenVehicle();
            IntArray* vb = vehicle ? heroBox(vehicle) : nullptr;
            if (!box.overlaps(vb)) return;
            // The submarine leaves only when its box lies strictly inside the zone from left to
            // right.
            if (vb->get(0) > box.l && vb->get(2) < box.r) vehicle->setState(cSubmarine::kStateLeaving);
            return;
        }
        case kZoneRemoteSwitch: {
            if (!box.overlaps(heroBox(hero))) return;
            cActor* target = cGame::findActorById(param(9));
            // This runs every update while the hero overlaps, looking up the platforms again for
            // the track switch named in parameter 9.
            if (target && target->type == kTypeZone && target->param(8) == kZoneTrackSwitch) target->findSwitchPlatforms();
            return;
        }
        case kZoneScrollText:
            if (state == kStateIdle) startScrollText(this);
            else if (state == kZoneRunning) stepScrollText(this);
            return;
        case kZoneInfoScreen:
            if (state != kStateIdle) return;
            // At difficulty 2 the pages are skipped, but the zone dies either way. The page
            // argument is kept only when it is above 1.
            if (cGame::s_difficulty != 2) {
                cGame::s_infoPage = param(9) + kInfoPageBase;
                cGame::s_infoPageArg = param(10) > 1 ? param(10) : 0;
                cGame::setState(cGame::kStateInfoPages);
            }
            setState(kStateDead);
            return;
        case kZoneTitleText:
            stepTitleText(this);
            return;
        default:
            return;
    }
}

void cActor::updateCameraZone() {
    if (!hasFlag(kFlagActive)) return;
    const Box box = worldBox(this);
    if (state == kStateIdle) {
        cActor* target = cGame::s_cameraFollow;
        // A held target never makes a zone take the camera, and the target's point must lie inside
        // the box.
        if (!target || target->hasFlag(kFlagHeld) || !box.contains(target->x, target->y) || box.t > target->y) return;
        if (cActor* holder = cGame::s_cameraZone) {
            // The previous holder's state is set directly, not by setState, so it raises no events
            // and chooses no animation.
            holder->state = 0;
            cGame::s_cameraLock = kCameraFollowMode;
            cGame::s_cameraZone = nullptr;
        }
        cGame::s_cameraZone = this;
        state = kCameraZoneHolding;
        onMessage(this, kMsgCameraZoneTaken, 0, 0, 0);
        return;
    }
    if (state != kCameraZoneHolding) return;
    cActor* hero = cGame::s_hero;
    // A zone that is not locking lets the camera go once the hero, not the camera target, leaves
    // its box. A locking zone keeps the camera until another zone takes it.
    if (param(8) != kCameraZoneLocking && !(hero && box.contains(hero->x, hero->y))) {
        if (cGame::s_cameraZone == this) {
            cGame::s_cameraLock = kCameraFollowMode;
            cGame::s_cameraZone = nullptr;
            onMessage(this, kMsgCameraZoneReleased, 0, 0, 0);
            BX_RETURN_IF_PENDING();
        }
        state = 0;
        return;
    }
    if (cGame::s_cameraZone != this) return;
    cGame::computeCameraTarget();
    jint tx = cGame::s_cameraTargetX + param(9), ty = cGame::s_cameraTargetY + param(10);
    const jint sides = param(12);
    // After parameters 9 and 10 shift the target, each side bit keeps the view inside the box. For
    // the right side, tx stops at the box's right edge less the view width, so the view's right
    // edge meets the box's.
    if (sides & 1) tx = std::max(tx, cGame::fixedToInt(box.l));
    if (sides & 4) tx = std::min(tx, cGame::fixedToInt(box.r) - cGame::kViewWidth);
    if (sides & 2) ty = std::max(ty, cGame::fixedToInt(box.t));
    if (sides & 8) ty = std::min(ty, cGame::fixedToInt(box.b) - cGame::kViewHeight);
    cGame::s_cameraTargetX = tx;
    cGame::s_cameraTargetY = ty;
}

bool cHero::tryGrabEdge(IntArray* box, bool leftSide, bool /*top*/) {
    // The hero must face the edge: flipped for a left-side grab.
    if (!box || !collisionRect || isFlipped() != leftSide) return false;
    if (!rectsOverlap(collisionRect, box)) return false;
    const jint l = collisionRect->get(0), t = collisionRect->get(1), r = collisionRect->get(2);
    // The probe is a strip one pixel (256) high along the top of the hero's collision box, moved
    // ahead by moveX.
    const bool grab = rectOverlapsBox(box, l + moveX, t, r + moveX, t + (1 << 8));
    const bool reaching = leftSide ? l < box->get(2) : r > box->get(0);
    // An airborne hero reaching toward the edge loses its horizontal speed even when the grab
    // fails.
    if (!isOnGround() && reaching) speedX = 0;
    return grab;
}

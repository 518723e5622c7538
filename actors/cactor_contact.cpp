// The response to a contact the resolver found: the hero's rules for each polyline bit (switched-off
// platforms, wall kicks, hanging, one-sided walls, harm, the pushing-down lines, landing), the
// submarine's wall record, the type-64 landing; every other actor accepts every contact.
// Invariant: the answer is one of the response codes of cActor::applyContact; a harmful line both
// hurts and bounces: the hurt state is looked at before the hit message can change it.
#include "actors/cactor.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/compiled.h"

namespace {

// In testCollision, pass keeps the move, clip-only corrects without recording contact, and step
// moves the corner one unit along the wall.
constexpr jint kAccept = 1, kPass = 4, kClipOnly = 5, kStep = 6;
constexpr jint kHarmDamage = 10;

bool isLandingState(jint s) {
    return s == cHero::kStateFall || s == cHero::kStateFloat || s == cHero::kStateAirStrike ||
           s == cHero::kStateAirStrikeUnused;
}

// The hero's rules for a segment contact (kind 5) of a platform that is switched on.
jint heroSegmentContact(cActor* hero, cActor* platform, jint bits, jint dx, jint dy) {
    const bool floor = (bits & cActor::kDirFloor) != 0, ceiling = (bits & cActor::kDirCeiling) != 0;
    const bool wall = (bits & (cActor::kDirWallBehind | cActor::kDirWallFront)) != 0;
    // A hero-typed actor of another class gets a null here, which skips the cHero-only calls.
    cHero* asHero = hero->classId() == CID_cHero ? static_cast<cHero*>(hero) : nullptr;
    // Also sets s_groundActor as a side effect.
    cActor* ground = cActor::s_groundActor = cGame::findActorById(hero->groundId);
    const bool onCarrier = ground && ground->type == cActor::kTypeLift;

    // A wall-kick line records no contact. A floor hit while not rising kicks, and a ceiling hit
    // passes.
    if (bits & cActor::kPolyWallKick) {
        if (floor && hero->speedY >= 0 && asHero) asHero->wallKick(dx, dy);
        return ceiling ? kPass : kClipOnly;
    }
    if (bits & cActor::kPolyHang) {
        if (onCarrier) return kPass;
        // The hang is grabbed only on a ceiling contact while not rising, and never from a lift.
        if (ceiling && hero->speedY >= 0) {
            hero->linked = platform;
            hero->setState(cHero::kStateGrabIntoHang);
            return kAccept;
        }
        return kPass;
    }
    // A one-sided wall lets the hero through only while moving in its open direction.
    if (wall &&
        (((bits & cActor::kPolyPassLeft) && hero->moveX < 0) || ((bits & cActor::kPolyPassRight) && hero->moveX > 0)))
        return kPass;
    // Ceiling contacts with a harmful line fall through to the later rules.
    if ((bits & cActor::kPolyHarmful) && (floor || wall)) {
        const bool hurtAlready = hero->state == cActor::kStateHurt;
        hero->onMessage(platform, cActor::kMsgHit, platform->x, platform->y, kHarmDamage);
        BX_RETURN_IF_PENDING(kClipOnly);
        if (!hurtAlready) {
            if (cGame::s_level != 8) {
                hero->setState(cActor::kStateHurt);
                BX_RETURN_IF_PENDING(kClipOnly);
            }
            if (floor) hero->speedY = Z::BOUNCE_SPEED;
            else if (cGame::s_level != 8) hero->speedY = cGame::s_level == 9 ? Z::BOUNCE_SPEED / 4 : Z::BOUNCE_SPEED;
        }
        return kClipOnly;
    }
    // A floor contact passes. Any other contact hurts the hero and sends it the opposite way to
    // the bounce.
    if (bits & cActor::kPolyPushDown) {
        if (floor) return kPass;
        hero->onMessage(platform, cActor::kMsgHit, platform->x, platform->y, kHarmDamage);
        BX_RETURN_IF_PENDING(kPass);
        hero->setState(cActor::kStateHurt);
        BX_RETURN_IF_PENDING(kPass);
        hero->speedY = jt::neg(Z::BOUNCE_SPEED);
        if (asHero) asHero->wallPush(dx, dy);
        return kPass;
    }
    if (onCarrier && ceiling) return kPass;
    // While riding a rising lift, floor segments are ignored.
    if (onCarrier && floor && ground->speedY < 0) return kPass;
    if (floor) {
        if (isLandingState(hero->state)) hero->setState(cHero::kStateLanding);
        else if ((hero->flags & cActor::kFlagSliding) && hero->prevGroundId < 0 && asHero)
            asHero->landingSpeed = hero->speedY;
        return kAccept;
    }
    if (wall) {
        if (hero->state == cHero::kStateWalk || hero->state == cHero::kStateLiftRise) cHero::s_wallContact = true;
        // Step is answered only while rising off polyline ground.
        return ground && (ground->paramFlags & cActor::kParamFlagPolyline) && hero->moveY < 0 ? kStep : kAccept;
    }
    return kAccept;
}

}  // namespace

// The last argument is unnamed and unused.
jint cActor::applyContact(cActor* other, jint kind, jint contactBits, jint dx, jint dy, bool) {
    BX_RETURN_IF_NULL(other, kAccept);
    switch (type) {
        case kTypeHero:
            if (isDying()) return kAccept;
            if (kind == 1)
                return classId() == CID_cHero ? static_cast<cHero*>(this)->contactReaction(other, contactBits)
                                              : kAccept;
            if (kind != 5) return kAccept;
            // A switched-off platform passes before any hero rule runs.
            if (other->flags & kFlagSwitchedOff) return kPass;
            return heroSegmentContact(this, other, contactBits, dx, dy);
        case kTypeSubmarine:
            if (kind != 5) return kAccept;
            // The segment's vector is recorded and the move stopped. Pass keeps the wall out of
            // the contact record.
            cSubmarine::s_wallHit = 1;
            cSubmarine::s_wallX = dx;
            cSubmarine::s_wallY = dy;
            moveX = moveY = 0;
            return kPass;
        case kTypeDropped:
            if (kind != 5) return kAccept;
            // The drop lands only on a floor contact without the 0x380 bits.
            if ((contactBits & kDirFloor) && !(contactBits & 0x380)) {
                setState(kBulletLanded);
                return kAccept;
            }
            return kPass;
        default:
            return kAccept;
    }
}

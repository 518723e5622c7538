// Actor states: behaviour records {state, animation, duration ms, speed, next state} found by state,
// entering a state (events 18 and 10, the record's speed along the angle), setting one (with the
// record's animation or animation code), the per-type animation remaps, the animation player and its
// advance with the frame offsets of motion-from-animation actors.
// Invariant: behaviourRecord indexes table behaviourId of cGame::s_behaviours, or is -1.
#include "actors/cactor.h"

#include "actors/chero.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bsprite.h"
#include "sprites/bxlib_player.h"

namespace {

// Negative values in a record's animation field are codes rather than animations: -2 hides the
// actor and leaves its animation alone, -3 shows it again, -4 keeps whatever is playing, and -1 on
// a hidden actor leaves it hidden without choosing one.
constexpr jint kAnimNone = -1, kAnimHide = -2, kAnimShow = -3, kAnimKeep = -4;

// Gives null when there is no index, when behaviourId is outside it, or when the entry there is
// not an ObjectArray, so callers only test the result.
ObjectArray* behaviourTable(jint behaviourId) {
    ObjectArray* index = cGame::s_behaviours;
    if (!index || behaviourId < 0 || behaviourId >= index->length) return nullptr;
    Object* t = index->get(behaviourId);
    return t && t->classId() == CID_ObjectArray ? static_cast<ObjectArray*>(t) : nullptr;
}

// A slot that is empty or holds anything other than a ShortArray counts as no record.
ShortArray* behaviourRecordAt(ObjectArray* table, jint i) {
    if (!table || i < 0 || i >= table->length) return nullptr;
    Object* r = table->get(i);
    return r && r->classId() == CID_ShortArray ? static_cast<ShortArray*>(r) : nullptr;
}

}  // namespace

// A linear scan in which the first record whose word 0 equals s wins, so a duplicate later in the
// table is never reached; it gives -1 when the table or a match is missing.
jint cActor::findBehaviourRecord(jint s) const {
    ObjectArray* table = behaviourTable(behaviourId);
    if (!table) return -1;
    for (jint i = 0; i < table->length; ++i) {
        ShortArray* r = behaviourRecordAt(table, i);
        if (r && r->get(0) == s) return i;
    }
    return -1;
}

// Reads 0 for every field while the actor has no record (behaviourRecord -1).
jint cActor::getBehaviourField(jint k) const {
    ShortArray* r = behaviourRecordAt(behaviourTable(behaviourId), behaviourRecord);
    return r ? r->get(k) : 0;
}

// behaviourSpeed keeps the magnitude, and the two components come from the cosine table at a and
// at a quarter turn back from a.
void cActor::setMotion(jint speed, jint a) {
    behaviourSpeed = speed;
    speedX = scaleByCos(speed, a);
    speedY = scaleBySin(speed, a);
}

void cActor::setAcceleration(jint a, jint dir) {
    accelX = scaleByCos(a, dir);
    accelY = scaleBySin(a, dir);
}

// Speed and acceleration both point along dir; a is only the acceleration's magnitude.
void cActor::setMotionAndAcceleration(jint speed, jint a, jint dir) {
    setMotion(speed, dir);
    setAcceleration(a, dir);
}

// A negative speed is only recorded and the current velocity is left as it was.
void cActor::setBehaviourSpeed(jint speed) {
    if (speed < 0) behaviourSpeed = speed;
    else setMotion(speed, angle);
}

void cActor::enterState(jint s) {
    onEvent(this, kEventStateLeft, 0, 0, state);
    BX_RETURN_IF_PENDING();
    // A state held in pendingState takes the place of s.
    const jint target = pendingState != kNoState ? pendingState : s;
    stateTime = 0;
    stateEntryFrame = cGame::s_frameCounter;
    behaviourRecord = findBehaviourRecord(target);
    if (behaviourRecord != -1) {
        // Record speeds are whole units shifted into 8.8: a record speed of 3 moves at 768.
        const jint speed = getBehaviourField(3) << 8;
        if (speed >= 0) setMotion(speed, angle);
        else behaviourSpeed = speed;
    } else {
        // A state without a record stops the actor but keeps its angle.
        setMotion(0, angle);
    }
    previousState = state;
    state = target;
    onEvent(this, kEventStateEntered, 0, 0, target);
}

void cActor::setState(jint s) {
    pendingState = -1;
    enterState(s);
    BX_RETURN_IF_PENDING();
    const bool hadRecord = behaviourRecord != -1;
    if (hadRecord) {
        const jint animation = getBehaviourField(1);
        const jint duration = getBehaviourField(2);
        // The animation plays once when the duration is negative, or zero with a next state in
        // field 4; otherwise it loops (-1).
        const jint loops = (duration < 0 || (duration == 0 && getBehaviourField(4) != -1)) ? 1 : -1;
        if (animation == kAnimHide) {
            flags |= kFlagHidden;
        } else if ((flags & kFlagHidden) && animation != kAnimNone) {
            chooseStateAnim(animation, loops);
        } else if (animation == kAnimShow) {
            flags &= ~kFlagHidden;
        } else if (animation != kAnimKeep) {
            chooseStateAnim(animation, loops);
        }
    }
    if (state == kStateDead) {
        // A dead state without a record hides the actor. Dead actors are deactivated whether or
        // not they have one.
        if (!hadRecord) flags |= kFlagHidden;
        deactivate(true);
    }
}

void cActor::chooseStateAnim(jint animation, jint loops) {
    if (!player) return;
    // When the same animation restarts, the current frame offset is kept as the base of
    // motion-from-animation; a different animation starts from zero.
    if (flags & kFlagAnimMotion) {
        if (player->anim == animation) {
            animOffsetX = getFrameOffsetX() << 8;
            animOffsetY = getFrameOffsetY() << 8;
        } else {
            animOffsetX = animOffsetY = 0;
        }
    }
    jint chosen = animation;
    if (type == kTypeHero) {
        jint& i = cHero::s_aimIndex;
        switch (state) {
            // Aim index 2 gives animation (2 + 15) * 2 = 34 while shooting and 2 * 2 + 31 = 35
            // when the shot ends.
            case cHero::kStateShot: chosen = (i + 15) * 2; break;
            case cHero::kStateShotEnd: chosen = i * 2 + 31; break;
            case cHero::kStateHangShot:
            case cHero::kStateHookShot: chosen = i * 2 + 11; break;
            case cHero::kStateHangShotEnd:
            case cHero::kStateHookShotEnd: chosen = (i + 6) * 2; break;
            case cHero::kStateStrike:
                // The fold from 4 to 3 is written back into s_aimIndex itself, so it lasts after
                // the strike.
                if (i == 4) i = 3;
                chosen = i + 45;
                break;
            default: break;
        }
    } else if (type == kTypeRacer) {
        // d is the racer's distance from the course's middle. With d = 64000, animation 0 becomes
        // 6 - 3 = 3, or 12 while key 2 is held, and animation 7 becomes 8.
        const jint d = x >= Z::HALF_WIDTH ? x - Z::HALF_WIDTH : Z::HALF_WIDTH - x;
        if (animation == 0) chosen = (cGame::isKeyDown(2) ? 9 : 0) + 6 - jt::div(6 * d, 128000);
        else if (animation == 7) chosen = 8 - jt::div(d, 128000);
    } else if (type == kTypeRival && animation == 0) {
        // The rival shows animation 1 only strictly between T156 and T157, and it always loops.
        chosen = (Z::T156 < x && x < Z::T157) ? 1 : 0;
        loops = -1;
    }
    player->SetAnim(chosen, loops);
}

Bsprite* cActor::createAnimPlayer() {
    const jint slot = cGame::getTypeSprite(type, 0);
    if (slot < 0) return nullptr;
    // Slots below 64 set a bit in a two-word mask: slot 37 sets bit 5 of word 1.
    if (slot < 64) cGame::s_spriteMask[slot >> 5] |= jt::shl(1, slot & 31);
    ObjectArray* sprites = cGame::s_sprites;
    Object* s = sprites && slot < sprites->length ? sprites->get(slot) : nullptr;
    if (!s || s->classId() != CID_Bsprite) return nullptr;
    auto* sprite = static_cast<Bsprite*>(s);
    // The player starts at the actor's pixel position, takes its flip bits from parameter 4, and
    // takes a starting animation from parameter 6 only when there are at least 7 parameters.
    player = Runtime::make<BXLibPlayer>(static_cast<ASprite*>(sprite), cGame::fixedToInt(x), cGame::fixedToInt(y));
    BX_RETURN_IF_NULL(player, nullptr);
    player->flags = param(4) & kFlagFlips;
    if (params && params->length >= 7) player->SetAnim(param(6), -1);
    return sprite;
}

void cActor::advanceAnimation() {
    BX_RETURN_IF_NULL(player);
    if (flags & kFlagAnimMotion) {
        // The offsets are read before the player advances, so they belong to the frame that was
        // just shown.
        animOffsetX = getFrameOffsetX() << 8;
        animOffsetY = getFrameOffsetY() << 8;
    }
    player->Update(cGame::s_frameTime);
}

IntArray* cActor::getAnimRect(IntArray* rect) {
    // Gives null while no animation has been chosen (anim below 0).
    if (!player || player->anim < 0) return nullptr;
    computeFrameRect(rect);
    return rect;
}

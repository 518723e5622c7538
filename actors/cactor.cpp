// cActor's construction, its statics and their start-up steps, and the set-up of a new actor:
// from its record (initFromParams) and by its type (initByType). Records come from level data: every
// element past the record's end reads as 0 (param), so a short record never reads past it.
#include "actors/cactor.h"

#include "actors/actor_kinds.h"
#include "actors/cenemy.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/new_instance_factory.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "sprites/bxlib_player.h"

// The statics hold per-program work arrays and constants, grouped in kStartValues under
// StaticLifetime::kProgram, and per-level hit and contact state, grouped in kLevelStartValues
// under StaticLifetime::kLevel.
ObjectArray* cActor::s_lists = nullptr;
jint cActor::s_targetMask[4] = {};
cActor* cActor::s_lastHit = nullptr;
IntArray* cActor::s_attackRect = nullptr;
cActor* cActor::s_hitActor = nullptr;
ObjectArray* cActor::s_frameImages = nullptr;
IntArray* cActor::s_vec2 = nullptr;
IntArray* cActor::s_cornerX = nullptr;
IntArray* cActor::s_cornerY = nullptr;
ShortArray* cActor::s_cornerSign = nullptr;
IntArray* cActor::s_searchRect = nullptr;
IntArray* cActor::s_viewScratch = nullptr;
IntArray* cActor::s_contacts = nullptr;
jint cActor::s_contactCount = 0;
jint cActor::s_contactPasses = 0;
cActor* cActor::s_groundActor = nullptr;
jbyte cActor::s_heroCarried = 0;
jint cActor::s_heroGunEnergyStart = 0;
jint cActor::s_contactLimit = 0;
jint cActor::s_enemyCountdown = 0;
jint cActor::s_enemyBossFlag = 0;
jint cActor::s_enemyAngleWide = 0;
jint cActor::s_enemyAngleNarrow = 0;

namespace {
// The work arrays staticInit makes and the constants of the two set-up steps.
const StaticStartValues kStartValues(StaticLifetime::kProgram, &cActor::s_lists, &cActor::s_attackRect,
                                     &cActor::s_frameImages, &cActor::s_vec2, &cActor::s_cornerX, &cActor::s_cornerY,
                                     &cActor::s_cornerSign, &cActor::s_searchRect, &cActor::s_viewScratch,
                                     &cActor::s_contacts, &cActor::s_heroGunEnergyStart, &cActor::s_contactLimit,
                                     &cActor::s_enemyCountdown, &cActor::s_enemyBossFlag, &cActor::s_enemyAngleWide,
                                     &cActor::s_enemyAngleNarrow);
// Only the target mask, the last and current hit actors, the contact counters, the ground actor
// and the carried byte are grouped under the level lifetime, apart from the work arrays and
// constants above.
const StaticStartValues kLevelStartValues(StaticLifetime::kLevel, &cActor::s_targetMask, &cActor::s_lastHit,
                                          &cActor::s_hitActor, &cActor::s_contactCount, &cActor::s_contactPasses,
                                          &cActor::s_groundActor, &cActor::s_heroCarried);
}  // namespace

namespace {

// The ten cActor fields that hold object references, registered with the runtime under CID_cActor
// by kActorRefsReg.
const uint32_t kActorRefs[] = {
    BX_REF_FIELD(cActor, params),    BX_REF_FIELD(cActor, linked),        BX_REF_FIELD(cActor, localBox),
    BX_REF_FIELD(cActor, collisionRect), BX_REF_FIELD(cActor, scratchRect), BX_REF_FIELD(cActor, next),
    BX_REF_FIELD(cActor, prev),      BX_REF_FIELD(cActor, inList),        BX_REF_FIELD(cActor, typeData),
    BX_REF_FIELD(cActor, player)};
const RefFieldRegistration kActorRefsReg(CID_cActor, kActorRefs);

// The thirteen statics that hold references; plain ints such as s_contactCount and the
// s_targetMask ints are not listed.
const StaticRefRegistration kStatics(CID_cActor, &cActor::s_lists, &cActor::s_lastHit, &cActor::s_attackRect,
                                     &cActor::s_hitActor, &cActor::s_frameImages, &cActor::s_vec2, &cActor::s_cornerX,
                                     &cActor::s_cornerY, &cActor::s_cornerSign, &cActor::s_searchRect,
                                     &cActor::s_viewScratch, &cActor::s_contacts, &cActor::s_groundActor);

const StaticInitRegistration kStaticInit("cActor::staticInit", &cActor::staticInit);
const StaticInitRegistration kConstants("cActor constants", &cActor::setConstants);
// setTimingStatics reads cGame::s_angleFullTurn, so that value must already be set when this step
// runs, or both enemy angles come out of a zero turn.
const StaticInitRegistration kTiming("cActor timing statics", &cActor::setTimingStatics);

// Each of the four actor classes gets a factory under its own class id.
const NewInstanceRegistration kActorNew(CID_cActor, &newInstanceOf<cActor>);
const NewInstanceRegistration kHeroNew(CID_cHero, &newInstanceOf<cHero>);
const NewInstanceRegistration kEnemyNew(CID_cEnemy, &newInstanceOf<cEnemy>);
const NewInstanceRegistration kSubmarineNew(CID_cSubmarine, &newInstanceOf<cSubmarine>);

// Returns null when the runtime cannot make the array, which is why callers test the result before
// using it.
IntArray* intArray(jint n, std::initializer_list<jint> values = {}) {
    IntArray* a = Runtime::newIntArray(n);
    if (a) a->fill(values);
    return a;
}

// The player's meters at a level's start, for the hero and the racer alike; a retry after a loss
// keeps the lives left, so losing the level again and again ends the game.
void startPlayerMeters() {
    // Lives are reset unless the last state was a loss: difficulty 1 gives 4, difficulty 2 gives
    // 3; a retry keeps what is left.
    if (cGame::s_prevState != cGame::kStateHeroLost) cHero::s_lives = 5 - cGame::s_difficulty;
    // Difficulty 1 starts with 1500 gun energy, every other difficulty with 1000.
    cHero::s_gunEnergy = cGame::s_difficulty == 1 ? 1500 : 1000;
    cHero::s_savedEnergy = 100;
}

// Z::s_updateOrders is read as flat (type, order) pairs; the first pair whose type matches wins,
// e.g. {2, 10001, 5, 49} gives type 5 order 49. A trailing odd element is skipped by the i + 1
// bound, and a null table or no match gives 50.
jint updateOrderOf(jint type) {
    IntArray* pairs = Z::s_updateOrders;
    if (pairs) {
        for (jint i = 0; i + 1 < pairs->length; i += 2)
            if (pairs->get(i) == type) return pairs->get(i + 1);
    }
    return 50;
}

}  // namespace

// If s_frameImages cannot be made, the loop stops at once and no inner arrays are made; each of
// its 5 slots otherwise holds an array of 10 images.
void cActor::staticInit() {
    s_lists = Runtime::newObjectArray(CID_cActor, kListCount);
    s_attackRect = intArray(4);
    s_frameImages = Runtime::newObjectArray(CID_ObjectArray, 5);
    for (jint i = 0; s_frameImages && i < 5; ++i)
        s_frameImages->set(i, Runtime::newObjectArray(CID_javax_microedition_lcdui_Image, 10));
    s_vec2 = intArray(2);
    s_cornerX = intArray(4, {128, -128, 128, -128});
    // In 8.8 units 128 is half a pixel: with s_cornerX, corner 0 is (+,-), 1 (-,-), 2 (+,+), 3
    // (-,+); s_cornerSign marks the two top corners 1 and the two bottom ones -1.
    s_cornerY = intArray(4, {-128, -128, 128, 128});
    s_cornerSign = Runtime::newShortArray(4);
    if (s_cornerSign) s_cornerSign->fill({1, 1, -1, -1});
    s_searchRect = intArray(4);
    s_viewScratch = intArray(4);
    s_contacts = intArray(20);
}

void cActor::setConstants() {
    s_heroGunEnergyStart = 1500;
    s_contactLimit = 4;
}

void cActor::setTimingStatics() {
    s_enemyCountdown = 3000;
    s_enemyBossFlag = 0;
    // A full turn of 360 would give 160 for the wide angle and 20 for the narrow one.
    s_enemyAngleWide = jt::div(cGame::s_angleFullTurn * 160, 360);
    s_enemyAngleNarrow = jt::div(cGame::s_angleFullTurn * 20, 360);
}

// Every id and pending or previous state starts at -1, meaning none; next, prev and inList have
// one slot per list, so an actor can sit in each list once.
void cActor::init() {
    state = 0;
    pendingState = previousState = angle = -1;
    contactId = groundId = prevGroundId = prevContactId = -1;
    behaviourId = behaviourRecord = -1;
    localBox = intArray(4);
    collisionRect = intArray(4);
    scratchRect = intArray(4);
    next = Runtime::newObjectArray(CID_cActor, kListCount);
    prev = Runtime::newObjectArray(CID_cActor, kListCount);
    inList = Runtime::newBooleanArray(kListCount);
}

// Only the three constant interfaces answer, with this object; any other class id gives null.
void* cActor::getInterface(jint classId) {
    switch (classId) {
        case CID_IActorType:
        case CID_IConst:
        case CID_IDef:
            return static_cast<Object*>(this);   // constant interfaces: nothing to call
        default:
            return nullptr;
    }
}

// Returns null when the actor cannot be made. The record is read before the actor joins the list;
// initByType is not called here.
cActor* cActor::create(jint type, jint list, ShortArray* params) {
    cActor* a = Runtime::make<cActor>();
    BX_RETURN_IF_NULL(a, nullptr);
    a->initFromParams(type, params);
    a->addToList(list);
    return a;
}

// A null record, a negative index or one past the end all read 0, so optional trailing fields need
// no length checks.
jint cActor::param(jint k) const {
    if (!params || k < 0 || k >= params->length) return 0;
    return params->get(k);
}

// Record layout: value 1 id, 2 x, 3 y, 4 flags, 5 the record's flags.
void cActor::initFromParams(jint t, ShortArray* p) {
    type = t;
    params = p;
    id = param(1);
    // Positions are taken as unsigned 16-bit pixels and shifted into 8.8: 100 becomes 25600, and
    // -1 becomes 65535 pixels rather than -1.
    x = (param(2) & 0xFFFF) << 8;
    y = (param(3) & 0xFFFF) << 8;
    flags = param(4);
    paramFlags = param(5);
    animOffsetX = animOffsetY = 0;
    createAnimPlayer();
    // The hero or racer takes the camera and snaps it once; an actor the camera already follows
    // does not snap it again.
    if ((type == kTypeHero || type == kTypeRacer) && cGame::s_cameraFollow != this) {
        cGame::s_cameraFollow = this;
        cGame::s_cameraSnap = 1;
    }
}

// The row's motion, flags and typeData come first, so a case below may replace typeData or add
// flags; the update order and boxes are worked out last, from the final flags and typeData.
void cActor::initByType() {
    // What the kind's row gives; its case below does what depends on the record, level or game.
    const actor_kinds::SetUp& kind = actor_kinds::setUpOf(type);
    if (actor_kinds::hasGravity(kind.motion)) flags |= kFlagGravity;
    if (actor_kinds::hasGround(kind.motion)) flags |= kFlagGround;
    flags |= kind.flags;
    if (kind.typeData > 0) typeData = intArray(kind.typeData);
    // Coming straight from a level end, the meters and special shots carry over; any other way in
    // restarts them.
    const bool levelGoesOn = cGame::s_prevState == cGame::kStateLevelEnd;
    switch (type) {
        case kTypeHero: {
            if (!levelGoesOn) {
                startPlayerMeters();
                cHero::s_specialShots = 0;
            }
            // Every level starts in the full move set; a checkpoint brings basic mode back afterwards.
            // The effects of a strike or shot went with the last level's actors.
            cHero::s_basicMode = 0;
            cHero::s_impactEffect = cHero::s_shotEffect = nullptr;
            if (classId() == CID_cHero) {
                auto* hero = static_cast<cHero*>(this);
                hero->maxEnergy = 100;
                // On level 8 the hero starts full, and the saved energy matches it.
                if (cGame::s_level == 8) {
                    hero->energy = hero->maxEnergy;
                    cHero::s_savedEnergy = hero->energy;
                }
            }
            break;
        }
        case kTypeZone:
            // A track switch finds its two platforms and a grab edge the ledge it stands the hero on.
            if (param(8) == kZoneTrackSwitch) {
                typeData = intArray(5);
                findSwitchPlatforms();
            } else if (param(8) == kZoneGrabEdge) {
                typeData = intArray(2);
                findZoneSegment();
            }
            BX_RETURN_IF_PENDING();
            break;
        case kTypeGeyser:
            // Fields 7..13 are left, top, inner-left, unused, inner-right, bottom and right,
            // relative to the record's position; the array holds 0, then the top y, bottom y, left
            // x, inner-left x, inner-right x and right x in 8.8. E.g. y0 100 with top -20 stores
            // 80 << 8 = 20480.
            if (typeData) {
                const jint x0 = param(2), y0 = param(3);
                typeData->fill({0, (y0 + param(8)) << 8, (y0 + param(12)) << 8, (x0 + param(7)) << 8,
                                (x0 + param(9)) << 8, (x0 + param(11)) << 8, (x0 + param(13)) << 8});
            }
            break;
        case kTypeCarriage:
            angle = cGame::atan2(param(9) - param(7), param(10) - param(8));
            // The from and to offsets become absolute 8.8 points; the last value is 0 when both
            // ends share a y, else 1.
            if (typeData)
                typeData->fill({x + (param(7) << 8), y + (param(8) << 8), x + (param(9) << 8), y + (param(10) << 8),
                                param(8) == param(10) ? 0 : 1});
            break;
        case kTypeRacer:
            if (!levelGoesOn) startPlayerMeters();
            break;
        case kTypeHazard:
            // Without a record a hazard gets no typeData; value 9 is its kind, and a kind outside
            // 0..4 gets none either.
            if (!params) break;
            switch (param(9)) {
                case 0: typeData = intArray(1); break;
                case 1:
                case 2:
                    typeData = intArray(2);
                    flags |= kFlagHidden;
                    break;
                case 3:
                    typeData = intArray(1);
                    flags |= kFlagHidden | kFlagGravity | kFlagGround;
                    break;
                case 4:
                    typeData = intArray(2);
                    flags |= kFlagHidden;
                    break;
                default: break;
            }
            break;
        case kTypeGate:
            if (param(7) == 0) flags |= kFlagContactKind;
            break;
        case kTypeSpinner: {
            const jint r = cGame::getRandom(0, 256);
            // Maps r to one of two bands: 0 gives 32, 127 gives 95, 128 gives 160, 255 gives 223,
            // so angles 96..159 never come out.
            angle = r < 128 ? (r + 64) >> 1 : (r + 192) >> 1;
            break;
        }
        case kTypeSentry:
            // A sentry whose watch field (value 11) is 1 starts hidden.
            if (param(11) == 1) flags |= kFlagHidden;
            break;
        case kTypeOrbiter:
            // The start angle (value 9) and the centre are stored before y moves down by the
            // radius (value 7); doing it the other way would store the moved point as the centre.
            if (typeData) typeData->fill({param(9), x, y});
            y += param(7) << 8;
            break;
        default: break;
    }
    // Only an actor with an animation player gets the init event, whose c carries the type so the
    // class can choose its behaviour id, and then enters its current state.
    if (player) {
        player->SetFrame(0);
        player->time = 0;
        onEvent(this, kEventInit, 0, 0, type);
        BX_RETURN_IF_PENDING();
        enterState(state);
        BX_RETURN_IF_PENDING();
    }
    updateOrder = updateOrderOf(type);
    updateBoxes();
}

// A segment collision does nothing for a plain cActor.
void cActor::collideSegment(cActor*, jint) {}

// Both axes' speed and acceleration go to 0; the position is kept.
void cActor::stopMotion() { speedX = speedY = accelX = accelY = 0; }

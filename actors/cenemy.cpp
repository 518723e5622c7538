// cEnemy's construction, set-up from the parameter tables, per-frame update and hit reaction.
#include "actors/cenemy.h"

#include <cstdint>

#include "actors/actor_kinds.h"
#include "actors/chero.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/static_start_values.h"
#include "sprites/bxlib_player.h"

namespace {

// Index of the score entry in cGame::s_levelStats, bumped by scoreValue on a killing hit.
constexpr jint kStatScore = 2;

// False without a hero; while it holds, a patroller's recoil sets no invulnerable time.
bool heroShooting() { return cGame::s_hero && cHero::isShootState(cGame::s_hero->state); }

// Languages whose texts make the type-32 boss tougher and change its hurt animations.
bool longTextLanguage() {
    const jint l = cGame::s_language;
    return l == 1 || l == 2 || l == 4 || l == 5;
}

}  // namespace

// hitTimer starts at -1 so the first hit lands, since onMessage ignores hits while it is 0 or
// more.
void cEnemy::init() {
    health = maxHealth = damage = scoreValue = 0;
    cActor::init();
    hitTimer = -1;
}

cEnemy* cEnemy::create(jint type, ShortArray* params) {
    cEnemy* e = Runtime::make<cEnemy>();
    BX_RETURN_IF_NULL(e, nullptr);
    e->initFromParams(type, params);
    e->addToList(kListLevel);
    return e;
}

jint cEnemy::behaviourIdOf(jint type) { return actor_kinds::behaviourOf(type, actor_kinds::kEnemy); }

// Difficulty 1 reads s_enemyParams1 and any other value reads s_enemyParams2; a type with no row
// keeps the zeros init left.
void cEnemy::applyParams() {
    ObjectArray* table = cGame::s_difficulty == 1 ? Z::s_enemyParams1 : Z::s_enemyParams2;
    BX_RETURN_IF_NULL(table);
    for (jint i = 0; i < table->length; ++i) {
        auto* row = static_cast<ShortArray*>(table->get(i));
        // Null, short or other-type rows are skipped; columns 1 to 3 hold hit points, damage and
        // score.
        if (!row || row->length < Z::kEnemyParamSize || row->get(0) != type) continue;
        maxHealth = health = row->get(1);
        damage = row->get(2);
        scoreValue = row->get(3);
    }
}

void cEnemy::onEvent(cActor*, jint event, jint, jint, jint c) {
    switch (event) {
        case kEventInit:
            applyParams();
            // Runs after applyParams, so 700 replaces the table's hit points for both current and
            // maximum.
            if (type == kTypeDroppingBoss && longTextLanguage()) maxHealth = health = 700;
            state = 0;
            behaviourId = behaviourIdOf(type);
            if (type == kTypeRacer) health = cHero::s_savedEnergy;
            // A new level's rock giant has dropped nothing yet.
            if (type == kTypeRockGiant) cHero::s_dropItem = nullptr;
            // The night king's first phase ends 300 hit points down.
            if (type == kTypeNightKing) setTypeValueOf(this, 0, jt::sub(maxHealth, 300));
            return;
        case kEventStateEntered: return onStateEntered(c);
        case kEventStateLeft: return onStateLeft(c);
        default: return;
    }
}

// Runs the shared update, then the type's routine, then the hit timer, and cuts the frame short at
// any step where the runtime reports something pending.
void cEnemy::update() {
    if (!(flags & kFlagActive)) return;
    updateCommon();
    BX_RETURN_IF_PENDING();
    updateByEnemyType();
    BX_RETURN_IF_PENDING();
    // Only the sign counts; held at the bottom of the range so a long level never wraps it positive.
    const jlong t = jlong{hitTimer} - cGame::s_frameTime;
    // Example: a hit sets 500; with 40 ms frames it reads 460, then 420, and after 13 frames it
    // reaches -20, when hits land again.
    hitTimer = t < INT32_MIN ? INT32_MIN : static_cast<jint>(t);
}

jbyte cEnemy::s_bossMinionRelease = 0;

namespace {
const StaticStartValues kStartValues(StaticLifetime::kLevel, &cEnemy::s_bossMinionRelease);
}  // namespace

void cEnemy::onMessage(cActor* sender, jint message, jint, jint, jint c) {
    if (message != kMsgHit) return;
    // A dying enemy, or one still inside its invulnerable time, takes no damage and shows no
    // spark.
    if ((state >= kStateDying && state <= kStateDyingLast) || hitTimer >= 0) return;
    if (sender && sender == cHero::s_shotEffect && type != kTypeFlyer) {
        spawnSpark((collisionRect->get(0) + collisionRect->get(2)) >> 1,
                   (collisionRect->get(1) + collisionRect->get(3)) >> 1, 5);
        BX_RETURN_IF_PENDING();
    }
    if (type == kTypeRacer && typeData && typeData->length > 3 && typeData->get(3) > 0) return;
    if (type == kTypeLurker && sender && sender->type == kTypeRide) return setState(kStateDying);
    // The night king takes no damage while guarded, aiming or firing, or while its orbiter swings.
    if (type == kTypeNightKing && (state == kKingGuarded || state == kKingAiming || state == kKingFiring ||
                                   (linked && linked->state == kOrbiterSwinging)))
        return;
    health = jt::sub(health, c);
    // A killing hit clamps health to 0; instead of dying, the racer goes to hurt and the minion
    // goes straight to dead.
    if (health < 1) {
        health = 0;
        setState(type == kTypeRacer ? kStateHurt : type == kTypeMinion ? kStateDead : kStateDying);
        BX_RETURN_IF_PENDING();
        IntArray* stats = cGame::s_levelStats;
        if (stats && stats->length > kStatScore) stats->set(kStatScore, jt::add(stats->get(kStatScore), scoreValue));
        return;
    }
    switch (type) {
        // Sentry and patroller refill health after each hit that does not kill, so only a single
        // hit of at least maxHealth destroys them.
        case kTypeSentry:
            health = maxHealth;
            if (param(11) == 1) setState(kSentryDucking);
            return;
        // Damage adds up in typeData slot 0, which updateType9 compares with 250; a giant with no
        // vertical speed is also thrown upward.
        case kTypeRockGiant:
            if (typeData && typeData->length > 0) typeData->set(0, jt::add(typeData->get(0), c));
            if (speedY == 0) speedY = -600 << 8;
            if (state == kGiantSitting) setState(kGiantStunned);
            BX_RETURN_IF_PENDING();
            hitTimer = kHitInvulnerableMs;
            return;
        case kTypePatroller:
            health = maxHealth;
            if (sender) setFlipped(sender->x < x);
            speedX = 0;
            setState(kPatrollerRecoil);
            BX_RETURN_IF_PENDING();
            // No invulnerable time is set while the hero shoots, so each shot can make it recoil
            // again.
            if (!heroShooting()) hitTimer = kHitInvulnerableMs;
            return;
        case kTypeRival: {
            IntArray* v = cGame::s_viewRect;
            if (state != kRaceBumped || !v || y <= v->get(1) || y >= v->get(3)) return;
            setState(kStateHurt);
            BX_RETURN_IF_PENDING();
            hitTimer = kHitInvulnerableMs;
            return;
        }
        case kTypeDroppingBoss:
            setState(kStateHurt);
            BX_RETURN_IF_PENDING();
            // The animation follows the remaining hundreds: 450 hit points gives 11 - 4 = 7 in
            // long-text languages, else 9. updateType32 sets the 10000 ms timer back to -1 once
            // the boss is above the view.
            if (player) player->SetAnim((longTextLanguage() ? 11 : 13) - health / 100, -1);
            hitTimer = 10000;
            return;
        default:
            setState(kStateHurt);
            BX_RETURN_IF_PENDING();
            hitTimer = kHitInvulnerableMs;
            return;
    }
}

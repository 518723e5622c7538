// cEnemy (class id 119, extends cActor): everything in a level with hit points: the enemies, the
// bosses and the alternate player. Set up from the difficulty's parameter table, hit with a short
// invulnerability, updated by the routine of its type.
// Invariant: behaviourId stays -1 for a type the enemy tables do not list; hitTimer is negative
// while the enemy can be hit.
#pragma once

#include "actors/cactor.h"

class cEnemy : public cActor {
public:
    // The race's states: the player (type 14) and its rival (type 21) race; the rival is bumped
    // aside; the player's finish and flight out of view.
    enum RaceState : jint {
        kRaceRacing = 1,
        kRaceBumped = 2,
        kRaceWonFlyingOff = 197,
        kRaceLostFalling = 198,
        kRaceLost = 199,
        kRaceFinishedFirst = 200,
        // The end states with a spare number either side: the camera and the pulsing picture let go.
        kRaceOverFirst = 196,
        kRaceOverLast = 201,
    };
    [[nodiscard]] static bool isRaceOver(jint s) { return s >= kRaceOverFirst && s <= kRaceOverLast; }
    // Each enemy type's own states (a number means one thing within its type's table).
    enum EnemyState : jint {
        // Type 4, the charger.
        kChargerApproach = 1, kChargerClimb = 12, kChargerDive = 150, kChargerCarry = 151,
        kChargerPoise = 152, kChargerLeave = 153,
        // Type 8, the grabber.
        kGrabberPatrol = 1, kGrabberWait = 12, kGrabberHolding = 170, kGrabberReach = 172,
        // Type 9, the rock giant.
        kGiantWalking = 1, kGiantSitting = 12, kGiantThrowing = 185, kGiantTurning = 186,
        kGiantStunned = 187, kGiantStruck = 188,
        // Type 25, the flyer.
        kFlyerSwoop = 1,
        // Type 32, the dropping boss.
        kDropperFalling = 3, kDropperDrop = 4, kDropperHidden = 12, kDropperBounce = 245,
        kDropperLeaving = 246, kDropperRiding = 247,
        // Type 37, the spinner.
        kSpinnerFalling = 3,
        // Type 38, the patroller.
        kPatrollerWalk = 1, kPatrollerRecoil = 18, kPatrollerStop = 250,
        // Type 41, the lurker.
        kLurkerSeize = 4, kLurkerThrow = 8, kLurkerLurk = 12,
        // Type 47, the sentry.
        kSentryWatching = 2, kSentryFiring = 4, kSentryRising = 175, kSentryLowering = 176,
        kSentryDucking = 177, kSentryShown = 178,
        // Type 48, the trap.
        kTrapSpringing = 4, kTrapResetting = 181, kTrapSnapping = 182,
        // Type 49, the nest.
        kNestReleasing = 12,
        // Type 51, the night king: hits pass over it while guarded, aiming or firing.
        kKingSummoning = 162, kKingRaising = 163, kKingGuarded = 165, kKingAiming = 166, kKingFiring = 167,
        // Type 52, the fountain: throws debris while it spouts.
        kFountainSpouting = 4,
        // States that only the enemies' entry and exit reactions name (no type's behaviour reaches them).
        kStateLeap = 204,           // thrown upwards
        kStateLand = 205,           // stops, then its table's stance
        kStateCrouchToLeap = 206,   // stops, then kStateLeap
        kStatePatrolTurn = 211,     // turns away from a level edge and runs
        kStateAmbush = 238,         // appears somewhere in view, facing the hero, dropped onto the ground
        kStateAmbushRetreat = 239,  // hidden as it leaves
        kStateSpend1 = 242,         // each of these three takes one from value 0
        kStateSpend2 = 243,
        kStateSpend3 = 244,
    };
    cEnemy() { setClassId(CID_cEnemy); }
    void init();
    [[nodiscard]] static cEnemy* create(jint type, ShortArray* params);
    void onEvent(cActor* sender, jint event, jint a, jint b, jint c) override;
    // The behaviour id of an enemy type, -1 for a type without a table.
    [[nodiscard]] static jint behaviourIdOf(jint type);

    jint health;
    jint maxHealth;
    jint damage;
    jint scoreValue;
    jint hitTimer;

    // --- Update, hits, set-up and state hooks (cenemy.cpp, cenemy_events.cpp) ---
    static constexpr jint kHitInvulnerableMs = 500;
    void update() override;
    void onMessage(cActor* sender, jint message, jint a, jint b, jint c) override;
    // Hit points, damage and score from the difficulty's table: the last row of the type wins.
    void applyParams();
    void onStateEntered(jint s);
    void onStateLeft(jint s);
    // Set by the type-51 boss while leaving its state 163 should release five minions.
    static jbyte s_bossMinionRelease;

    // --- Ordinary enemies' routines (cenemy_behaviours.cpp) ---
    void updateByEnemyType();
    // Whether the type has a routine of its own (the kinds' test holds every enemy kind to one).
    [[nodiscard]] static bool hasRoutine(jint type);
    void updateType4();
    void updateType8();
    void updateType23();
    void updateType25();
    void updateType37();
    void updateType38();
    void updateType41();
    void updateType47();
    void updateType48();
    void updateType49();
    void updateType52();
    void updateType65();
    // The attack against the hero's side (types 1 and 31) with this enemy's damage; the actor hit
    // is kept in s_lastHit.
    cActor* attackHeroSide();
    // A type-65 minion at this enemy's position (the nest's release).
    void releaseMinion();

    // --- The bosses (cenemy_bosses.cpp): the rock giant (9), the dropping boss (32) and the night
    // king (51), whose orbiter (type 53) is a plain cActor ---
    void updateType9();
    void updateType32();
    void updateType51();
    // The night king's orbiter: its `linked` actor when that is a type-53 actor, else null.
    [[nodiscard]] cActor* orbiter() const;

    // --- The race levels (cenemy_race.cpp): the player's racer and its rival ---
    void updateType14();
    void updateType21();
    // The heights the heads-up display shows for the two racers (8.8 y, the top of the course at 0).
    static jlong s_raceHeightPlayer;
    static jlong s_raceHeightRival;
};

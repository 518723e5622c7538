// The actors' numbers by name: types, the states every type shares, flag bits, messages (slot 10)
// and events (slot 9). Each has one name, and the code uses it: scripts/bare-actor-numbers lists a
// state or type still compared, cased or set as a number. A state that only one type enters is named
// beside that type's routine, or in its class header. Plain ints, no runtime types, so the level
// compiler and the content checker read the same names.
#pragma once

namespace actor_names {

// Actor types. Levels place 1..57 (actor_kinds.h says which); 58 and up are made only during play.
enum Type : int {
    kTypeNone = 0,
    kTypeHero = 1,
    kTypePlatform = 2,          // made from each polyline of the level
    kTypeCharger = 4,
    kTypeZone = 5,
    kTypeGeyser = 6,
    kTypeCarriage = 7,
    kTypeGrabber = 8,
    kTypeRockGiant = 9,
    kTypeSwitch = 10,
    kTypeCameraZone = 11,
    kTypePickup = 12,
    kTypePulse = 13,
    kTypeRacer = 14,            // the race levels' player
    kTypeCarrier = 15,
    kTypeType16 = 16,           // an enemy no level places
    kTypeWarpDoor = 18,
    kTypeObstacle = 19,
    kTypeCollectable = 20,
    kTypeRival = 21,
    kTypeProp = 22,
    kTypeGuardedTarget = 23,
    kTypeHazard = 24,
    kTypeFlyer = 25,
    kTypeLift = 29,
    kTypeGate = 30,
    kTypeAltTarget = 31,        // the second target of effects that aim at the hero
    kTypeDroppingBoss = 32,
    kTypeType33 = 33,           // drawn behind its neighbours on its first frame
    kTypeWatcher = 35,
    kTypeSubmarine = 36,
    kTypeSpinner = 37,
    kTypePatroller = 38,
    kTypeReleaser = 39,
    kTypeAirStation = 40,
    kTypeLurker = 41,
    kTypeRide = 42,
    kTypeDropper = 43,
    kTypeType44 = 44,           // the level's one type-44 actor is kept by the game
    kTypeSentry = 47,
    kTypeTrap = 48,
    kTypeNest = 49,
    kTypeNightKing = 51,
    kTypeFountain = 52,
    kTypeOrbiter = 53,
    kTypeType54 = 54,
    kTypeRock = 58,             // a falling rock
    kTypeRockPartner = 59,
    kTypeType60 = 60,
    kTypeEffect = 61,           // sparks, bursts, debris, casings: plays one animation
    kTypeSpawner = 63,
    kTypeDropped = 64,          // what a spawner drops
    kTypeMinion = 65,           // a boss's minion
};

// States every type may enter (the others belong to their type's routine).
enum State : int {
    kStateDead = -2,            // "next -2" of a behaviour record: the actor dies
    kNoState = -1,              // no pending state; "next -1" of a record: the state lasts
    kStateIdle = 0,
    kStateHurt = 5,
    kStateDying = 20,
    kStateDyingLast = 22,       // 20..22 are the dying states: attacks pass over them
};

// Messages (slot 10); a, b, c as the sender passes them.
enum Message : int {
    kMsgHit = 0,                // a: hit x, b: hit y, c: damage
    kMsgTypeSignal = 4,
    kMsgActivated = 6,
    kMsgDeactivated = 7,
    kMsgKilled = 8,
    kMsgCameraZoneTaken = 19,
    kMsgCameraZoneReleased = 20,
    kMsgScriptReleased = 25,    // a trigger script releases the actor (sender: the actor itself)
    kMsgScriptHeld = 28,        // a trigger script holds the actor (no sender)
    kMsgGrabPoint = 30,         // a: x, b: y of the edge the hero grabs
    kMsgLandingSpeed = 31,
    kMsgLiftZone = 33,          // b: the zone's top
    kMsgHook = 34,
    kMsgRelease = 35,           // c: the state the hero enters
    kMsgCarry = 36,
    kMsgKnockBack = 37,
    kMsgBouncePad = 38,
    kMsgBoarded = 39,           // the submarine to the hero: aboard
    kMsgHookedPulling = 100,
    kMsgHookedCoasting = 101,
    kMsgStruck = 102,
};

// Bits of the actor's flag word that the actor code tests or sets.
enum Flag : int {
    kFlagFlips = 3,             // the sprite's first horizontal and vertical flip
    kFlagHidden = 8,
    kFlagNoViewWake = 32,
    kFlagKeptActive = 128,
    kFlagAnimMotion = 256,      // moved by the animation's frame offsets
    kFlagGround = 1024,         // meets the platforms
    kFlagNoMove = 2048,
    kFlagGravity = 4096,
    kFlagContactKind = 16384,   // offers the hero a contact kind
    kFlagLift = 0x10000,
    kFlagHeroFrame = 0x118000,  // the hero's bits cleared every frame
    kFlagCarrier = 0x40000,
    kFlagFront = 0x800000,
    kFlagBehind = 0x1000000,
    kFlagActive = 0x2000000,
    kFlagKilled = 0x4000000,
    kFlagParked = 0x8000000,
    kFlagHeld = 0x40000000,
    kFlagSpawned = static_cast<int>(0x80000000u),
};

// Events (slot 9): the actor's own life; c carries the type or the state.
enum Event : int {
    kEventInit = 3,             // choose the behaviour id; c: type
    kEventStateEntered = 10,    // c: the new state
    kEventStateLeft = 18,       // c: the old state
};

}  // namespace actor_names

// cSubmarine's construction, its air statics and its stopMotion.
#include "actors/csubmarine.h"

#include "runtime/compiled.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "sprites/bxlib_player.h"

jint cSubmarine::s_airMs = 0;
jint cSubmarine::s_airMaxMs = 0;
jbyte cSubmarine::s_wallHit = 0;
jint cSubmarine::s_wallX = 0;
jint cSubmarine::s_wallY = 0;
BXLibPlayer* cSubmarine::s_enginePlayer = nullptr;

namespace {
// The air, wall-hit and engine-player statics are all handed over together under the level
// lifetime.
const StaticStartValues kStartValues(StaticLifetime::kLevel, &cSubmarine::s_airMs, &cSubmarine::s_airMaxMs,
                                     &cSubmarine::s_wallHit, &cSubmarine::s_wallX, &cSubmarine::s_wallY,
                                     &cSubmarine::s_enginePlayer);
}  // namespace

namespace {
// The engine player is the only pointer among the statics, and it alone is also registered as a
// static reference under this class id.
const StaticRefRegistration kStatics(CID_cSubmarine, &cSubmarine::s_enginePlayer);
}  // namespace

cSubmarine* cSubmarine::create(ShortArray* params) {
    cSubmarine* s = Runtime::make<cSubmarine>();
    // A failed allocation returns null here, before any parameters are read or the list is joined.
    BX_RETURN_IF_NULL(s, nullptr);
    s->initFromParams(36, params);
    s->addToList(kListLevel);
    return s;
}

void cSubmarine::stopMotion() {
    cActor::stopMotion();
    // Zeroing behaviourSpeed matters because applyVelocity rebuilds speedX and speedY from it and
    // course, so a leftover value would set the vehicle moving again.
    thrust = 0;
    behaviourSpeed = 0;
}

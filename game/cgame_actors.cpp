// The actor table (sorted by id, its id base, search, removal), the activation pass, the update walk,
// the draw collection, and the actors' creation: from the level's records and at run time.
// The records are level data: a record that runs past the item ends the reading, one of fewer than
// six values (no type, id, position and flags) or of a type no level places makes no actor, each
// logged by pack, item and record; a full table refuses the actor.
#include "game/cgame_actors.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/actor_kinds.h"
#include "actors/cactor.h"
#include "actors/cenemy.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/log.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "runtime/string.h"
#include "sprites/bsprite.h"
#include "sprites/bxlib_player.h"

ObjectArray* cGameActors::s_actorTable = nullptr;
jint cGameActors::s_actorCount = 0;
jint cGameActors::s_actorIdBase = 0;
cActor* cGameActors::s_hero = nullptr;
cActor* cGameActors::s_altPlayer = nullptr;
cActor* cGameActors::s_type21Actor = nullptr;
cActor* cGameActors::s_type44Actor = nullptr;
jbyte cGameActors::s_pulseActive = 0;
jint cGameActors::s_pulseFrames = 0;
bool cGameActors::s_tableFullLogged = false;
cActor* cGameActors::s_vehicle = nullptr;
bool cGameActors::s_inVehicle = false;

namespace {

// The update walk's snapshot of the list: a root, so an actor that leaves the table during the walk
// stays alive until the walk has passed it.
ObjectArray* g_updateSnapshot = nullptr;

const StaticRefRegistration kStatics(CID_cGame, &cGameActors::s_actorTable, &cGameActors::s_hero,
                                     &cGameActors::s_altPlayer, &cGameActors::s_type21Actor,
                                     &cGameActors::s_type44Actor, &g_updateSnapshot);
const StaticStartValues kStartValues(StaticLifetime::kLevel, &cGameActors::s_actorTable, &cGameActors::s_actorCount,
                                     &cGameActors::s_actorIdBase, &cGameActors::s_hero, &cGameActors::s_altPlayer,
                                     &cGameActors::s_type21Actor, &cGameActors::s_type44Actor,
                                     &cGameActors::s_pulseActive, &cGameActors::s_pulseFrames,
                                     &cGameActors::s_tableFullLogged, &g_updateSnapshot);

const StaticRefRegistration kVehicleStatics(CID_cGame, &cGameActors::s_vehicle);
const StaticStartValues kVehicleStartValues(StaticLifetime::kLevel, &cGameActors::s_vehicle, &cGameActors::s_inVehicle);

constexpr jint kMinRecordValues = 6;
constexpr jint kNearViewDistance = 1200;

cActor* asActor(Object* o) { return static_cast<cActor*>(o); }

// The class the type's kind makes.
cActor* createByType(jint type, ShortArray* record) {
    switch (actor_kinds::classOf(type)) {
        case actor_kinds::kHero: return cHero::create(record);
        case actor_kinds::kSubmarine: return cSubmarine::create(record);
        case actor_kinds::kEnemy: return cEnemy::create(type, record);
        default: return cActor::create(type, cActor::kListLevel, record);
    }
}

bool tableHasRoom() {
    if (cGame::s_actorTable && cGame::s_actorCount < cGame::s_actorTable->length) return true;
    if (!cGame::s_tableFullLogged) {
        Log::warn("actors: the actor table is full (%d actors); no more are made", cGame::s_actorCount);
        cGame::s_tableFullLogged = true;
    }
    return false;
}

jint idAt(jint i) { return asActor(cGame::s_actorTable->get(i))->id; }

bool isLevelType(jint type) { return actor_kinds::isPlaced(type); }

// One line for a record of the level's actor item (item 0 of its pack) that is skipped or ends
// the reading.
template <class... Args>
void logRecord(jint index, jint at, const char* what, Args... args) {
    String* pack = cGame::levelPackName();
    const std::string name = pack ? pack->toCString() : std::string("?");
    char detail[160];
    std::snprintf(detail, sizeof detail, what, args...);
    Log::warn("actors: record %d (byte %d) of item 0 of pack \"%s\" %s", index, at, name.c_str(), detail);
}

// Walks the level's actor item and calls made(index, at, values) for each record that makes an actor:
// a record that runs past the item ends the reading (cut(index, values it has, values missing) is
// told of it), as one of more values than its type has does after it is made; one of fewer than six
// values or of a type no level places is skipped; each logged when `log`. The count byte is unsigned,
// as the level compiler writes it. The values are copied out before the call, so it may allocate.
template <class Made, class Cut = void (*)(jint, const std::vector<jint>&, jint)>
void walkLevelRecords(bool log, Made made, Cut cut = [](jint, const std::vector<jint>&, jint) {}) {
    ByteArray* records = cGame::s_levelRecords;
    const jint length = records ? records->length : 0;
    for (jint offset = 0, index = 0; offset < length; ++index) {
        records = cGame::s_levelRecords;  // re-read after the last record's allocations
        const jint values = records->get(offset++) & 0xFF;
        if (jlong{offset} + 2 * jlong{values} > length) {
            if (log)
                logRecord(index, offset - 1, "runs past the end of the actor item (%d bytes); reading stops", length);
            std::vector<jint> held;
            for (jint at = offset; at + 1 < length; at += 2)
                held.push_back(static_cast<jshort>(cGame::getShortLE(records, at)));
            cut(index, held, values - static_cast<jint>(held.size()));
            break;
        }
        const jint at = offset;
        offset += 2 * values;
        if (values < kMinRecordValues) {
            if (log) logRecord(index, at - 1, "has %d values, fewer than 6; it is skipped", values);
            continue;
        }
        std::vector<jint> record(static_cast<size_t>(values));
        for (jint i = 0; i < values; ++i)
            record[static_cast<size_t>(i)] = static_cast<jshort>(cGame::getShortLE(records, at + 2 * i));
        const jint type = record[0];
        if (!isLevelType(type)) {
            if (log) logRecord(index, at - 1, "has type %d, which no level places; it is skipped", type);
            continue;
        }
        // A cut record still makes its actor; the values it lacks read as 0.
        if (log && values < actor_kinds::valuesRead(type))
            logRecord(index, at - 1, "has %d values, type %d reads %d; the rest read as 0", values, type,
                      actor_kinds::valuesRead(type));
        if (!made(index, at - 1, record)) return;
        // The compiler writes as many values as the type has: past a count larger than that the item's
        // bytes are no longer records.
        if (values > actor_kinds::valuesRead(type)) {
            if (log)
                logRecord(index, at - 1, "has %d values, type %d has %d; reading stops", values, type,
                          actor_kinds::valuesRead(type));
            return;
        }
    }
}

// The sprites every level of its kind needs, the level's own, and those its trigger scripts bring
// into play (read before the actors are made).
void startSpriteMask() {
    cGame::s_spriteMask[0] = cGame::s_altPlayerLevel ? 0x202004 : 0xA005;
    cGame::s_spriteMask[1] = 0;
    cGame::markTriggerSprites();
    Long64Array* bits = cGame::s_levelSpriteBits;
    const jint level = cGame::s_level;
    if (!bits || level < 0 || level >= bits->length) return;
    const jlong b = bits->get(level);
    cGame::s_spriteMask[0] |= jt::l2i(b);
    cGame::s_spriteMask[1] |= jt::l2i(jt::ushr(b, 32));
}

}  // namespace

cActor* cGameActors::actorAt(jint index) {
    if (!s_actorTable || index < 0 || index >= s_actorCount || index >= s_actorTable->length) return nullptr;
    return asActor(s_actorTable->get(index));
}

bool cGameActors::addActor(cActor* actor) {
    if (!actor || !tableHasRoom()) return false;
    s_actorTable->set(s_actorCount++, actor);
    return true;
}

void cGameActors::sortActorTable(jint start) {
    if (!s_actorTable || s_actorCount < 1) return;
    if (start < 0) start = 0;
    for (jint i = start; i < s_actorCount - 1; ++i) {
        for (jint j = i; j < s_actorCount; ++j) {
            if (idAt(i) > idAt(j)) {
                Object* t = s_actorTable->get(i);
                s_actorTable->set(i, s_actorTable->get(j));
                s_actorTable->set(j, t);
            }
        }
    }
    s_actorIdBase = idAt(s_actorCount - 1) + 1 - s_actorCount;
}

cActor* cGameActors::findActorById(jint id) {
    if (id < 1 || !s_actorTable || s_actorCount < 1) return nullptr;
    const jlong low = std::max<jlong>(0, jlong{id} - s_actorIdBase - 1);
    jint hi = std::min(s_actorCount - 1, id);
    if (low > hi) return nullptr;
    jint lo = static_cast<jint>(low);
    jint mid = hi;
    for (;;) {
        const jint probe = idAt(mid);
        if (probe == id) return actorAt(mid);
        if (probe < id) lo = mid;
        else hi = mid;
        const jint next = (lo + hi) / 2;
        if (next == mid || lo > hi) return nullptr;
        mid = next;
    }
}

void cGameActors::removeActor(cActor* actor) {
    BX_RETURN_IF_NULL(actor);
    for (jint i = s_actorCount - 1; s_actorTable && i >= 0; --i) {
        if (s_actorTable->get(i) != actor) continue;
        --s_actorCount;
        s_actorTable->set(i, s_actorTable->get(s_actorCount));
        s_actorTable->set(s_actorCount, nullptr);
        sortActorTable(i - 1);
        break;
    }
    actor->removeFromAllLists();
}

void cGameActors::clearActorTable() {
    for (jint i = 0; s_actorTable && i < s_actorCount; ++i) s_actorTable->set(i, nullptr);
    cActor::clearAllLists();
    s_actorCount = 0;
    s_hero = s_altPlayer = s_type21Actor = nullptr;
}

cActor* cGameActors::deactivateActorById(jint id, bool kill) {
    cActor* a = findActorById(id);
    if (!a || (a->flags & cActor::kFlagSpawned)) return nullptr;
    a->deactivate(kill);
    return a;
}

cActor* cGameActors::wakeActorById(jint id) {
    if (id < 1) return nullptr;
    cActor* a = findActorById(id);
    if (a && !(a->flags & cActor::kFlagSpawned) && a->type != actor_names::kTypePlatform) {
        a->activate();
        return a;
    }
    // Trigger ids share the actor ids: with no actor to wake (none, one made during play, or a
    // platform), the idle trigger of that id is fired.
    cGame::fireTriggerById(id);
    return nullptr;
}

bool cGameActors::isActorNearView(cActor* a) {
    BX_RETURN_IF_NULL(a, false);
    if (a->type == actor_names::kTypePlatform)
        return cGame::isRectInViewMargin(a->toWorldRect(a->localBox), kNearViewDistance << 8);
    const jlong dx = jlong{cGame::s_cameraX} - cGame::fixedToInt(a->x) + cGame::kViewWidth / 2;
    const jlong dy = jlong{cGame::s_cameraY} - cGame::fixedToInt(a->y) + cGame::kViewHeight / 2;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) < kNearViewDistance;
}

void cGameActors::updateActorActivation() {
    cActor::clearList(cActor::kListWake);
    // The wake list's last actor: the next one is linked after it rather than after a walk to the
    // end (unless a message has taken it out meanwhile).
    cActor* woken = nullptr;
    for (cActor *a = cActor::listHead(cActor::kListLevel), *next = nullptr; a; a = next) {
        next = a->nextIn(cActor::kListLevel);
        if (a->flags & cActor::kFlagKeptActive) {
            a->activate();
        } else if (isActorNearView(a)) {
            if (!(a->flags & (cActor::kFlagNoViewWake | cActor::kFlagKilled | cActor::kFlagParked))) {
                if (woken && woken->isInList(cActor::kListWake) && !woken->nextIn(cActor::kListWake))
                    a->linkAfter(cActor::kListWake, woken);
                else
                    a->addToList(cActor::kListWake);
                woken = a;
            } else if (a->flags & cActor::kFlagParked)
                a->deactivate(false);
        } else {
            a->deactivate(false);
        }
        BX_RETURN_IF_PENDING();
    }
    for (cActor *a = cActor::listHead(cActor::kListWake), *next = nullptr; a; a = next) {
        next = a->nextIn(cActor::kListWake);
        if (!(a->flags & cActor::kFlagActive)) a->activate();
        BX_RETURN_IF_PENDING();
    }
}

void cGameActors::spawnLevelActors() {
    startSpriteMask();
    s_actorTable = Runtime::newObjectArray(CID_cActor, kActorTableSize);
    s_actorCount = 0;
    s_tableFullLogged = false;
    cActor::clearAllLists();
    jint skipped = 0, firstSkipped = 0, firstSkippedAt = 0;  // records the full table had no room for
    walkLevelRecords(true, [&](jint index, jint at, const std::vector<jint>& values) {
        if (!tableHasRoom()) {
            if (skipped++ == 0) firstSkipped = index, firstSkippedAt = at;
            return true;
        }
        ShortArray* record = Runtime::newShortArray(static_cast<jint>(values.size()));
        BX_RETURN_IF_NULL(record, false);
        for (size_t i = 0; i < values.size(); ++i) record->set(static_cast<jint>(i), static_cast<jshort>(values[i]));
        const jint type = values[0];
        cActor* a = createByType(type, record);
        BX_RETURN_IF_PENDING(false);
        if (!a) return true;
        if (type == actor_names::kTypeHero) s_hero = a;
        else if (type == actor_names::kTypeRacer) s_altPlayer = a;
        else if (type == actor_names::kTypeRival) s_type21Actor = a;
        else if (type == actor_names::kTypeType44) s_type44Actor = a;
        addActor(a);
        return true;
    });
    BX_RETURN_IF_PENDING();
    if (skipped > 0)
        logRecord(firstSkipped, firstSkippedAt, "and %d more after it find the actor table full; they are skipped",
                  skipped - 1);
    sortActorTable(0);
}

std::vector<record_rules::Record> cGameActors::levelRecords() {
    std::vector<record_rules::Record> out;
    walkLevelRecords(
        false,
        [&](jint index, jint, const std::vector<jint>& values) {
            out.push_back({index, "record " + std::to_string(index), values});
            return true;
        },
        [&](jint index, const std::vector<jint>& values, jint missing) {
            out.push_back({index, "record " + std::to_string(index), values, missing});
        });
    return out;
}

void cGameActors::initLevelActors() {
    for (cActor* a = cActor::listHead(cActor::kListLevel); a; a = a->nextIn(cActor::kListLevel)) {
        a->player = nullptr;
        a->createAnimPlayer();
        BX_RETURN_IF_PENDING();
        a->initByType();
        BX_RETURN_IF_PENDING();
    }
}

cActor* cGameActors::spawnActor(jint type, jint spriteSlot, jint x, jint y) {
    if (!tableHasRoom()) return nullptr;
    cActor* a = nullptr;
    if (type == actor_names::kTypeZone) {
        ShortArray* record = Runtime::newShortArray(11);
        BX_RETURN_IF_NULL(record, nullptr);
        record->set(8, 14);
        record->set(9, 2);
        a = Runtime::make<cActor>();
        if (a) a->params = record;
    } else if (actor_kinds::classOf(type) == actor_kinds::kEnemy) {
        a = Runtime::make<cEnemy>();
    } else {
        a = Runtime::make<cActor>();
    }
    BX_RETURN_IF_NULL(a, nullptr);
    a->id = s_actorCount + s_actorIdBase;
    addActor(a);
    a->type = type;
    if (spriteSlot != -1) {
        ObjectArray* sprites = cGame::s_sprites;
        Object* s = sprites && spriteSlot >= 0 && spriteSlot < sprites->length ? sprites->get(spriteSlot) : nullptr;
        auto* sprite = s && s->classId() == CID_Bsprite ? static_cast<ASprite*>(static_cast<Bsprite*>(s)) : nullptr;
        a->player = Runtime::make<BXLibPlayer>(sprite, cGame::fixedToInt(x), cGame::fixedToInt(y));
    }
    a->flags |= cActor::kFlagSpawned | cActor::kFlagNoViewWake;
    a->x = x;
    a->y = y;
    a->initByType();
    BX_RETURN_IF_PENDING(a);
    a->updateBoxes();
    a->activate();
    BX_RETURN_IF_PENDING(a);
    a->setState(cActor::kStateIdle);
    BX_RETURN_IF_PENDING(a);
    a->addToList(cActor::kListLevel);
    a->flags |= cActor::kFlagKeptActive;
    return a;
}

cActor* cGameActors::spawnType12(jint x, jint y, jint animation) {
    cActor* a = spawnActor(actor_names::kTypePickup, 7, x, y);
    if (!a) return nullptr;
    if (a->player) a->player->SetAnim(animation, -1);
    a->updateBoxes();
    a->flags |= cActor::kFlagGround | cActor::kFlagGravity;
    return a;
}

cActor* cGameActors::spawnType24(jint x, jint y, jint a, jint b, jint c, jint d, jint e) {
    cActor* actor = spawnActor(actor_names::kTypeHazard, 22, x, y);
    if (!actor) return nullptr;
    ShortArray* record = Runtime::newShortArray(12);
    BX_RETURN_IF_NULL(record, actor);
    record->set(1, static_cast<jshort>(actor->id));
    const jint values[] = {a, b, c, d, e};
    for (jint i = 0; i < 5; ++i) record->set(7 + i, jt::i2s(values[i]));
    actor->params = record;
    actor->initByType();
    actor->x = x;
    actor->y = y;
    if (actor->player) actor->player->SetAnim(0, -1);
    actor->updateBoxes();
    actor->flags |= cActor::kFlagGround | cActor::kFlagGravity;
    return actor;
}

cActor* cGameActors::spawnDust(jint x, jint y) {
    if (jt::rem(cGame::s_frameCounter, 15) != 0) return nullptr;
    cActor* a = spawnActor(actor_names::kTypeEffect, 13, x, y);
    if (!a) return nullptr;
    if (a->player) a->player->SetAnim(9, -1);
    a->speedY = Z::T85;
    a->speedX = Z::T86;
    a->stateTime = cGame::getRandom(0, 400);
    a->updateBoxes();
    cActor::s_groundActor = a;
    return a;
}

void cGameActors::updateActors(jint list) {
    if (!cGame::s_altPlayerLevel) {
        if (s_hero && s_hero->classId() == CID_cHero) static_cast<cHero*>(s_hero)->resetZoneFlags();
        cActor::s_heroCarried = 0;
    }
    jint count = 0;
    for (cActor* a = cActor::listHead(list); a; a = a->nextIn(list)) ++count;
    if (!g_updateSnapshot || g_updateSnapshot->length < count) {
        g_updateSnapshot = Runtime::newObjectArray(CID_cActor, count + 64);
        BX_RETURN_IF_NULL(g_updateSnapshot);
    }
    jint n = 0;
    for (cActor* a = cActor::listHead(list); a && n < count; a = a->nextIn(list)) g_updateSnapshot->set(n++, a);
    for (jint i = 0; i < n; ++i) {
        cActor* a = asActor(g_updateSnapshot->get(i));
        g_updateSnapshot->set(i, nullptr);
        if (!a->isInList(list)) continue;   // taken out by an update before its turn
        if ((a->flags & cActor::kFlagHeld) || !(a->flags & cActor::kFlagActive)) continue;
        if (a->updateOrder < 10000) a->updateMovement();
        constexpr jint kResolves = cActor::kFlagGround | cActor::kFlagContactKind;
        if ((a->flags & kResolves) && !(a->flags & cActor::kFlagNoMove) && a->updateOrder < 200 && !Runtime::pending())
            a->resolveContacts();
        if (a->updateOrder < 10000 && !Runtime::pending()) a->applyMove();
        if (a->updateOrder < 10001 && !Runtime::pending()) a->update();
        if (Runtime::pending()) {
            for (jint k = i + 1; k < n; ++k) g_updateSnapshot->set(k, nullptr);
            return;
        }
    }
}

void cGameActors::collectVisibleActors() {
    cActor::clearList(cActor::kListDraw);
    constexpr jint kNotDrawn = cActor::kFlagHidden | cActor::kFlagKilled | cActor::kFlagParked;
    // The drawn actors in update order with their depths, then linked in the order sorted insertion
    // gives: by depth, the later of equal depths first. Nothing here changes the update list, which
    // keeps them alive meanwhile.
    struct Drawn {
        jint depth;
        jint turn;
        cActor* actor;
    };
    static std::vector<Drawn> drawn;
    drawn.clear();
    for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate)) {
        if (a->flags & kNotDrawn) continue;
        bool visible = false;
        if (a->player && a->player->anim >= 0) {
            IntArray* r = a->toWorldRect(a->getAnimRect(cActor::s_searchRect));
            visible = cGame::s_altPlayerLevel ? cGame::isRectNearView(r) : cGame::isRectInView(r);
        }
        if (visible || (a->type == actor_names::kTypeZone && (a->param(8) == cActor::kZoneScrollText || a->param(8) == cActor::kZoneTitleText)))
            drawn.push_back({a->getDrawDepth(), static_cast<jint>(drawn.size()), a});
    }
    std::sort(drawn.begin(), drawn.end(),
              [](const Drawn& p, const Drawn& q) { return p.depth != q.depth ? p.depth < q.depth : p.turn > q.turn; });
    cActor* last = nullptr;
    for (const Drawn& d : drawn) {
        d.actor->linkAfter(cActor::kListDraw, last);
        last = d.actor;
    }
    drawn.clear();
    cActor::paintList(cActor::kListDraw);
}

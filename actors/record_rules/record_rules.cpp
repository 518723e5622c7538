// The level record rules: what every record of a level must hold for the game to play it as written,
// applied alike by the level compiler and the loader. A rule broken here refuses the level in both.
#include "actors/record_rules/record_rules.h"

#include <algorithm>

#include "actors/actor_kinds.h"
#include "actors/actor_names.h"
#include "game/cgame_level_tables.h"

namespace record_rules {

namespace {

using namespace actor_names;

// There is one entry per actor kind, built by splitting the kind's field string at spaces. A
// field's record index is 7 plus its position in fields.
struct TypeInfo {
    std::vector<std::string> fields;  // from record index 7, a trailing '?' kept
    std::vector<int> links;           // record indices holding ids of actors or triggers
};

// The kinds' field lists split, once.
const std::vector<TypeInfo>& typeTable() {
    // A kind whose field string reads "speed @target radius?" gives fields speed, target and
    // radius?, and links {8}, since target sits at position 1 and so at index 7 + 1.
    static const std::vector<TypeInfo> table = [] {
        std::vector<TypeInfo> out;
        for (const actor_kinds::ActorKind& kind : actor_kinds::kActorKinds) {
            TypeInfo info;
            std::string_view rest = kind.fields;
            while (!rest.empty()) {
                const std::size_t space = rest.find(' ');
                std::string_view word = rest.substr(0, space);
                rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
                // The remainder has already been cut past the space, so an empty word from a
                // doubled or trailing space is skipped without stalling the loop.
                if (word.empty()) continue;
                if (word.front() == '@') {
                    word.remove_prefix(1);
                    // The link index is taken before the word is appended, so it equals the index
                    // this field is about to get. The '@' is not kept in the stored name.
                    info.links.push_back(7 + static_cast<int>(info.fields.size()));
                }
                info.fields.emplace_back(word);
            }
            out.push_back(std::move(info));
        }
        return out;
    }();
    return table;
}

const TypeInfo* findType(int type) {
    const actor_kinds::ActorKind* kind = actor_kinds::kindOf(type);
    // Entries sit in kActorKinds order, so indexing by type assumes that a kind's position equals
    // its type number. A type without a named kind gets null, and callers then treat it as having
    // no field list.
    return kind && kind->name ? &typeTable()[static_cast<std::size_t>(type)] : nullptr;
}

// These name record indices 0 to 6, the head every record shares before its kind's own fields.
const char* const kHeadFields[] = {"type", "id", "x", "y", "flags", "param-flags", "anim"};

// The kinds and modes each type's routine knows (docs/level_source.md lists their meanings).
constexpr int kZoneExit = 0, kZoneRemoteSwitch = 11, kZoneScrollText = 12;
constexpr int kSwitchConditions[] = {0, 1, 4, 7};
constexpr int kHazardKinds = 5;
constexpr int kPickupKinds = 5;  // a life, energy, full energy, the gun meter, a special shot

bool isFigure(int type) { return type == kTypeHero || type == kTypeRacer; }

}  // namespace

// Out-of-range indices read 0, including the -1 that fieldIndex gives for an unknown name, so a
// field left off the end of a record checks as 0.
int valueOf(const Record& record, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < record.values.size() ? record.values[index] : 0;
}

std::string typeName(int type) {
    const actor_kinds::ActorKind* kind = actor_kinds::kindOf(type);
    // An unknown type is named by its number, so 42 gives "type42" and messages still point
    // somewhere.
    return kind && kind->name ? kind->name : "type" + std::to_string(type);
}

bool isBoxed(int type) {
    const actor_kinds::ActorKind* kind = actor_kinds::kindOf(type);
    return kind && kind->boxed;
}

std::string fieldName(int type, int index) {
    // For boxed kinds, index 6 holds the box's width instead of an animation number, matching the
    // width test in checkRecord.
    if (index == 6 && isBoxed(type)) return "width";
    if (index >= 0 && index < 7) return kHeadFields[index];
    const TypeInfo* info = findType(type);
    // Past the kind's list, or for an unknown kind, the field is named by its index, as in "p12".
    // An optional field's trailing '?' is stripped from the shown name.
    if (!info || index < 0 || static_cast<std::size_t>(index - 7) >= info->fields.size())
        return "p" + std::to_string(index);
    std::string name = info->fields[static_cast<std::size_t>(index - 7)];
    if (name.back() == '?') name.pop_back();
    return name;
}

bool mayBeLeftOut(int type, int index) {
    // Head indices below 7, unknown kinds and indices past the list all count as omissible. Within
    // the list, only a trailing '?' makes a field optional.
    const TypeInfo* info = findType(type);
    return !info || index < 7 || static_cast<std::size_t>(index - 7) >= info->fields.size() ||
           info->fields[static_cast<std::size_t>(index - 7)].back() == '?';
}

int fieldIndex(int type, std::string_view name) {
    // The search starts at 1, so the head name "type" never matches, and it stops before
    // valuesRead(type). The -1 returned on no match makes valueOf yield 0.
    for (int index = 1; index < actor_kinds::valuesRead(type); ++index)
        if (fieldName(type, index) == name) return index;
    return -1;
}

LevelRules::LevelRules(int level, std::span<const Record> records, std::span<const Trigger> triggers, MapSize map)
    : race_(level_tables::isAltPlayerLevel(level)), records_(records), triggers_(triggers), map_(map) {
    const int figure = race_ ? kTypeRacer : kTypeHero;
    // Ids from cut-short records never enter held_ or recordOf_, so naming them counts as a
    // dangling link. Only the first record of the figure type sets firstFigure_.
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (records[k].missing > 0) continue;  // its values are not what they claim
        const int id = valueOf(records[k], 1), type = valueOf(records[k], 0);
        held_.insert(id);
        recordOf_.emplace(id, k);
        if (type == figure && firstFigure_ < 0) firstFigure_ = static_cast<std::ptrdiff_t>(k);
    }
    // Trigger ids join held_ but not recordOf_, so links may name triggers while typeHolding still
    // answers -1 for them.
    for (const Trigger& trigger : triggers) held_.insert(trigger.id);
}

// A result of -1 means no record holds the id: either nothing does or a trigger does. Callers that
// first check holds() can therefore read -1 as a trigger.
int LevelRules::typeHolding(int id) const {
    const auto found = recordOf_.find(id);
    return found == recordOf_.end() ? -1 : valueOf(records_[found->second], 0);
}

void LevelRules::checkIds(std::vector<Problem>& problems) const {
    // In order, so that a repeat is told where it repeats, naming where the id was first.
    struct Claim {
        int order;
        Problem::Subject subject;
        std::size_t index;
        int id;
    };
    // Record and trigger ids share one id space. Both kinds of claim go into one list, sorted by
    // source order, and stable_sort keeps the collection order for equal orders.
    std::vector<Claim> claims;
    for (std::size_t k = 0; k < records_.size(); ++k)
        if (records_[k].missing == 0)
            claims.push_back({records_[k].order, Problem::Subject::kRecord, k, valueOf(records_[k], 1)});
    for (std::size_t t = 0; t < triggers_.size(); ++t)
        claims.push_back({triggers_[t].order, Problem::Subject::kTrigger, t, triggers_[t].id});
    std::stable_sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) { return a.order < b.order; });
    // Pointers into claims stay valid because the vector is not changed after sorting. Example: a
    // trigger at order 1 and a record at order 3 both carry id 5, so the record is reported,
    // naming the trigger's place.
    std::map<int, const Claim*> first;
    for (const Claim& claim : claims) {
        // Ids below 1 are reported and never entered in first, so two records with id 0 give two
        // "ids start at 1" problems but no repeat.
        if (claim.id < 1) {
            problems.push_back({claim.subject, claim.index, "id", "ids start at 1"});
            continue;
        }
        // When the id is already present, emplace keeps the earlier claim and fresh is false, so
        // the repeat is reported.
        const auto [at, fresh] = first.emplace(claim.id, &claim);
        if (fresh) continue;
        const Claim& earlier = *at->second;
        const std::string& where = earlier.subject == Problem::Subject::kRecord ? records_[earlier.index].where
                                                                                : triggers_[earlier.index].where;
        problems.push_back(
            {claim.subject, claim.index, "id", "id " + std::to_string(claim.id) + " already used on " + where});
    }
}

void LevelRules::checkRecord(std::size_t k, std::vector<Problem>& problems) const {
    const Record& record = records_[k];
    const int type = valueOf(record, 0), id = valueOf(record, 1);
    // v looks a field up by name through fieldIndex, so a name the kind lacks reads as 0 and
    // passes the zero-means-none checks below.
    const auto v = [&](std::string_view field) { return valueOf(record, fieldIndex(type, field)); };
    const auto fail = [&](const std::string& field, const std::string& rule) {
        problems.push_back({Problem::Subject::kRecord, k, field, rule});
    };
    // A link value of 0 means none. Any other value must be the id of a kept record or of a
    // trigger, or it is reported under that field's name.
    const auto linked = [&](int index) {
        const int named = valueOf(record, index);
        if (named != 0 && !holds(named))
            fail(fieldName(type, index), "no actor or trigger has id " + std::to_string(named));
    };

    // A count byte the compiler never writes: the item's values after it are no longer records.
    if (record.missing > 0)
        return fail("count", "the item ends after " + std::to_string(record.values.size()) + " of its " +
                                 std::to_string(record.values.size() + static_cast<std::size_t>(record.missing)) +
                                 " values");
    // Values beyond the count the kind's routine reads are surplus. As with a cut-short record
    // (for example 9 of 12 values), returning the failure ends all further checks on this record.
    if (static_cast<int>(record.values.size()) > actor_kinds::valuesRead(type))
        return fail("count", std::to_string(record.values.size()) + " values, where the " + typeName(type) + " has " +
                                 std::to_string(actor_kinds::valuesRead(type)));

    // The figure the level is played with: one, inside the ground layer (the course on a race).
    const int figure = race_ ? kTypeRacer : kTypeHero;
    // A figure record other than the first is reported as a repeat and skips the position checks,
    // which only the first one gets.
    if (type == figure && firstFigure_ != static_cast<std::ptrdiff_t>(k)) {
        fail(race_ ? "racer" : "hero", std::string(race_ ? "a second racer" : "a second hero") + " (the first on " +
                                           records_[static_cast<std::size_t>(firstFigure_)].where + ")");
    } else if (type == figure && race_) {
        // The course's edges are lanes a racer rides: both ends belong to it.
        if ((valueOf(record, 2) & 0xFFFF) > kRaceCourse.width)
            fail("x", "the racer is right of the course (x 0 to " + std::to_string(kRaceCourse.width) + ")");
        if ((valueOf(record, 3) & 0xFFFF) > kRaceCourse.height)
            fail("y", "the racer is below the course (y 0 to " + std::to_string(kRaceCourse.height) + ")");
    } else if (type == figure && map_.width > 0) {
        // The & 0xFFFF reads the coordinate as an unsigned 16-bit value, so -1 becomes 65535 and
        // fails the bound. The map bound is exclusive while the race course bound is inclusive:
        // with width 320, x 320 passes on a course but fails on a map. The map test runs only when
        // map_.width is positive.
        if ((valueOf(record, 2) & 0xFFFF) >= map_.width)
            fail("x", "the hero is right of the map (" + std::to_string(map_.width) + ")");
        if ((valueOf(record, 3) & 0xFFFF) >= map_.height)
            fail("y", "the hero is below the map (" + std::to_string(map_.height) + ")");
    }
    // A race is played with the racer in the hero's place; the racer and its rival race nowhere else.
    if (race_ && type == kTypeHero) return fail("type", "a race level is played with the racer, not the hero");
    // Both refusals return at once, so such records skip the link and per-kind checks.
    if (!race_ && (type == kTypeRacer || type == kTypeRival))
        return fail("type", "the " + typeName(type) + " belongs to a race level (1, 4 or 7), not one played on foot");

    // Every '@' field of the kind is checked as a link before the kind-specific rules run. Unknown
    // kinds have no list.
    if (const TypeInfo* info = findType(type))
        for (int index : info->links) linked(index);

    switch (type) {
        case kTypeZone: {
            const int kind = v("kind");
            if (kind < 0 || kind >= kZoneKinds) fail("kind", "a zone's kind is 0 to " + std::to_string(kZoneKinds - 1));
            // Fields a and b are checked as links only for these two zone kinds; under other kinds
            // their values are not checked here.
            if (kind == kZoneRemoteSwitch) linked(fieldIndex(type, "a"));
            if (kind == kZoneScrollText) {
                linked(fieldIndex(type, "a"));
                linked(fieldIndex(type, "b"));
            }
            // An exit would stop the racer short of its own finish at the top.
            if (race_ && kind == kZoneExit) fail("kind", "a race ends at the top of its course, not at an exit");
            break;
        }
        case kTypeSwitch: {
            const int condition = v("condition");
            if (std::find(std::begin(kSwitchConditions), std::end(kSwitchConditions), condition) ==
                std::end(kSwitchConditions))
                fail("condition", "a switch's condition is 0, 1, 4 or 7");
            if (v("count") < 0) fail("count", "the frames to wait are 0 or more");
            // Its targets are woken, killed or parked when it fires: never the player's figure or itself.
            for (const char* target : {"target-1", "target-2", "target-3"}) {
                const int named = v(target);
                if (named == 0) continue;
                if (named == id) fail(target, "names the switch itself");
                else if (isFigure(typeHolding(named))) fail(target, "names the " + typeName(typeHolding(named)));
            }
            break;
        }
        case kTypeLift:
            if (v("mode") < 0 || v("mode") >= kLiftModes) fail("mode", "a lift's mode is 0 to 2");
            break;
        case kTypeGate: {
            // A lever opens its gate, and the gate reads its lever's pull: each names the other kind.
            const int partner = v("partner");
            const bool lever = v("lever") != 0;
            // An unset or unknown partner is left to the link check above. The partner must be a
            // gate whose lever flag differs: a lever (lever=1) naming a gate with lever=0 passes,
            // while two levers fail.
            if (partner == 0 || !holds(partner)) break;
            const auto named = recordOf_.find(partner);
            const bool other = named != recordOf_.end() && typeHolding(partner) == kTypeGate &&
                               (valueOf(records_[named->second], fieldIndex(kTypeGate, "lever")) != 0) != lever;
            if (!other)
                fail("partner", lever ? "names no gate: a lever's partner is a gate (lever=0)"
                                      : "names no lever: a gate's partner is a lever (lever=1)");
            break;
        }
        case kTypeWarpDoor: {
            const int destination = v("destination");
            // A destination held by a trigger has typeHolding -1, so it reports as naming no warp
            // door.
            if (destination == 0 || !holds(destination)) break;
            if (destination == id) fail("destination", "names the door itself");
            else if (typeHolding(destination) != kTypeWarpDoor) fail("destination", "names no warp door");
            break;
        }
        case kTypeHazard:
            if (v("kind") < 0 || v("kind") >= kHazardKinds) fail("kind", "a hazard's kind is 0 to 4");
            break;
        case kTypePickup:
            // Pickups keep their kind in the head's animation slot, index 6, so the value must
            // fall within 0 to 4.
            if (valueOf(record, 6) < 0 || valueOf(record, 6) >= kPickupKinds)
                fail("anim", "a pickup's animation is what it gives: 0 to " + std::to_string(kPickupKinds - 1));
            break;
        case kTypeGeyser:
            if (v("top") == v("bottom")) fail("bottom", "equals top");
            break;
        case kTypeCarriage:
            // Only equal x coordinates are refused. The message tells a zero-length path from a
            // vertical one by comparing y.
            if (v("from-x") == v("to-x"))
                fail("to-x", v("from-y") == v("to-y") ? "the path has no length" : "the path is vertical");
            break;
        case kTypeOrbiter:
            if (v("radius") < 1) fail("radius", "an orbit's radius is 1 or more");
            break;
        case kTypeReleaser:
            // Its drops fall and its ride starts: other actors than the hero and itself, the ride a ride.
            for (const char* field : {"drop-1", "drop-2", "drop-3", "ride"}) {
                const int named = v(field);
                // Since holds() passed, a namedType below 0 here can only mean a trigger.
                if (named == 0 || !holds(named)) continue;  // a missing id is told above
                const int namedType = typeHolding(named);
                if (std::string_view(field) == "ride") {
                    if (namedType != kTypeRide) fail(field, "names no ride");
                } else if (namedType < 0 || namedType == kTypeHero || named == id) {
                    fail(field, "names a trigger, the hero or the releaser itself");
                }
            }
            break;
        default: break;
    }
    // Boxed kinds use indices 6 and 7 as width and height, each at least 1. Other kinds only need
    // a non-negative animation, with its upper bound left to checkAnimation.
    if (isBoxed(type)) {
        if (valueOf(record, 6) < 1) fail("width", "a box is 1 pixel wide or more");
        if (valueOf(record, 7) < 1) fail("height", "a box is 1 pixel high or more");
    } else if (valueOf(record, 6) < 0) {
        fail("anim", "an animation number is 0 or more");
    }
}

void LevelRules::checkAnimation(std::size_t k, const std::function<int(int type)>& animationsOf,
                                std::vector<Problem>& problems) const {
    const Record& record = records_[k];
    const int type = valueOf(record, 0);
    if (isBoxed(type)) return;
    // animationsOf gives the sprite's animation count for a type, and a negative answer means
    // unknown and skips the test. Boxed kinds have no animation at index 6 and return earlier.
    const int animations = animationsOf(type);
    if (animations >= 0 && valueOf(record, 6) >= animations)
        problems.push_back({Problem::Subject::kRecord, k, "anim",
                            "the sprite of " + typeName(type) + " has " + std::to_string(animations) + " animations"});
}

void LevelRules::checkFigure(std::vector<Problem>& problems) const {
    // firstFigure_ is set only from kept records, so a level whose only figure records were cut
    // short also counts as having none.
    if (firstFigure_ >= 0) return;
    problems.push_back({Problem::Subject::kLevel, 0, race_ ? "racer" : "hero",
                        race_ ? "the race has no racer" : "the level has no hero"});
}

std::vector<Problem> LevelRules::check() const {
    // Problems accumulate without stopping early: ids first in source order, then each record in
    // index order, then the missing-figure check last.
    std::vector<Problem> problems;
    checkIds(problems);
    for (std::size_t k = 0; k < records_.size(); ++k) checkRecord(k, problems);
    checkFigure(problems);
    return problems;
}

}  // namespace record_rules

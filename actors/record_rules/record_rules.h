// The rules a level's actor records keep, one set for the level compiler (at build) and the loader (at
// load): ids, links and the kinds they name, each type's kinds, modes and ranges, the one figure.
// Invariant: plain C++ on the kinds' rows and the level tables (headers only); no runtime types.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace record_rules {

// How many kinds or modes each type's routine knows: a record's value must be below its count. The
// routines name each value (cActor's ZoneKind and LiftMode); cactor_zone.cpp holds the two together.
constexpr int kZoneKinds = 15;  // 0 exit ... 14 title text
constexpr int kLiftModes = 3;   // tipping, release, lift pair

// One record as the level's actor item holds it: 16-bit values, sign-extended (x and y are read
// unsigned). Values past the end read as 0, as the game reads a record cut short.
struct Record {
    int order = 0;      // its place among the records and triggers: a repeated id is told at the later
    std::string where;  // how a message names it: "line 14", "record 3"
    std::vector<int> values;
    int missing = 0;  // values its count byte promises past the end of the item (none in a source)
};

// A trigger script's id, which shares the records' id space.
struct Trigger {
    int order = 0;
    std::string where;
    int id = 0;
};

struct Problem {
    enum class Subject { kLevel, kRecord, kTrigger };
    Subject subject = Subject::kLevel;
    std::size_t index = 0;  // the record's or the trigger's
    std::string field;      // the field's name as level sources write it
    std::string rule;       // what is wrong
};

// The pixel size of the level's ground layer, which holds the figure; 0 wide: none to hold it to.
struct MapSize {
    int width = 0, height = 0;
};
// Every race runs the same open course, whatever its road layer: x 0 to 1000 (its lanes at 0, 500
// and 1000), y 0 (the finish) to 36000. The racer starts on it.
constexpr MapSize kRaceCourse{1000, 36000};

class LevelRules {
public:
    // `map`: the ground layer's size; a race's racer is held to kRaceCourse instead.
    LevelRules(int level, std::span<const Record> records, std::span<const Trigger> triggers, MapSize map);

    // Ids are 1 or more and held once among the records and the triggers.
    void checkIds(std::vector<Problem>& problems) const;
    // Record k against the rules of its type and of the level.
    void checkRecord(std::size_t k, std::vector<Problem>& problems) const;
    // Record k's starting animation against those of its type's sprite (animationsOf answers -1
    // when it does not know them).
    void checkAnimation(std::size_t k, const std::function<int(int type)>& animationsOf,
                        std::vector<Problem>& problems) const;
    // The level has its figure: the hero, or on a race level the racer.
    void checkFigure(std::vector<Problem>& problems) const;
    // Ids, every record, the figure: what the loader holds a level to before it is played.
    [[nodiscard]] std::vector<Problem> check() const;

    // Whether a record or a trigger holds the id.
    [[nodiscard]] bool holds(int id) const { return held_.count(id) != 0; }
    // The type of the first record holding the id; -1 for a trigger's or an id nothing holds.
    [[nodiscard]] int typeHolding(int id) const;

private:
    bool race_;
    std::span<const Record> records_;
    std::span<const Trigger> triggers_;
    MapSize map_;
    std::set<int> held_;
    std::map<int, std::size_t> recordOf_;  // id -> its first record
    std::ptrdiff_t firstFigure_ = -1;
};

// The record's value `index`, 0 past its end.
int valueOf(const Record& record, int index);

// The kinds' names and fields as level sources write them.
std::string typeName(int type);
bool isBoxed(int type);  // value 6 is its box's width, value 7 its height (zones, switches, camera zones)
// The name of record value `index`: the head fields, then the type's own; "pN" past them.
std::string fieldName(int type, int index);
// Whether a source may leave field `index` (7 and up) of the type out, written 0.
bool mayBeLeftOut(int type, int index);
// The record index of the type's field `name`, -1 when it has none.
int fieldIndex(int type, std::string_view name);

}  // namespace record_rules

/*
 * Reads a line-based level source into a LevelSource (level number, tile layers, polylines, actor
 * records and triggers with their scripts), recording every problem with its file, line and field
 * instead of stopping at the first. checkLevel holds the parsed level against the level tables,
 * the tile and animation counts in LevelContent, and the record rules. compileLevel turns a level
 * into bytes: a level pack of records, scripts and three items per layer, plus a geometry item of
 * polylines. compileLevelFile runs read, check and compile in that order, compiles only a level
 * that raised no problem, and keeps the last result keyed by path, asset fingerprint and text.
 */
#include "tools/level_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>

#include "actors/actor_kinds.h"
#include "actors/record_rules/record_rules.h"
#include "game/cgame_actors.h"
#include "game/cgame_level_tables.h"
#include "game/cgame_sound.h"
#include "game/cgame_triggers.h"
#include "sprites/cgame_packs.h"
#include "tools/file_bytes.h"
#include "tools/little_endian.h"

namespace tools {

namespace {

bool isBoxed(int type) { return record_rules::isBoxed(type); }

std::string fieldName(int type, std::size_t index) { return record_rules::fieldName(type, static_cast<int>(index)); }

// The count of record values the type reads; readActor pads every record to at least this length.
int minimumValues(int type) { return actor_kinds::valuesRead(type); }

// Whether the source must give record value `index` of the type (flags and, for most types, the
// starting animation may be left out).
bool isRequired(int type, std::size_t index) {
    // Value 0 is the type, taken from the statement word, so it is never asked for; 1 to 3 always
    // are, 4 and 5 never are, and 6 only for boxed types. For example, index 2 gives true and
    // index 5 gives false for any type.
    if (index < 4) return index > 0;
    if (index < 6) return false;
    if (index == 6) return isBoxed(type);
    return static_cast<int>(index) < minimumValues(type) && !record_rules::mayBeLeftOut(type, static_cast<int>(index));
}

// Actors and polyline platforms share this table; checkLevel compares their combined count with
// it.
constexpr int kActorTableCapacity = cGameActors::kActorTableSize;  // level actors and platforms
constexpr int kMaxTriggers = 127;         // the item's count is a signed byte
// A checkpoint (kept in the game's 20,493-byte save buffer) takes 13 bytes, one per trigger, 22 of
// hero and camera and at most 20 per actor or platform: these two caps keep every level's inside it.
static_assert(13 + kMaxTriggers + 22 + kActorTableCapacity * 20 <= 20493);
// Pixels per tile: the ground layer's map size is its cells times this, so a layer 100 cells wide
// is 4000 pixels wide.
constexpr int kTileSize = 40;
// Trigger commands by opcode, from 1.
constexpr std::string_view kCommandNames[] = {"camera", "actor", "spawn", "other"};
// checkLevel accepts 2 to this many points per polyline; its message spells out the same bounds.
constexpr int kMaxPolylinePoints = 33;
// The engine reads a layer's columns and rows as signed 16-bit values.
constexpr int kMaxLayerSide = 0x7FFF;
// Each tile takes 2 bytes in the layer's tiles item, so readLayer refuses the row that would take
// twice the tile count past this.
constexpr std::size_t kMaxLayerItemBytes = cGamePacks::kMaxUnpackedSize;

// A number as the sources write it: an optional '-', then decimal digits or 0x and hex digits; no
// second sign and no spaces. A value past 64 bits reads as the largest, so range checks refuse it.
bool parseInteger(std::string_view text, long long& value) {
    // The sign is taken here, so the digit check below refuses a second one, such as "--5" or
    // "0x-5", which from_chars would otherwise read.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    // The size must exceed 2: "0x" alone stays decimal, from_chars stops after the "0", and the
    // end check refuses it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    const bool digit = !text.empty() && (base == 16 ? std::isxdigit(static_cast<unsigned char>(text[0]))
                                                    : std::isdigit(static_cast<unsigned char>(text[0])));
    if (!digit) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (end != text.data() + text.size()) return false;
    // An overflowing value is clamped, and a negative one becomes minus the largest value, so both
    // still fail every range check.
    if (ec == std::errc::result_out_of_range) value = std::numeric_limits<long long>::max();
    else if (ec != std::errc()) return false;
    if (negative) value = -value;
    return true;
}

// A word of the source as a message shows it: at most 40 characters (the rest as "..."); the text
// is printable ASCII by then, as lines holding other bytes are refused before their words are read.
std::string shown(std::string_view word) {
    // Words longer than this are cut, keeping messages about long words on one readable line.
    constexpr std::size_t kShown = 40;
    return word.size() <= kShown ? std::string(word) : std::string(word.substr(0, kShown)) + "...";
}

// Parses one source text into the LevelSource it holds by reference. Each statement reader appends
// what it could read, even when part of it failed, and sends every problem to the caller's list
// through fail.
class Reader {
public:
    // The file name is copied; the level and the problem list are held by reference and must
    // outlive the Reader.
    Reader(std::string_view fileName, LevelSource& level, std::vector<LevelProblem>& problems)
        : file_(fileName), level_(level), problems_(problems) {}

    void fail(int line, const std::string& field, const std::string& message) {
        problems_.push_back({file_, line, field, message});
    }

    // Runs of separators fold together, so no empty words appear: "a  b\t" gives {"a", "b"}, and a
    // blank line gives none.
    static std::vector<std::string_view> split(std::string_view s, std::string_view separators) {
        std::vector<std::string_view> out;
        std::size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && separators.find(s[i]) != std::string_view::npos) ++i;
            std::size_t j = i;
            while (j < s.size() && separators.find(s[j]) == std::string_view::npos) ++j;
            if (j > i) out.push_back(s.substr(i, j - i));
            i = j;
        }
        return out;
    }

    // On failure the value is left as it was, so callers keep their default (often 0). For
    // example, "70000" with the range -32768..32767 fails as "out of range -32768..32767".
    bool number(std::string_view text, int line, const std::string& field, int& value, long lo, long hi) {
        long long v = 0;
        if (!parseInteger(text, v)) {
            fail(line, field, "not a number");
            return false;
        }
        if (v < lo || v > hi) {
            fail(line, field, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
            return false;
        }
        value = static_cast<int>(v);
        return true;
    }

    // Splits at the first comma, so "3,4,5" fails on the y part "4,5". Because of the
    // short-circuit, a bad x reports once and y is not read.
    bool point(std::string_view text, int line, const std::string& field, int& x, int& y) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) {
            fail(line, field, "expected X,Y");
            return false;
        }
        return number(text.substr(0, comma), line, field, x, -32768, 32767) &&
               number(text.substr(comma + 1), line, field, y, -32768, 32767);
    }

    // Works in two passes: first the text is cut into a vector with one entry per source line, so
    // index + 1 is always the line number, then statements are dispatched word by word.
    void read(std::string_view text) {
        // An editor's UTF-8 byte-order mark is no part of the text.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        std::vector<std::string_view> lines;
        std::size_t start = 0;
        // The <= reads a last line that has no newline; text ending in '\n' adds one empty line at
        // the end, which is skipped as blank.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Comments are cut before the byte check, so they may hold any bytes.
            const std::size_t hash = line.find('#');
            if (hash != std::string_view::npos) line = line.substr(0, hash);
            // Statements are printable ASCII (comments may hold anything): a line with another byte is
            // refused whole, so no message repeats bytes a terminal cannot show.
            const auto odd = std::find_if(line.begin(), line.end(), [](char c) {
                // Tab is the one control character allowed, since it separates words.
                return c != '\t' && (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E);
            });
            if (odd != line.end()) {
                char byte[8];
                std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(*odd));
                // The line is not pushed yet, so its number is the current count plus one.
                fail(static_cast<int>(lines.size()) + 1, "text",
                     std::string("byte ") + byte + " in column " + std::to_string(odd - line.begin() + 1) +
                         " is not printable ASCII");
                // The refused line is kept as an empty entry, so the numbering of later lines
                // still holds.
                line = {};
            }
            lines.push_back(line);
            start = end + 1;
        }
        std::size_t i = 0;
        while (i < lines.size()) {
            const int lineNo = static_cast<int>(i) + 1;
            const auto words = split(lines[i], " \t");
            // i is advanced before dispatch; the layer and trigger readers go on from the next
            // line and move i past their end line.
            ++i;
            if (words.empty()) continue;
            if (words[0] == "level") {
                // A repeated level statement is reported but still replaces the number and its
                // line, so the last one wins.
                if (level_.levelLine != 0)
                    fail(lineNo, "level", "given twice (first on line " + std::to_string(level_.levelLine) + ")");
                level_.levelLine = lineNo;
                if (words.size() != 2) fail(lineNo, "level", "expected: level N");
                else number(words[1], lineNo, "level", level_.level, 0, 9);
            } else if (words[0] == "layer") {
                readLayer(words, lineNo, lines, i);
            } else if (words[0].substr(0, words[0].find(':')) == "poly") {
                // The whole raw line is passed because a polyline splits at its colon, not only at
                // spaces.
                readPolyline(lines[i - 1], lineNo);
            } else if (words[0] == "actor") {
                readActor(words, lineNo);
            } else if (words[0] == "trigger") {
                readTrigger(words, lineNo, lines, i);
            } else {
                fail(lineNo, shown(words[0]), "unknown statement");
            }
        }
        if (level_.levelLine == 0) fail(1, "level", "the level number is missing");
    }

private:
    // Only a line whose sole word is "end" closes a block; "end 3" does not.
    static bool isEnd(std::string_view line) {
        const auto words = split(line, " \t");
        return words.size() == 1 && words[0] == "end";
    }

    // Takes rows until an end line, fixing the width from the first non-blank row. The layer is
    // pushed even when rows were refused, so later checks still see its statement line.
    void readLayer(const std::vector<std::string_view>& words, int lineNo,
                   const std::vector<std::string_view>& lines, std::size_t& i) {
        LevelTileLayer layer;
        layer.line = lineNo;
        if (words.size() != 4 || words[2] != "tileset") {
            fail(lineNo, "layer", "expected: layer N tileset ITEM");
        } else {
            // The layer number may be 0 to 4 and the tile set 0 to 127; a bad value leaves the
            // default.
            number(words[1], lineNo, "layer", layer.layer, 0, 4);
            number(words[3], lineNo, "tileset", layer.tileSet, 0, 127);
        }
        bool ended = false, refused = false;
        while (i < lines.size()) {
            const int rowLine = static_cast<int>(i) + 1;
            std::string_view row = lines[i++];
            if (isEnd(row)) {
                ended = true;
                break;
            }
            const auto cells = split(row, " \t");
            if (cells.empty()) continue;
            // After the first size refusal the remaining rows are skipped silently up to the end
            // line.
            if (refused) continue;  // a layer past what the game holds: told once
            // The clamp keeps the conversion to int from wrapping on an absurd row.
            if (layer.width == 0) layer.width = static_cast<int>(std::min<std::size_t>(cells.size(), INT32_MAX));
            // A row of another length is reported and dropped: it adds no tiles and does not count
            // toward the height.
            if (cells.size() != static_cast<std::size_t>(layer.width)) {
                fail(rowLine, "row", "has " + std::to_string(cells.size()) + " cells, the first row " +
                                         std::to_string(layer.width));
                continue;
            }
            // A row is refused when the width passes 32767 or the layer already has 32767 rows.
            if (layer.width > kMaxLayerSide || layer.height == kMaxLayerSide) {
                fail(rowLine, "row", layer.height == kMaxLayerSide
                                         ? "one row too many: a layer is at most 32767 rows high"
                                         : std::to_string(cells.size()) + " cells: a layer is at most 32767 wide");
                refused = true;
                continue;
            }
            // Counted before the row is added: with 1000 tiles held and a 20-cell row, 2040 bytes
            // are compared with the cap.
            if (2 * (layer.tiles.size() + cells.size()) > kMaxLayerItemBytes) {
                fail(rowLine, "row", "the layer's tiles pass " + std::to_string(kMaxLayerItemBytes) +
                                         " bytes, the most the game unpacks of an item");
                refused = true;
                continue;
            }
            for (std::string_view cell : cells) readCell(cell, rowLine, layer);
            // One entry per accepted row, so checkLevel can find the line of cell c as rowLines[c
            // / width].
            layer.rowLines.push_back(rowLine);
            ++layer.height;
        }
        // Without an end line, the block runs to the end of the file, and the problem is told at
        // the layer statement.
        if (!ended) fail(lineNo, "layer", "no end line");
        if (layer.height == 0) fail(lineNo, "layer", "no rows");
        level_.layers.push_back(std::move(layer));
    }

    // "." is an empty cell (0xFFFF). Otherwise trailing h and v letters set flags 1 and 2 in any
    // order, so "12hv" is tile 12 with flags 3, and the rest must be 0 to 0xFFFE, leaving 0xFFFF
    // for empty.
    void readCell(std::string_view cell, int line, LevelTileLayer& layer) {
        if (cell == ".") {
            layer.tiles.push_back(0xFFFF);
            layer.cellFlags.push_back(0);
            return;
        }
        uint8_t flags = 0;
        while (!cell.empty() && (cell.back() == 'h' || cell.back() == 'v')) {
            flags |= cell.back() == 'h' ? 1 : 2;
            cell.remove_suffix(1);
        }
        int tile = 0;
        // When the number fails, tile 0 is pushed anyway, so tiles and cellFlags stay one per cell
        // and rows keep their width.
        number(cell, line, "tile", tile, 0, 0xFFFE);
        layer.tiles.push_back(static_cast<uint16_t>(tile));
        layer.cellFlags.push_back(flags);
    }

    // The words before the colon after the leading one are flag names, and the words after it are
    // X,Y points. Points that fail to parse are dropped, and the polyline is still added;
    // checkLevel checks the point count.
    void readPolyline(std::string_view line, int lineNo) {
        LevelPolyline poly;
        poly.line = lineNo;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            fail(lineNo, "poly", "expected: poly FLAGS... : X,Y X,Y ...");
            return;
        }
        const auto names = split(line.substr(0, colon), " \t");
        for (std::size_t k = 1; k < names.size(); ++k) {
            const auto& table = polylineFlagNames();
            auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == names[k]; });
            // An unknown name and a name given twice are each reported and add no bits.
            if (it == table.end()) fail(lineNo, shown(names[k]), "unknown polyline flag");
            else if (poly.flags & it->second) fail(lineNo, it->first, "given twice");
            else poly.flags |= it->second;
        }
        for (std::string_view p : split(line.substr(colon + 1), " \t")) {
            int x = 0, y = 0;
            if (point(p, lineNo, "points", x, y)) poly.points.emplace_back(x, y);
        }
        level_.polylines.push_back(std::move(poly));
    }

    // Looks the name up in the actor kinds table first, then accepts "typeN" with N from 1 to 127.
    // Any other name, or "type" with a bad number, is reported once, and the result is 0.
    int typeByName(std::string_view name, int line) {
        for (const actor_kinds::ActorKind& kind : actor_kinds::kActorKinds)
            if (kind.name && name == kind.name) return kind.type;
        int type = 0;
        if (name.substr(0, 4) == "type" && number(name.substr(4), line, "type", type, 1, 127)) return type;
        if (name.substr(0, 4) != "type") fail(line, "type", "unknown actor type " + shown(name));
        return 0;
    }

    void readActor(const std::vector<std::string_view>& words, int lineNo) {
        LevelActor actor;
        actor.line = lineNo;
        if (words.size() < 2) {
            fail(lineNo, "type", "expected: actor TYPE field=value ...");
            return;
        }
        // Value 0 is the type itself, so no field=value word can set it.
        actor.type = typeByName(words[1], lineNo);
        // Grows values and given together, so given[i] always says whether values[i] came from the
        // source.
        auto set = [&](std::size_t index, int value) {
            if (actor.values.size() <= index) {
                actor.values.resize(index + 1, 0);
                actor.given.resize(index + 1, false);
            }
            actor.values[index] = value;
            actor.given[index] = true;
        };
        set(0, actor.type);
        for (std::size_t k = 2; k < words.size(); ++k) {
            const std::size_t eq = words[k].find('=');
            const std::string name = shown(words[k].substr(0, eq));
            if (eq == std::string_view::npos) {
                fail(lineNo, name, "expected field=value");
                continue;
            }
            std::size_t index = 0;
            // Field names are searched from index 1 up to 63, and the first match wins; index 0
            // (the type) is never matched.
            for (std::size_t j = 1; j < 64 && index == 0; ++j)
                if (fieldName(actor.type, j) == name) index = j;
            if (index == 0) {
                fail(lineNo, name, "not a field of " + actorTypeName(actor.type));
                continue;
            }
            // x and y are read unsigned, flag words sign-extended: both spellings of 16 bits are fine.
            int value = 0;
            // Ranges by index: 2 and 3 take 0..65535, 4 and 5 take -32768..65535, and all others
            // -32768..32767. So x=40000 is accepted, and flags=-1 and flags=65535 are both
            // accepted.
            const long lo = index == 2 || index == 3 ? 0 : -32768;
            const long hi = index == 2 || index == 3 || index == 4 || index == 5 ? 65535 : 32767;
            // A repeat is refused before its value is parsed, so the first value stays.
            if (index < actor.given.size() && actor.given[index]) {
                fail(lineNo, name, "given twice");
                continue;
            }
            if (number(words[k].substr(eq + 1), lineNo, name, value, lo, hi)) set(index, value);
        }
        // Fields that may be left out are written as 0: the record always carries every value the
        // type reads.
        const std::size_t length = std::max<std::size_t>(actor.values.size(), minimumValues(actor.type));
        // Padding is marked as not given, so checkLevel can still tell a missing required field
        // from a written one.
        actor.values.resize(length, 0);
        actor.given.resize(length, false);
        level_.actors.push_back(std::move(actor));
    }

    // Builds the action code from the command's base (camera 10, spawn 40, actor and other 20):
    // move is base+1, anim base+2, set base+3 and clear base+4. Centre is always 12, wake and
    // sleep 34 with a second argument of 0 or 1, and sound 37.
    bool readAction(std::string_view text, int line, int opcode, LevelAction& action) {
        const auto words = split(text, " \t");
        action.line = line;
        if (words.empty()) {
            fail(line, "action", "empty action");
            return false;
        }
        const std::string verb = shown(words[0]);
        const int base = opcode == 1 ? 10 : opcode == 3 ? 40 : 20;
        // n arguments means n+1 words, counting the verb.
        auto arity = [&](std::size_t n) {
            if (words.size() == n + 1) return true;
            fail(line, verb, "takes " + std::to_string(n) + " argument(s)");
            return false;
        };
        int a = 0, b = 0;
        // Camera refusals come before the argument checks, so the message names the real cause.
        if (opcode == 1 && (verb == "anim" || verb == "set" || verb == "clear")) {
            fail(line, verb, "a camera has no " + verb);
            return false;
        }
        if (verb == "move" || verb == "centre") {
            if (!arity(1) || !point(words[1], line, verb, a, b)) return false;
            if (verb == "centre" && opcode != 1) {
                fail(line, verb, "only a camera command centres");
                return false;
            }
            action.code = verb == "centre" ? 12 : base + 1;
            action.args = {a, b};
        } else if (verb == "anim") {
            if (!arity(1) || !number(words[1], line, verb, a, 0, 255)) return false;
            action.code = base + 2;
            action.args = {a};
        } else if (verb == "set" || verb == "clear") {
            long long mask = 0;
            if (!arity(1)) return false;
            // A mask may be 0 to 0xFFFFFFFF and keeps its bit pattern: 0xFFFFFFFF is stored as -1.
            if (words[1].starts_with('-') || !parseInteger(words[1], mask) || mask > 0xFFFFFFFFLL) {
                fail(line, verb, "not a 32-bit mask");
                return false;
            }
            action.code = base + (verb == "set" ? 3 : 4);
            action.args = {static_cast<int>(static_cast<uint32_t>(mask))};
        } else if (verb == "wake" || verb == "sleep") {
            // Wake and sleep name an id from 1 to 32767; checkLevel checks that an actor or
            // trigger holds it.
            if (!arity(1) || !number(words[1], line, verb, a, 1, 32767)) return false;
            action.code = 34;
            action.args = {a, verb == "wake" ? 0 : 1};
        } else if (verb == "sound") {
            if (!arity(1) || !number(words[1], line, verb, a, 0, cGameSound::kSoundCount - 1)) return false;
            action.code = 37;
            action.args = {a};
        } else {
            fail(line, verb, "unknown action");
            return false;
        }
        return true;
    }

    // Reads lines until the trigger's end line. A command word (camera, actor, spawn, other)
    // starts a command; each "at" line adds an entry to the latest command. The trigger is pushed
    // even when lines failed.
    void readTrigger(const std::vector<std::string_view>& words, int lineNo,
                     const std::vector<std::string_view>& lines, std::size_t& i) {
        LevelTrigger trigger;
        trigger.line = lineNo;
        if (words.size() != 2) fail(lineNo, "id", "expected: trigger ID");
        else number(words[1], lineNo, "id", trigger.id, -32768, 32767);
        bool ended = false;
        while (i < lines.size()) {
            const int line = static_cast<int>(i) + 1;
            std::string_view text = lines[i++];
            if (isEnd(text)) {
                ended = true;
                break;
            }
            const auto head = split(text, " \t");
            if (head.empty()) continue;
            if (std::find(std::begin(kCommandNames), std::end(kCommandNames), head[0]) != std::end(kCommandNames)) {
                LevelCommand command;
                command.line = line;
                command.opcode = head[0] == "camera" ? 1 : head[0] == "actor" ? 2 : head[0] == "spawn" ? 3 : 4;
                // Actor and spawn commands take a subject: an actor id from 1 to 32767, or a spawn
                // slot from 0 to 63. A command with the wrong argument count is still added, with
                // subject 0.
                const std::size_t want = command.opcode == 2 || command.opcode == 3 ? 2 : 1;
                if (head.size() != want) fail(line, shown(head[0]), "wrong number of arguments");
                else if (want == 2)
                    number(head[1], line, shown(head[0]), command.subject, command.opcode == 3 ? 0 : 1,
                           command.opcode == 3 ? 63 : 32767);
                trigger.commands.push_back(std::move(command));
            } else if (head[0] == "at") {
                const std::size_t colon = text.find(':');
                if (trigger.commands.empty()) {
                    fail(line, "at", "an entry before its command");
                    continue;
                }
                if (colon == std::string_view::npos || head.size() < 2) {
                    fail(line, "at", "expected: at FRAME: action; action");
                    continue;
                }
                LevelEntry entry;
                entry.line = line;
                // The frame is the last word before the colon.
                std::string_view frame = split(text.substr(0, colon), " \t").back();
                if (!number(frame, line, "frame", entry.frame, 0, 32767)) continue;
                // Actions are split at ';', and empty parts are skipped. Failed actions are
                // dropped while the entry stays, so "at 5:" adds an entry with no actions and no
                // message.
                for (std::string_view part : split(text.substr(colon + 1), ";")) {
                    LevelAction action;
                    if (readAction(part, line, trigger.commands.back().opcode, action))
                        entry.actions.push_back(std::move(action));
                }
                // appendCommand writes the action count as one byte.
                if (entry.actions.size() > 127) fail(line, "at", "more than 127 actions");
                trigger.commands.back().entries.push_back(std::move(entry));
            } else {
                fail(line, shown(head[0]), "unknown trigger line");
            }
        }
        if (!ended) fail(lineNo, "trigger", "no end line");
        level_.triggers.push_back(std::move(trigger));
    }

    // The file name is copied into every problem this reader records.
    std::string file_;
    LevelSource& level_;
    std::vector<LevelProblem>& problems_;
};

}  // namespace

std::string describe(const LevelProblem& p) {
    // Gives "file:line: field F: message", the form compileLevelFile returns as its error.
    return p.file + ":" + std::to_string(p.line) + ": field " + p.field + ": " + p.message;
}

const std::vector<std::pair<std::string, uint32_t>>& polylineFlagNames() {
    // Each name is a single bit from 16 upward, so bits 0 to 3 cannot be set from a source.
    static const std::vector<std::pair<std::string, uint32_t>> names = {
        {"one-way", 16},     {"switch-on", 32},    {"switch-off", 64},    {"harmful", 128},
        {"wall-kick", 0x100}, {"hang-bar", 0x200}, {"pass-right", 0x400}, {"pass-left", 0x800},
        {"repel", 0x1000},   {"aim", 0x2000},      {"aim-alt", 0x4000},
    };
    return names;
}

bool actorHasBox(int type) { return isBoxed(type); }

int actorFieldIndex(int type, std::string_view name) { return record_rules::fieldIndex(type, name); }

std::string actorFieldName(int type, int index) {
    // Empty for indices below 7 and for indices the type does not read: index 3 always gives "".
    return index >= 7 && index < minimumValues(type) ? fieldName(type, static_cast<std::size_t>(index)) : std::string();
}

std::string actorTypeName(int type) { return record_rules::typeName(type); }

int levelGeometryItem(int level) {
    // -1 for a level outside the table; checkLevel and compileLevel read -1 as "no geometry".
    return level >= 0 && level < level_tables::kLevelCount ? level_tables::kGeometryItems[level] : -1;
}
int levelLayerItem(int level, int layer) {
    using level_tables::kLayersPerLevel;
    // The table is flat, with kLayersPerLevel entries per level; -1 outside either range.
    return level >= 0 && level < level_tables::kLevelCount && layer >= 0 && layer < kLayersPerLevel
               ? level_tables::kLayerItems[level * kLayersPerLevel + layer]
               : -1;
}
bool levelIsAltPlayer(int level) { return level_tables::isAltPlayerLevel(level); }

bool readLevelSource(std::string_view text, std::string_view fileName, LevelSource& level,
                     std::vector<LevelProblem>& problems) {
    // The level is reset, and problems are appended after any already in the list. The result is
    // true only when this read added none.
    level = LevelSource{};
    level.file = fileName;
    const std::size_t before = problems.size();
    Reader(fileName, level, problems).read(text);
    return problems.size() == before;
}

namespace {

// One command record as the game copies it: opcode, a spare byte, the subject (actor and spawn
// commands), the entry count and the entries with their actions' arguments.
void appendCommand(std::string& scripts, const LevelCommand& command) {
    // Layout: opcode byte, a zero byte, a 16-bit subject for actor and spawn commands, a 16-bit
    // entry count, then per entry a 16-bit frame, an action-count byte and each action's code byte
    // with its arguments.
    scripts += static_cast<char>(command.opcode);
    scripts += '\0';
    if (command.opcode == 2 || command.opcode == 3) appendU16LE(scripts, static_cast<uint32_t>(command.subject));
    appendU16LE(scripts, static_cast<uint32_t>(command.entries.size()));
    for (const LevelEntry& entry : command.entries) {
        appendU16LE(scripts, static_cast<uint32_t>(entry.frame));
        scripts += static_cast<char>(entry.actions.size());
        for (const LevelAction& action : entry.actions) {
            scripts += static_cast<char>(action.code);
            // Anim codes (22, 42) take one byte; 12 (centre) also ends in 2 but carries two 16-bit
            // values.
            if (action.code % 10 == 2 && action.code != 12) {
                scripts += static_cast<char>(action.args[0]);
            } else if (action.code % 10 == 3 || action.code % 10 == 4) {
                if (action.code == 34) {
                    appendU16LE(scripts, static_cast<uint32_t>(action.args[0]));
                    appendU16LE(scripts, static_cast<uint32_t>(action.args[1]));
                } else {
                    appendU32LE(scripts, static_cast<uint32_t>(action.args[0]));
                }
            } else {
                // Move, centre and sound write each argument as 16 bits. For example, actor move
                // 5,7 becomes code 21 followed by 05 00 07 00.
                for (int a : action.args) appendU16LE(scripts, static_cast<uint32_t>(a));
            }
        }
    }
}

}  // namespace

// Appends problems in section order (layers, polylines, actor records, table capacity, platform
// ids, hero, trigger scripts) and returns true only when none were added. Record problems from the
// rules are told at their statement's line.
bool checkLevel(const LevelSource& level, const LevelContent& content, std::vector<LevelProblem>& problems) {
    const std::size_t before = problems.size();
    auto fail = [&](int line, const std::string& field, const std::string& message) {
        problems.push_back({level.file, line, field, message});
    };

    // Tile layers: the ones the level's table names, with its tile sets, and tiles those sets hold.
    const LevelTileLayer* ground = nullptr;
    std::set<int> layersSeen;
    for (const LevelTileLayer& layer : level.layers) {
        // When layer 3 is given twice, the later one is taken as the ground.
        if (!layersSeen.insert(layer.layer).second) fail(layer.line, "layer", "given twice");
        if (layer.layer == 3) ground = &layer;
        const int item = levelLayerItem(level.level, layer.layer);
        if (item < 0) fail(layer.line, "layer", "level " + std::to_string(level.level) + " has no layer " +
                                                    std::to_string(layer.layer));
        else if (item != layer.tileSet)
            fail(layer.line, "tileset", "level " + std::to_string(level.level) + " draws this layer with set " +
                                            std::to_string(item));
        auto count = content.tileCounts.find(layer.tileSet);
        // Tile sets with no count in the content are not checked against it.
        if (count == content.tileCounts.end()) continue;
        for (std::size_t c = 0; c < layer.tiles.size(); ++c)
            if (layer.tiles[c] != 0xFFFF && layer.tiles[c] >= count->second) {
                fail(layer.rowLines[c / layer.width], "tile",
                     "tile " + std::to_string(layer.tiles[c]) + " outside set " + std::to_string(layer.tileSet) +
                         " of " + std::to_string(count->second) + " tiles");
                break;
            }
    }
    // Layer 1 is neither required here nor written by compileLevel.
    for (int k : {0, 2, 3, 4})
        if (levelLayerItem(level.level, k) >= 0 && !layersSeen.count(k))
            fail(level.levelLine, "layer", "layer " + std::to_string(k) + " is missing");

    // Polylines.
    if (levelGeometryItem(level.level) < 0 && !level.polylines.empty())
        fail(level.polylines.front().line, "poly", "level " + std::to_string(level.level) + " has no geometry");
    for (const LevelPolyline& poly : level.polylines) {
        if (poly.points.size() < 2 || poly.points.size() > kMaxPolylinePoints) {
            fail(poly.line, "points", std::to_string(poly.points.size()) + " points, 2 to 33 allowed");
            continue;
        }
        // Actors meet a polyline by its segments' angles: a segment of no length has none.
        const auto& pts = poly.points;
        // Checked before the step-by-step test so that a polyline with all points equal gets one
        // message.
        if (std::all_of(pts.begin(), pts.end(), [&](const auto& p) { return p == pts.front(); })) {
            fail(poly.line, "points",
                 "the polyline has no length: every point is " + std::to_string(pts[0].first) + "," +
                     std::to_string(pts[0].second));
            continue;
        }
        // Only neighbouring repeats are refused, and only the first is told; a point may recur
        // later in the line.
        for (std::size_t p = 1; p < pts.size(); ++p)
            if (pts[p] == pts[p - 1]) {
                fail(poly.line, "points",
                     "point " + std::to_string(p + 1) + " repeats the point before it: a segment of no length");
                break;
            }
    }

    // The records, with the triggers' ids, held to the rules the game's loader holds the built level
    // to; each problem is told at its statement's line.
    std::vector<record_rules::Record> records;
    for (const LevelActor& actor : level.actors) {
        // Values go in as int16, the way the record stores them: 40000 is checked as -25536.
        record_rules::Record record{actor.line, "line " + std::to_string(actor.line), {}};
        // As the record stores them: 16 bits, read back sign-extended.
        for (int v : actor.values) record.values.push_back(static_cast<int16_t>(v));
        records.push_back(std::move(record));
    }
    std::vector<record_rules::Trigger> triggerIds;
    for (const LevelTrigger& trigger : level.triggers)
        triggerIds.push_back({trigger.line, "line " + std::to_string(trigger.line), trigger.id});
    const record_rules::MapSize map =
        ground ? record_rules::MapSize{ground->width * kTileSize, ground->height * kTileSize} : record_rules::MapSize{};
    const record_rules::LevelRules rules(level.level, records, triggerIds, map);
    std::vector<record_rules::Problem> broken;
    // Maps each rule problem to a line (record index to actor line, trigger index to trigger line,
    // otherwise the level line) and empties the list, so each batch is told once.
    const auto tell = [&] {
        using Subject = record_rules::Problem::Subject;
        for (const record_rules::Problem& p : broken)
            fail(p.subject == Subject::kRecord    ? level.actors[p.index].line
                 : p.subject == Subject::kTrigger ? level.triggers[p.index].line
                                                  : level.levelLine,
                 p.field, p.rule);
        broken.clear();
    };
    rules.checkIds(broken);
    tell();
    const auto animationsOf = [&](int type) {
        const auto found = content.typeAnimations.find(type);
        // -1 means the type's animation count is unknown.
        return found == content.typeAnimations.end() ? -1 : found->second;
    };
    for (std::size_t k = 0; k < level.actors.size(); ++k) {
        const LevelActor& actor = level.actors[k];
        const int type = actor.type;
        // A type that cannot be placed gets one message and none of the record checks.
        if (!actor_kinds::isPlaced(type)) {
            fail(actor.line, "type", actorTypeName(type) + " cannot be placed in a level");
            continue;
        }
        const int needed = minimumValues(type);
        bool complete = true;
        // Stops at the first missing field. The rule checks are skipped because they would read
        // the padding zeros.
        for (int i = 1; i < needed && complete; ++i)
            if (isRequired(type, i) && (i >= static_cast<int>(actor.given.size()) || !actor.given[i])) {
                fail(actor.line, fieldName(type, i), "missing for " + actorTypeName(type));
                complete = false;
            }
        if (!complete) continue;
        rules.checkRecord(k, broken);
        rules.checkAnimation(k, animationsOf, broken);
        tell();
    }
    // Each polyline becomes a platform in the same table as the actors.
    const std::size_t placed = level.actors.size() + level.polylines.size();
    if (placed > kActorTableCapacity)
        fail(level.levelLine, "actor", std::to_string(placed) + " actors and platforms, the table holds " +
                                           std::to_string(kActorTableCapacity));

    // The loader numbers each polyline's platform after the largest actor id, in 16 bits: past 32767
    // the ids wrap and the ground is lost. A trigger with one of those ids is hidden by its platform
    // from every wake request.
    const LevelActor* largest = nullptr;
    for (const LevelActor& actor : level.actors)
        if (actor.values.size() > 1 && (!largest || actor.values[1] > largest->values[1])) largest = &actor;
    // Polylines only make platforms when the level has a geometry item.
    const int platforms = levelGeometryItem(level.level) >= 0 ? static_cast<int>(level.polylines.size()) : 0;
    if (largest && platforms > 0) {
        // For example, a largest id of 32760 and 10 polylines give ids 32761 to 32770; 32770
        // passes 32767, and the message advises at most 32757.
        const int first = largest->values[1] + 1, last = largest->values[1] + platforms;
        if (last > 0x7FFF)
            fail(largest->line, "id", "the " + std::to_string(platforms) + " polylines' platforms take ids " +
                                          std::to_string(first) + " to " + std::to_string(last) +
                                          ", past 32767: keep actor ids at most " + std::to_string(0x7FFF - platforms));
        for (const LevelTrigger& trigger : level.triggers)
            if (trigger.id >= first && trigger.id <= last)
                fail(trigger.line, "id", "the polylines' platforms take ids " + std::to_string(first) + " to " +
                                             std::to_string(last) + " (after the largest actor id): a wake for " +
                                             std::to_string(trigger.id) + " finds a platform, not this trigger");
    }

    // The hero (the racer on a race).
    rules.checkFigure(broken);
    tell();

    // Trigger scripts: what the loader would walk, and the animations they give actors.
    if (level.triggers.size() > static_cast<std::size_t>(kMaxTriggers))
        fail(level.triggers[kMaxTriggers].line, "trigger", "more than 127 triggers");
    for (const LevelTrigger& trigger : level.triggers) {
        // The command count is written as one byte.
        if (trigger.commands.size() > 255) fail(trigger.line, "trigger", "more than 255 commands");
        for (const LevelCommand& command : trigger.commands) {
            // The game keeps a 16-bit resume position inside each command and drops every script of
            // the level when one command is longer.
            std::string bytes;
            // Encoded the same way compileLevel does it, so the size measured is the size written.
            appendCommand(bytes, command);
            if (bytes.size() > static_cast<std::size_t>(cGameTriggers::kMaxCommandBytes))
                fail(command.line, std::string(kCommandNames[command.opcode - 1]),
                     std::to_string(bytes.size()) + " bytes in " + std::to_string(command.entries.size()) +
                         " entries; the game drops the level's scripts past " +
                         std::to_string(cGameTriggers::kMaxCommandBytes) + " bytes a command");
            const auto linked = [&](int id, int line, const std::string& field) {
                // rules.holds decides whether an actor or trigger carries the id.
                if (!rules.holds(id)) fail(line, field, "no actor or trigger has id " + std::to_string(id));
            };
            if (command.opcode == 2) linked(command.subject, command.line, "actor");
            // The animations of the command's subject: an actor's by its type, a spawned one's by its slot.
            int animations = -1;
            std::string whose;
            if (command.opcode == 2) {
                // A negative type means no actor holds the id; the anim check is then skipped, as
                // it is when the count is unknown.
                const int subject = rules.typeHolding(command.subject);
                const auto anims = content.typeAnimations.find(subject);
                if (subject >= 0 && anims != content.typeAnimations.end())
                    animations = anims->second, whose = actorTypeName(subject);
            } else if (command.opcode == 3) {
                const auto anims = content.slotAnimations.find(command.subject);
                if (anims != content.slotAnimations.end())
                    animations = anims->second, whose = "slot " + std::to_string(command.subject);
            }
            for (const LevelEntry& entry : command.entries)
                for (const LevelAction& action : entry.actions) {
                    if (action.code == 34) linked(action.args[0], action.line, action.args[1] ? "sleep" : "wake");
                    // Codes 22 and 42 are anim for actor and spawn commands. Other commands and
                    // unknown counts leave animations at -1, so they are not checked.
                    if ((action.code == 22 || action.code == 42) && animations >= 0 && action.args[0] >= animations)
                        fail(action.line, "anim",
                             "the sprite of " + whose + " has " + std::to_string(animations) + " animations");
                }
        }
    }
    return problems.size() == before;
}

LevelItems compileLevel(const LevelSource& level) {
    // Item order in the level pack: records, scripts, then three items per layer.
    LevelItems items;
    std::string records;
    for (const LevelActor& actor : level.actors) {
        // One record per actor: a byte with its value count, then each value as 16 bits.
        records += static_cast<char>(actor.values.size());
        for (int v : actor.values) appendU16LE(records, static_cast<uint32_t>(v));
    }
    std::string scripts;
    // The trigger count is one byte; checkLevel refuses more than 127 triggers.
    scripts += static_cast<char>(level.triggers.size());
    for (const LevelTrigger& trigger : level.triggers) {
        appendU16LE(scripts, static_cast<uint32_t>(trigger.id));
        scripts += static_cast<char>(trigger.commands.size());
        appendU16LE(scripts, 0);
        for (const LevelCommand& command : trigger.commands) appendCommand(scripts, command);
    }
    items.levelPack.push_back(std::move(records));
    items.levelPack.push_back(std::move(scripts));
    // Layers in the loader's order, three items each: tiles, header, cell flags. The header ends with
    // the level's number: packs of the same shape are told apart by it.
    for (int k : {0, 2, 3, 4}) {
        // Layers are written in table order whatever order the source gave them in; a layer given
        // twice is written twice (checkLevel reports it).
        for (const LevelTileLayer& layer : level.layers) {
            if (layer.layer != k) continue;
            std::string tiles, header, flags;
            for (uint16_t t : layer.tiles) appendU16LE(tiles, t);
            appendU16LE(header, static_cast<uint32_t>(layer.width));
            appendU16LE(header, static_cast<uint32_t>(layer.height));
            appendU16LE(header, static_cast<uint32_t>(level.level));
            // One byte of flags per cell, in the same order as the tiles.
            flags.assign(layer.cellFlags.begin(), layer.cellFlags.end());
            items.levelPack.push_back(std::move(tiles));
            items.levelPack.push_back(std::move(header));
            items.levelPack.push_back(std::move(flags));
        }
    }
    items.geometryItem = levelGeometryItem(level.level);
    // Geometry layout: polyline count, an attribute count of 1, then per polyline its flag word,
    // point count and X,Y pairs, all as 16-bit values.
    if (items.geometryItem >= 0) {
        std::string& g = items.geometry;
        appendU16LE(g, static_cast<uint32_t>(level.polylines.size()));
        appendU16LE(g, 1);  // one attribute value: the flag word
        for (const LevelPolyline& poly : level.polylines) {
            appendU16LE(g, poly.flags);
            appendU16LE(g, static_cast<uint32_t>(poly.points.size()));
            for (auto [x, y] : poly.points) {
                appendU16LE(g, static_cast<uint32_t>(x));
                appendU16LE(g, static_cast<uint32_t>(y));
            }
        }
    }
    return items;
}

namespace {

// What the level checks read of the tiles and sprites packs, as names, sizes and change times: a
// pack source compiles a level once per item, and the content is read again only when this changes.
std::string contentFingerprint(const std::filesystem::path& assets) {
    // The assets path comes first, so the same packs found under another path give another key.
    std::string print = assets.string();
    for (const char* pack : {"tiles.pack", "sprites.pack"}) {
        std::error_code ec;
        // A missing pack folder sets ec and adds nothing. Directory order is unspecified, so a
        // changed order can only cost a recompile.
        for (const auto& entry : std::filesystem::directory_iterator(assets / pack, ec)) {
            std::error_code statError;
            const auto size = entry.file_size(statError);
            // A failed stat records 0 for both size and time instead of failing the fingerprint.
            const auto time = entry.last_write_time(statError).time_since_epoch().count();
            print += "|" + entry.path().filename().string() + ":" + std::to_string(statError ? 0 : size) + ":" +
                     std::to_string(statError ? 0 : time);
        }
    }
    return print;
}

// The last level compiled, by its path, its text and the content it was checked against.
struct CompiledLevel {
    // Path, content fingerprint and the whole source text, joined by newlines: any edit to the
    // text or change to a pack file misses the cache.
    std::string key;
    CompiledLevelFile compiled;
};

}  // namespace

bool compileLevelFile(const std::filesystem::path& path, const std::filesystem::path& assets,
                      CompiledLevelFile& compiled, std::string& error) {
    std::string text;
    // The source is read with a byte cap, so a level file over kMaxLevelSourceBytes fails here.
    if (!readFileBytes(path, text, error, kMaxLevelSourceBytes)) return false;
    // A single cached entry shared by all callers; the lock guards only the lookup and the store,
    // so two threads may compile the same level at once and each store its result.
    static std::mutex lock;
    static CompiledLevel last;
    const std::string key = path.string() + '\n' + contentFingerprint(assets) + '\n' + text;
    {
        std::lock_guard guard(lock);
        if (last.key == key) {
            compiled = last.compiled;
            return true;
        }
    }
    LevelContent content;
    // Content is read only on a cache miss; a bad tiles or sprites source fails the compile with
    // that error.
    if (!readLevelContent(assets, content, error)) return false;
    LevelSource level;
    std::vector<LevelProblem> problems;
    // Checks run only when the text read without problems. A false result means a problem was
    // added, so front() exists and is the first one found.
    if (!readLevelSource(text, path.string(), level, problems) || !checkLevel(level, content, problems)) {
        error = describe(problems.front());
        return false;
    }
    // The level number and its statement line travel with the compiled items.
    compiled = CompiledLevelFile{compileLevel(level), level.level, level.levelLine};
    std::lock_guard guard(lock);
    last = CompiledLevel{key, compiled};
    return true;
}

}  // namespace tools

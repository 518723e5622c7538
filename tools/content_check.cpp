// The rules, one function per pack, each failing with "SOURCE: field: what is wrong". The source
// named is the file a pack item was compiled from, looked up in the pack's pack.json.
#include "tools/content_check.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <map>

#include "game/cgame_level_tables.h"
#include "game/cgame_text_ids.h"
#include "tools/actor_sprite_uses.h"
#include "tools/constants_compiler.h"
#include "tools/file_bytes.h"
#include "tools/pack_contents.h"
#include "tools/sprite_info.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// Pool literals that name what the checker looks for.
constexpr int kTextPackPrefixLiteral = 132;
constexpr int kLanguage0Literal = 167;
constexpr int kTimesPackLiteral = 142;
constexpr int kSoundTypesLiteral = 153;
constexpr int kSoundsPackLiteral = 154;
constexpr int kBootPackLiteral = 188;
// run() reads this literal into m_separator before any other check, because every readPack call
// splits a pack with that separator; a pack read before it would be split with an empty string.
constexpr int kSubFileSeparatorLiteral = 330;
constexpr int kSpritesPackLiteral = 138;
constexpr int kInterfacePackLiteral = 139;
constexpr int kGeometryPackLiteral = 152;
// levels() adds the level number to this literal, so level 0's pack name is literal 199 and level
// 9's is literal 208.
constexpr int kFirstLevelPackLiteral = 199;

// times() requires at least this many reference times and checks each of the first kLevels for a
// positive value.
constexpr int kLevels = 10;
// sounds() requires exactly this many pack items, so the sound ids run from 0 to 16 with none
// missing and none extra.
constexpr int kSounds = 17;
// Entry i is compared with 256·cos(i·π/128), so the 65 entries cover angles 0 to 64 inclusive.
// Entry 0 must be near 256 and entry 64 near 0.
constexpr int kCosines = 65;

// texts() requires this text of the language-0 pack to contain "%s0".
constexpr int kCreditsText = text_id::kCreditsText;

// The sprites the game draws before any actor code (the sprites pack's touch buttons, heads-up
// display and lasting sprites; the interface pack's), with the frames and animations it draws.
struct SpriteUse {
    // Which pack the sprite is in, given as the pack's name literal; sprites() picks uses by
    // comparing it with kSpritesPackLiteral or kInterfacePackLiteral.
    int packLiteral;
    // Index of the sprite among that pack's items.
    int item;
    // Appended in parentheses to every failure message about this sprite, so the message says what
    // the game uses it for.
    const char* role;
    // Frame indexes that must exist and have at least one module.
    std::vector<int> frames;
    // Animation indexes that must exist and have at least one frame.
    std::vector<int> animations;
};
// Built once, on the first call, as a function-local static; callers get a reference to the same
// table every time.
const std::vector<SpriteUse>& spriteUses() {
    static const std::vector<SpriteUse> uses = {
        {kSpritesPackLiteral, 40, "the touch buttons: frames of the touch layouts and of help pages 0, 1 and 6",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}, {}},
        {kSpritesPackLiteral, 2,
         "the heads-up display: lives, meter, race counters, racers' markers and gauge, air, checkpoint posts; the special-shot icon",
         {0, 9, 16, 17, 18, 19, 20, 21, 22, 23}, {3}},
        {kSpritesPackLiteral, 7, "the pick-ups: animation 1 is the energy icon, 0 to 4 are on help pages 2 and 3", {},
         {0, 1, 2, 3, 4}},
        {kSpritesPackLiteral, 16, "the race pick-ups of help pages 4 and 5", {}, {0, 1, 2}},
        {kSpritesPackLiteral, 18, "the puffball prop: idle and bursting", {}, {0, 1}},
        {kSpritesPackLiteral, 25, "the lift of help page 5", {}, {0}},
        {kSpritesPackLiteral, 33, "the lurker of help page 6", {}, {0}},
        {kInterfacePackLiteral, 0, "the first logo", {0}, {}},
        {kInterfacePackLiteral, 1,
         "the title and loading picture: its frame, the figure's run, the splash's and the menus' title", {0},
         {0, 1, 2}},
        {kInterfacePackLiteral, 3, "the title wordmark the game start loads", {0}, {0}},
        {kInterfacePackLiteral, 2,
         "the menu sprite: arrows, rows, soft keys and page arrows; the transition and the arrows' animations",
         {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    return uses;
}

// Each check returns false at its first failure, leaving the message in m_error, and run() copies
// that message out. The checker holds pointers into the entries and a reference to the level
// items, so both must outlive it.
class Checker {
public:
    // Entries with no source path are indexed by name with a pointer to their bytes, for pack and
    // literal lookups. Entries copied from a file are indexed by case-folded name with their path,
    // for the icon lookup. On duplicate names, emplace keeps the first.
    Checker(const std::vector<BarEntry>& entries, const std::vector<LevelItemSource>& levelItems,
            std::string_view constants, const std::string& constantsFile, const fs::path& assetsDir)
        : m_levelItems(levelItems), m_constants(constants), m_constantsFile(constantsFile), m_assets(assetsDir) {
        for (const BarEntry& e : entries) {
            if (e.sourcePath.empty()) m_entries.emplace(e.name, &e.bytes);
            else m_files.emplace(foldAsciiCase(e.name), e.sourcePath);
        }
    }

    bool run(std::string& error) {
        // The && chain short-circuits, so later checks are skipped once one fails and m_error
        // holds the first failure only.
        const bool ok = literal(kSubFileSeparatorLiteral, m_separator) && texts() && boot() && times() && sounds() && sprites() && icon() && levels();
        if (!ok) error = m_error;
        return ok;
    }

private:
    // Returns false so a check can end with `return fail(...)` in one statement.
    bool fail(const std::string& where, const std::string& message) {
        m_error = where + ": " + message;
        return false;
    }

    // findConstant writes the whole reason, naming the constants file itself, so m_error gets it
    // without a location prefix.
    bool literal(int index, std::string& text) {
        std::string why;
        if (findConstant(m_constants, m_constantsFile, index, text, why)) return true;
        m_error = why;
        return false;
    }

    // The file pack item `item` was compiled from, as pack.json names it; else pack.json's field.
    std::string source(const std::string& pack, size_t item) const {
        const fs::path folder = m_assets / (pack + ".pack");
        const std::string field = (folder / "pack.json").string() + ": items[" + std::to_string(item) + "]";
        std::string text, why;
        // If pack.json is unreadable, malformed or too short, the message still names pack.json's
        // items[N] field instead of a source file.
        if (!readFileBytes(folder / "pack.json", text, why)) return field;
        // With exceptions off, bad JSON parses to a discarded value, which the is_object test
        // below rejects.
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object() || !json.contains("items") || !json["items"].is_array() || item >= json["items"].size())
            return field;
        // Keys are tried in this order, and the first one with a string value wins. The path is
        // taken relative to the pack folder, so {"sprite": "a.png"} in pack P gives
        // assets/P.pack/a.png.
        for (const char* key : {"texts", "music", "synth", "nested", "file", "sprite", "font", "charMap"}) {
            const nlohmann::json& named = json["items"][item];
            if (named.is_object() && named.contains(key) && named[key].is_string())
                return (folder / named[key].get<std::string>()).string();
        }
        return field;
    }

    // The returned function captures this and yields views into the entries' bytes, so it and its
    // views are only usable while the Checker and its entries live.
    EntryLookup lookup() const {
        return [this](const std::string& n) -> std::optional<std::string_view> {
            const auto it = m_entries.find(n);
            if (it == m_entries.end()) return std::nullopt;
            return std::string_view(*it->second);
        };
    }

    // Resolves the pack's name from its literal, then reads its items. A failure names the pack
    // folder, what the pack holds, and the literal, so the reader can tell a wrong name from
    // broken contents.
    bool pack(int nameLiteral, std::string& name, std::vector<PackItemView>& items, const char* what) {
        if (!literal(nameLiteral, name)) return false;
        std::string why;
        if (!readPack(lookup(), name, m_separator, items, why))
            return fail((m_assets / (name + ".pack")).string(),
                        why + " (" + what + "; its name is literal " + std::to_string(nameLiteral) + ")");
        return true;
    }

    bool texts() {
        std::string prefix, code, name;
        std::vector<PackItemView> items;
        // Both parts of the name must resolve before the pack can be found; either failure leaves
        // findConstant's own message.
        if (!literal(kTextPackPrefixLiteral, prefix) || !literal(kLanguage0Literal, code)) return false;
        name = prefix + code;
        std::vector<std::string> texts;
        if (!findPack(name, items)) return false;
        const std::string where = source(name, 0);
        // The empty test comes first so items[0] is never read from an empty pack.
        if (items.empty() || !readTextPack(items[0].payload, texts))
            return fail(where, "item 0 is no text pack (the game loads its texts from it)");
        // Each id the game draws must be within the pack's text count and must not be empty; the
        // first id that fails ends the check.
        for (const text_id::Use& use : text_id::kDrawn) {
            if (use.id >= static_cast<int>(texts.size()))
                return fail(where, "text " + std::to_string(use.id) + " is missing (" + use.role + "); the pack has " +
                                       std::to_string(texts.size()) + " texts");
            if (texts[use.id].empty())
                return fail(where, "text " + std::to_string(use.id) + " is empty, but the game draws it (" + use.role + ")");
        }
        if (texts[kCreditsText].find("%s0") == std::string::npos)
            return fail(where, "text 81 has no %s0 (the credits show the edition property there)");
        return true;
    }

    // The text pack's name is prefix + code, not a literal of its own.
    bool findPack(const std::string& name, std::vector<PackItemView>& items) {
        std::string why;
        // Unlike pack(), there is no single literal to blame, so the message names both literals
        // the name is built from.
        if (readPack(lookup(), name, m_separator, items, why)) return true;
        return fail((m_assets / (name + ".pack")).string(),
                    why + " (the texts of language 0: literal 132 followed by literal 167)");
    }

    // On success, values holds at least `minimum` entries, so callers index 0 to minimum−1 without
    // bounds checks. `where` is set before any content failure, so callers can reuse it in their
    // own messages.
    bool intTable(int nameLiteral, const char* what, size_t minimum, std::vector<int32_t>& values, std::string& where) {
        std::string name;
        std::vector<PackItemView> items;
        if (!pack(nameLiteral, name, items, what)) return false;
        where = items.empty() ? (m_assets / (name + ".pack")).string() : source(name, 0);
        if (items.empty() || !readNestedInts(items[0].payload, values))
            return fail(where, std::string("item 0 is not an int array (") + what + ")");
        if (values.size() < minimum)
            return fail(where, std::to_string(values.size()) + " entries, the game reads " + std::to_string(minimum) +
                                   " (" + what + ")");
        return true;
    }

    bool boot() {
        std::vector<int32_t> cosines;
        std::string where;
        if (!intTable(kBootPackLiteral, "the cosine table", kCosines, cosines, where)) return false;
        for (int i = 0; i < kCosines; ++i) {
            const double exact = 256.0 * std::cos(i * M_PI / 128.0);
            // The tolerance is one unit either way. For i = 32 the exact value is 181.02, so 181
            // or 182 pass and 180 fails (off by 1.02).
            if (std::fabs(cosines[i] - exact) > 1.0)
                return fail(where, "entry " + std::to_string(i) + " is " + std::to_string(cosines[i]) +
                                       ", the cosine of angle " + std::to_string(i) + " is " +
                                       std::to_string(std::lround(exact)));
        }
        return true;
    }

    bool times() {
        std::vector<int32_t> seconds;
        std::string where;
        if (!intTable(kTimesPackLiteral, "the levels' reference times", kLevels, seconds, where)) return false;
        // Zero and negative times fail; only the first kLevels entries are checked, and any
        // further ones are ignored.
        for (int level = 0; level < kLevels; ++level)
            if (seconds[level] < 1)
                return fail(where, "entry " + std::to_string(level) + " is " + std::to_string(seconds[level]) +
                                       " s; a reference time is a positive number of seconds");
        return true;
    }

    bool sounds() {
        std::string typesName;
        if (!literal(kSoundTypesLiteral, typesName)) return false;
        // The content types are a plain entry read as a byte-array pack, not a pack item, so a
        // failure names its .arrays.txt source.
        const std::string typesFile = (m_assets / (typesName + ".arrays.txt")).string();
        const auto types = m_entries.find(typesName);
        std::vector<std::string> contentTypes;
        std::string why;
        if (types == m_entries.end()) return fail(typesFile, "missing (the sound content types, literal 153)");
        if (!readByteArrayPack(*types->second, contentTypes, why)) return fail(typesFile, why);

        std::string name;
        std::vector<PackItemView> items;
        if (!pack(kSoundsPackLiteral, name, items, "the sounds")) return false;
        const std::string packFile = (m_assets / (name + ".pack") / "pack.json").string();
        if (items.size() > kSounds)
            return fail(packFile, "items[" + std::to_string(kSounds) + "]: sound ids are 0 to 16; the game never loads it");
        if (items.size() < kSounds)
            return fail(packFile, "sound " + std::to_string(items.size()) + " is missing (the game loads sounds 0 to 16)");
        // The first four bytes each content type must start with. A type missing from this map
        // fails as one no player plays, even when the pack's types list names it.
        static const std::map<std::string, const char*> kMagic = {
            {"audio/x-wav", "RIFF"}, {"audio/ogg", "OggS"}, {"audio/midi", "MThd"}};
        for (size_t i = 0; i < items.size(); ++i) {
            const PackItemView& item = items[i];
            const std::string field = source(name, i);
            if (item.empty) return fail(field, "sound " + std::to_string(i) + " is empty");
            // An item's kind indexes the content-type list, so a kind at or past its size has no
            // type to check against.
            if (item.kind >= static_cast<int>(contentTypes.size()))
                return fail(field, "kind " + std::to_string(item.kind) + " names no content type (" + typesFile +
                                       " has " + std::to_string(contentTypes.size()) + ")");
            const auto magic = kMagic.find(contentTypes[item.kind]);
            if (magic == kMagic.end())
                return fail(field, "kind " + std::to_string(item.kind) + " is \"" + contentTypes[item.kind] +
                                       "\", which no player of the game plays");
            // The size test comes before memcmp, so a payload shorter than four bytes is never
            // read past its end.
            if (item.payload.size() < 4 || std::memcmp(item.payload.data(), magic->second, 4) != 0)
                return fail(field, "kind " + std::to_string(item.kind) + " says " + contentTypes[item.kind] +
                                       ", but the data is not of that type");
        }
        return true;
    }

    // Every frame the code draws has something to draw, every animation it plays has frames.
    bool sprites() {
        // Both packs get their fixed uses checked; only the sprites pack also gets the actors'
        // uses.
        for (const int packLiteral : {kSpritesPackLiteral, kInterfacePackLiteral}) {
            std::string name;
            std::vector<PackItemView> items;
            if (!pack(packLiteral, name, items, packLiteral == kSpritesPackLiteral ? "the game's sprites by sprite number"
                                                                                   : "the interface sprites"))
                return false;
            for (const SpriteUse& use : spriteUses())
                if (use.packLiteral == packLiteral && !sprite(name, items, use)) return false;
            if (packLiteral != kSpritesPackLiteral) continue;
            for (const ActorSpriteUse& use : actorSpriteUses())
                if (!actorSprite(name, items, use)) return false;
        }
        return true;
    }

    // The counts of sprite `item`, failing with the pack's or the source's field when it is not there.
    bool counted(const std::string& name, const std::vector<PackItemView>& items, int item, const std::string& role,
                 SpriteCounts& counts) {
        const size_t i = static_cast<size_t>(item);
        if (i >= items.size() || items[i].empty)
            return fail((m_assets / (name + ".pack") / "pack.json").string(),
                        "items[" + std::to_string(item) + "]: sprite " + std::to_string(item) + " is missing" + role);
        std::string notSprite;
        // Parsing must succeed and also consume exactly the payload, so trailing bytes after a
        // valid sprite fail too.
        if (!countSprite(items[i].payload, counts, notSprite) || counts.bytesRead != items[i].payload.size())
            return fail(source(name, i), "not a whole sprite" + role);
        return true;
    }

    // For each animation the actor code plays, this checks that it exists, that its frame count
    // lies within the code's bounds, and that the required frame boxes are there.
    bool actorSprite(const std::string& name, const std::vector<PackItemView>& items, const ActorSpriteUse& use) {
        const std::string role = std::string(" (") + use.role + ")";
        SpriteCounts counts;
        if (!counted(name, items, use.slot, role, counts)) return false;
        const std::string field = source(name, static_cast<size_t>(use.slot));
        for (const ActorAnimationUse& a : use.animations) {
            const std::string anim = "animations[" + std::to_string(a.animation) + "]";
            const size_t ai = static_cast<size_t>(a.animation);
            if (ai >= counts.animationFrames.size())
                return fail(field, anim + " is missing; the sprite has " + std::to_string(counts.animationFrames.size()) +
                                       " animations" + role);
            // The frame indexes the animation's steps show, in step order; its size is the
            // animation's frame count.
            const std::vector<int>& shown = counts.animationFrameOf[ai];
            if (static_cast<int>(shown.size()) < a.minFrames)
                return fail(field, anim + " has " + std::to_string(shown.size()) + " frames, the code needs " +
                                       std::to_string(a.minFrames) + role);
            // A maxFrames of 0 means no upper bound.
            if (a.maxFrames > 0 && static_cast<int>(shown.size()) > a.maxFrames)
                return fail(field, anim + " has " + std::to_string(shown.size()) + " frames, the code copes with " +
                                       std::to_string(a.maxFrames) + role);
            // A boxes value of 0 means the code reads no frame box from this animation.
            if (a.boxes == 0) continue;
            // A step passes only if it shows a frame that exists and that has at least a.boxes
            // boxes; a negative or out-of-range frame index counts as lacking them.
            auto hasBoxes = [&](size_t k) {
                const int f = shown[k];
                return f >= 0 && static_cast<size_t>(f) < counts.frameBoxes.size() && counts.frameBoxes[f] >= a.boxes;
            };
            // For boxes = 1 this reads " frame box 0"; for boxes = 3 it reads " frame boxes 0 to
            // 2".
            const std::string need = " frame box" + std::string(a.boxes > 1 ? "es 0 to " + std::to_string(a.boxes - 1) : " 0");
            // A non-negative boxFrame names the one step that needs the boxes. With kEveryFrame,
            // every step needs them. Any other negative value needs at least one step with them,
            // and so does kEveryFrame, so an empty animation fails either way.
            if (a.boxFrame >= 0) {
                const size_t k = static_cast<size_t>(a.boxFrame);
                if (k >= shown.size() || !hasBoxes(k))
                    return fail(field, anim + " frame " + std::to_string(a.boxFrame) + " lacks" + need + role);
            } else {
                size_t with = 0;
                for (size_t k = 0; k < shown.size(); ++k) with += hasBoxes(k);
                if (a.boxFrame == ActorAnimationUse::kEveryFrame && with < shown.size())
                    return fail(field, anim + ": a frame lacks" + need + role);
                if (with == 0) return fail(field, anim + ": no frame has" + need + role);
            }
        }
        return true;
    }

    // Fixed-use frames are judged by their module count and animations by their frame count; boxes
    // are not checked here.
    bool sprite(const std::string& name, const std::vector<PackItemView>& items, const SpriteUse& use) {
        const size_t item = static_cast<size_t>(use.item);
        const std::string role = std::string(" (") + use.role + ")";
        SpriteCounts counts;
        if (!counted(name, items, use.item, role, counts)) return false;
        const std::string field = source(name, item);
        for (const int frame : use.frames) {
            const size_t f = static_cast<size_t>(frame);
            if (f >= counts.frameModules.size())
                return fail(field, "frames[" + std::to_string(frame) + "] is missing; the sprite has " +
                                       std::to_string(counts.frameModules.size()) + " frames" + role);
            // A frame with zero modules exists but draws nothing, which the game would show as a
            // blank.
            if (counts.frameModules[f] < 1) return fail(field, "frames[" + std::to_string(frame) + "] draws nothing" + role);
        }
        for (const int anim : use.animations) {
            const size_t a = static_cast<size_t>(anim);
            if (a >= counts.animationFrames.size())
                return fail(field, "animations[" + std::to_string(anim) + "] is missing; the sprite has " +
                                       std::to_string(counts.animationFrames.size()) + " animations" + role);
            if (counts.animationFrames[a] < 1)
                return fail(field, "animations[" + std::to_string(anim) + "] has no frames" + role);
        }
        return true;
    }

    // The icon app.jad's MIDlet-1 line names ("NAME, /ICON, CLASS") is a PNG in the data file.
    bool icon() {
        const std::string where = (m_assets / "app.jad").string();
        const auto jad = m_entries.find("app.jad");
        if (jad == m_entries.end()) return fail(where, "missing");
        const std::string& text = *jad->second;
        // The first occurrence wins.
        const size_t line = text.find("MIDlet-1:");
        if (line == std::string::npos) return fail(where, "no MIDlet-1 line (the MIDlet's name, icon and class)");
        // When the value is on the last line with no newline, find returns npos and substr clamps
        // to the end of the text.
        const std::string value = text.substr(line, text.find('\n', line) - line);
        const size_t first = value.find(','), second = value.find(',', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            return fail(where, "MIDlet-1 is not NAME, ICON, CLASS");
        // The icon is the text between the first two commas, with leading spaces and trailing
        // spaces or a CRLF's '\r' trimmed. "MIDlet-1: App, /icon.png, Main" gives "/icon.png",
        // looked up as "icon.png".
        std::string path = value.substr(first + 1, second - first - 1);
        path.erase(0, path.find_first_not_of(' '));
        path.erase(path.find_last_not_of(" \r") + 1);
        const std::string name = path.starts_with('/') ? path.substr(1) : path;
        // Folded lookup, so the letter case in app.jad need not match the file's.
        const auto file = m_files.find(foldAsciiCase(name));
        std::string bytes, why;
        if (file == m_files.end() || !readFileBytes(file->second, bytes, why))
            return fail(where, "MIDlet-1 names the icon " + path + ", which the data file lacks");
        // The eight-byte PNG file signature.
        if (!bytes.starts_with("\x89PNG\r\n\x1a\n")) return fail(file->second.string(), "the icon is no PNG");
        return true;
    }

    // Each level source sits in the pack the game reads its level from, and the geometry pack holds
    // the polylines of each level that has them, from the same source, at the level's index.
    bool levels() {
        std::string geometryPack;
        // With no level sources there is nothing to check, and the geometry literal is not even
        // read.
        if (m_levelItems.empty()) return true;
        if (!literal(kGeometryPackLiteral, geometryPack)) return false;
        // Keyed by level; emplace keeps the first item of each level, so a later duplicate is not
        // checked.
        std::map<int, const LevelItemSource*> packed, geometry;  // by level
        for (const LevelItemSource& item : m_levelItems) {
            // A negative part marks a geometry item, and only those in the geometry pack are kept.
            // Every other level item must sit in the pack named by literal 199 plus its level.
            if (item.part < 0) {
                if (item.pack == geometryPack) geometry.emplace(item.level, &item);
                continue;
            }
            std::string pack;
            if (!literal(kFirstLevelPackLiteral + item.level, pack)) return false;
            if (item.pack != pack)
                return fail(item.file.string() + ":" + std::to_string(item.levelLine),
                            "field level: level " + std::to_string(item.level) + " is read from pack " + pack +
                                ", but this source is in pack " + item.pack);
            packed.emplace(item.level, &item);
        }
        for (const auto& [level, item] : packed) {
            // A negative index means the level has no polylines and is skipped. Otherwise it is
            // the geometry pack's item for the level, whose pack.json line the failure names.
            const int index = level_tables::kGeometryItems[level];
            const auto polylines = geometry.find(level);
            const fs::path packJson = m_assets / (geometryPack + ".pack") / "pack.json";
            if (index < 0) continue;
            if (polylines == geometry.end())
                return fail(packJson.string() + ":" + std::to_string(packItemLine(packJson, index)),
                            "field items: item " + std::to_string(index) + " is level " + std::to_string(level) +
                                "'s polylines, from " + item->file.string());
            std::error_code ec;
            // fs::equivalent compares the files on disk, so two spellings of one path match. With
            // the error_code, an unreadable path counts as a mismatch instead of throwing.
            if (!fs::equivalent(polylines->second->file, item->file, ec))
                return fail(polylines->second->where, "field geometry: level " + std::to_string(level) +
                                                          "'s pack is compiled from " + item->file.string());
        }
        // The reverse check: a geometry source whose level has no level pack compiled from a
        // source.
        for (const auto& [level, item] : geometry)
            if (!packed.count(level))
                return fail(item->where, "field geometry: no level pack is compiled from level " +
                                             std::to_string(level) + "'s source");
        return true;
    }

    // The caller's vector is held by reference, not copied.
    const std::vector<LevelItemSource>& m_levelItems;
    std::string_view m_constants;
    std::string m_constantsFile;
    std::map<std::string, fs::path> m_files;   // entries copied from files, by folded name
    fs::path m_assets;
    // Pointers into the caller's entries, valid while checkGameContent runs.
    std::map<std::string, const std::string*> m_entries;
    // Empty until run() reads it; every pack read depends on it.
    std::string m_separator;
    // The message of the most recent failure; run() copies it out.
    std::string m_error;
};

}  // namespace

bool checkGameContent(const std::vector<BarEntry>& entries, const std::vector<LevelItemSource>& levelItems,
                      std::string_view constantsText, const std::string& constantsFile, const fs::path& assetsDir,
                      std::string& error) {
    // The Checker is a temporary that lives for this call, so its pointers into `entries` stay
    // valid throughout.
    return Checker(entries, levelItems, constantsText, constantsFile, assetsDir).run(error);
}

}  // namespace tools

// Reads pack.json, turns each item into its payload, and hands them to the pack writer. Errors read
// "FOLDER/pack.json:LINE: field FIELD: ...", LINE the item's line (or the key's, for the whole pack).
#include "tools/pack_source.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

#include "tools/file_bytes.h"
#include "tools/level_source.h"
#include "tools/music_compiler.h"
#include "tools/nested_array_compiler.h"
#include "tools/pack_writer.h"
#include "tools/sfx_synth.h"
#include "tools/sprite_font.h"
#include "tools/sprite_source.h"
#include "tools/sprite_writer.h"
#include "tools/text_pack_compiler.h"

namespace tools {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A text that is not JSON is told by the line and column where the parser stopped; a text cut short
// by where it ends, its last character that is not a space.
bool parseJson(const std::string& text, const fs::path& file, json& out, std::string& error) {
    // nlohmann::json throws parse_error for text that is not JSON; the handler turns its position
    // into a line and column.
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        // e.byte counts from 1 and goes one past the text when the parser ran off its end. Minus
        // one and clamped, it is a zero-based index that equals the size only when the text ended
        // early; a text cut after '{"a":' then moves back to the colon.
        std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const bool ended = at >= text.size();
        if (ended) at = text.find_last_not_of(" \t\r\n");
        // npos when the text is empty or holds only spaces.
        if (at == std::string::npos) {
            error = file.string() + ":1: not valid JSON: the text is empty";
            return false;
        }
        // The line number is the count of newlines before at, plus one.
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        // The at == 0 test keeps rfind from starting at -1; when no newline comes before at, rfind
        // gives npos and adding one wraps to 0, the start of the first line.
        const std::size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
        const std::string column = std::to_string(at - lineStart + 1);
        std::string why;
        if (ended) {
            why = "the text ends at column " + column + ", before its value is complete";
        } else {
            // The parser's own words after its position: "unexpected '}'; expected string literal".
            const std::string what = e.what();
            // Only the text after the last " - " is kept; without one, the whole message is used.
            const std::size_t dash = what.rfind(" - ");
            why = "column " + column + ": " + (dash == std::string::npos ? what : what.substr(dash + 3));
        }
        error = file.string() + ":" + std::to_string(line) + ": not valid JSON: " + why;
        return false;
    }
}

// A file named by pack.json: relative, inside the folder.
bool namedPath(const fs::path& folder, const json& name, const std::string& where, fs::path& path,
               std::string& error) {
    if (!name.is_string()) {
        error = where + ": a file name is a string";
        return false;
    }
    // lexically_normal folds ".." components, so "a/../../b" becomes "../b" and is caught by the
    // first-component test; empty and absolute names are refused as well.
    const fs::path relative = fs::path(name.get<std::string>()).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        error = where + ": \"" + name.get<std::string>() + "\" is not a path inside the pack's folder";
        return false;
    }
    path = folder / relative;
    return true;
}

bool readNamedFile(const fs::path& folder, const json& name, const std::string& where, std::string& bytes,
                   std::string& error) {
    fs::path path;
    return namedPath(folder, name, where, path, error) && readFileBytes(path, bytes, error);
}

// The keys that say where an item's bytes come from; readItem needs exactly one of them per item.
constexpr const char* kContentKeys[] = {"file",   "nested", "texts",   "music", "synth",   "built",
                                        "sprite", "font",   "charMap", "level", "geometry", "empty"};

// Where a top-level key of a JSON text that parsed is written: its own line (1 when absent) and, when
// its value is an array, the line of each element.
struct KeyLines {
    int key = 1;
    std::vector<int> elements;
};

KeyLines keyLines(std::string_view text, std::string_view key) {
    KeyLines found;
    std::vector<int>& lines = found.elements;
    // depth counts open braces and brackets; arrayDepth is the depth inside the key's array while
    // the scan is in it, and -1 otherwise.
    int line = 1, depth = 0, arrayDepth = -1;
    bool keyFound = false, awaitArray = false, awaitElement = false;
    std::string_view lastString;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == '\n' || c == ' ' || c == '\t' || c == '\r') continue;
        // After the array's '[' or one of its own commas, the next character that is not a space
        // starts an element and its line is recorded; a ']' there, as in an empty array, records
        // nothing.
        if (awaitElement && c != ']') lines.push_back(line);
        awaitElement = false;
        // Only a '[' straight after the key's colon starts recording elements; any other value
        // leaves just the key's line.
        if (awaitArray) {
            awaitArray = false;
            if (c == '[') {
                arrayDepth = ++depth;
                awaitElement = true;
                continue;
            }
        }
        if (c == '"') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            lastString = text.substr(i + 1, std::min(j, text.size()) - i - 1);
            i = j;
        } else if (c == ':') {
            // The string just before a colon is a key; only the first match at depth 1, the
            // top-level object, counts.
            awaitArray = depth == 1 && lastString == key && !keyFound;
            if (awaitArray) found.key = line;
            keyFound = keyFound || awaitArray;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // Closing the key's array stops element recording.
            if (depth-- == arrayDepth) arrayDepth = -1;
        } else if (c == ',' && depth == arrayDepth) {
            awaitElement = true;
        }
    }
    return found;
}

bool readItem(const fs::path& folder, const fs::path& builtFolder, const json& source, const std::string& at,
              PackItem& item, LevelItemSource& level, std::string& error) {
    const auto fail = [&](const std::string& field, const std::string& message) {
        error = at + ": field " + field + ": " + message;
        return false;
    };
    // The prefix of the messages about one field, for the readers that add their own.
    const auto where = [&](const std::string& field) { return at + ": field " + field; };
    // Anything other than an object is refused before its keys are read.
    if (!source.is_object()) return fail("items", "an item is an object");
    int contents = 0;
    // Counts the content keys; besides them only kind, lzma and part are allowed, and the first
    // other key is refused by name.
    for (const auto& [key, value] : source.items()) {
        (void)value;
        if (std::find(std::begin(kContentKeys), std::end(kContentKeys), key) != std::end(kContentKeys)) ++contents;
        else if (key != "kind" && key != "lzma" && key != "part") return fail(key, "unknown key");
    }
    // Exactly one content key is needed, so none and two are refused alike.
    if (contents != 1)
        return fail("items",
                    "exactly one of \"file\", \"nested\", \"texts\", \"music\", \"synth\", \"built\", \"sprite\", "
                    "\"font\", \"charMap\", \"level\", \"geometry\", \"empty\" is needed");
    // part is needed with level and refused with any other content key.
    if (source.contains("part") != source.contains("level")) return fail("part", "goes with \"level\" and only there");
    if (source.contains("empty")) {
        // Only the literal true is accepted; false, 1 or a string is refused with its JSON shown.
        if (source["empty"] != true) return fail("empty", "true or absent, not " + source["empty"].dump());
        if (source.contains("kind") || source.contains("lzma"))
            return fail(source.contains("kind") ? "kind" : "lzma", "an empty item has no kind and no LZMA");
        item.empty = true;
        return true;
    }
    if (source.contains("kind")) {
        const json& kind = source["kind"];
        // The range is checked on the 64-bit value before get<int>, so a huge number cannot wrap
        // into range; 1.5 or "3" is not an integer and is refused.
        if (!kind.is_number_integer() || kind.get<int64_t>() < 0 || kind.get<int64_t>() > 126)
            return fail("kind", "an integer from 0 to 126, not " + kind.dump());
        item.kind = kind.get<int>();
    }
    if (source.contains("lzma")) {
        if (!source["lzma"].is_boolean()) return fail("lzma", "true or false, not " + source["lzma"].dump());
        item.lzma = source["lzma"].get<bool>();
    }
    // The file's bytes become the payload unchanged.
    if (source.contains("file")) return readNamedFile(folder, source["file"], where("file"), item.data, error);
    if (source.contains("sprite")) {
        fs::path path;
        return namedPath(folder, source["sprite"], where("sprite"), path, error) &&
               compileSpriteFile(path, item.data, error);
    }
    if (source.contains("font")) {
        fs::path path;
        SpriteDefinition font;
        // A font is rendered to a sprite definition and then written as a sprite; the path names
        // it in the writer's messages.
        return namedPath(folder, source["font"], where("font"), path, error) && renderSpriteFont(path, font, error) &&
               writeSprite(font, path.string(), item.data, error);
    }
    if (source.contains("charMap")) {
        fs::path path;
        return namedPath(folder, source["charMap"], where("charMap"), path, error) &&
               compileCharMap(path, item.data, error);
    }
    if (source.contains("built")) {
        // A built item comes from this pack's folder under the build folder, and that path is
        // empty when packing without a build folder.
        if (builtFolder.empty()) return fail("built", "made by the build; pack with its build folder");
        if (!readNamedFile(builtFolder, source["built"], where("built"), item.data, error)) {
            // The read's own message is kept and a hint is appended.
            error += " (the build makes it; build the data_bar target)";
            return false;
        }
        return true;
    }
    if (source.contains("music") || source.contains("synth")) {
        const bool music = source.contains("music");
        const json& name = source[music ? "music" : "synth"];
        std::string text;
        if (!readNamedFile(folder, name, where(music ? "music" : "synth"), text, error)) return false;
        // name is known to be a string here, since readNamedFile refused any other kind of value;
        // the joined path names the file in the compilers' messages.
        const std::string file = (folder / name.get<std::string>()).string();
        if (music) return compileMusic(text, file, item.data, error);
        std::vector<int16_t> pcm;
        if (!renderSfx(text, file, pcm, error)) return false;
        // A synth source renders to 16-bit samples, which are stored as a wave clip at kSfxRate.
        item.data = waveClip(pcm, kSfxRate);
        return true;
    }
    if (source.contains("level") || source.contains("geometry")) {
        const bool geometry = source.contains("geometry");
        const json& name = source[geometry ? "geometry" : "level"];
        // A geometry item has no part and is marked with -1. A level item's part must be an
        // integer from -1 to 255 here, and below the level's part count further down.
        const json part = geometry ? json(-1) : source["part"];
        if (!part.is_number_integer() || part.get<int64_t>() < -1 || part.get<int64_t>() > 255)
            return fail("part", "the item of the level pack, 0 to 255, not " + part.dump());
        // A level source lives in its level's pack; another pack (the geometry pack gathers every
        // level's polylines) names it by that pack's folder: "level0.pack/meadow.level".
        const fs::path assets = folder.parent_path();
        const std::string named = name.is_string() ? name.get<std::string>() : std::string();
        const std::size_t slash = named.find('/');
        // A name whose first component ends in ".pack" is looked up from the assets folder, so
        // "level0.pack/meadow.level" becomes ASSETS/level0.pack/meadow.level, while "meadow.level"
        // is read from this pack's folder. A name that is not a string is refused by namedPath.
        const bool inOtherPack = slash != std::string::npos && named.substr(0, slash).ends_with(".pack");
        fs::path path;
        CompiledLevelFile compiled;
        if (!namedPath(inOtherPack ? assets : folder, name, where(geometry ? "geometry" : "level"), path, error) ||
            !compileLevelFile(path, assets, compiled, error))
            return false;
        const std::string levelName = "level " + std::to_string(compiled.level);
        // Filled for level and geometry items alike. compilePackFolder tells them from other items
        // by the non-empty where, and sets the pack and the item itself.
        level = LevelItemSource{{}, 0, at, path, compiled.level, compiled.levelLine, part.get<int>(),
                                static_cast<int>(compiled.items.levelPack.size())};
        if (geometry) {
            // A level that compiled no geometry item cannot fill a geometry item.
            if (compiled.items.geometryItem < 0) {
                error = at + ": field geometry: " + levelName + " has no polylines";
                return false;
            }
            item.data = std::move(compiled.items.geometry);
            return true;
        }
        const auto parts = compiled.items.levelPack.size();
        // A part of -1 becomes the largest size_t here and is refused along with every other part
        // that is too large: a level compiling to 8 parts takes parts 0 to 7.
        if (static_cast<std::size_t>(level.part) >= parts) {
            error = at + ": field part: " + levelName + " compiles to parts 0 to " + std::to_string(parts - 1);
            return false;
        }
        // The part's bytes are moved out; the other parts compiled alongside it are dropped.
        item.data = std::move(compiled.items.levelPack[static_cast<std::size_t>(level.part)]);
        return true;
    }
    if (source.contains("texts")) {
        std::string text;
        if (!readNamedFile(folder, source["texts"], where("texts"), text, error)) return false;
        return compileTextPack(text, (folder / source["texts"].get<std::string>()).string(), item.data, error);
    }
    // A nested value that is not a string is the array itself, written inline. A string names a
    // JSON file, which is parsed with parseJson so its errors name that file and line.
    const json& nested = source["nested"];
    if (!nested.is_string()) return compileNestedArray(nested, where("nested"), item.data, error);
    std::string text;
    json node;
    if (!readNamedFile(folder, nested, where("nested"), text, error)) return false;
    const fs::path file = folder / nested.get<std::string>();
    return parseJson(text, file, node, error) && compileNestedArray(node, file.string(), item.data, error);
}

// Level items in a pack: geometry items at the level's index; a level pack (any "level" item) of
// one source's parts, item k part k, all of them. A mistake names pack.json's line.
bool checkLevelItems(const std::vector<LevelItemSource>& levels, std::size_t count, const std::vector<int>& lines,
                     const std::string& where, std::string& error) {
    const auto fail = [&](const LevelItemSource& at, const std::string& field, const std::string& message) {
        error = at.where + ": field " + field + ": " + message;
        return false;
    };
    const LevelItemSource* first = nullptr;
    // Each geometry item must sit at the index levelGeometryItem gives for its level, and first
    // becomes the earliest level part, if there is one.
    for (const LevelItemSource& level : levels) {
        if (level.part < 0) {
            const int item = levelGeometryItem(level.level);
            if (item != level.item)
                return fail(level, "geometry", "level " + std::to_string(level.level) + "'s polylines are item " +
                                                   std::to_string(item) + " of the geometry pack, not item " +
                                                   std::to_string(level.item));
        } else if (!first) {
            first = &level;
        }
    }
    // Without a level part the pack is not a level pack, so geometry items alone, or no level
    // items at all, pass.
    if (!first) return true;
    for (const LevelItemSource& level : levels) {
        // Once the pack holds a level part, a geometry item anywhere in it is refused.
        if (level.part < 0) return fail(level, "geometry", "a level pack holds its level's parts and nothing else");
        // Every part must come from one source; paths are compared after normalising, so
        // "a/./x.level" and "a/x.level" match.
        if (level.file.lexically_normal() != first->file.lexically_normal())
            return fail(level, "level", "names " + level.file.filename().string() + ", item " +
                                            std::to_string(first->item) + " " + first->file.filename().string() +
                                            ": a level pack holds one level");
        if (level.part != level.item)
            return fail(level, "part", "item " + std::to_string(level.item) + " of a level pack is part " +
                                           std::to_string(level.item) + ", not part " + std::to_string(level.part));
    }
    // levels is in item order, so item i of a level pack must be levels[i]. A gap, such as a
    // "file" item at index 3, stops the loop at i = 3 and names that item's line.
    for (std::size_t i = 0; i < count; ++i)
        if (i >= levels.size() || levels[i].item != static_cast<int>(i)) {
            error = where + ":" + std::to_string(i < lines.size() ? lines[i] : 1) + ": field level: item " +
                    std::to_string(i) + " of a level pack is part " + std::to_string(i) + " of " +
                    first->file.filename().string();
            return false;
        }
    // The list must end exactly at the level's part count: a level of 8 parts listed as items 0 to
    // 4 fails here, naming the last item's line.
    const std::size_t parts = static_cast<std::size_t>(first->parts);
    if (count != parts) {
        error = where + ":" + std::to_string(lines.empty() ? 1 : lines.back()) + ": field items: " +
                std::to_string(count) + " items, level " + std::to_string(first->level) + " has " +
                std::to_string(parts) + " parts";
        return false;
    }
    return true;
}

}  // namespace

int packItemLine(const fs::path& packJson, std::size_t item) {
    std::string text, error;
    if (!readFileBytes(packJson, text, error) || json::parse(text, nullptr, false).is_discarded()) return 1;
    const std::vector<int> lines = keyLines(text, "items").elements;
    return item < lines.size() ? lines[item] : 1;
}

bool compilePackFolder(const fs::path& folder, const std::string& packName, const std::string& separator,
                       const fs::path& builtFolder, std::vector<BarEntry>& entries,
                       std::vector<LevelItemSource>& levelItems, std::string& error) {
    const fs::path sourceFile = folder / "pack.json";
    const std::string where = sourceFile.string();
    std::string text;
    json source;
    // The text is kept because keyLines scans it again to find each message's line.
    if (!readFileBytes(sourceFile, text, error) || !parseJson(text, sourceFile, source, error)) return false;
    // A mistake in the pack's own keys names the key's line.
    const auto fail = [&](const std::string& key, const std::string& message) {
        error = where + ":" + std::to_string(keyLines(text, key).key) + ": field " + key + ": " + message;
        return false;
    };
    if (!source.is_object() || !source.contains("items") || !source["items"].is_array())
        return fail("items", "needed, a list of items");
    for (const auto& [key, value] : source.items()) {
        (void)value;
        if (key != "items" && key != "subFiles") return fail(key, "unknown key");
    }
    // Without subFiles the pack is one sub-file starting at item 0.
    std::vector<int> firstItems{0};
    if (source.contains("subFiles")) {
        const json& list = source["subFiles"];
        firstItems.clear();
        // A subFiles that is not an array is iterated as a one-element array holding null, so it
        // fails the integer test with the same message as a bad element.
        for (const json& f : list.is_array() ? list : json::array({nullptr})) {
            if (!f.is_number_integer() || f.get<int64_t>() < 0 || f.get<int64_t>() > 0xFFFF)
                return fail("subFiles", "a list of item indices 0 to 65535");
            firstItems.push_back(f.get<int>());
        }
    }
    std::vector<PackItem> items;
    // Built items of this pack are read from BUILD/NAME.pack. The path is empty when there is no
    // build folder, and readItem then refuses built items.
    const fs::path packBuilt = builtFolder.empty() ? fs::path() : builtFolder / (packName + ".pack");
    const json& list = source["items"];
    const std::vector<int> lines = keyLines(text, "items").elements;
    std::vector<LevelItemSource> levels;
    for (std::size_t i = 0; i < list.size(); ++i) {
        PackItem item;
        LevelItemSource level;
        const std::string at = where + ":" + std::to_string(i < lines.size() ? lines[i] : 1);
        if (!readItem(folder, packBuilt, list[i], at, item, level, error)) return false;
        // Only level and geometry items fill in where; they are kept with their pack and index for
        // the checks.
        if (!level.where.empty()) {
            level.pack = packName;
            level.item = static_cast<int>(i);
            levels.push_back(std::move(level));
        }
        items.push_back(std::move(item));
    }
    // The check runs only after every item is read, because it compares the items with one another
    // and with the item count.
    if (!checkLevelItems(levels, list.size(), lines, where, error)) return false;
    // Appended to the caller's list only when the pack passed.
    levelItems.insert(levelItems.end(), levels.begin(), levels.end());
    std::vector<std::string> subFiles;
    if (!writePack(items, firstItems, subFiles, error))
        return fail(error.starts_with("sub-file") ? "subFiles" : "items", std::string(error));
    for (std::size_t k = 0; k < subFiles.size(); ++k) {
        // Sub-file 0 keeps the pack's name and the others add the separator and their number: with
        // "_", the pack level0 gives level0, level0_1 and level0_2.
        std::string name = k == 0 ? packName : packName + separator + std::to_string(k);
        entries.push_back(BarEntry::fromBytes(std::move(name), std::move(subFiles[k])));
    }
    return true;
}

}  // namespace tools

// libFuzzer target for the level-source compiler (tools/level_source.h) over untrusted text: read,
// checked against a small fixed content and, when accepted, compiled. Invariants checked on what an
// accepted level compiles to: the game's own walk of the trigger item accepts it (a refused item
// would leave the level without scripts); every actor record has the values the loader reads and a
// count that fits its byte; every tile layer's header is 1..32767 columns and rows, signed as the
// engine reads it, with a tile and a flag per cell; the platforms' ids, numbered after the largest
// actor id, stay within 16 bits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/cgame.h"
#include "tests/fuzz/fuzz_heaps.h"
#include "tools/level_source.h"

namespace {

int u16(const std::string& b, std::size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

const tools::LevelContent& content() {
    static const tools::LevelContent c = [] {
        tools::LevelContent made;
        made.tileCounts = {{0, 20}, {2, 240}, {3, 20}, {4, 240}, {5, 20}, {6, 240}, {7, 20}, {1, 240}};
        made.typeAnimations = {{1, 12}, {5, 1}, {7, 4}, {12, 5}, {14, 6}, {21, 6}};
        made.slotAnimations = {{0, 12}, {3, 2}};
        return made;
    }();
    return c;
}

void checkCompiled(const tools::LevelSource& level, const tools::LevelItems& items) {
    ByteArray* scripts = fuzzBytes(reinterpret_cast<const uint8_t*>(items.levelPack.at(1).data()),
                                   items.levelPack[1].size());
    const char* why = nullptr;
    jint at = 0;
    if (scripts && !cGame::checkTriggerScripts(scripts, &why, &at)) __builtin_trap();

    const std::string& records = items.levelPack[0];
    int largestId = 0;
    for (std::size_t offset = 0; offset < records.size();) {
        const int n = static_cast<int8_t>(records[offset]);
        if (n < 7 || offset + 1 + 2 * static_cast<std::size_t>(n) > records.size()) __builtin_trap();
        largestId = std::max(largestId, static_cast<int>(static_cast<int16_t>(u16(records, offset + 3))));
        offset += 1 + 2 * static_cast<std::size_t>(n);
    }
    if (items.geometryItem >= 0 && largestId + static_cast<int>(level.polylines.size()) > 32767) __builtin_trap();

    for (std::size_t item = 2; item + 2 < items.levelPack.size(); item += 3) {
        const std::string& header = items.levelPack[item + 1];
        if (header.size() != 4) __builtin_trap();
        const int cols = static_cast<int16_t>(u16(header, 0)), rows = static_cast<int16_t>(u16(header, 2));
        if (cols < 1 || rows < 1) __builtin_trap();
        const std::size_t cells = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
        if (items.levelPack[item].size() != 2 * cells || items.levelPack[item + 2].size() != cells) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (startFuzzHeaps(), true);
    (void)started;
    if (size > 0x10000) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tools::LevelSource level;
    std::vector<tools::LevelProblem> problems;
    const bool read = tools::readLevelSource(text, "fuzz.level", level, problems);
    const bool accepted = read && tools::checkLevel(level, content(), problems);
    for (const tools::LevelProblem& p : problems) (void)tools::describe(p);
    if (!accepted) {
        if (problems.empty()) __builtin_trap();
        return 0;
    }
    if (!problems.empty()) __builtin_trap();
    checkCompiled(level, tools::compileLevel(level));
    return 0;
}

// What a thread's drawings wrote, by copier, while a bench counts them: every copier, fill and
// rectangle copy adds the pixels it was asked to write. Invariant: with no tally set (the program's
// and the tests' case) a drawing pays one thread-local pointer check, and no pixel changes either way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The copiers a drawing's pixels go through; kCopy covers rectangle copies and saved pixels too.
enum class Copier : uint8_t { kCopy, kKeyedCopy, kBlend, kARGB, kFill, kBlendedFill };
constexpr size_t kCopierKinds = 6;

struct DrawTally {
    std::array<uint64_t, kCopierKinds> pixels{};
    void add(Copier copier, int64_t count) {
        if (count > 0) pixels[static_cast<size_t>(copier)] += static_cast<uint64_t>(count);
    }
};

// The tally this thread's drawings add to, or null (the default: nothing is counted).
extern constinit thread_local DrawTally* t_drawTally;

inline void tallyDrawn(Copier copier, int64_t pixels) {
    if (DrawTally* tally = t_drawTally) [[unlikely]]
        tally->add(copier, pixels);
}

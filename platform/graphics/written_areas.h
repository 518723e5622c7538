// The parts of a picture written since some moment, as at most kMaxRects rectangles, which may
// overlap: a write inside one is already there, one beside the last that makes a box no larger than
// the two joins it, and one that would make a rectangle too many makes them all one, their bounding
// box (the whole picture when that is most of it). Invariant: every written pixel lies in one of
// the rectangles (which may also hold pixels nobody wrote: they say "maybe written"). They are kept
// as corners cut to the picture, so every test of one against another is a single vector compare.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/graphics/rect.h"

class WrittenAreas {
public:
    static constexpr int kMaxRects = 16;

    // A width x height picture with nothing written.
    void reset(int width, int height);
    // The part of `area` inside the picture written.
    void add(const Rect& area);
    void addAll() { add({0, 0, m_width, m_height}); }
    // What `other` (of a picture of the same size) says was written.
    void add(const WrittenAreas& other);
    void clear() { m_count = 0; }
    [[nodiscard]] bool empty() const { return m_count == 0; }
    // Some pixel of `area` may have been written.
    [[nodiscard]] bool touches(const Rect& area) const;
    // Most of the picture may have been written (the rectangles, overlaps counted twice, cover at
    // least three quarters of its area): copying it whole costs no more than copying them.
    [[nodiscard]] bool mostly() const;
    // Each rectangle: f(rect).
    template <class F>
    void forEachRect(F&& f) const {
        for (int i = 0; i < m_count; ++i) f(rectOf(m_corners[i]));
    }

private:
    // (left, top, -right, -bottom): one rectangle holds another when each of the other's corners is
    // no smaller. Inside the picture none of them can overflow. Stored as ints, so the list may live
    // wherever an int may; worked on as a vector.
    using Corners = int32_t __attribute__((vector_size(16)));
    using Stored = std::array<int32_t, 4>;
    static Corners load(const Stored& s) {
        Corners c;
        std::memcpy(&c, s.data(), sizeof c);
        return c;
    }
    static void store(Stored& s, Corners c) { std::memcpy(s.data(), &c, sizeof c); }
    static Rect rectOf(const Stored& s) { return {s[0], s[1], -s[2] - s[0], -s[3] - s[1]}; }
    static Corners cornersOf(const Rect& r);
    static bool encloses(Corners outer, Corners inner);
    static Corners unite(Corners a, Corners b);
    static int64_t areaOf(Corners c);

    std::array<Stored, kMaxRects> m_corners{};
    Stored m_whole{};   // the picture's
    int m_count = 0;
    int m_width = 0, m_height = 0;
};

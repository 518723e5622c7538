// The pixels of a picture written since some moment, kept row by row as up to kSpansPerRow spans
// (a write that would make one more widens the span nearest to it). Invariant: every written pixel
// lies inside a span of its row (a span may also hold pixels between writes: it says "maybe
// written").
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/rect.h"

class RowSpans {
public:
    // Enough for the two sides of the screen and something between them.
    static constexpr int kSpansPerRow = 3;

    // A width x height picture with nothing written.
    void reset(int width, int height);
    // The part of `area` inside the picture written.
    void add(const Rect& area);
    void addAll() { add({0, 0, m_width, m_height}); }
    void clear();
    [[nodiscard]] bool empty() const { return m_top >= m_bottom; }
    // Some pixel of `area` may have been written.
    [[nodiscard]] bool touches(const Rect& area) const;
    // Each span, top down: f(y, x, width).
    template <class F>
    void forEach(F&& f) const {
        for (int y = m_top; y < m_bottom; ++y) {
            const Row& row = m_rows[y];
            for (int i = 0; i < row.count; ++i) f(y, row.spans[i].begin, row.spans[i].end - row.spans[i].begin);
        }
    }

private:
    struct Span {
        int begin, end;  // [begin, end), never empty
    };
    struct Row {
        std::array<Span, kSpansPerRow> spans;
        int count = 0;
        void add(Span s);
    };
    std::vector<Row> m_rows;
    int m_width = 0, m_height = 0;
    int m_top = 0, m_bottom = 0;  // the rows that may hold spans
};

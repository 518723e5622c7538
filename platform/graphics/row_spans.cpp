// RowSpans; see row_spans.h.
#include "platform/graphics/row_spans.h"

#include <algorithm>
#include <climits>

// Negative sizes count as zero, and assign leaves every row with no spans.
void RowSpans::reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_rows.assign(static_cast<size_t>(m_height), Row{});
    m_top = m_bottom = 0;
}

void RowSpans::Row::add(Span s) {
    // Spans the new one meets or touches join it, until none does.
    for (int i = 0; i < count;) {
        // Spans that only touch also join: [0,4) and [4,7) become [0,7).
        if (spans[i].begin <= s.end && s.begin <= spans[i].end) {
            s = {std::min(s.begin, spans[i].begin), std::max(s.end, spans[i].end)};
            // The last span fills the hole, and the scan starts again, because the widened span
            // may now meet one already passed.
            spans[i] = spans[--count];
            i = 0;
        } else {
            ++i;
        }
    }
    if (count < kSpansPerRow) {
        spans[count++] = s;
        return;
    }
    // A full row: the span with the narrowest gap to it takes it. No other span lies in that gap,
    // so the spans stay apart.
    int nearest = 0;
    int gap = INT_MAX;
    for (int i = 0; i < count; ++i) {
        // After the joins no span meets or touches s, so one of the two differences is positive
        // and gives the gap.
        const int g = spans[i].begin > s.end ? spans[i].begin - s.end : s.begin - spans[i].end;
        if (g < gap) gap = g, nearest = i;
    }
    spans[nearest] = {std::min(s.begin, spans[nearest].begin), std::max(s.end, spans[nearest].end)};
}

void RowSpans::add(const Rect& area) {
    // The area is cut to the picture first, so every row index below is in range.
    const Rect a = Rect{0, 0, m_width, m_height}.intersect(area);
    if (a.empty()) return;
    const int right = static_cast<int>(a.right()), bottom = static_cast<int>(a.bottom());
    for (int y = a.y; y < bottom; ++y) m_rows[y].add({a.x, right});
    // The first area sets the row bounds outright, so the 0..0 of an empty set does not stretch
    // them up to row 0.
    if (empty()) {
        m_top = a.y;
        m_bottom = bottom;
    } else {
        m_top = std::min(m_top, a.y);
        m_bottom = std::max(m_bottom, bottom);
    }
}

void RowSpans::clear() {
    // Only rows between m_top and m_bottom can hold spans, so only they are reset.
    for (int y = m_top; y < m_bottom; ++y) m_rows[y].count = 0;
    m_top = m_bottom = 0;
}

bool RowSpans::touches(const Rect& area) const {
    const Rect a = Rect{0, 0, m_width, m_height}.intersect(area);
    // Only rows that may hold spans are searched; the strict comparisons below mean a span that
    // only borders the area does not touch it.
    const int top = std::max(a.y, m_top), bottom = std::min(static_cast<int>(a.bottom()), m_bottom);
    for (int y = top; y < bottom; ++y) {
        const Row& row = m_rows[y];
        for (int i = 0; i < row.count; ++i)
            if (row.spans[i].begin < a.right() && row.spans[i].end > a.x) return true;
    }
    return false;
}

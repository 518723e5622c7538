// WrittenAreas; see written_areas.h.
#include "platform/graphics/written_areas.h"

#include <algorithm>
#include <cstdint>

namespace {

Rect unite(const Rect& a, const Rect& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, static_cast<int>(std::max(a.right(), b.right()) - x),
            static_cast<int>(std::max(a.bottom(), b.bottom()) - y)};
}

}  // namespace

void WrittenAreas::reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_count = 0;
}

void WrittenAreas::add(const Rect& area) {
    Rect a = Rect{0, 0, m_width, m_height}.intersect(area);
    if (a.empty()) return;
    for (int i = 0; i < m_count; ++i)
        if (m_rects[i].encloses(a)) return;
    // A write beside the last one (the next glyph of a line, the next row of a fill) whose box with it
    // is no larger than the two: they become that box, so the list stays short and each test cheap.
    if (m_count > 0) {
        const Rect& last = m_rects[m_count - 1];
        const Rect both = unite(last, a);
        if (int64_t{both.w} * both.h <= int64_t{last.w} * last.h + int64_t{a.w} * a.h) {
            a = both;
            --m_count;
        }
    }
    // The rectangles the new one holds go.
    int kept = 0;
    for (int i = 0; i < m_count; ++i)
        if (!a.encloses(m_rects[i])) m_rects[kept++] = m_rects[i];
    m_count = kept;
    if (m_count < kMaxRects) {
        m_rects[m_count++] = a;
        return;
    }
    // So many writes in so many places (a scene drawn tile by tile): their bounding box, which the
    // writes to come will mostly fall in; the whole picture when that is most of it.
    Rect all = a;
    for (int i = 0; i < m_count; ++i) all = unite(all, m_rects[i]);
    m_rects[0] = all;
    m_count = 1;
    if (mostly()) m_rects[0] = {0, 0, m_width, m_height};
}

void WrittenAreas::add(const WrittenAreas& other) {
    for (int i = 0; i < other.m_count; ++i) add(other.m_rects[i]);
}

bool WrittenAreas::mostly() const {
    int64_t covered = 0;
    for (int i = 0; i < m_count; ++i) covered += int64_t{m_rects[i].w} * m_rects[i].h;
    return covered * 4 >= int64_t{m_width} * m_height * 3;
}

bool WrittenAreas::touches(const Rect& area) const {
    for (int i = 0; i < m_count; ++i)
        if (!m_rects[i].intersect(area).empty()) return true;
    return false;
}

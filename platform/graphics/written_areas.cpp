// WrittenAreas; see written_areas.h.
#include "platform/graphics/written_areas.h"

#include <algorithm>

static_assert(alignof(WrittenAreas) == alignof(int), "the list lives wherever an int may");

// Every pixel of `inner` is one of `outer`'s: no lane of the compare is set (read as two halves,
// which is cheaper than four lanes).
bool WrittenAreas::encloses(Corners outer, Corners inner) {
    using Halves = int64_t __attribute__((vector_size(16)));
    const Halves out = reinterpret_cast<Halves>(inner < outer);
    return (out[0] | out[1]) == 0;
}

WrittenAreas::Corners WrittenAreas::unite(Corners a, Corners b) { return a < b ? a : b; }

int64_t WrittenAreas::areaOf(Corners c) { return int64_t{-c[2] - c[0]} * (-c[3] - c[1]); }

WrittenAreas::Corners WrittenAreas::cornersOf(const Rect& r) {
    return Corners{r.x, r.y, static_cast<int32_t>(-r.right()), static_cast<int32_t>(-r.bottom())};
}

void WrittenAreas::reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_whole = {0, 0, -m_width, -m_height};
    m_count = 0;
}

void WrittenAreas::add(const Rect& area) {
    // Most writes land on a picture already written whole.
    if (m_count == 1 && encloses(load(m_corners[0]), load(m_whole))) return;
    const Rect cut = Rect{0, 0, m_width, m_height}.intersect(area);
    if (cut.empty()) return;
    Corners a = cornersOf(cut);
    for (int i = 0; i < m_count; ++i)
        if (encloses(load(m_corners[i]), a)) return;
    // A write beside the last one (the next glyph of a line, the next row of a fill) whose box with it
    // is no larger than the two: they become that box, so the list stays short and each test cheap.
    if (m_count > 0) {
        const Corners last = load(m_corners[m_count - 1]);
        const Corners both = unite(last, a);
        if (areaOf(both) <= areaOf(last) + areaOf(a)) {
            a = both;
            --m_count;
        }
    }
    // The rectangles the new one holds go; those before the first of them stay where they are.
    const int count = m_count;
    int i = 0;
    while (i < count && !encloses(a, load(m_corners[i]))) ++i;
    int kept = i;
    for (; i < count; ++i)
        if (!encloses(a, load(m_corners[i]))) m_corners[kept++] = m_corners[i];
    m_count = kept;
    if (m_count < kMaxRects) {
        store(m_corners[m_count++], a);
        return;
    }
    // So many writes in so many places (a scene drawn tile by tile): their bounding box, which the
    // writes to come will mostly fall in; the whole picture when that is most of it.
    Corners all = a;
    for (int i = 0; i < m_count; ++i) all = unite(all, load(m_corners[i]));
    store(m_corners[0], all);
    m_count = 1;
    if (mostly()) m_corners[0] = m_whole;
}

void WrittenAreas::add(const WrittenAreas& other) {
    for (int i = 0; i < other.m_count; ++i) add(rectOf(other.m_corners[i]));
}

bool WrittenAreas::mostly() const {
    int64_t covered = 0;
    for (int i = 0; i < m_count; ++i) covered += areaOf(load(m_corners[i]));
    return covered * 4 >= int64_t{m_width} * m_height * 3;
}

bool WrittenAreas::touches(const Rect& area) const {
    for (int i = 0; i < m_count; ++i)
        if (!rectOf(m_corners[i]).intersect(area).empty()) return true;
    return false;
}

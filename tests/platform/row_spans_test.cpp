// RowSpans: writes kept as spans per row, cut to the picture; meeting spans join, and a row that
// has all its spans takes one more into the span nearest to it; touches answers for any pixel of
// an area that may have been written.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "platform/graphics/row_spans.h"

namespace {

using Spans = std::set<std::tuple<int, int, int>>;  // (y, x, width)

Spans spansOf(const RowSpans& r) {
    Spans out;
    r.forEach([&](int y, int x, int w) { out.insert({y, x, w}); });
    return out;
}

TEST(RowSpansTest, WritesBecomeSpansThatJoinWhenTheyMeetOrTheRowIsFull) {
    struct Case {
        const char* what;
        std::vector<Rect> writes;
        Spans expected;
    };
    const Case cases[] = {
        {"one write, cut to the picture", {{-2, 8, 5, 9}}, {{8, 0, 3}, {9, 0, 3}}},
        {"apart", {{0, 0, 2, 1}, {5, 0, 2, 1}}, {{0, 0, 2}, {0, 5, 2}}},
        {"touching spans join", {{0, 0, 2, 1}, {2, 0, 3, 1}}, {{0, 0, 5}}},
        {"a write joins two", {{0, 0, 2, 1}, {6, 0, 2, 1}, {1, 0, 6, 1}}, {{0, 0, 8}}},
        {"three apart", {{0, 0, 1, 1}, {4, 0, 1, 1}, {15, 0, 1, 1}}, {{0, 0, 1}, {0, 4, 1}, {0, 15, 1}}},
        // A fourth: the nearest span (4..5, two away) takes it.
        {"a full row", {{0, 0, 1, 1}, {4, 0, 1, 1}, {15, 0, 1, 1}, {7, 0, 1, 1}}, {{0, 0, 1}, {0, 4, 4}, {0, 15, 1}}},
        {"a full row, left of all", {{3, 0, 1, 1}, {6, 0, 1, 1}, {15, 0, 1, 1}, {0, 0, 2, 2}},
         {{0, 0, 4}, {0, 6, 1}, {0, 15, 1}, {1, 0, 2}}},
        {"outside", {{16, 0, 4, 4}, {0, 10, 4, 4}, {3, 3, 0, 4}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowSpans r;
        r.reset(16, 10);
        for (const Rect& w : c.writes) r.add(w);
        EXPECT_EQ(spansOf(r), c.expected);
        EXPECT_EQ(r.empty(), c.expected.empty());
        r.clear();
        EXPECT_TRUE(r.empty());
        EXPECT_TRUE(spansOf(r).empty());
    }
}

TEST(RowSpansTest, TouchesAnyAreaMeetingASpan) {
    RowSpans r;
    r.reset(20, 10);
    r.add({2, 3, 4, 2});    // columns 2..5, rows 3..4
    r.add({10, 3, 2, 1});   // columns 10..11, row 3
    const struct {
        Rect area;
        bool touches;
    } cases[] = {
        {{0, 0, 20, 3}, false}, {{0, 5, 20, 5}, false}, {{6, 3, 4, 2}, false}, {{5, 4, 1, 1}, true},
        {{11, 3, 9, 1}, true},  {{10, 4, 2, 1}, false}, {{-5, -5, 30, 30}, true}, {{0, 0, 0, 10}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.touches(c.area), c.touches) << c.area.x << "," << c.area.y << " " << c.area.w << "x" << c.area.h;
    r.addAll();
    EXPECT_EQ(spansOf(r).size(), 10u);
    EXPECT_TRUE(r.touches({19, 9, 1, 1}));
}

}  // namespace

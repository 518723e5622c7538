// WrittenAreas: writes kept as rectangles cut to the picture; a write inside one adds nothing, one
// holding others replaces them, one beside the last whose box with it wastes nothing joins it, and
// past the last free place all become their bounding box (the whole picture when that is most of
// it); touches answers for any pixel of an area that may have been written.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "platform/graphics/written_areas.h"

namespace {

using Rows = std::multiset<std::tuple<int, int, int>>;  // (y, x, width) of each rectangle's rows

Rows rowsOf(const WrittenAreas& a) {
    Rows out;
    a.forEachRect([&](const Rect& r) {
        for (int y = r.y; y < r.bottom(); ++y) out.insert({y, r.x, r.w});
    });
    return out;
}

Rows rowsOf(std::initializer_list<Rect> rects) {
    Rows out;
    for (const Rect& r : rects)
        for (int y = r.y; y < r.bottom(); ++y) out.insert({y, r.x, r.w});
    return out;
}

TEST(WrittenAreasTest, WritesBecomeRectanglesThatJoinWhenNothingIsLostOrNoPlaceIsLeft) {
    // Writes of one pixel on a diagonal, far apart: every place taken.
    std::vector<Rect> full;
    for (int i = 0; i < WrittenAreas::kMaxRects; ++i) full.push_back({4 * i, 2 * i, 1, 1});
    std::vector<Rect> fullThenOne = full;
    fullThenOne.push_back({70, 1, 1, 1});
    std::vector<Rect> fullThenOneMore = fullThenOne;
    fullThenOneMore.push_back({3, 20, 2, 1});   // inside the box
    std::vector<Rect> fullThenOneOutside = fullThenOne;
    fullThenOneOutside.push_back({90, 40, 2, 1});
    std::vector<Rect> fullThenFar = full;
    fullThenFar.push_back({95, 45, 1, 1});   // a box of 96 x 46: most of the picture
    struct Case {
        const char* what;
        std::vector<Rect> writes;
        Rows expected;
    };
    const Case cases[] = {
        {"one write, cut to the picture", {{-2, 45, 5, 9}}, rowsOf({{0, 45, 3, 5}})},
        {"apart", {{0, 0, 2, 1}, {5, 0, 2, 1}}, rowsOf({{0, 0, 2, 1}, {5, 0, 2, 1}})},
        {"side by side", {{0, 0, 2, 3}, {2, 0, 3, 3}, {0, 3, 5, 1}}, rowsOf({{0, 0, 5, 4}})},
        {"side by side with another between", {{0, 0, 2, 3}, {9, 9, 1, 1}, {2, 0, 3, 3}},
         rowsOf({{0, 0, 2, 3}, {9, 9, 1, 1}, {2, 0, 3, 3}})},
        {"inside another", {{0, 0, 8, 4}, {2, 1, 3, 2}}, rowsOf({{0, 0, 8, 4}})},
        {"inside an earlier one, on its edges", {{0, 0, 8, 4}, {9, 9, 1, 1}, {0, 0, 2, 4}, {6, 2, 2, 2}},
         rowsOf({{0, 0, 8, 4}, {9, 9, 1, 1}})},
        {"holding others", {{2, 1, 3, 2}, {9, 9, 1, 1}, {0, 0, 8, 4}}, rowsOf({{9, 9, 1, 1}, {0, 0, 8, 4}})},
        {"overlapping", {{0, 0, 4, 4}, {2, 2, 4, 4}}, rowsOf({{0, 0, 4, 4}, {2, 2, 4, 4}})},
        {"every place taken", full, [&] {
             Rows rows;
             for (const Rect& r : full) rows.insert({r.y, r.x, 1});
             return rows;
         }()},
        {"one more than the places", fullThenOne, rowsOf({{0, 0, 71, 31}})},
        {"then one inside the box", fullThenOneMore, rowsOf({{0, 0, 71, 31}})},
        {"then one beside it", fullThenOneOutside, rowsOf({{0, 0, 71, 31}, {90, 40, 2, 1}})},
        {"one more, far off", fullThenFar, rowsOf({{0, 0, 100, 50}})},
        {"outside", {{100, 0, 4, 4}, {0, 60, 4, 4}, {3, 3, 0, 4}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WrittenAreas a;
        a.reset(100, 50);
        for (const Rect& w : c.writes) a.add(w);
        EXPECT_EQ(rowsOf(a), c.expected);
        EXPECT_EQ(a.empty(), c.expected.empty());
        WrittenAreas copy;
        copy.reset(100, 50);
        copy.add(a);
        EXPECT_EQ(rowsOf(copy), c.expected);
        a.clear();
        EXPECT_TRUE(a.empty());
        EXPECT_TRUE(rowsOf(a).empty());
    }
}

TEST(WrittenAreasTest, TouchesAnyAreaMeetingARectangle) {
    WrittenAreas a;
    a.reset(20, 10);
    a.add({2, 3, 4, 2});    // columns 2..5, rows 3..4
    a.add({10, 3, 2, 1});   // columns 10..11, row 3
    const struct {
        Rect area;
        bool touches;
    } cases[] = {
        {{0, 0, 20, 3}, false}, {{0, 5, 20, 5}, false}, {{6, 3, 4, 2}, false}, {{5, 4, 1, 1}, true},
        {{11, 3, 9, 1}, true},  {{10, 4, 2, 1}, false}, {{-5, -5, 30, 30}, true}, {{0, 0, 0, 10}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.touches(c.area), c.touches) << c.area.x << "," << c.area.y << " " << c.area.w << "x" << c.area.h;
    a.addAll();
    EXPECT_EQ(rowsOf(a), rowsOf({{0, 0, 20, 10}}));
    EXPECT_TRUE(a.touches({19, 9, 1, 1}));
}

}  // namespace

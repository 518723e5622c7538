// The window's view of the portrait screen: fitting, turning and mapping points back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/landscape_view.h"

TEST(LandscapeViewTest, FitsThePictureWithItsAspect) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    const Case cases[] = {
        {800, 480, {0, 0, 800, 480}},     {1600, 960, {0, 0, 1600, 960}}, {1000, 700, {0, 50, 1000, 600}},
        {1000, 480, {100, 0, 800, 480}},  {400, 600, {0, 180, 400, 240}}, {0, 480, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Viewport v = fitPicture(c.w, c.h, 800, 480);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

TEST(LandscapeViewTest, MapsWindowPointsBackToThePortraitScreen) {
    const Viewport sameSize{0, 0, 800, 480};
    const Viewport doubled{10, 20, 1600, 960};
    struct Case {
        const char* what;
        Viewport view;
        int wx, wy;
        int x, y;
    };
    const Case cases[] = {
        {"top-left of the picture is the screen's top-right", sameSize, 0, 0, 479, 0},
        {"bottom-left is the screen's top-left", sameSize, 0, 479, 0, 0},
        {"top-right is the screen's bottom-right", sameSize, 799, 0, 479, 799},
        {"bottom-right is the screen's bottom-left", sameSize, 799, 479, 0, 799},
        {"scaled and offset", doubled, 10 + 2 * 100, 20 + 2 * 30, 449, 100},
        {"left of the picture gives a negative y", doubled, 9, 20, 479, -1},
        {"below the picture gives a negative x", sameSize, 0, 480, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenPoint p = windowToPortrait(c.wx, c.wy, c.view, 480, 800);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(LandscapeViewTest, TurnsThePortraitScreenUpright) {
    // A 2x3 portrait screen: landscape (x, y) is portrait (1 - y, x).
    const std::vector<uint16_t> portrait = {1, 2,  //
                                            3, 4,  //
                                            5, 6};
    std::vector<uint16_t> landscape(6, 0);
    turnToLandscape({portrait.data(), 2, 3, 2}, {landscape.data(), 3, 2, 3});
    EXPECT_EQ(landscape, (std::vector<uint16_t>{2, 4, 6,  //
                                                1, 3, 5}));
}

// The turn one pixel at a time, as the invariant states it: landscape (x, y) is portrait (w - 1 - y, x).
void turnPixelByPixel(const ConstSurface565& portrait, const Surface565& landscape, const Rect& area) {
    for (int py = area.y; py < area.bottom(); ++py)
        for (int px = area.x; px < area.right(); ++px)
            landscape.row(portrait.width - 1 - px)[py] = portrait.row(py)[px];
}

TEST(LandscapeViewTest, TurnByBlocksMatchesThePixelByPixelTurn) {
    struct Case {
        int width, height, pitch;  // the portrait screen; the landscape's pitch is its width plus 3
        Rect area;
    };
    const Case cases[] = {
        {480, 800, 480, {0, 0, 480, 800}},   // the phone's screen, whole
        {480, 800, 480, {1, 3, 477, 795}},   // nothing on a block's edge
        {480, 800, 480, {472, 792, 8, 8}},   // the last block
        {480, 800, 480, {-5, 790, 20, 40}},  // clipped at the left and the bottom
        {37, 29, 41, {0, 0, 37, 29}},        // odd sizes, rows wider than the screen
        {7, 5, 7, {0, 0, 7, 5}},             // smaller than a block
        {9, 17, 9, {2, 1, 7, 16}},           // one block and its ragged edges
        {64, 64, 64, {8, 8, 0, 10}},         // empty: nothing written
    };
    std::mt19937 random(55);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.area.x) +
                     "," + std::to_string(c.area.y) + " " + std::to_string(c.area.w) + "x" + std::to_string(c.area.h));
        std::vector<uint16_t> portrait(static_cast<size_t>(c.pitch) * c.height);
        for (uint16_t& p : portrait) p = static_cast<uint16_t>(random());
        const int landscapePitch = c.height + 3;
        std::vector<uint16_t> blocks(static_cast<size_t>(landscapePitch) * c.width);
        for (uint16_t& p : blocks) p = static_cast<uint16_t>(random());
        std::vector<uint16_t> expected = blocks;
        const ConstSurface565 from{portrait.data(), c.width, c.height, c.pitch};
        const Rect area = c.area.clip(0, 0, c.width, c.height);
        turnPixelByPixel(from, {expected.data(), c.height, c.width, landscapePitch}, area);
        turnToLandscape(from, {blocks.data(), c.height, c.width, landscapePitch}, c.area);
        EXPECT_EQ(blocks, expected);
        if (c.area == Rect{0, 0, c.width, c.height}) {
            std::vector<uint16_t> whole(blocks.size(), 0);
            std::vector<uint16_t> wholeExpected(blocks.size(), 0);
            turnToLandscape(from, {whole.data(), c.height, c.width, landscapePitch});
            turnPixelByPixel(from, {wholeExpected.data(), c.height, c.width, landscapePitch}, c.area);
            EXPECT_EQ(whole, wholeExpected);
        }
        // landscapeArea names exactly the pixels the area turns onto.
        const Rect turned = landscapeArea(area, c.width);
        EXPECT_EQ(int64_t{turned.w} * turned.h, int64_t{area.w} * area.h);
        for (int py = area.y; py < area.bottom(); ++py)
            for (int px = area.x; px < area.right(); ++px)
                if (!turned.contains({py, c.width - 1 - px}))
                    ADD_FAILURE() << "not in the turned area: " << px << "," << py;
    }
}

// The window's picture follows the screen through draws of a few parts each: after every draw it is
// the whole screen turned, and the window is handed just the parts turned since it last took them.
// A draw that wrote nothing turns nothing and hands nothing over.
TEST(LandscapeViewTest, ThePictureTurnsAndHandsOverOnlyWhatWasDrawn) {
    constexpr int kW = 48, kH = 80;
    std::vector<uint16_t> screen(size_t{kW} * kH, 0);
    const ConstSurface565 portrait{screen.data(), kW, kH, kW};
    LandscapePicture picture(kW, kH);
    std::vector<uint16_t> whole(screen.size());
    const auto take = [&] {
        std::vector<Rect> taken;
        picture.takeTurned([&](const Rect& r, const ConstSurface565&) { taken.push_back(r); });
        return taken;
    };
    EXPECT_EQ(take(), (std::vector<Rect>{{0, 0, kH, kW}}));  // the first show is all of it
    std::mt19937 random(5);
    const std::vector<std::vector<Rect>> draws = {
        {{3, 5, 10, 20}}, {}, {{0, 0, 8, 8}, {40, 72, 8, 8}}, {{17, 1, 9, 77}}};
    for (const std::vector<Rect>& draw : draws) {
        WrittenAreas drawn;
        drawn.reset(kW, kH);
        for (const Rect& r : draw) {
            for (int y = r.y; y < r.bottom(); ++y)
                for (int x = r.x; x < r.right(); ++x) screen[size_t{kW} * y + x] = static_cast<uint16_t>(random());
            drawn.add(r);
        }
        picture.turn(portrait, drawn);
        turnToLandscape(portrait, {whole.data(), kH, kW, kH});
        const ConstSurface565 view = picture.view();
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), view.pixels));
        EXPECT_EQ(picture.unchanged(), draw.empty());
        std::vector<Rect> expected;
        for (const Rect& r : draw) expected.push_back(landscapeArea(r, kW));
        EXPECT_EQ(take(), expected);
        EXPECT_TRUE(picture.unchanged());
    }
}

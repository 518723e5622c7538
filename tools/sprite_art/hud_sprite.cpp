// The heads-up display sprite: icons drawn right of their point, centred a dozen pixels below it,
// level with the count that follows each icon, the race gauge and the two racers' markers under it.
// Frames: 0 lives, 1-8 the star shell's twinkle (animation 3), 9 the meter, 10-15 the meter's pulse
// (animation 1), 16 and 17 the race's feather and bubble counters, 18 and 19 the player's and the
// rival's markers (their point is the tick's x less 2), 20 the gauge, 21 the submarine's air: a
// panel with a tank under its seconds, 22 and 23 a checkpoint's post in the level (its foot at the
// point: the pennant furled, then raised and shining once the checkpoint is taken). Frame 0 also lays
// a shade along the top of the screen, so the counters read over a light scene.
#include <algorithm>
#include <cmath>

#include "tools/art_palette.h"
#include "tools/sprite_art/item_icons.h"
#include "tools/sprite_art/sprite_art.h"

namespace tools::art {

namespace {

void marker(SpriteSheet& sheet, int frame, uint32_t body, uint32_t light) {
    FrameCanvas f(-16, -22, 13, 16);
    const double cx = f.ax(-2), cy = f.ay(2);
    f.canvas.polygon({{cx, cy - 22}, {cx - 8, cy - 8}, {cx + 8, cy - 8}}, kOutline);
    f.canvas.circle(cx, cy, 12, kOutline);
    f.canvas.polygon({{cx, cy - 18.5}, {cx - 5.5, cy - 8}, {cx + 5.5, cy - 8}}, body);
    f.canvas.circle(cx, cy, 9.5, body);
    f.canvas.ellipse(cx - 3, cy - 4, 4, 2.5, light);
    f.addTo(sheet, frame);
}

void gauge(SpriteSheet& sheet) {
    constexpr double kLength = 357;
    FrameCanvas f(-34, -6, 372, 26);
    const double x0 = f.ax(-4), y0 = f.ay(4);
    f.canvas.roundRect(x0, y0 + 2, kLength + 8, 14, 7, kShadow, 110);
    f.canvas.roundRect(x0, y0, kLength + 8, 14, 7, kOutline, 235);
    f.canvas.roundRect(x0 + 2, y0 + 2, kLength + 4, 10, 5, kNight, 220);
    f.canvas.roundRect(x0 + 3, y0 + 3, kLength + 2, 3, 1.5, kDusk, 230);
    for (int q = 1; q < 4; ++q) {
        const double x = f.ax(kLength * q / 4);
        f.canvas.line(x, y0 + 3, x, y0 + 11, 1.5, kSky, 230);
    }
    // The finish: a chequered flag left of the top end; the start: a dot at the bottom end.
    const double fx = f.ax(-30), fy = f.ay(-4);
    f.canvas.line(fx + 2, fy, fx + 2, fy + 26, 3, kOutline);
    f.canvas.roundRect(fx + 3, fy - 1, 21, 15, 2, kOutline);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            f.canvas.roundRect(fx + 4 + c * 4.75, fy + r * 4.33, 4.75, 4.33, 0, (r + c) % 2 ? kNight : kWhite);
    f.canvas.circle(f.ax(kLength + 8), f.ay(11), 7, kOutline);
    f.canvas.circle(f.ax(kLength + 8), f.ay(11), 4.5, kLeaf);
    f.addTo(sheet, 20);
}

// The shade behind the counters, frame 0 being drawn at (6, 30): from the screen's top-left corner
// along the row of counters, fading out to the right and below them.
void topShade(FrameCanvas& f) {
    for (int y = -30; y < 42; ++y)
        for (int x = -6; x < 694; ++x) {
            const double right = std::clamp((694.0 - x) / 240, 0.0, 1.0), below = std::clamp((42.0 - y) / 14, 0.0, 1.0);
            const int opacity = static_cast<int>(std::lround(200 * right * below / 10)) * 10;
            if (opacity > 0) f.canvas.setPixel(static_cast<int>(f.ax(x)), static_cast<int>(f.ay(y)), kNight, static_cast<uint8_t>(opacity));
        }
}

// The air panel behind the seconds (drawn right-aligned at its point, on their baseline, two digits wide), and a tank
// with bubbles rising from its valve left of them.
void airPanel(SpriteSheet& sheet) {
    FrameCanvas f(-124, -40, 12, 12);
    f.canvas.roundRect(f.ax(-122), f.ay(-38), 132, 46, 23, kOutline, 235);
    f.canvas.roundRect(f.ax(-120), f.ay(-36), 128, 42, 21, kNight, 215);
    f.canvas.roundRect(f.ax(-116), f.ay(-34), 120, 10, 5, kDusk, 200);
    const double tx = f.ax(-96), ty = f.ay(-14);
    f.canvas.roundRect(tx - 10, ty - 12, 20, 28, 8, kOutline);
    f.canvas.roundRect(tx - 8, ty - 10, 16, 24, 6.5, kHaze);
    f.canvas.roundRect(tx - 8, ty - 10, 6, 24, 3, kWhite, 170);
    f.canvas.roundRect(tx - 8, ty + 2, 16, 4, 1, kSky);
    f.canvas.roundRect(tx - 4, ty - 17, 8, 7, 2, kOutline);
    f.canvas.roundRect(tx - 2.5, ty - 15.5, 5, 5, 1.5, kStoneLight);
    for (auto [bx, by, r] : {std::tuple{tx + 12.0, ty - 12.0, 3.6}, {tx + 17.0, ty - 4.0, 2.6}, {tx + 14.0, ty + 5.0, 2.0}}) {
        f.canvas.circle(bx, by, r + 1.2, kOutline);
        f.canvas.circle(bx, by, r, kHaze);
        f.canvas.circle(bx - r * 0.3, by - r * 0.3, r * 0.35, kWhite);
    }
    f.addTo(sheet, 21);
}

void checkpointPost(SpriteSheet& sheet, int frame, bool taken) {
    FrameCanvas f(-30, -122, 64, 8);
    const double x = f.ax(0), foot = f.ay(0), top = f.ay(-108);
    // The base stone and the pole.
    f.canvas.ellipse(x, foot - 3, 19, 7, kOutline);
    f.canvas.ellipse(x, foot - 4, 17, 5.5, taken ? kGoldDark : kStoneDark);
    f.canvas.ellipse(x - 4, foot - 5.5, 7, 2, taken ? kGold : kStone);
    f.canvas.line(x, foot - 5, x, top, 8, kOutline);
    f.canvas.line(x, foot - 5, x, top, 4.5, kStoneLight);
    f.canvas.line(x - 1, foot - 6, x - 1, top, 1.5, kWhite);
    f.canvas.circle(x, top - 3, 7, kOutline);
    f.canvas.circle(x, top - 3, 5, taken ? kGoldLight : kStone);
    if (taken) {
        // The pennant flying from the top, gold with the hero's blue stripe, and a twinkle.
        f.canvas.polygon({{x + 2, top + 1}, {x + 52, top + 11}, {x + 39, top + 21}, {x + 54, top + 33}, {x + 2, top + 38}},
                         kOutline);
        f.canvas.polygon({{x + 4, top + 4}, {x + 45, top + 12}, {x + 34, top + 21}, {x + 47, top + 31}, {x + 4, top + 35}},
                         kGold);
        f.canvas.polygon({{x + 4, top + 16}, {x + 33, top + 18}, {x + 35, top + 21}, {x + 34, top + 24}, {x + 4, top + 25}},
                         kScarf);
        f.canvas.polygon({{x + 4, top + 4}, {x + 45, top + 12}, {x + 41, top + 15}, {x + 4, top + 9}}, kGoldLight);
        drawSparkle(f.canvas, x - 16, top + 8, 9);
        drawSparkle(f.canvas, x + 50, top - 2, 6);
    } else {
        // The pennant hanging limp half way up, waiting to be raised.
        const double y = top + 40;
        f.canvas.polygon({{x + 2, y}, {x + 20, y + 4}, {x + 16, y + 20}, {x + 22, y + 34}, {x + 2, y + 30}}, kOutline);
        f.canvas.polygon({{x + 4, y + 3}, {x + 17, y + 6}, {x + 13, y + 20}, {x + 18, y + 31}, {x + 4, y + 27}}, kEmber);
        f.canvas.polygon({{x + 4, y + 3}, {x + 17, y + 6}, {x + 16, y + 9}, {x + 4, y + 7}}, kEmberLight);
    }
    f.addTo(sheet, frame);
}

}  // namespace

void drawHudSprite(SpriteSheet& sheet) {
    {
        FrameCanvas f(-6, -30, 694, 42);
        topShade(f);
        drawHeroHead(f.canvas, f.ax(26), f.ay(14), 22, true);
        f.addTo(sheet, 0);
    }
    for (int phase = 0; phase < 8; ++phase) {
        FrameCanvas f(0, -14, 54, 40);
        drawStarShell(f.canvas, f.ax(26), f.ay(11), 20, phase);
        f.addTo(sheet, 1 + phase);
    }
    for (int glow = 0; glow < 7; ++glow) {
        FrameCanvas f(0, -14, 56, 40);
        drawChargeCell(f.canvas, f.ax(26), f.ay(11), 22, glow);
        f.addTo(sheet, glow == 0 ? 9 : 9 + glow);
    }
    {
        FrameCanvas f(0, -14, 46, 40);
        drawFeather(f.canvas, f.ax(22), f.ay(14), 22, -0.5);
        f.addTo(sheet, 16);
    }
    {
        FrameCanvas f(0, -14, 46, 40);
        drawBubble(f.canvas, f.ax(22), f.ay(14), 19, 0);
        f.addTo(sheet, 17);
    }
    marker(sheet, 18, kScarf, kHaze);
    marker(sheet, 19, kEmber, kEmberLight);
    gauge(sheet);
    airPanel(sheet);
    checkpointPost(sheet, 22, false);
    checkpointPost(sheet, 23, true);

    sheet.animation(0, {{0}});
    std::vector<AnimStep> pulse{{9, 1}};
    for (int glow = 1; glow < 7; ++glow) pulse.push_back({9 + glow});
    for (int glow = 5; glow > 0; --glow) pulse.push_back({9 + glow});
    sheet.animation(1, pulse);
    sheet.animation(2, {{16}, {17}});
    std::vector<AnimStep> twinkle;
    for (int phase = 0; phase < 8; ++phase) twinkle.push_back({1 + phase});
    sheet.animation(3, twinkle);
}

}  // namespace tools::art

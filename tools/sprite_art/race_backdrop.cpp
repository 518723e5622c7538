// Sprite 21, the race levels' backdrop: the pulsing glow at the far end of the course. The game
// reads module 0 as a mask (one quarter of the glow, drawn mirrored four times around the view's
// middle, the corner at the module's bottom right): a pixel's opacity is the phase it joins the
// pulse at, 0 for no glow. The pixel's blue channel holds the same value, so the mask reads alike
// from a palette's colours. The quarter stays within the game's 40960-pixel work buffer. The game
// keeps the mask in an image of 4-bit alpha, so the phases are its 15 steps.
//
// The glow is a flat oval, wide across the horizon and low over the road, of crisp concentric bands
// one alpha step each: the pulse runs outwards through them as clean rings. No dither and no scatter:
// neighbouring pixels in different steps flicker apart as the pulse passes.
#include <cmath>
#include <cstdint>

#include "tools/sprite_art/sprite_art.h"

namespace tools::art {

namespace {

// The quarter in the portrait screen the game draws on: its width runs up the landscape view, its
// height across it.
constexpr int kQuarterW = 84, kQuarterH = 184;
constexpr int kSteps = 15;

// The band of the point (dx, dy) away from the middle: kSteps at the middle down to 1 at the rim,
// 0 outside.
int bandAt(double dx, double dy) {
    const double e = std::hypot(dx / kQuarterW, dy / kQuarterH);
    if (e >= 1) return 0;
    return kSteps - static_cast<int>(e * kSteps);
}

}  // namespace

void drawRaceBackdropSprite(SpriteSheet& sheet) {
    SampleCanvas c(kQuarterW, kQuarterH);
    for (int y = 0; y < kQuarterH; ++y)
        for (int x = 0; x < kQuarterW; ++x) {
            const int band = bandAt(kQuarterW - x - 0.5, kQuarterH - y - 0.5);
            if (band == 0) continue;
            const int m = band * 17;
            c.setPixel(x, y, static_cast<uint32_t>(m), static_cast<uint8_t>(m));
        }
    // One module, whole: the frame's origin is the glow's middle.
    sheet.exactFrame(0, c, kQuarterW, kQuarterH, {{0, 0, kQuarterW, kQuarterH}});
    sheet.animation(0, {{0, 1}});
}

}  // namespace tools::art

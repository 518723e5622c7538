// The quarter turn between the portrait screen and the upright landscape picture; see landscape_view.h.
// Invariant: window-to-screen division floors, so the mapping is monotonic through negative values.
#include "platform/graphics/landscape_view.h"

#include <cstdint>

#include "platform/graphics/blit.h"

namespace {

constexpr uintptr_t kLine = 64;

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

Viewport fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
    Viewport v;
    if (int64_t{windowWidth} * pictureHeight <= int64_t{windowHeight} * pictureWidth) {
        v.width = windowWidth;
        v.height = static_cast<int>(int64_t{windowWidth} * pictureHeight / pictureWidth);
    } else {
        v.height = windowHeight;
        v.width = static_cast<int>(int64_t{windowHeight} * pictureWidth / pictureHeight);
    }
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

ScreenPoint windowToPortrait(int windowX, int windowY, const Viewport& view, int portraitWidth, int portraitHeight) {
    if (view.width <= 0 || view.height <= 0) return {};
    // The picture is portraitHeight wide and portraitWidth high.
    const int64_t lx = floorDiv((int64_t{windowX} - view.x) * portraitHeight, view.width);
    const int64_t ly = floorDiv((int64_t{windowY} - view.y) * portraitWidth, view.height);
    return {static_cast<int>(portraitWidth - 1 - ly), static_cast<int>(lx)};
}

void turnToLandscape(const ConstSurface565& portrait, const Surface565& landscape) {
    turnToLandscape(portrait, landscape, Rect{0, 0, portrait.width, portrait.height});
}

// A portrait row is a landscape column read upwards: the copier's quarter turn (row step 1, pixel
// step one landscape row up) goes by square blocks transposed in registers, 32 x 32 with AVX-512.
void turnToLandscape(const ConstSurface565& portrait, const Surface565& landscape, const Rect& area) {
    if (landscape.width != portrait.height || landscape.height != portrait.width) return;
    const Rect a = area.clip(0, 0, portrait.width, portrait.height);
    if (a.empty()) return;
    const BlitSteps steps{a.w, a.h, portrait.pitch, -static_cast<ptrdiff_t>(landscape.pitch), 1, false};
    copyPixels(portrait.row(a.y) + a.x, landscape.row(portrait.width - 1 - a.x) + a.y, steps);
}

LandscapePicture::LandscapePicture(int portraitWidth, int portraitHeight)
    : m_portraitWidth(portraitWidth),
      m_portraitHeight(portraitHeight),
      m_pixels(static_cast<size_t>(portraitWidth) * portraitHeight + kLine / sizeof(uint16_t), 0) {
    m_first = (kLine - reinterpret_cast<uintptr_t>(m_pixels.data()) % kLine) % kLine / sizeof(uint16_t);
    m_waiting.reset(portraitWidth, portraitHeight);
    m_waiting.addAll();
}

void LandscapePicture::turn(const ConstSurface565& portrait, const WrittenAreas& changed) {
    if (portrait.width != m_portraitWidth || portrait.height != m_portraitHeight) return;
    const Surface565 picture{m_pixels.data() + m_first, m_portraitHeight, m_portraitWidth, m_portraitHeight};
    // Rectangles may overlap: the few pixels turned twice cost less than cutting them apart.
    changed.forEachRect([&](const Rect& r) { turnToLandscape(portrait, picture, r); });
    m_waiting.add(changed);
}

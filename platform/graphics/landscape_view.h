// How a window shows the portrait screen: turned a quarter so the game's landscape picture stands
// upright, fitted to the window with its aspect kept, and the way back from window to screen pixels.
// Invariant: landscape (x, y) is portrait (portraitWidth - 1 - y, x), the turn the game draws with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/rect.h"
#include "platform/graphics/surface.h"
#include "platform/graphics/written_areas.h"

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the picture's aspect that fits the window, centred (bars on two sides).
[[nodiscard]] Viewport fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// Window point to portrait screen pixel for a portrait screen of the given size shown in view.
// Points outside the picture give coordinates outside the screen (negative on the left and top).
struct ScreenPoint {
    int x = 0;
    int y = 0;
};
[[nodiscard]] ScreenPoint windowToPortrait(int windowX, int windowY, const Viewport& view, int portraitWidth,
                                           int portraitHeight);

// Writes the upright picture: landscape must be portrait.height wide and portrait.width high.
void turnToLandscape(const ConstSurface565& portrait, const Surface565& landscape);
// The same for the part of the portrait screen inside `area` only; the rest of landscape is left.
void turnToLandscape(const ConstSurface565& portrait, const Surface565& landscape, const Rect& area);
// Where a rectangle of a portrait screen portraitWidth wide lands in the upright picture.
[[nodiscard]] constexpr Rect landscapeArea(const Rect& portraitArea, int portraitWidth) {
    return {portraitArea.y, portraitWidth - portraitArea.x - portraitArea.w, portraitArea.h, portraitArea.w};
}

// The upright picture a window shows, kept turned from a portrait screen by the parts that changed,
// with the parts turned since the window last took them. Starts black, all of it waiting.
class LandscapePicture {
public:
    LandscapePicture(int portraitWidth, int portraitHeight);
    // Turns the parts of portrait (of the size given at construction) inside `changed`.
    void turn(const ConstSurface565& portrait, const WrittenAreas& changed);
    // Nothing turned since the last take.
    [[nodiscard]] bool unchanged() const { return m_waiting.empty(); }
    // Each landscape rectangle turned since the last take: f(rect, picture); then none waits.
    template <class F>
    void takeTurned(F&& f) {
        const ConstSurface565 picture = view();
        m_waiting.forEachRect([&](const Rect& r) { f(landscapeArea(r, m_portraitWidth), picture); });
        m_waiting.clear();
    }
    [[nodiscard]] ConstSurface565 view() const {
        return {m_pixels.data() + m_first, m_portraitHeight, m_portraitWidth, m_portraitHeight};
    }

private:
    int m_portraitWidth, m_portraitHeight;
    // The picture starts on a 64-byte line (m_first pixels in), so the turn's stores are whole lines.
    std::vector<uint16_t> m_pixels;
    size_t m_first = 0;
    WrittenAreas m_waiting;  // in portrait coordinates
};

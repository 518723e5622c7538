// Whether an animation frame hides a screen area: the frame is walked down the measuring road with
// the cover switch set, which records each opaque cached module's portrait rectangle, and the area
// must lie inside their union. Conservative: more modules than the list holds count as not hiding.
#include <algorithm>
#include <array>
#include <vector>

#include "sprites/asprite.h"

namespace {

struct Box {
    jlong x1, y1, x2, y2;
};

// The game thread's alone, as the measuring bounds are.
constexpr size_t kMaxBoxes = 64;
std::array<Box, kMaxBoxes> g_boxes;
size_t g_boxCount = 0;
bool g_overflow = false;

// Whether the union of `boxes` covers `area`: the area is cut along every box edge inside it, and
// each cell must lie in some box.
bool unionCovers(const Box* boxes, size_t count, const Box& area) {
    std::vector<jlong> xs{area.x1, area.x2}, ys{area.y1, area.y2};
    for (size_t i = 0; i < count; ++i) {
        const Box& b = boxes[i];
        for (jlong x : {b.x1, b.x2})
            if (x > area.x1 && x < area.x2) xs.push_back(x);
        for (jlong y : {b.y1, b.y2})
            if (y > area.y1 && y < area.y2) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const jlong cx = xs[i], cy = ys[j];   // the cell's top-left corner decides
            const bool inside = std::any_of(boxes, boxes + count, [&](const Box& b) {
                return cx >= b.x1 && cx < b.x2 && cy >= b.y1 && cy < b.y2;
            });
            if (!inside) return false;
        }
    return true;
}

}  // namespace

void ASprite::RecordOpaqueModule(jint X, jint Y, jint W, jint H) {
    if (W < 1 || H < 1) return;
    if (g_boxCount == kMaxBoxes) {
        g_overflow = true;
        return;
    }
    g_boxes[g_boxCount++] = {X, Y, jlong{X} + W, jlong{Y} + H};
}

bool ASprite::AFrameHidesArea(jint anim, jint aframe, jint x, jint y, jint flags, jint areaX, jint areaY, jint areaW,
                              jint areaH) {
    if (areaW < 1 || areaH < 1) return true;
    g_boxCount = 0;
    g_overflow = false;
    const jint saved = s_measuring;
    s_measuring = kMeasureCover;
    PaintAFrame(nullptr, anim, aframe, x, y, flags, 0, 0);
    s_measuring = saved;
    if (g_overflow || g_boxCount == 0) return false;
    return unionCovers(g_boxes.data(), g_boxCount, {areaX, areaY, jlong{areaX} + areaW, jlong{areaY} + areaH});
}

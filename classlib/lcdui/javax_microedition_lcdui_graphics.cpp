// Graphics: state (colour, clip, translation) and the primitives. The clipping, the walkers and the
// pixel work are the drawing room's (platform/graphics/); coordinates are widened to 64 bits before
// the translation is added, so no sum of a coordinate and a size can slip past the clip.
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"

#include <algorithm>
#include <string_view>

#include "classlib/lcdui/javax_microedition_lcdui_font.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "platform/graphics/anchor.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/region_blit.h"
#include "platform/graphics/row_extents.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/system_font.h"
#include "runtime/array.h"
#include "runtime/string.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/method_trace.h"

namespace {

using Graphics = javax_microedition_lcdui_Graphics;

// The target image is the one reference field registered for Graphics objects.
const uint32_t kGraphicsRefs[] = {BX_REF_FIELD(javax_microedition_lcdui_Graphics, m_target)};
const RefFieldRegistration kGraphicsRefsReg(CID_javax_microedition_lcdui_Graphics, kGraphicsRefs);

// Every colour set through setColor carries these alpha bits. fillAbs treats an alpha of 0xFF as
// opaque and blends any other.
constexpr uint32_t kOpaque = 0xFF000000u;

bool isComponent(jint c) { return c >= 0 && c <= 255; }

}  // namespace

// There is one log per thread. While it is null, logDrawing returns at once.
thread_local DrawLog* Graphics::s_drawLog = nullptr;

// Only drawings onto the log's own target are recorded. The area is the clipped rectangle in
// target coordinates, and `opaque` says whether the drawing covers every pixel of that area.
void Graphics::logDrawing(std::initializer_list<uint64_t> what, const Rect& area, bool opaque) const {
    if (!s_drawLog || s_drawLog->target != m_target) return;
    s_drawLog->drawings.push_back({DrawLog::wordOf(what), area, opaque});
}

// `deferred` is turned off before the replay. The replay is cut by a rectangle of INT32_MAX by
// INT32_MAX, so each drawing keeps its own saved clip. With s_drawLog cleared during the replay,
// logDrawing records nothing. The queue is emptied only after the log is restored.
void Graphics::stopDeferring() {
    DrawLog* log = s_drawLog;
    if (!log || !log->deferred) return;
    log->deferred = false;
    // Logged already: made without the log.
    s_drawLog = nullptr;
    log->replay({0, 0, INT32_MAX, INT32_MAX});
    s_drawLog = log;
    log->later.clear();
}

// The colour, clip and translation are captured at the call. On replay, each closure installs
// them, narrows the clip to the cut rectangle, draws only when something remains, and then puts
// back the state it found. For example, a saved clip of 0..100 by 0..100 with a cut at x 50, width
// 20, y 0, height 200 draws within 50..70 by 0..100.
void Graphics::defer(std::function<void()> draw) {
    struct State {
        uint32_t color;
        jint clip[4], translate[2];
    };
    const State now{m_color, {m_clipX1, m_clipY1, m_clipX2, m_clipY2}, {m_translateX, m_translateY}};
    s_drawLog->later.push_back([this, now, draw = std::move(draw)](const Rect& cut) {
        const State saved{m_color, {m_clipX1, m_clipY1, m_clipX2, m_clipY2}, {m_translateX, m_translateY}};
        m_color = now.color;
        m_translateX = now.translate[0];
        m_translateY = now.translate[1];
        m_clipX1 = static_cast<jint>(std::max<jlong>(now.clip[0], cut.x));
        m_clipY1 = static_cast<jint>(std::max<jlong>(now.clip[1], cut.y));
        m_clipX2 = static_cast<jint>(std::min<jlong>(now.clip[2], cut.right()));
        m_clipY2 = static_cast<jint>(std::min<jlong>(now.clip[3], cut.bottom()));
        if (m_clipX1 < m_clipX2 && m_clipY1 < m_clipY2) draw();
        m_color = saved.color;
        m_clipX1 = saved.clip[0], m_clipY1 = saved.clip[1], m_clipX2 = saved.clip[2], m_clipY2 = saved.clip[3];
        m_translateX = saved.translate[0];
        m_translateY = saved.translate[1];
    });
}

// The fields are set before the null test, so a null target leaves a 0 by 0 clip. The colour
// starts at 0, whose alpha of 0 sends fills to the blend.
void Graphics::init(javax_microedition_lcdui_Image* target) {
    m_color = 0;
    m_translateX = m_translateY = 0;
    m_target = target;
    m_clipX1 = m_clipY1 = 0;
    m_clipX2 = target ? target->getWidth() : 0;
    m_clipY2 = target ? target->getHeight() : 0;
    if (!target) Runtime::nullPointer();
}

// The alpha byte of `rgb` is always replaced by 0xFF. For example, 0x123456 becomes 0xFF123456.
void Graphics::setColor(jint rgb) { m_color = static_cast<uint32_t>(rgb) | kOpaque; }

// A component out of range is only reported, and the colour is still set. The shifts pack the
// colour: for r 0x12, g 0x34 and b 0x56, `red` is 0xFFFFFF12, and the result is 0xFF123456. The
// 0xFF..00 bits of `red` become the alpha. A value outside 0..255 spills its higher bits into the
// components above it.
void Graphics::setColor(jint r, jint g, jint b) {
    if (!isComponent(r) || !isComponent(g) || !isComponent(b)) {
        Runtime::traceLog("setColor(%d, %d, %d): a component is outside 0..255", r, g, b);
        Runtime::printStackTrace();
    }
    const uint32_t red = static_cast<uint32_t>(r) | 0xFFFFFF00u;
    m_color = static_cast<uint32_t>(b) | ((static_cast<uint32_t>(g) | (red << 8)) << 8);
}

// The clip is kept inside the target but its corners are not reordered. A clip with x2 below x1
// stays that way, and getClipWidth then answers a negative number.
void Graphics::clampClipToTarget() {
    const jint width = m_target ? m_target->getWidth() : 0;
    const jint height = m_target ? m_target->getHeight() : 0;
    m_clipX1 = std::max(m_clipX1, 0);
    m_clipY1 = std::max(m_clipY1, 0);
    m_clipX2 = std::min(m_clipX2, width);
    m_clipY2 = std::min(m_clipY2, height);
}

// The clip is kept in target coordinates: the translation is added to the given origin here and
// taken off again by the getters.
void Graphics::setClip(jint x, jint y, jint w, jint h) {
    m_clipX1 = jt::add(m_translateX, x);
    m_clipY1 = jt::add(m_translateY, y);
    m_clipX2 = jt::add(m_clipX1, w);
    m_clipY2 = jt::add(m_clipY1, h);
    clampClipToTarget();
}

// The new rectangle is intersected with the current clip, so a clip can only shrink here.
void Graphics::clipRect(jint x, jint y, jint w, jint h) {
    const jint x1 = jt::add(m_translateX, x);
    const jint y1 = jt::add(m_translateY, y);
    m_clipX1 = std::max(m_clipX1, x1);
    m_clipY1 = std::max(m_clipY1, y1);
    m_clipX2 = std::min(m_clipX2, jt::add(x1, w));
    m_clipY2 = std::min(m_clipY2, jt::add(y1, h));
    clampClipToTarget();
}

jint Graphics::getClipX() const { return jt::sub(m_clipX1, m_translateX); }
jint Graphics::getClipY() const { return jt::sub(m_clipY1, m_translateY); }
jint Graphics::getClipWidth() const { return jt::sub(m_clipX2, m_clipX1); }
jint Graphics::getClipHeight() const { return jt::sub(m_clipY2, m_clipY1); }

void Graphics::translate(jint dx, jint dy) {
    m_translateX = jt::add(m_translateX, dx);
    m_translateY = jt::add(m_translateY, dy);
}

// With no target, the surface has null pixels, which each drawing path tests.
Surface565 Graphics::targetSurface() const { return m_target ? m_target->pixels565() : Surface565{}; }

Rect Graphics::clip() const { return {m_clipX1, m_clipY1, m_clipX2 - m_clipX1, m_clipY2 - m_clipY1}; }

void Graphics::fillRect(jint x, jint y, jint w, jint h) { fillRel(x, y, w, h); }

// The sum is 64-bit, so a translation added to a large coordinate cannot wrap. The result is in
// target coordinates.
void Graphics::fillRel(jlong x, jlong y, jlong w, jlong h) { fillAbs(x + m_translateX, y + m_translateY, w, h); }

// The deferred closure calls fillAbs with target coordinates, so the translation in force at
// replay does not move it. In both paths the rectangle is logged as opaque only when the colour's
// alpha is 0xFF. On the direct path, settle runs before the pixels change and noteWrite after.
void Graphics::fillAbs(jlong x, jlong y, jlong w, jlong h) {
    const Rect area = clip().clip(x, y, w, h);
    if (area.empty()) return;
    if (defers()) {
        if (logs()) logDrawing({1, m_color}, area, (m_color >> 24) == 0xFF);
        return defer([this, x, y, w, h] { fillAbs(x, y, w, h); });
    }
    const Surface565 target = targetSurface();
    if (!target.pixels) return Runtime::nullPointer();
    m_target->settle(area, (m_color >> 24) == 0xFF);
    if (logs()) logDrawing({1, m_color}, area, (m_color >> 24) == 0xFF);
    if ((m_color >> 24) == 0xFF)
        ::fillRect(target, area, toRGB565(m_color));
    else
        blendRect565(target, area, m_color);
    m_target->noteWrite(area);
}

void Graphics::drawLine(jint x1, jint y1, jint x2, jint y2) { lineRel(x1, y1, x2, y2); }

void Graphics::lineRel(jlong x1, jlong y1, jlong x2, jlong y2) {
    // A slanting line cut to a rectangle walks other pixels: only straight ones are kept.
    if (defers() && x1 != x2 && y1 != y2) stopDeferring();
    // The deferred closure keeps the untranslated ends. The replay restores the saved translation
    // and clip, so the line is drawn as it would have been now. The clipping here only works out
    // the box to log.
    if (defers()) {
        LineEnds line{x1 + m_translateX, y1 + m_translateY, x2 + m_translateX, y2 + m_translateY};
        if (!clipLine(clip(), line)) return;
        const auto [left, right] = std::minmax(line.x1, line.x2);
        const auto [top, bottom] = std::minmax(line.y1, line.y2);
        if (logs())
            logDrawing({2, m_color, static_cast<uint64_t>(line.x1), static_cast<uint64_t>(line.y1),
                        static_cast<uint64_t>(line.x2), static_cast<uint64_t>(line.y2)},
                       {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                        static_cast<int>(bottom - top + 1)},
                       false);
        return defer([this, x1, y1, x2, y2] { lineRel(x1, y1, x2, y2); });
    }
    // On the direct path, the target is settled over the clipped line's box before drawLine565
    // writes into it.
    LineEnds line{x1 + m_translateX, y1 + m_translateY, x2 + m_translateX, y2 + m_translateY};
    if (!clipLine(clip(), line)) return;
    const Surface565 target = targetSurface();
    if (!target.pixels) return Runtime::nullPointer();
    // The walk stays inside the box of its ends, which now lie inside the clip.
    const auto [left, right] = std::minmax(line.x1, line.x2);
    const auto [top, bottom] = std::minmax(line.y1, line.y2);
    const Rect box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                   static_cast<int>(bottom - top + 1)};
    m_target->settle(box);
    if (logs())
        logDrawing({2, m_color, static_cast<uint64_t>(line.x1), static_cast<uint64_t>(line.y1),
                    static_cast<uint64_t>(line.x2), static_cast<uint64_t>(line.y2)},
                   box, false);
    drawLine565(target, line, m_color);
    m_target->noteWrite(box);
}

// The corners are x + w and y + h inclusive. For example, drawRect(0, 0, 10, 5) outlines columns
// 0..10 and rows 0..5. The 64-bit sums keep x + w from wrapping.
void Graphics::drawRect(jint x, jint y, jint w, jint h) {
    const jlong r = jlong{x} + w, b = jlong{y} + h;
    lineRel(x, y, r, y);
    lineRel(x, y, x, b);
    lineRel(r, y, r, b);
    lineRel(x, b, r, b);
}

namespace {

struct Corners {
    jlong r, xs, xe, ys, ye;
};
Corners cornersOf(jint x, jint y, jint w, jint h, jint arcWidth) {
    const jlong r = std::max<jlong>(jlong{arcWidth} - 2, 0) >> 1;
    return {r, x + r, jlong{x} + w - 1 - r, y + r, jlong{y} + h - 1 - r};
}

}  // namespace

// Unlike drawRect, this covers w by h pixels, ending at x + w - 1. The unnamed arc height is not
// used, so the corners are circles of radius r. The eight single pixels mark where the arcs meet
// the straight edges. With arcWidth 3 or less, r is 0 and the corners stay square.
void Graphics::drawRoundRect(jint x, jint y, jint w, jint h, jint arcWidth, jint) {
    const Corners c = cornersOf(x, y, w, h, arcWidth);
    const jlong r = c.r, xs = c.xs, xe = c.xe, ys = c.ys, ye = c.ye;
    const jlong right = jlong{x} + w - 1, bottom = jlong{y} + h - 1;
    lineRel(xs, y, xe, y);
    lineRel(xs, bottom, xe, bottom);
    lineRel(x, ys, x, ye);
    lineRel(right, ys, right, ye);
    const jlong dots[8][2] = {{xe, ye + r}, {xe + r, ye}, {xe, y}, {xe + r, ys},
                              {xs, ye + r}, {x, ye},      {xs, y}, {x, ys}};
    for (const auto& d : dots) fillRel(d[0], d[1], 1, 1);
    if (r < 1) return;
    walkCircle(r, [&](jlong k, jlong q) {
        const jlong step[8][2] = {{xe + k, ye + q}, {xe + q, ye + k}, {xe + k, ys - q}, {xe + q, ys - k},
                                  {xs - k, ye + q}, {xs - q, ye + k}, {xs - k, ys - q}, {xs - q, ys - k}};
        for (const auto& d : step) fillRel(d[0], d[1], 1, 1);
    });
}

// The outlines of the two crossing rectangles, and for each circle step two more rectangles
// bulging toward the corners, cover the rounded edge band. The last fill covers the inside,
// columns xs..xe and rows ys..ye.
void Graphics::fillRoundRect(jint x, jint y, jint w, jint h, jint arcWidth, jint) {
    const Corners c = cornersOf(x, y, w, h, arcWidth);
    const jlong r = c.r, xs = c.xs, xe = c.xe, ys = c.ys, ye = c.ye;
    // The four lines round columns l..rt, rows t..b.
    auto outline = [this](jlong l, jlong t, jlong rt, jlong b) {
        lineRel(l, t, rt, t);
        lineRel(l, t, l, b);
        lineRel(rt, t, rt, b);
        lineRel(l, b, rt, b);
    };
    const jlong right = jlong{x} + w - 1, bottom = jlong{y} + h - 1;
    outline(xs, y, xe, bottom);
    outline(x, ys, right, ye);
    if (r >= 1) {
        walkCircle(r, [&](jlong k, jlong q) {
            outline(xs - k, y + (r - q), xe + k, bottom - (r - q));
            outline(x + (r - q), ys - k, right - (r - q), ye + k);
        });
    }
    fillRel(xs, ys, jlong{w} - 2 * r, jlong{h} - 2 * r);
}

void Graphics::drawArc(jint x, jint y, jint w, jint h, jint startAngle, jint arcAngle) {
    drawArcImpl(x, y, w, h, startAngle, arcAngle, false);
}

void Graphics::fillArc(jint x, jint y, jint w, jint h, jint startAngle, jint arcAngle) {
    drawArcImpl(x, y, w, h, startAngle, arcAngle, true);
}

// Only whole quadrants are drawn. For example, start 0 with an arc of 180 draws the two upper
// quadrants, and start 45 with an arc of 30 draws nothing. Quadrant 0 needs a start of exactly 0.
// Reducing maps 450 to 90, 720 to 360 and 721 to 1.
void Graphics::drawArcImpl(jint x, jint y, jint w, jint h, jint startAngle, jint arcAngle, bool fill) {
    // Angles above 360 come down into 1..360; negative ones stay.
    auto reduce = [](jlong angle) { return angle > 360 ? angle - ((angle - 361) / 360 + 1) * 360 : angle; };
    const jlong start = reduce(startAngle);
    const jlong end = reduce(start + arcAngle);
    const bool quadrant[4] = {start == 0 && end >= 90, start <= 90 && end >= 180, start <= 180 && end >= 270,
                              start <= 270 && end == 360};
    if (!quadrant[0] && !quadrant[1] && !quadrant[2] && !quadrant[3]) return;
    // The centre and half sizes are untranslated, because every point goes through fillRel, which
    // adds the translation. Quadrants 0 to 3 are upper right, upper left, lower left and lower
    // right. A fill draws spans from the centre out to each walked point.
    const jlong a = w >> 1, b = h >> 1, cx = x + a, cy = y + b;
    // An ellipse whose box (w + 1 by h + 1) misses the clip has nothing to walk; negative sizes
    // walk outside their box and are left to the walk.
    const Rect box = clip().clip(jlong{x} + m_translateX, jlong{y} + m_translateY, jlong{w} + 1, jlong{h} + 1);
    if (w >= 0 && h >= 0 && box.empty()) return;
    walkEllipse(a, b, [&](jlong X, jlong Y) {
        if (fill) {
            if (quadrant[0]) fillRel(cx, cy - Y, X + 1, 1);
            if (quadrant[1]) fillRel(cx - X, cy - Y, X + 1, 1);
            if (quadrant[2]) fillRel(cx - X, cy + Y, X + 1, 1);
            if (quadrant[3]) fillRel(cx, cy + Y, X + 1, 1);
        } else {
            if (quadrant[0]) fillRel(cx + X, cy - Y, 1, 1);
            if (quadrant[1]) fillRel(cx - X, cy - Y, 1, 1);
            if (quadrant[2]) fillRel(cx - X, cy + Y, 1, 1);
            if (quadrant[3]) fillRel(cx + X, cy + Y, 1, 1);
        }
    });
}

// The clip's rows are turned back into untranslated rows to match the vertices, and fillRel adds
// the translation again. For example, a clip covering y 10..49 with a y translation of 5 walks
// rows 5..44.
void Graphics::fillTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3) {
    const Rect c = clip();
    if (c.empty()) return;
    // Only the rows inside the clip are walked (relative to the translation).
    const jlong firstRow = jlong{c.y} - m_translateY, lastRow = c.bottom() - 1 - m_translateY;
    walkTriangle({x1, y1}, {x2, y2}, {x3, y3}, firstRow, lastRow,
                 [this](jlong y, jlong left, jlong width) { fillRel(left, y, width, 1); });
}

// The whole image is drawn with transform 0.
void Graphics::drawImage(javax_microedition_lcdui_Image* img, jint x, jint y, jint anchor) {
    BX_RETURN_IF_NULL(img);
    drawRegion(img, 0, 0, img->getWidth(), img->getHeight(), 0, x, y, anchor);
}

// A bad transform or a region outside the source is only traced, and nothing is drawn. The plan
// supplies the clipped target area, the first source pixel, and the steps that carry the transform
// and the anchor.
void Graphics::drawRegion(javax_microedition_lcdui_Image* src, jint xSrc, jint ySrc, jint width, jint height,
                          jint transform, jint xDest, jint yDest, jint anchor) {
    BX_RETURN_IF_NULL(src);
    if (transform < 0 || transform > 7) return Runtime::traceLog("drawRegion transform %d", transform);
    if (xSrc < 0 || ySrc < 0 || jlong{xSrc} + width > src->m_width || jlong{ySrc} + height > src->m_height)
        return Runtime::traceLog("drawRegion: region outside the source");
    const Surface565 source = src->pixels565();
    if (!source.pixels) return Runtime::traceLog("m_pixelType");
    const Surface565 target = targetSurface();
    if (!target.pixels) return;
    RegionBlit plan = planRegionBlit(clip(), jlong{xDest} + m_translateX, jlong{yDest} + m_translateY, xSrc, ySrc,
                                     width, height, transform, anchor, source.pitch, target.pitch);
    if (plan.empty()) return;
    // A copy that reads the target reads what the drawings kept would have made.
    if (defers() && src == m_target) stopDeferring();
    // The log word holds the source image and its stamp, so an identical copy of unchanged pixels
    // gives the same word. The copy counts as opaque only for an RGB565 source that is not the
    // target itself.
    if (logs())
        logDrawing(
            {3, reinterpret_cast<uintptr_t>(src), src->stamp(), src->m_pixelType, static_cast<uint64_t>(plan.xSrc),
             static_cast<uint64_t>(plan.ySrc), static_cast<uint64_t>(plan.steps.width),
             static_cast<uint64_t>(plan.steps.height), static_cast<uint64_t>(plan.steps.pixelStep),
             static_cast<uint64_t>(plan.steps.rowStep), static_cast<uint64_t>(plan.destination)},
            plan.area, src->m_pixelType == kPixelRGB565 && src != m_target);
    if (defers())
        return defer([=, this] { drawRegion(src, xSrc, ySrc, width, height, transform, xDest, yDest, anchor); });
    // When the source and the target are the same image, the copy must run in order and the source
    // region is settled too. The target area counts as fully covered only for an RGB565 source.
    if (copiesWhole(src, plan, source, target)) return restoreWhole(src, plan, source, target);
    plan.steps.inOrder = src == m_target;
    if (src == m_target) src->settle({xSrc, ySrc, width, height});
    m_target->settle(plan.area, src->m_pixelType == kPixelRGB565);
    const uint16_t* from = source.row(plan.ySrc) + plan.xSrc;
    uint16_t* to = target.pixels + plan.destination;
    switch (src->m_pixelType) {
        case kPixelRGB565: copyPixels(from, to, plan.steps); break;
        case kPixelRGB565ColorKey: copyKeyedPixels(from, to, plan.steps); break;
        default: {
            // Rows of at least two runs leave out their transparent ends, found once per picture.
            constexpr int kExtentsFrom = 32;
            // Row extents need a straight walk along rows and at least 32 pixels per row. They are
            // indexed by source row, and the first source column is passed with them.
            const bool straight = !plan.steps.inOrder && (plan.steps.pixelStep == 1 || plan.steps.pixelStep == -1);
            const RowExtent* extents =
                straight && plan.steps.width >= kExtentsFrom
                    ? rowExtentsOf(src->stamp(), source.pixels, source.width, source.height, source.pitch)
                    : nullptr;
            blendPixels4444Within(from, to, plan.steps, extents ? extents + plan.ySrc : nullptr, plan.xSrc);
            break;
        }
    }
    m_target->noteWrite(plan.area);
}

// This holds only when the target tracks damage, the source is another opaque RGB565 image, and
// the plan copies it untransformed from 0,0 to 0,0, with both images of the same size.
bool Graphics::copiesWhole(const javax_microedition_lcdui_Image* src, const RegionBlit& plan, const Surface565& source,
                           const Surface565& target) const {
    return m_target->m_damage && src != m_target && src->m_pixelType == kPixelRGB565 && plan.xSrc == 0 &&
           plan.ySrc == 0 && plan.destination == 0 && plan.steps.pixelStep == 1 && plan.steps.rowStep == target.pitch &&
           plan.steps.width == target.width && plan.steps.height == target.height && source.width == target.width &&
           source.height == target.height;
}

namespace {

// After a copy put back only the damage: the target holds the picture but where pieces are held,
// and each held piece keeps the picture's pixels of its area (one held inside another keeps that
// one's pixels, which its drawer left).
bool holdsCopy(const ImageDamage& damage, const Surface565& source, const Surface565& target) {
    // Every pixel that differs from the picture must lie in some held piece.
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            if (target.row(y)[x] == source.row(y)[x]) continue;
            const auto inHeld = [&](const ImageDamage::HeldPiece& p) { return p.area.contains({x, y}); };
            if (std::none_of(damage.held.begin(), damage.held.end(), inHeld)) return false;
        }
    }
    // Each held piece that is not inside another must have its saved pixels, stored w per row,
    // equal to the picture's pixels over its area.
    for (const ImageDamage::HeldPiece& p : damage.held)
        for (int r = 0; r < p.area.h && !p.inside; ++r)
            if (!std::equal(p.under->begin() + static_cast<std::ptrdiff_t>(r) * p.area.w,
                            p.under->begin() + static_cast<std::ptrdiff_t>(r + 1) * p.area.w,
                            source.row(p.area.y + r) + p.area.x))
                return false;
    return true;
}

}  // namespace

// An opaque copy of a whole picture onto a target that keeps track of its damage: when the target
// took this very picture whole last time, the pixels outside the damage are its pixels already, and
// only the damage is copied back.
void Graphics::restoreWhole(javax_microedition_lcdui_Image* src, const RegionBlit& plan,
                            const Surface565& source, const Surface565& target) {
    using Image = javax_microedition_lcdui_Image;
    ImageDamage& damage = *m_target->m_damage;
    const uint64_t stamp = src->stamp();
    // The short path needs proofs enabled, a non-zero stamp equal to the one last copied whole,
    // and sinceCopy not `mostly`. Otherwise the whole picture is copied and the whole target
    // counts as changed since the last flush. Either way, noteCopied records the stamp for the
    // next call.
    if (Image::s_damageProofs != Image::kProofsOff && stamp != 0 && damage.copied == stamp &&
        !damage.sinceCopy.mostly()) {
        // The pieces held over this picture stay, owed its pixels, but where the damage is.
        m_target->keepHeldOverCopy();
        const ConstSurface565 from{source.pixels, source.width, source.height, source.pitch};
        // Each damaged rectangle is copied from the same position in the picture. sinceCopy is
        // then added to sinceFlush, so the flushed region covers these pixels.
        damage.sinceCopy.forEachRect([&](const Rect& r) { copyRect(from, Point{r.x, r.y}, target, r); });
        damage.sinceFlush.add(damage.sinceCopy);
        if (Image::s_damageProofs == Image::kProofsChecked) Image::checkedProof(holdsCopy(damage, source, target));
    } else {
        m_target->dropHeld();
        copyPixels(source.pixels, target.pixels, plan.steps);
        damage.sinceFlush.addAll();
    }
    m_target->noteCopied(stamp);
}

// Deferring ends first. The bounds test spans every row of the block, with scanlength allowed to
// be negative. For example, offset 0, scanlength 10, width 10 and height 3 read elements 0..29.
// Offset 20 with scanlength -10 reads the same range.
void Graphics::drawRGB(IntArray* rgbData, jint offset, jint scanlength, jint x, jint y, jint width, jint height,
                       jboolean processAlpha) {
    if (defers()) stopDeferring();
    if (!rgbData) return Runtime::traceLog("drawRGB rgbData");
    const jlong left = jlong{x} + m_translateX, top = jlong{y} + m_translateY;
    const Rect area = clip().clip(left, top, width, height);
    if (area.empty()) return;
    // Every element the whole block reads must lie in the array, whatever the clip keeps of it.
    const jlong lastRow = jlong{height - 1} * scanlength;
    const jlong low = offset + std::min<jlong>(0, lastRow), high = offset + std::max<jlong>(0, lastRow) + width;
    if (low < 0 || high > rgbData->length) return Runtime::traceLog("drawRGB: block outside rgbData");
    const Surface565 target = targetSurface();
    if (!target.pixels) return;
    BlitSteps steps;
    steps.width = area.w;
    steps.height = area.h;
    steps.sourceStride = scanlength;
    steps.pixelStep = 1;
    steps.rowStep = target.pitch;
    // The source start is shifted by the rows and columns the clip removed from the top and the
    // left of the block.
    const uint32_t* from = static_cast<const uint32_t*>(rgbData->data) + offset + (area.y - top) * scanlength +
                           (area.x - left);
    uint16_t* to = target.row(area.y) + area.x;
    // The area counts as fully covered only when alpha is ignored and the target is not ARGB4444.
    // An ARGB4444 target always takes the values through storeARGB4444, whatever processAlpha
    // says.
    m_target->settle(area, !processAlpha && m_target->m_pixelType != kPixelARGB4444);
    // The array's contents have no stamp: the drawing is taken as new each time.
    if (logs()) logDrawing({4, javax_microedition_lcdui_Image::nextStamp()}, area, false);
    if (m_target->m_pixelType == kPixelARGB4444) storeARGB4444(from, to, steps);
    else if (processAlpha) blendARGB(from, to, steps);
    else copyARGBOpaque(from, to, steps);
    m_target->noteWrite(area);
}

// A null string draws nothing and raises nothing.
void Graphics::drawString(String* str, jint x, jint y, jint anchor) {
    if (!str) return;
    drawSubstring(str, 0, str->length(), x, y, anchor);
}

// A range outside the string, or an empty one, is ignored without an exception. Drawing also stops
// when getDefaultFont answers null.
void Graphics::drawSubstring(String* str, jint offset, jint len, jint x, jint y, jint anchor) {
    if (!str || offset < 0 || len <= 0 || jlong{offset} + len > str->length()) return;
    if (!javax_microedition_lcdui_Font::getDefaultFont()) return;
    drawText(str->chars + offset, len, x, y, anchor);
}

// The character is passed by the address of the parameter, which lives until drawText returns.
void Graphics::drawChar(jchar ch, jint x, jint y, jint anchor) {
    if (!javax_microedition_lcdui_Font::getDefaultFont()) return;
    drawText(&ch, 1, x, y, anchor);
}

void Graphics::drawChars(CharArray* data, jint offset, jint length, jint x, jint y, jint anchor) {
    if (!data || offset < 0 || length <= 0 || jlong{offset} + length > data->length) return;
    if (!javax_microedition_lcdui_Font::getDefaultFont()) return;
    drawText(static_cast<const jchar*>(data->data) + offset, length, x, y, anchor);
}

// `units` may live in the movable heap: nothing here allocates.
void Graphics::drawText(const jchar* units, jint count, jint x, jint y, jint anchor) {
    // The whole clip is settled and logged, because the text's extent is not worked out here.
    // noteWrite gets the rectangle that drawTextIn answers. Each text drawing gets a new stamp, so
    // it never matches an earlier one.
    if (defers()) stopDeferring();
    const javax_microedition_lcdui_Font* font = javax_microedition_lcdui_Font::s_defaultFont;
    // Text pixels equal to the key are skipped, so this colour draws nothing.
    if (!font || (m_color & 0xFFFFFF) == kColorKey565) return;
    const std::u16string_view text(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(count));
    const TextCorner corner = resolveTextAnchor(javax_microedition_lcdui_Font::textWidth(text), font->m_height,
                                                font->m_baseline, anchor, x, y);
    const Rect area = clip();
    const Surface565 target = targetSurface();
    if (area.empty() || !target.pixels) return;
    m_target->settle(area);
    if (logs()) logDrawing({5, javax_microedition_lcdui_Image::nextStamp()}, area, false);
    m_target->noteWrite(
        SystemFont::drawTextIn(target, area, corner.x + m_translateX, corner.y + m_translateY, text, toRGB565(m_color)));
}

// The pitch is given in bytes and halved into 16-bit pixels; for example, 480 bytes give 240. A
// height below 1 is only logged, and the fill still runs.
void Graphics::FillRect16(uint16_t* dst, jint w, jint h, jint pitchBytes, uint16_t rgb565) {
    if (h < 1) Runtime::traceLog("FillRect16 h > 0");
    ::fillRect(Surface565{dst, w, h, pitchBytes / 2}, Rect{0, 0, w, h}, rgb565);
}

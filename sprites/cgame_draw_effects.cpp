// The RGB blitter of the draw effects: effect 11 draws a scaled copy in strips, 10 and 7 rewrite the
// pixels' alpha or colour, 8 lays a highlight band over the picture, 5 and 6 compose the picture into
// the frame read back; the grey of a colour and the alpha ramp over a block complete the toolkit.
// The destination is the shared buffer the source is not.
#include <algorithm>
#include <utility>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "platform/graphics/rect.h"
#include "platform/graphics/sprite_effects.h"
#include "platform/graphics/sprite_pixels.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/asprite.h"
#include "sprites/cgame_draw.h"

namespace {

using Graphics = javax_microedition_lcdui_Graphics;

// Viewing the elements as unsigned makes the alpha shifts below logical shifts rather than
// sign-extending ones.
uint32_t* pixelsOf(IntArray* a) { return reinterpret_cast<uint32_t*>(a->elements()); }

// n arrives as jlong, so a w * h product cannot wrap before the length test. A null array or
// negative n fails.
bool holds(const IntArray* a, jlong n) { return a && n >= 0 && n <= a->length; }

// Effect 11: a nearest-neighbour copy at parameter 1 percent, drawn in strips that fit the buffer.
void drawScaled(Graphics* g, IntArray* pixels, IntArray* buffer, jint x, jint y, jint w, jint h,
                bool processAlpha, const gfx::ScaleAlpha& alpha) {
    const jint percent = cGameDraw::drawEffectParam(cGameDraw::kEffectScale, 1, 100);
    const int64_t dw = gfx::scaledExtent(w, percent), dh = gfx::scaledExtent(h, percent);
    // A width below one pixel or wider than the buffer has no strip to draw in.
    if (dw < 1 || dh < 1 || dw > buffer->length) return;
    // dw is at most the buffer length, so at least one row fits. For example, a 4096-entry buffer
    // and dw = 300 give strips of 13 rows, so dh = 40 is drawn as 13, 13, 13 and 1.
    const jint rowsPerStrip = static_cast<jint>(buffer->length / dw);
    jlong at = y;
    for (jint row = 0; row < dh; row += rowsPerStrip) {
        const jint rows = static_cast<jint>(std::min<int64_t>(rowsPerStrip, dh - row));
        // Each call fills the buffer with scaled rows row..row+rows-1 only, so the buffer can be
        // reused for the next strip.
        gfx::scaleRows(pixelsOf(pixels), pixels->length, w, h, static_cast<int>(dw), static_cast<int>(dh), row, rows,
                       alpha, pixelsOf(buffer));
        // Drawing stops once the next strip's y would no longer fit in an int.
        if (at > INT32_MAX) return;
        cGameDraw::drawRGBUntranslated(g, buffer, 0, static_cast<jint>(dw), x, static_cast<jint>(at),
                                       static_cast<jint>(dw), rows, alpha.a < 0 ? processAlpha : true);
        at += rows;
    }
}

}  // namespace

IntArray* cGameDraw::drawRGBWithEffects(Graphics* g, IntArray* pixels, jint x, jint y, jint w, jint h, jint flags,
                                        bool processAlpha, bool partialAlpha) {
    BX_RETURN_IF_NULL(pixels, nullptr);
    // The result statics are set before any check, so even an early return leaves them describing
    // the input block.
    s_resultProcessAlpha = processAlpha;
    s_resultWidth = w;
    s_resultHeight = h;
    if (w < 1 || h < 1 || !holds(pixels, jlong{w} * h)) return nullptr;
    // 0xD80 holds effects 7, 8, 10 and 11, which work on upright pixels. The turn is therefore
    // done here and flags are cleared. Effects 5 and 6 keep the flags for transformRGBClipped.
    if (s_drawEffects & 0xD80) {
        if (flags & 4) {
            std::swap(w, h);
            s_resultWidth = w;
            s_resultHeight = h;
        }
        pixels = ASprite::TransformRGB(pixels, w, h, flags);
        if (!pixels) return nullptr;
        flags = 0;
    }
    IntArray* dst = ASprite::GetRGBBuffer(pixels);
    if (!dst) return nullptr;
    // This cannot overflow, because holds has already checked w * h against an array length.
    const jint n = w * h;
    // Mode 1 never uses alpha and mode 2 always does. Any other value, including the default -1,
    // follows partialAlpha.
    auto useAlpha = [partialAlpha](jint mode) { return mode != 1 && (mode == 2 || partialAlpha); };

    // Only the first effect that is on in this order applies: scale, alpha, grey, highlight, then
    // additive or lighten.
    if (hasDrawEffect(kEffectScale)) {
        const jint p1 = drawEffectParam(kEffectScale, 1, 100), p2 = drawEffectParam(kEffectScale, 2, -1);
        // At 100 percent with no alpha set, the pixels go back to the caller unchanged.
        if (p1 == 100 && p2 == -1) return pixels;
        BX_RETURN_IF_NULL(g, nullptr);
        gfx::ScaleAlpha alpha{p2, useAlpha(drawEffectParam(kEffectScale, 0, -1)), processAlpha};
        drawScaled(g, pixels, dst, x, y, w, h, processAlpha, alpha);
        // The scaled copy has already been drawn in strips, so the caller gets nothing to draw.
        return nullptr;
    }
    if (hasDrawEffect(kEffectAlpha)) {
        // The effect-10 alpha is parameter 1, default 255, and processAlpha is passed through as
        // the colour-key flag.
        return applyColorEffect(pixels, dst, n, drawEffectParam(kEffectAlpha, 1, 255), processAlpha,
                                useAlpha(drawEffectParam(kEffectAlpha, 0, -1)));
    }
    if (hasDrawEffect(kEffectGreyFromRed)) {
        return applyPixelEffect(pixels, dst, n, drawEffectParam(kEffectGreyFromRed, 2, 0),
                                drawEffectParam(kEffectGreyFromRed, 1, -1), processAlpha,
                                useAlpha(drawEffectParam(kEffectGreyFromRed, 0, -1)));
    }
    if (hasDrawEffect(kEffectHighlight)) {
        BX_RETURN_IF_NULL(g, nullptr);
        // The picture is drawn here first. The band returned in dst is what the caller draws over
        // it.
        drawRGBUntranslated(g, pixels, 0, w, x, y, w, h, processAlpha);
        auto p = [](jint i, jint fallback) { return drawEffectParam(kEffectHighlight, i, fallback); };
        const jint width = p(2, 40);
        // When parameter 4 is 0, parameter 1 is the band's start inside the block. Otherwise
        // parameter 1 is the band's centre on screen: p1 = 100, width 40 and x = 30 give a start
        // of 50.
        const jlong start = p(4, 0) == 0 ? jlong{p(1, 0)} : jlong{p(1, 0)} - width / 2 - x;
        gfx::highlightBand(pixelsOf(pixels), pixelsOf(dst), w, h,
                           static_cast<int>(std::clamp<jlong>(start, INT32_MIN / 2, INT32_MAX / 2)), width,
                           static_cast<uint32_t>(p(3, 0xFFFFFF)), p(5, 8), useAlpha(p(0, -1)));
        s_resultProcessAlpha = 1;
        return dst;
    }
    if (hasDrawEffect(kEffectAdditive) || hasDrawEffect(kEffectLighten)) {
        return transformRGBClipped(g, pixels, dst, x, y, w, h, flags, hasDrawEffect(kEffectAdditive),
                                   hasDrawEffect(kEffectLighten), true);
    }
    // If none of the effects above is on, there is nothing for the caller to draw.
    return nullptr;
}

IntArray* cGameDraw::drawImageWithEffects(Graphics* g, javax_microedition_lcdui_Image* image, jint x, jint y, jint w,
                                          jint h, jint flags, bool processAlpha, bool partialAlpha) {
    BX_RETURN_IF_NULL(image, nullptr);
    IntArray* buffer = ASprite::GetRGBBuffer(nullptr);
    // Only w x h pixels from the image's top-left corner are read, packed with scanlength w.
    if (w < 1 || h < 1 || !holds(buffer, jlong{w} * h)) return nullptr;
    image->getRGB(buffer, 0, w, 0, 0, w, h);
    BX_RETURN_IF_PENDING(nullptr);
    return drawRGBWithEffects(g, buffer, x, y, w, h, flags, processAlpha, partialAlpha);
}

jint cGameDraw::greyFromRed(jint argb) {
    const jint r = (argb >> 16) & 0xFF;
    // For example, 0x80123456 has red 0x12 and becomes 0x80121212.
    return (argb & static_cast<jint>(0xFFFF0000u)) | (r << 8) | r;
}

void cGameDraw::applyAlphaGradient(IntArray* rgb, jint w, jint h, jint mode, jint alpha0, jint alpha1, jint start,
                                   jint end) {
    BX_RETURN_IF_NULL(rgb);
    const bool byColumn = mode == 4 || mode == 8;
    if (!byColumn && mode != 16 && mode != 32) return;
    if (w < 1 || h < 1 || !holds(rgb, jlong{w} * h)) return;
    // Swapping the margins together with the alphas mirrors the ramp, so modes 8 and 32 run it
    // from the left or top edge instead.
    if (mode == 8 || mode == 32) {
        std::swap(alpha0, alpha1);
        std::swap(start, end);
    }
    const jint size = byColumn ? w : h;
    // A negative margin is a percentage of the walked size: -25 over 40 columns gives 10 lines.
    auto lines = [size](jint margin) { return margin < 0 ? static_cast<jint>(-jlong{margin} * size / 100) : margin; };
    start = lines(start);
    end = lines(end);
    const jlong ramp = jlong{size} - start - end;
    // If the margins cover the whole size, the step is 0 and alpha0 holds throughout.
    const jlong step = ramp > 0 ? ((jlong{alpha1} - alpha0) << 16) / ramp : 0;
    uint32_t* px = pixelsOf(rgb);
    jlong alpha = jlong{alpha0} << 16;
    // Line i is the i-th column from the right, or row from the bottom.
    for (jint i = 0; i < size; ++i) {
        // The step is added before line i is written, so the first ramp line has already moved.
        // For example, size 10, start 2, end 3 and alphas 0 to 255 give 0, 0, 51, 102, 153, 204,
        // 255, and then 255 for the last three lines.
        if (i >= start && i < size - jlong{end}) alpha += step;
        // Out-of-range alphas are clamped to 0..255 before being shifted into place.
        const uint32_t a = static_cast<uint32_t>(std::clamp<jlong>(alpha >> 16, 0, 255)) << 24;
        const jint line = size - 1 - i;
        const jint count = byColumn ? h : w;
        for (jint k = 0; k < count; ++k) {
            uint32_t& p = px[byColumn ? jlong{k} * w + line : jlong{line} * w + k];
            // Fully transparent pixels stay transparent.
            if (p >> 24) p = a | (p & 0xFFFFFFu);
        }
    }
}

IntArray* cGameDraw::applyColorEffect(IntArray* src, IntArray* dst, jint n, jint alpha, bool colourKey,
                                      bool scaleAlpha) {
    BX_RETURN_IF_NULL(src, nullptr);
    BX_RETURN_IF_NULL(dst, nullptr);
    if (!holds(src, n) || !holds(dst, n)) return dst;
    gfx::colourEffect(pixelsOf(src), pixelsOf(dst), n, alpha, colourKey, scaleAlpha);
    s_resultProcessAlpha = 1;
    return dst;
}

IntArray* cGameDraw::applyPixelEffect(IntArray* src, IntArray* dst, jint n, jint factor, jint alpha, bool colourKey,
                                      bool scaleAlpha) {
    BX_RETURN_IF_NULL(src, nullptr);
    BX_RETURN_IF_NULL(dst, nullptr);
    if (!holds(src, n) || !holds(dst, n)) return dst;
    // When pixelEffect reports false, the source is handed back unchanged.
    if (!gfx::pixelEffect(pixelsOf(src), pixelsOf(dst), n, factor, alpha, colourKey, scaleAlpha)) return src;
    // Only an alpha that was actually set makes the result need alpha processing.
    if (alpha >= 0) s_resultProcessAlpha = 1;
    return dst;
}

IntArray* cGameDraw::transformRGBClipped(Graphics* g, IntArray* src, IntArray* dst, jint x, jint y, jint w, jint h,
                                         jint flags, bool additive, bool lighten, bool readBack) {
    BX_RETURN_IF_NULL(g, src);
    BX_RETURN_IF_NULL(src, src);
    BX_RETURN_IF_NULL(dst, src);
    const bool turn = flags & 4;
    // W x H is the output size, which is turned when flag 4 is set.
    const jint W = turn ? h : w, H = turn ? w : h;
    if (W < 1 || H < 1 || !holds(src, jlong{w} * h) || !holds(dst, jlong{W} * H)) return src;
    const Rect clip{g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight()};
    const Rect visible = clip.clip(x, y, W, H);
    if (visible.empty()) return src;
    // Without read-back, dst keeps whatever it already held beneath the composed pixels.
    if (readBack && s_effectsSupported && s_effectsEnabled && s_frameImage) {
        // The frame under the visible part, placed at its position in the W x H block.
        const jint skipX = static_cast<jint>(visible.x - jlong{x}), skipY = static_cast<jint>(visible.y - jlong{y});
        // The clip is in g's translated coordinates. Adding the translation gives the pixel
        // position in the off-screen frame.
        s_frameImage->getRGB(dst, skipX + skipY * W, W, visible.x + g->getTranslateX(), visible.y + g->getTranslateY(),
                             visible.w, visible.h);
        BX_RETURN_IF_PENDING(dst);
    }
    gfx::composeTransformed(pixelsOf(src), w, h, flags, additive, lighten, pixelsOf(dst));
    // The composed block already contains the frame beneath it, so it is drawn opaque at the
    // turned size.
    s_resultProcessAlpha = 0;
    s_resultWidth = W;
    s_resultHeight = H;
    return dst;
}

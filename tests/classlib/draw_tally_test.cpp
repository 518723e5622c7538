// The draw tally that game_frame_bench sets its floors from: each drawing through Graphics adds the
// pixels it wrote (clipped) to its copier's count, and the same drawings leave the same pixels with
// the tally set or not.
#include <gtest/gtest.h>

#include <vector>

#include "../runtime/runtime_fixture.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "platform/graphics/draw_tally.h"
#include "runtime/array.h"

namespace {

using Image = javax_microedition_lcdui_Image;
using Graphics = javax_microedition_lcdui_Graphics;
using DrawTallyTest = RuntimeTest;

// Every case's expected pixel count is what survives clipping to this 20 by 10 target.
constexpr jint kTargetW = 20, kTargetH = 10;

// Gives each 16-bit pixel a value that depends on its index, so a copy that shifts, skips or
// repeats pixels shows up when the counted and plain targets are compared.
Image* sourceImage(jint width, jint height, jint pixelType) {
    auto* image = new Image();
    image->init(width, height, pixelType, 0);
    auto* pixels = reinterpret_cast<uint16_t*>(image->m_pixels->data);
    for (jint i = 0; i < image->m_pixels->length; ++i) pixels[i] = static_cast<uint16_t>(0x8421 * (i + 1));
    return image;
}

// One drawing, the copier the tally must credit for it, and how many target pixels it must credit
// after clipping.
struct Case {
    const char* what;
    Copier copier;
    int64_t pixels;  // what the clip leaves of the drawing
    void (*draw)(Graphics*);
};

// Each drawing over a 20 x 10 target, partly outside it where the pixel count says so.
const Case kCases[] = {
    {"opaque image, 3 of its 8 columns off the left", Copier::kCopy, 5 * 6,
     [](Graphics* g) { g->drawImage(sourceImage(8, 6, kPixelRGB565), -3, 2, 20); }},
    {"keyed image, in the bottom right corner", Copier::kKeyedCopy, 2 * 2,
     [](Graphics* g) { g->drawImage(sourceImage(4, 4, kPixelRGB565ColorKey), 18, 8, 20); }},
    {"6 x 4 ARGB4444 image turned a quarter (4 x 6), 2 of its rows off the top", Copier::kBlend, 4 * 4,
     [](Graphics* g) { g->drawRegion(sourceImage(6, 4, kPixelARGB4444), 0, 0, 6, 4, 5, 0, -2, 20); }},
    {"32-bit pixels with alpha, off two edges", Copier::kARGB, 3 * 3,
     [](Graphics* g) {
         // 25 values make a 5 by 5 block, read below with offset 0 and scan length 5.
         IntArray* rgb = Runtime::newIntArray(25);
         for (jint i = 0; i < 25; ++i) rgb->set(i, static_cast<jint>(0x80FF8040u + static_cast<uint32_t>(i)));
         // The block at (17, -2) keeps target columns 17 to 19 and rows 0 to 2, so 3 * 3 pixels
         // are counted.
         g->drawRGB(rgb, 0, 5, 17, -2, 5, 5, 1);
     }},
    {"opaque fill wider than the target", Copier::kFill, kTargetW * 2,
     [](Graphics* g) {
         g->setColor(0x336699);
         // Columns -5 to 24 clip to 0 to 19 and rows 8 to 11 clip to 8 and 9, giving the 20 * 2
         // counted.
         g->fillRect(-5, 8, 30, 4);
     }},
    {"translucent fill inside a clip", Copier::kBlendedFill, 3 * 3,
     [](Graphics* g) {
         g->setClip(4, 4, 3, 3);
         // Written straight into the field so the colour carries an alpha byte of 0x80; for that
         // colour the case expects the blended-fill copier.
         g->m_color = 0x80FF0000u;
         // A fill over the whole target that the 3 by 3 clip cuts down to 9 pixels.
         g->fillRect(0, 0, kTargetW, kTargetH);
     }},
    {"nothing: wholly outside the target", Copier::kCopy, 0,
     [](Graphics* g) { g->drawImage(sourceImage(4, 4, kPixelRGB565), kTargetW, 0, 20); }},
};

std::vector<uint16_t> pixelsOf(Image* image) {
    const auto* p = reinterpret_cast<const uint16_t*>(image->m_pixels->data);
    return {p, p + image->m_pixels->length};
}

TEST_F(DrawTallyTest, EachDrawingAddsTheClippedPixelsOfItsCopierAndNoPixelChanges) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Image* counted = Image::createImage(kTargetW, kTargetH);
        Image* plain = Image::createImage(kTargetW, kTargetH);
        DrawTally tally;
        // The tally is set only around the counted drawing and cleared before the plain one, so
        // the plain target shows what drawing does with no tally at all.
        t_drawTally = &tally;
        c.draw(counted->getGraphics());
        t_drawTally = nullptr;
        c.draw(plain->getGraphics());
        DrawTally expected;
        // Building the expectation with the same add call makes the check cover which copier got
        // the pixels, not only how many; the wholly outside case adds 0.
        expected.add(c.copier, c.pixels);
        EXPECT_EQ(tally.pixels, expected.pixels);
        EXPECT_EQ(pixelsOf(counted), pixelsOf(plain));
    }
}

}  // namespace

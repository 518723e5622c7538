// Graphics' primitives and image copies on small images, pixel by pixel: the exact shapes (line
// ends, drawRect's size, arcs by quadrant, the triangle's excluded column), each transform's
// destination and clip, anchors, key and blend results, RGB images and getRGB's widening, and the
// arguments that draw nothing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../runtime/runtime_fixture.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "tests/support/log_capture.h"

namespace {

using Image = javax_microedition_lcdui_Image;
using Graphics = javax_microedition_lcdui_Graphics;
using LcduiDrawingTest = RuntimeTest;

// Every image these tests touch keeps 16-bit pixels, so the pixel buffer is read as uint16_t; only
// the Index8 image is never read this way.
uint16_t* pixelsOf(Image* image) { return static_cast<uint16_t*>(image->m_pixels->data); }
// m_stride counts bytes, so it is halved to get elements per row, and rows can be wider than the
// image. In a 5 x 2 image a row holds 6 elements, so (3, 1) is element 6 + 3 = 9.
uint16_t at(Image* image, int x, int y) { return pixelsOf(image)[y * (image->m_stride / 2) + x]; }

// The image as rows of '#' (white), '.' (black) and '?' (anything else).
std::vector<std::string> picture(Image* image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image->getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image->getWidth(); ++x) {
            const uint16_t p = at(image, x, y);
            // Only exact 0xFFFF and exact 0 get a symbol, so a blended or slightly-off value shows
            // as '?' and fails any case that expects only '#' and '.'.
            row += p == 0xFFFF ? '#' : p == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<uint16_t> allPixels(Image* image) {
    // This covers the whole buffer, row padding included: a 3 x 1 image yields 4 values, the last
    // being padding that a correct draw leaves at 0.
    return std::vector<uint16_t>(pixelsOf(image), pixelsOf(image) + image->m_pixels->length);
}

IntArray* intArray(std::initializer_list<uint32_t> values) {
    IntArray* a = Runtime::newIntArray(static_cast<jint>(values.size()));
    jint i = 0;
    // ARGB literals above 0x7FFFFFFF go in as uint32_t and are cast to jint with their bit pattern
    // kept, so alpha-bearing colours can be listed in hex.
    for (uint32_t v : values) a->elements()[i++] = static_cast<jint>(v);
    return a;
}

TEST_F(LcduiDrawingTest, PrimitivesCoverTheirExactPixels) {
    // Each case draws white on a fresh black image of the given size and is compared row by row
    // against its picture.
    struct Case {
        const char* what;
        int width, height;
        std::function<void(Graphics*)> draw;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"drawRect 0 x 0 is one pixel", 3, 2, [](Graphics* g) { g->drawRect(0, 0, 0, 0); }, {"#..", "..."}},
        {"drawRect 2 x 1 covers 3 x 2", 4, 3, [](Graphics* g) { g->drawRect(0, 0, 2, 1); }, {"###.", "###.", "...."}},
        {"a diagonal walks along x, both ends", 4, 4, [](Graphics* g) { g->drawLine(0, 0, 3, 3); },
         {"#...", ".#..", "..#.", "...#"}},
        {"a steep line walks along y", 3, 4, [](Graphics* g) { g->drawLine(2, 3, 0, 0); }, {"#..", ".#.", ".#.", "..#"}},
        {"a line cut by the clip",
         5, 3,
         [](Graphics* g) {
             // Only columns 1 to 3 are writable, so the line, which runs far past both image
             // edges, should leave exactly those three pixels of row 1.
             g->setClip(1, 0, 3, 3);
             g->drawLine(-10, 1, 20, 1);
         },
         {".....", ".###.", "....."}},
        {"translation moves lines", 4, 2,
         [](Graphics* g) {
             // The origin moves to (1, 1), so the segment from (0, 0) to (1, 0) lands on (1, 1)
             // and (2, 1).
             g->translate(1, 1);
             g->drawLine(0, 0, 1, 0);
         },
         {"....", ".##."}},
        {"the triangle excludes its right column; the last row is empty", 6, 6,
         [](Graphics* g) { g->fillTriangle(0, 0, 4, 0, 0, 4); }, {"####..", "###...", "##....", "#.....", "......", "......"}},
        {"a triangle far beyond the int range's middle is walked only where visible", 4, 3,
         [](Graphics* g) { g->fillTriangle(-1000000000, -1000000000, 1000000000, -1000000000, 0, 2000000000); },
         {"####", "####", "####"}},
        {"a whole circle of radius 2", 5, 5, [](Graphics* g) { g->drawArc(0, 0, 4, 4, 0, 360); },
         {".###.", "#...#", "#...#", "#...#", ".###."}},
        {"45 to 135 degrees holds no whole quadrant", 5, 5, [](Graphics* g) { g->drawArc(0, 0, 4, 4, 45, 90); },
         {".....", ".....", ".....", ".....", "....."}},
        {"an arc wrapping past 360 draws nothing", 5, 5, [](Graphics* g) { g->drawArc(0, 0, 4, 4, 270, 180); },
         {".....", ".....", ".....", ".....", "....."}},
        {"start above 360 comes down: 450 is 90, the upper left quadrant", 5, 5,
         [](Graphics* g) { g->fillArc(0, 0, 4, 4, 450, 90); }, {".##..", "###..", "###..", ".....", "....."}},
        {"fillArc 0..180 fills the upper half, centre row included", 5, 5, [](Graphics* g) { g->fillArc(0, 0, 4, 4, 0, 180); },
         {".###.", "#####", "#####", ".....", "....."}},
        {"drawRoundRect covers w x h with round corners", 8, 6,
         [](Graphics* g) { g->drawRoundRect(0, 0, 8, 6, 6, 99); },
         {".######.", "#......#", "#......#", "#......#", "#......#", ".######."}},
        {"fillRoundRect", 8, 6, [](Graphics* g) { g->fillRoundRect(0, 0, 8, 6, 6, 0); },
         {".######.", "########", "########", "########", "########", ".######."}},
        {"arc width 2 or less gives square corners", 4, 3, [](Graphics* g) { g->drawRoundRect(0, 0, 4, 3, 2, 2); },
         {"####", "#..#", "####"}},
        {"huge sizes stay inside the image", 3, 2,
         [](Graphics* g) {
             // The left and top edges sit at INT_MIN and the right and bottom at INT_MIN + INT_MAX
             // = -1, so every edge is off-image and nothing appears.
             g->drawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             // A corner radius of 0 and a size reaching past the image fill from (1, 1) to the
             // image's edge: the ".##" of row 1.
             g->fillRoundRect(1, 1, INT_MAX, INT_MAX, 0, 0);
         },
         {"...", ".##"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = Image::createImage(c.width, c.height);
        Graphics* g = image->getGraphics();
        // 0xFFFFFF becomes 0xFFFF in RGB565, the value picture() shows as '#'.
        g->setColor(0xFFFFFF);
        c.draw(g);
        EXPECT_EQ(picture(image), c.expected);
    }
}

TEST_F(LcduiDrawingTest, AFreshGraphicsDrawsNothingUntilSetColor) {
    Image* image = Image::createImage(6, 6);
    Graphics* g = image->getGraphics();
    g->fillRect(0, 0, 6, 6);
    g->drawLine(0, 0, 5, 5);
    g->fillTriangle(0, 0, 5, 0, 0, 5);
    g->fillRoundRect(0, 0, 6, 6, 4, 4);
    g->fillArc(0, 0, 5, 5, 0, 360);
    // 36 elements for a 6 x 6 image: at this width the rows carry no padding, and the fresh
    // image's zeros are all still there.
    EXPECT_EQ(allPixels(image), std::vector<uint16_t>(36, 0));
}

TEST_F(LcduiDrawingTest, TranslucentLinesBlendPerField) {
    Image* image = Image::createImage(2, 1);
    Graphics* g = image->getGraphics();
    // The colour is written straight into the field so that it carries alpha 0x80, which the
    // setColor calls in these tests never pass.
    g->m_color = 0x80FFFFFFu;
    g->drawLine(0, 0, 1, 0);
    // Half of white per field: red 15 of 31, green 31 of 63, blue 15 of 31, which is (15 << 11) |
    // (31 << 5) | 15 = 0x7BEF.
    EXPECT_EQ(at(image, 0, 0), 0x7BEF);
    // Primitives write RGB565 even into an ARGB4444 image.
    Image* argb = Runtime::make<Image>(1, 1, static_cast<jint>(kPixelARGB4444), 0);
    Graphics* h = Runtime::make<Graphics>(argb);
    h->setColor(0x0000FF);
    h->drawLine(0, 0, 0, 0);
    // 0x001F is blue in RGB565; the ARGB4444 encoding would have been 0xF00F.
    EXPECT_EQ(at(argb, 0, 0), 0x001F);
}

// A 3 x 2 source of the values 1..6 ("abc" over "def") in a 5 x 4 image at (1, 1).
Image* letters() {
    Image* src = Image::createImage(5, 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) pixelsOf(src)[(y + 1) * (src->m_stride / 2) + x + 1] = static_cast<uint16_t>(1 + y * 3 + x);
    return src;
}

std::vector<std::string> lettersAt(Image* image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image->getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image->getWidth(); ++x) {
            const uint16_t p = at(image, x, y);
            // Only the values 1 to 6 become letters, so a zero or a stray value reads as '.'.
            row += p >= 1 && p <= 6 ? static_cast<char>('a' + p - 1) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(LcduiDrawingTest, EachTransformPlacesTheRegion) {
    const std::vector<std::string> expected[8] = {
        {"....", ".abc", ".def", "....", "...."},  // none
        {"....", ".def", ".abc", "....", "...."},  // mirror + rotate 180
        {"....", ".cba", ".fed", "....", "...."},  // mirror
        {"....", ".fed", ".cba", "....", "...."},  // rotate 180
        {"....", ".ad.", ".be.", ".cf.", "...."},  // mirror + rotate 270
        {"....", ".da.", ".eb.", ".fc.", "...."},  // rotate 90
        {"....", ".cf.", ".be.", ".ad.", "...."},  // rotate 270
        {"....", ".fc.", ".eb.", ".da.", "...."},  // mirror + rotate 90
    };
    Image* src = letters();
    for (int t = 0; t < 8; ++t) {
        SCOPED_TRACE(t);
        Image* image = Image::createImage(4, 5);
        // The 3 x 2 region goes to (1, 1) with anchor 20, top and left. Transforms 4 to 7 turn it
        // into a 2 x 3 block, which is why the target is 4 x 5.
        image->getGraphics()->drawRegion(src, 1, 1, 3, 2, t, 1, 1, 20);
        EXPECT_EQ(lettersAt(image), expected[t]);
    }
    // A 2 x 1 region turned a quarter: (0, 0) at (x, y), (1, 0) below it.
    Image* image = Image::createImage(4, 5);
    // Transform 5 with anchor 0 turns the 2 x 1 "ab" into a 1 x 2 column whose top-left is (2, 2).
    image->getGraphics()->drawRegion(src, 1, 1, 2, 1, 5, 2, 2, 0);
    EXPECT_EQ(lettersAt(image), (std::vector<std::string>{"....", "....", "..a.", "..b.", "...."}));
}

TEST_F(LcduiDrawingTest, EachTransformsClipCutsTheRightSourcePixels) {
    // Random-free but thorough: every transform, anchor and clip of a 4 x 3 region whose source
    // pixels are all different; the clipped drawing must equal the unclipped one inside the clip
    // and leave everything outside it alone.
    Image* src = Image::createImage(7, 6);
    // Every source value is 100 + index, so all are different and none is 0. A pixel that was
    // never written can't be mistaken for a copied one, and a wrong source pixel shows up by its
    // value.
    for (int i = 0; i < src->m_pixels->length; ++i) pixelsOf(src)[i] = static_cast<uint16_t>(100 + i);
    // In order: top-left, top-right, bottom-left, both centres, bottom-right.
    const int anchors[] = {20, 24, 36, 3, 40};
    // The clips are the whole target, a small inner box, a corner running past the image, one row,
    // one column, and a clip of width 0.
    const Rect clips[] = {{0, 0, 9, 9}, {3, 2, 2, 3}, {5, 5, 4, 4}, {0, 4, 9, 1}, {4, 0, 1, 9}, {2, 3, 0, 5}};
    for (int t = 0; t < 8; ++t)
        for (int anchor : anchors)
            for (const Rect& c : clips) {
                SCOPED_TRACE(testing::Message() << "transform " << t << " anchor " << anchor << " clip " << c.x << ","
                                                << c.y << " " << c.w << "x" << c.h);
                Image* whole = Image::createImage(9, 9);
                // The unclipped drawing is the reference each clipped drawing is compared against.
                whole->getGraphics()->drawRegion(src, 2, 1, 4, 3, t, 4, 4, anchor);
                Image* cut = Image::createImage(9, 9);
                Graphics* g = cut->getGraphics();
                g->setClip(c.x, c.y, c.w, c.h);
                g->drawRegion(src, 2, 1, 4, 3, t, 4, 4, anchor);
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 9; ++x) {
                        // Outside the clip the target must keep its initial 0.
                        const uint16_t want = c.contains({x, y}) ? at(whole, x, y) : 0;
                        // ASSERT stops at the first wrong pixel, so a broken combination reports
                        // one coordinate instead of 81.
                        ASSERT_EQ(at(cut, x, y), want) << x << "," << y;
                    }
            }
}

TEST_F(LcduiDrawingTest, AnchorsPlaceImages) {
    Image* sprite = Image::createImage(10, 20);
    Graphics* s = sprite->getGraphics();
    s->setColor(0xFFFFFF);
    s->fillRect(0, 0, 10, 20);
    struct Case {
        int anchor;
        Rect covered;
    };
    // HCENTER|VCENTER (1 | 2) puts the 10 x 20 sprite's top-left at (100 - 5, 100 - 10) = (95,
    // 90). RIGHT|BOTTOM (8 | 32) puts it at (90, 80). Anchor 0 behaves as top-left.
    const Case cases[] = {
        {1 | 2, {95, 90, 10, 20}}, {0, {100, 100, 10, 20}},   {4 | 16, {100, 100, 10, 20}},
        {8 | 32, {90, 80, 10, 20}}, {4 | 64, {100, 100, 10, 20}},  // baseline counts as top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        Image* target = Image::createImage(200, 200);
        Graphics* g = target->getGraphics();
        g->drawImage(sprite, 100, 100, c.anchor);
        // The scanned window, x 85..114 and y 80..124, holds every expected rectangle with a
        // margin, so stray pixels next to the sprite are caught too.
        for (int y = 80; y < 125; ++y)
            for (int x = 85; x < 115; ++x) ASSERT_EQ(at(target, x, y) == 0xFFFF, c.covered.contains({x, y})) << x << "," << y;
    }
}

TEST_F(LcduiDrawingTest, KeyedAndTranslucentSourcesCombineWithTheTarget) {
    Image* target = Image::createImage(3, 1);
    Graphics* g = target->getGraphics();
    g->setColor(0x0000FF);
    g->fillRect(0, 0, 3, 1);

    Image* keyed = Image::createImage(3, 1);
    uint16_t* k = pixelsOf(keyed);
    // 0xF81F is the key colour in these tests. With the key type set, those pixels are skipped and
    // only the green middle one lands.
    k[0] = 0xF81F, k[1] = 0x07E0, k[2] = 0xF81F;
    keyed->m_pixelType = kPixelRGB565ColorKey;
    g->drawImage(keyed, 0, 0, 0);
    // The fourth element is the 3-wide image's row padding, which stays 0.
    EXPECT_EQ(allPixels(target), (std::vector<uint16_t>{0x001F, 0x07E0, 0x001F, 0}));

    Image* translucent = Runtime::make<Image>(3, 1, static_cast<jint>(kPixelARGB4444), 0);
    uint16_t* p = pixelsOf(translucent);
    // Alpha nibbles 0, 15 and 8 over white, white and pure red.
    p[0] = 0x0FFF, p[1] = 0xFFFF, p[2] = 0x8F00;
    g->drawImage(translucent, 0, 0, 0);
    // alpha 0 leaves blue; alpha 15 lands a step short of white (from green: 29, 60, 29); alpha 8
    // (136) half-way to red.
    EXPECT_EQ(at(target, 0, 0), 0x001F);
    // The existing expectation already gives the fields of this result.
    EXPECT_EQ(at(target, 1, 0), (29 << 11) | (60 << 5) | 29);
    EXPECT_EQ(at(target, 2, 0), (15 << 11) | (0 << 5) | 14);
}

TEST_F(LcduiDrawingTest, BadArgumentsDrawNothing) {
    Image* src = Image::createImage(4, 4);
    Graphics* s = src->getGraphics();
    s->setColor(0xFFFFFF);
    s->fillRect(0, 0, 4, 4);
    // An Index8 source, which drawImage here is expected to leave undrawn.
    Image* indexed = Runtime::make<Image>(4, 4, static_cast<jint>(kPixelIndex8), 0);
    // Four elements. Each drawRGB case below reads a 2 x 2 block, and the offset and scan length
    // decide whether that stays inside these four.
    IntArray* rgb = intArray({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    struct Case {
        const char* what;
        std::function<void(Graphics*)> draw;
    };
    const Case cases[] = {
        {"null source", [&](Graphics* g) { g->drawRegion(nullptr, 0, 0, 4, 4, 0, 0, 0, 0); }},
        {"transform 8", [&](Graphics* g) { g->drawRegion(src, 0, 0, 4, 4, 8, 0, 0, 0); }},
        {"transform -1", [&](Graphics* g) { g->drawRegion(src, 0, 0, 4, 4, -1, 0, 0, 0); }},
        {"region past the right", [&](Graphics* g) { g->drawRegion(src, 1, 0, 4, 4, 0, 0, 0, 0); }},
        {"region above the top", [&](Graphics* g) { g->drawRegion(src, 0, -1, 2, 2, 0, 0, 0, 0); }},
        {"region of overflowing size", [&](Graphics* g) { g->drawRegion(src, 2, 0, INT_MAX, 4, 0, 0, 0, 0); }},
        {"indexed source", [&](Graphics* g) { g->drawImage(indexed, 0, 0, 0); }},
        {"null rgb", [&](Graphics* g) { g->drawRGB(nullptr, 0, 2, 0, 0, 2, 2, 0); }},
        {"rgb block past the array's end", [&](Graphics* g) { g->drawRGB(rgb, 1, 2, 0, 0, 2, 2, 0); }},
        {"rgb offset before the array", [&](Graphics* g) { g->drawRGB(rgb, -1, 2, 0, 0, 2, 2, 0); }},
        {"rgb rows past the end by the scan length", [&](Graphics* g) { g->drawRGB(rgb, 0, 3, 0, 0, 2, 2, 0); }},
        {"rgb negative scan length reaching before the start", [&](Graphics* g) { g->drawRGB(rgb, 1, -2, 0, 0, 2, 2, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* target = Image::createImage(4, 4);
        c.draw(target->getGraphics());
        // 16 elements for 4 x 4: no padding, so any written pixel shows here.
        EXPECT_EQ(allPixels(target), std::vector<uint16_t>(16, 0));
    }
}

TEST_F(LcduiDrawingTest, DrawRGBConvertsBlendsOrStoresByTarget) {
    IntArray* rgb = intArray({0x80FFFFFF, 0x00FFFFFF, 0xFFFF0000, 0x12345678});
    Image* target = Image::createImage(4, 1);
    Graphics* g = target->getGraphics();
    // Blended over black: 0x80FFFFFF gives 0x7BEF as in the line test, alpha 0 leaves 0, and
    // opaque red gives 0xF800.
    g->drawRGB(rgb, 0, 4, 0, 0, 4, 1, 1);  // 0x12345678: 0x32AF at alpha 18 over black
    EXPECT_EQ(allPixels(target), (std::vector<uint16_t>{0x7BEF, 0x0000, 0xF800, 0x0021}));
    g->drawRGB(rgb, 0, 4, 0, 0, 4, 1, 0);  // alpha ignored
    // With alpha ignored, 0x12345678 is just 0x345678. Red 0x34 >> 3 = 6, green 0x56 >> 2 = 21 and
    // blue 0x78 >> 3 = 15 give (6 << 11) | (21 << 5) | 15 = 0x32AF.
    EXPECT_EQ(allPixels(target), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xF800, 0x32AF}));

    Image* argb = Runtime::make<Image>(4, 1, static_cast<jint>(kPixelARGB4444), 0);
    Runtime::make<Graphics>(argb)->drawRGB(rgb, 0, 4, 0, 0, 4, 1, 1);
    // An ARGB4444 target keeps the top nibble of each byte instead of blending: 0x12345678 becomes
    // 0x1357, and alpha 0 white is stored as 0x0FFF.
    EXPECT_EQ(allPixels(argb), (std::vector<uint16_t>{0x8FFF, 0x0FFF, 0xFF00, 0x1357}));

    // Clipped at the top left: the first pixel read is offset + scanlength + 1.
    IntArray* grid = intArray({0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000});
    Image* small = Image::createImage(2, 2);
    Graphics* h = small->getGraphics();
    // The grid's (1, 1), its only white element, lands on image (0, 0). Grid column 2 of row 1 is
    // black at (1, 0), and image row 1 has no grid row under it.
    h->translate(-1, -1);
    h->drawRGB(grid, 0, 3, 0, 0, 3, 2, 0);
    EXPECT_EQ(picture(small), (std::vector<std::string>{"#.", ".."}));
}

TEST_F(LcduiDrawingTest, RGBImagesChooseTheirTypeAndReadBack) {
    // Fully transparent pixels become the key: type 1.
    Image* keyed = Image::createRGBImage(intArray({0x00000000, 0xFFFF0000}), 2, 1, 1);
    EXPECT_EQ(keyed->m_pixelType, kPixelRGB565ColorKey);
    EXPECT_FALSE(keyed->isMutable());
    // The transparent pixel is stored as the key colour.
    EXPECT_EQ(at(keyed, 0, 0), 0xF81F);
    IntArray* back = Runtime::newIntArray(2);
    keyed->getRGB(back, 0, 2, 0, 0, 2, 1);
    EXPECT_EQ(static_cast<uint32_t>(back->elements()[0]), 0u);
    // Reading back, the key turns into 0, fully transparent. 0xF800 widens to 0xFFFF0000 with full
    // alpha.
    EXPECT_EQ(static_cast<uint32_t>(back->elements()[1]), 0xFFFF0000u);

    // One translucent pixel: type 2, alpha widened from its nibble.
    Image* translucent = Image::createRGBImage(intArray({0x80FFFFFF, 0xFF00FF00}), 2, 1, 1);
    EXPECT_EQ(translucent->m_pixelType, kPixelARGB4444);
    translucent->getRGB(back, 0, 2, 0, 0, 2, 1);
    // The 4-bit alpha 8 is widened by repeating the nibble, giving 0x88, and 0xFFF widens to
    // 0xFFFFFF.
    EXPECT_EQ(static_cast<uint32_t>(back->elements()[0]), 0x88FFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(back->elements()[1]), 0xFF00FF00u);

    // Magenta with partial alpha is not translucent: it blends over the key fill into the key.
    Image* magenta = Image::createRGBImage(intArray({0x80FF00FF, 0xFF000000}), 2, 1, 1);
    EXPECT_EQ(magenta->m_pixelType, kPixelRGB565ColorKey);
    EXPECT_EQ(at(magenta, 0, 0), 0xF81F);
    // Only the picture's pixels choose: a translucent pixel left past them in a longer array (a
    // reused work buffer) keeps the picture keyed, its colours whole.
    Image* inBuffer = Image::createRGBImage(intArray({0x00000000, 0xFFFF0000, 0x80FFFFFF, 0x80FFFFFF}), 2, 1, 1);
    EXPECT_EQ(inBuffer->m_pixelType, kPixelRGB565ColorKey);
    // In the keyed type the opaque red keeps full RGB565 precision.
    EXPECT_EQ(at(inBuffer, 1, 0), 0xF800);
    // Without processAlpha nothing is keyed and alpha is ignored.
    Image* opaque = Image::createRGBImage(intArray({0x00FFFFFF, 0x80000000}), 2, 1, 0);
    EXPECT_EQ(opaque->m_pixelType, kPixelRGB565);
    // Alpha 0 white is stored as opaque white.
    EXPECT_EQ(at(opaque, 0, 0), 0xFFFF);

    // A short array gives its complete rows; sizes <= 0 and a null array an empty image.
    LogCapture log;
    // Three values for 2 x 2: row 0 is complete, and row 1 has only one value, so it stays black.
    Image* partial = Image::createRGBImage(intArray({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}), 2, 2, 0);
    EXPECT_EQ(partial->getWidth(), 2);
    EXPECT_EQ(picture(partial), (std::vector<std::string>{"##", ".."}));
    EXPECT_TRUE(log.contains("createRGBImage length"));
    // Width 0, height -1 and a null array each give an empty image instead of a failure.
    EXPECT_EQ(Image::createRGBImage(intArray({1}), 0, 1, 0)->getWidth(), 0);
    EXPECT_EQ(Image::createRGBImage(intArray({1}), 1, -1, 0)->getHeight(), 0);
    EXPECT_EQ(Image::createRGBImage(nullptr, 1, 1, 0)->getWidth(), 0);
}

TEST_F(LcduiDrawingTest, GetRGBReadsRowsByStrideAndRefusesBadRanges) {
    Image* image = Image::createImage(5, 2);  // 6 elements a row
    // Width 5 has a stride of 6 elements, so element 9 is pixel (3, 1).
    pixelsOf(image)[6 + 3] = 0x07E0;          // (3, 1)
    IntArray* out = Runtime::newIntArray(6);
    for (int i = 0; i < 6; ++i) out->elements()[i] = -1;
    // Offset 1, scan length 3: row 0's two pixels go to out[1..2] and row 1's to out[4..5]. out[0]
    // and out[3] keep their -1, and black reads back as 0xFF000000.
    image->getRGB(out, 1, 3, 2, 0, 2, 2);  // rows at 1 and 4
    const std::vector<jint> got(out->elements(), out->elements() + 6);
    EXPECT_EQ(got, (std::vector<jint>{-1, static_cast<jint>(0xFF000000), static_cast<jint>(0xFF000000), -1,
                                      static_cast<jint>(0xFF000000), static_cast<jint>(0xFF00FF00)}));
    struct Case {
        jint offset, scanlength, x, y, w, h;
    };
    // In order: x below 0, y below 0, x + w = 6 > 5, y + h = 3 > 2, offset 5 writing index 6 of a
    // 6-element array, offset -1, a second row reaching index 6, and scan length -5 sending row 1
    // to index -5.
    const Case bad[] = {{0, 5, -1, 0, 1, 1}, {0, 5, 0, -1, 1, 1}, {0, 5, 4, 0, 2, 1}, {0, 5, 0, 1, 1, 2},
                        {5, 5, 0, 0, 2, 1},  {-1, 5, 0, 0, 1, 1}, {0, 5, 0, 0, 2, 2}, {0, -5, 0, 0, 1, 2}};
    for (const Case& c : bad) {
        // The output is refilled with -1 before each case, so any element a refused call wrote
        // would show.
        for (int i = 0; i < 6; ++i) out->elements()[i] = -1;
        image->getRGB(out, c.offset, c.scanlength, c.x, c.y, c.w, c.h);
        EXPECT_EQ(std::vector<jint>(out->elements(), out->elements() + 6), std::vector<jint>(6, -1));
    }
    image->getRGB(nullptr, 0, 1, 0, 0, 1, 1);  // logged, nothing else
}

TEST_F(LcduiDrawingTest, RegionImagesSwapTheirSizeForQuarterTurns) {
    Image* src = letters();
    // Transform 5 turns the 3 x 2 region into a 2 x 3 image holding the same letters drawRegion
    // puts there.
    Image* turned = Image::createImage(src, 1, 1, 3, 2, 5);
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isMutable());
    EXPECT_EQ(turned->getWidth(), 2);
    EXPECT_EQ(turned->getHeight(), 3);
    EXPECT_EQ(lettersAt(turned), (std::vector<std::string>{"da", "eb", "fc"}));
    // A 10 x 20 region of a 30 x 30 image, turned a quarter, becomes 20 x 10.
    Image* big = Image::createImage(Image::createImage(30, 30), 0, 0, 10, 20, 5);
    EXPECT_EQ(big->getWidth(), 20);
    EXPECT_EQ(big->getHeight(), 10);
}

}  // namespace

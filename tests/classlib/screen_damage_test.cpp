// The screen's damage: an opaque whole copy of a picture onto an Image that keeps track of what is
// written on it puts back only what was drawn since the last copy of that same picture. Every way of
// writing an Image is drawn between two copies, and the second must undo it; a pixel changed behind
// the Image's back (outside any write) shows that the second copy did not copy everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "runtime/array.h"
#include "runtime/static_class.h"
#include "runtime/string.h"
#include "tests/classlib/lcdui_text_fixture.h"

namespace {

using Image = javax_microedition_lcdui_Image;
using Graphics = javax_microedition_lcdui_Graphics;

constexpr jint kW = 64, kH = 48;
// Nothing below draws there: a pixel set behind the screen's back stays unless a copy is whole.
constexpr int kMarkX = kW - 1, kMarkY = kH - 1;
constexpr uint16_t kMark = 0x1234;

// A way of writing an Image, drawn by `draw(g, image)` on the image of `g`.
struct DrawCase {
    const char* what;
    std::function<void(Graphics*, Image*)> draw;
};

class ScreenDamageTest : public LcduiTextFixture {
protected:
    void SetUp() override {
        LcduiTextFixture::SetUp();
        Image::s_damageProofs = Image::kProofsOn;
        m_picture = picture(kW, kH, 0);
        m_screen = Image::createImage(kW, kH);
        ASSERT_TRUE(m_picture && m_screen);
        m_screen->trackDamage(&m_damage);
        m_g = m_screen->getGraphics();
        // The fixture lives on the heap, where the collector does not look.
        for (Object** slot : roots()) objectManager().addRoot(slot);
    }
    void TearDown() override {
        for (Object** slot : roots()) objectManager().removeRoot(slot);
        Image::s_damageProofs = Image::kProofsOn;
        LcduiTextFixture::TearDown();
    }

    // A mutable RGB565 picture of stripes, different for each `seed`.
    static Image* picture(jint w, jint h, int seed) {
        Image* image = Image::createImage(w, h);
        IntArray* rgb = Runtime::newIntArray(w * h);
        for (jint i = 0; i < w * h; ++i) rgb->set(i, static_cast<jint>(0xFF000000u | (i * 2654435761u + seed * 77u)));
        image->getGraphics()->drawRGB(rgb, 0, w, 0, 0, w, h, 0);
        return image;
    }
    static std::vector<uint16_t> pixels(Image* image) {
        const Surface565 s = image->pixels565();
        return std::vector<uint16_t>(s.pixels, s.pixels + static_cast<size_t>(s.pitch) * s.height);
    }
    void copyPicture(Image* from) {
        m_g->setClip(0, 0, kW, kH);
        m_g->drawImage(from, 0, 0, 20);
    }
    uint16_t& mark() { return m_screen->pixels565().row(kMarkY)[kMarkX]; }

    std::array<Object**, 7> roots() {
        return {staticRootSlot(&m_picture), staticRootSlot(&m_screen),  staticRootSlot(&m_g),
                staticRootSlot(&m_keyed),   staticRootSlot(&m_blended), staticRootSlot(&m_translucent),
                staticRootSlot(&m_text)};
    }
    // Every way of writing an Image; the pictures and the text they draw are the fixture's.
    std::vector<DrawCase> drawCases() {
        Image* keyed = m_keyed = Image::createRGBImage(Runtime::newIntArray(12 * 9), 12, 9, 1);  // all key
        keyed->getGraphics()->setColor(0x00FF00);
        keyed->getGraphics()->fillRect(2, 2, 5, 3);
        IntArray* translucent = m_translucent = Runtime::newIntArray(10 * 7);
        for (jint i = 0; i < translucent->length; ++i) translucent->set(i, static_cast<jint>(0x80FF8000u + i));
        Image* blended = m_blended = Image::createRGBImage(translucent, 10, 7, 1);
        EXPECT_TRUE(blended && blended->m_pixelType == kPixelARGB4444 && keyed->m_pixelType == kPixelRGB565ColorKey);
        String* text = m_text = String::fromCString("Ab");
        Image* picture = m_picture;
        return {
            {"fillRect",
             [](Graphics* g, Image*) {
                 g->setColor(0xFF0000);
                 g->fillRect(3, 4, 10, 6);
             }},
            {"fillRect blended",
             [](Graphics* g, Image*) {
                 g->m_color = 0x80FF0000u;
                 g->fillRect(-5, 20, 30, 3);
             }},
            {"drawLine",
             [](Graphics* g, Image*) {
                 g->setColor(0xFFFFFF);
                 g->drawLine(40, 2, 5, 30);
             }},
            {"drawRect",
             [](Graphics* g, Image*) {
                 g->setColor(0xFFFFFF);
                 g->drawRect(10, 10, 20, 15);
             }},
            {"drawRoundRect",
             [](Graphics* g, Image*) {
                 g->setColor(0xFFFFFF);
                 g->drawRoundRect(2, 2, 30, 20, 9, 9);
             }},
            {"fillArc",
             [](Graphics* g, Image*) {
                 g->setColor(0x00FFFF);
                 g->fillArc(20, 5, 24, 24, 0, 360);
             }},
            {"fillTriangle",
             [](Graphics* g, Image*) {
                 g->setColor(0xFFFF00);
                 g->fillTriangle(1, 1, 50, 10, 20, 40);
             }},
            {"translated",
             [](Graphics* g, Image*) {
                 g->translate(30, 20);
                 g->setColor(0xFF00FF);
                 g->fillRect(0, 0, 4, 4);
                 g->translate(-30, -20);
             }},
            {"drawRegion opaque, turned",
             [=](Graphics* g, Image*) { g->drawRegion(picture, 5, 5, 20, 10, 5, 40, 3, 20); }},
            {"drawImage keyed", [=](Graphics* g, Image*) { g->drawImage(keyed, 30, 30, 20); }},
            {"drawImage translucent", [=](Graphics* g, Image*) { g->drawImage(blended, 12, 33, 20); }},
            {"the screen onto itself",
             [](Graphics* g, Image* self) { g->drawRegion(self, 0, 0, 20, 20, 0, 9, 7, 20); }},
            {"drawRGB", [=](Graphics* g, Image*) { g->drawRGB(translucent, 0, 10, 50, 30, 10, 7, 0); }},
            {"drawRGB blended", [=](Graphics* g, Image*) { g->drawRGB(translucent, 0, 10, 1, 37, 10, 7, 1); }},
            {"drawString",
             [=](Graphics* g, Image*) {
                 g->setColor(0xFFFFFF);
                 g->drawString(text, 20, 25, 20);
             }},
            {"a smaller picture at the origin", [=](Graphics* g, Image*) { g->drawImage(blended, 0, 0, 20); }},
        };
    }

    Image* m_picture = nullptr;
    Image* m_screen = nullptr;
    Graphics* m_g = nullptr;
    Image* m_keyed = nullptr;
    Image* m_blended = nullptr;
    IntArray* m_translucent = nullptr;
    String* m_text = nullptr;
    ImageDamage m_damage;
};

TEST_F(ScreenDamageTest, EachWayOfDrawingBetweenTwoCopiesIsUndoneByTheSecond) {
    const std::vector<DrawCase> cases = drawCases();
    const std::vector<uint16_t> expected = pixels(m_picture);
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        copyPicture(m_picture);
        ASSERT_EQ(pixels(m_screen), expected);
        mark() = kMark;
        m_g->setClip(0, 0, kW, kH);
        c.draw(m_g, m_screen);
        ASSERT_EQ(mark(), kMark) << "the case draws where the mark is";
        EXPECT_NE(pixels(m_screen), expected) << "the case draws nothing";
        copyPicture(m_picture);
        EXPECT_EQ(mark(), kMark) << "the second copy was not whole";
        mark() = expected[kMarkY * kW + kMarkX];
        EXPECT_EQ(pixels(m_screen), expected);
    }
}

// A piece held over the copy (its area showing other pixels than the picture's, the picture's kept
// beside) stays through the next copy of the same picture, owed the picture's pixels unless its
// drawer finds it again: each way of drawing puts them back before it reads or writes there, or
// takes the piece's pixels as they are when it was found, and the frame's end puts back what is
// still owed. The frame ends as on an image that keeps no damage.
TEST_F(ScreenDamageTest, EachWayOfDrawingOverAHeldPieceSeesWhatIsUnderIt) {
    const std::vector<DrawCase> cases = drawCases();
    Image* plain = Image::createImage(kW, kH);
    ASSERT_NE(plain, nullptr);
    const Rect area{0, 2, 56, 42};  // every case draws on it
    int piece = 0;                  // its address names the drawer
    const Surface565 from = m_picture->pixels565();
    const auto shared = std::make_shared<std::vector<uint16_t>>();
    std::vector<uint16_t>& under = *shared;
    for (int r = 0; r < area.h; ++r)
        under.insert(under.end(), from.row(area.y + r) + area.x, from.row(area.y + r) + area.right());
    const auto drawPiece = [&](Graphics* g) {
        g->setClip(0, 0, kW, kH);
        g->setColor(0x00FF00);
        g->fillRect(area.x, area.y, area.w, area.h);
    };
    for (const bool found : {false, true}) {
        for (const DrawCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (found ? ", the piece found again" : ""));
            copyPicture(m_picture);
            const WrittenAreas before = m_screen->writtenSinceCopy();
            drawPiece(m_g);
            m_screen->holdPiece(&piece, 0, area, shared, before);
            m_screen->endFrame();
            copyPicture(m_picture);
            ASSERT_EQ(m_damage.held.size(), 1u) << "the copy let the piece go";
            if (found) {
                ASSERT_TRUE(m_screen->showsHeld(&piece, 0, area));
            }
            m_g->setClip(0, 0, kW, kH);
            c.draw(m_g, m_screen);
            m_screen->endFrame();
            Graphics* g = plain->getGraphics();
            g->drawImage(m_picture, 0, 0, 20);
            if (found) drawPiece(g);
            g->setClip(0, 0, kW, kH);
            c.draw(g, plain);
            EXPECT_EQ(pixels(m_screen), pixels(plain));
            m_screen->releaseHeld(&piece, 0);
        }
    }
}

// A piece held inside another (a panel's mark, drawn over the panel after the panel was found) shows
// only while the one around it does. Each way of drawing, after the next copy, sees under it the
// pieces found again in that frame, inner after outer, and the frame's end puts back the rest: an
// inner piece not found gets the outer one's pixels back, and neither found, the picture's.
TEST_F(ScreenDamageTest, EachWayOfDrawingOverAPieceHeldInsideAnotherSeesWhatIsUnderIt) {
    const std::vector<DrawCase> cases = drawCases();
    Image* plain = Image::createImage(kW, kH);
    ASSERT_NE(plain, nullptr);
    const Rect outer{0, 2, 56, 42}, inner{20, 10, 9, 6};
    int owner = 0;
    enum Slot : size_t { kOuter, kInner };
    constexpr uint16_t kRed565 = 0xF800;
    const auto drawPiece = [](Graphics* g, const Rect& r, jint rgb) {
        g->setClip(0, 0, kW, kH);
        g->setColor(rgb);
        g->fillRect(r.x, r.y, r.w, r.h);
    };
    const auto areaOf = [](Image* image, const Rect& r) {
        const Surface565 s = image->pixels565();
        std::vector<uint16_t> out;
        for (int y = r.y; y < r.bottom(); ++y) out.insert(out.end(), s.row(y) + r.x, s.row(y) + r.right());
        return out;
    };
    // Both pieces drawn and held as their drawers hold them, then the frame's end and the next copy.
    const auto holdBoth = [&] {
        copyPicture(m_picture);
        const auto underOuter = std::make_shared<const std::vector<uint16_t>>(areaOf(m_screen, outer));
        WrittenAreas before = m_screen->writtenSinceCopy();
        drawPiece(m_g, outer, 0x00FF00);
        m_screen->holdPiece(&owner, kOuter, outer, underOuter, before);
        ASSERT_TRUE(m_screen->shownAround(inner));
        // Put back as its drawer puts it back: straight into the pixels, noted as written.
        const auto underInner = std::make_shared<const std::vector<uint16_t>>(areaOf(m_screen, inner));
        before = m_screen->writtenSinceCopy();
        const Surface565 s = m_screen->pixels565();
        for (int y = inner.y; y < inner.bottom(); ++y) std::fill_n(s.row(y) + inner.x, inner.w, kRed565);
        m_screen->noteWrite(inner);
        m_screen->holdInside(&owner, kInner, inner, underInner, before);
        m_screen->endFrame();
        copyPicture(m_picture);
        ASSERT_EQ(m_damage.held.size(), 2u) << "the copy let a piece go";
    };
    for (const int found : {0, 1, 2}) {  // none, the outer piece, both
        for (const DrawCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", pieces found again: " << found);
            holdBoth();
            if (found >= 1) {
                ASSERT_TRUE(m_screen->showsHeld(&owner, kOuter, outer));
            }
            if (found == 0) {
                ASSERT_FALSE(m_screen->showsHeld(&owner, kInner, inner)) << "shown inside an owed piece";
            }
            if (found == 2) {
                ASSERT_TRUE(m_screen->showsHeld(&owner, kInner, inner));
            }
            m_g->setClip(0, 0, kW, kH);
            c.draw(m_g, m_screen);
            m_screen->endFrame();
            Graphics* g = plain->getGraphics();
            g->drawImage(m_picture, 0, 0, 20);
            if (found >= 1) drawPiece(g, outer, 0x00FF00);
            if (found == 2) drawPiece(g, inner, 0xFF0000);
            g->setClip(0, 0, kW, kH);
            c.draw(g, plain);
            EXPECT_EQ(pixels(m_screen), pixels(plain));
            m_screen->releaseHeld(&owner, kInner);
            m_screen->releaseHeld(&owner, kOuter);
        }
    }
    // Both found, then the inner one let go by its drawer (it draws another mark): the outer piece no
    // longer shows its drawer's pixels alone and goes as written, so the next copy puts the picture
    // back over both.
    holdBoth();
    ASSERT_TRUE(m_screen->showsHeld(&owner, kOuter, outer));
    ASSERT_TRUE(m_screen->showsHeld(&owner, kInner, inner));
    m_screen->releaseHeld(&owner, kInner);
    EXPECT_TRUE(m_damage.held.empty());
    m_screen->endFrame();
    copyPicture(m_picture);
    EXPECT_EQ(pixels(m_screen), pixels(m_picture));
    // The outer piece alone, after a copy: a piece goes inside it only once it is found again.
    holdBoth();
    m_screen->releaseHeld(&owner, kInner);
    ASSERT_EQ(m_damage.held.size(), 1u);
    EXPECT_FALSE(m_screen->shownAround(inner)) << "the outer piece is owed the picture's pixels";
    ASSERT_TRUE(m_screen->showsHeld(&owner, kOuter, outer));
    EXPECT_TRUE(m_screen->shownAround(inner));
    m_screen->releaseHeld(&owner, kOuter);
}

// Each way of drawing, logged: every pixel it changed lies in an area it logged, and drawn again over
// the same pixels it logs the same words, but for the drawings whose inputs have no stamp (an int
// array, a string) or that read the picture they write, which log new words each time.
TEST_F(ScreenDamageTest, EachWayOfDrawingLogsTheAreaItWritesAndWhatItDependsOn) {
    const std::set<std::string> alwaysNew = {"drawRGB", "drawRGB blended", "drawString", "the screen onto itself"};
    const std::vector<uint16_t> expected = pixels(m_picture);
    for (const DrawCase& c : drawCases()) {
        SCOPED_TRACE(c.what);
        std::vector<DrawLog> logs(2);
        for (DrawLog& log : logs) {
            copyPicture(m_picture);
            log.target = m_screen;
            Graphics::s_drawLog = &log;
            m_g->setClip(0, 0, kW, kH);
            c.draw(m_g, m_screen);
            Graphics::s_drawLog = nullptr;
        }
        ASSERT_FALSE(logs[0].drawings.empty());
        const std::vector<uint16_t> drawn = pixels(m_screen);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (drawn[y * kW + x] == expected[y * kW + x]) continue;
                const auto holds = [&](const DrawLog::Drawing& d) { return d.area.contains({x, y}); };
                ASSERT_TRUE(std::any_of(logs[1].drawings.begin(), logs[1].drawings.end(), holds)) << x << ", " << y;
            }
        ASSERT_EQ(logs[0].drawings.size(), logs[1].drawings.size());
        bool same = true;
        for (size_t i = 0; i < logs[0].drawings.size(); ++i)
            same = same && logs[0].drawings[i].what == logs[1].drawings[i].what &&
                   logs[0].drawings[i].area == logs[1].drawings[i].area;
        EXPECT_EQ(same, alwaysNew.count(c.what) == 0);
    }
    // Another colour, another place, another picture: another word.
    DrawLog log;
    log.target = m_screen;
    Graphics::s_drawLog = &log;
    m_g->setColor(0xFF0000);
    m_g->fillRect(3, 4, 10, 6);
    m_g->setColor(0xFF0001);
    m_g->fillRect(3, 4, 10, 6);
    m_g->drawImage(m_blended, 12, 33, 20);
    m_g->drawImage(m_blended, 13, 33, 20);
    m_g->drawImage(m_keyed, 13, 33, 20);
    Graphics::s_drawLog = nullptr;
    ASSERT_EQ(log.drawings.size(), 5u);
    std::set<uint64_t> words;
    for (const DrawLog::Drawing& d : log.drawings) words.insert(d.what);
    EXPECT_EQ(words.size(), 5u);
}

// Each way of drawing with the log deferring: kept and made afterwards cut to the four quarters of the
// picture (or, for the drawings that cannot be cut, made at once), it leaves the pixels drawing it
// at once leaves.
TEST_F(ScreenDamageTest, EachWayOfDrawingKeptAndMadeInQuartersLeavesThePixelsDrawnAtOnce) {
    const Rect quarters[] = {{0, 0, kW / 2, kH / 2},
                             {kW / 2, 0, kW / 2, kH / 2},
                             {0, kH / 2, kW / 2, kH / 2},
                             {kW / 2, kH / 2, kW / 2, kH / 2}};
    Image* plain = Image::createImage(kW, kH);
    ASSERT_NE(plain, nullptr);
    for (const DrawCase& c : drawCases()) {
        SCOPED_TRACE(c.what);
        Graphics* g = plain->getGraphics();
        g->drawImage(m_picture, 0, 0, 20);
        c.draw(g, plain);
        copyPicture(m_picture);
        DrawLog log;
        log.target = m_screen;
        log.deferred = true;
        Graphics::s_drawLog = &log;
        m_g->setClip(0, 0, kW, kH);
        c.draw(m_g, m_screen);
        Graphics::s_drawLog = nullptr;
        for (const Rect& q : quarters) log.replay(q);
        EXPECT_EQ(pixels(m_screen), pixels(plain));
    }
}

// What makes the next whole copy copy everything: the picture written, another picture copied in
// between, most of the screen drawn over (as cheap to copy whole), the proofs switched off.
TEST_F(ScreenDamageTest, ACopyIsWholeUnlessTheScreenHoldsThatPictureAsLeft) {
    Image* other = picture(kW, kH, 1);
    struct Case {
        const char* what;
        std::function<void()> between;
        bool whole;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the picture drawn on", [&] { m_picture->getGraphics()->drawLine(0, 0, 3, 3); }, true},
        {"another picture copied", [&] { copyPicture(other); }, true},
        // Copies that are not whole are drawing like any other (away from the mark).
        {"a quarter of another picture copied",
         [&] {
             m_g->setClip(0, 0, kW / 2, kH / 2);
             m_g->drawImage(other, 0, 0, 20);
         },
         false},
        {"another picture copied one pixel off", [&] { m_g->drawImage(other, -1, 0, 20); }, true},
        {"the proofs off", [] { Image::s_damageProofs = Image::kProofsOff; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image::s_damageProofs = Image::kProofsOn;
        copyPicture(m_picture);
        c.between();
        mark() = kMark;
        copyPicture(m_picture);
        EXPECT_EQ(mark() != kMark, c.whole);
        if (mark() == kMark) mark() = m_picture->pixels565().row(kMarkY)[kMarkX];
        EXPECT_EQ(pixels(m_screen), pixels(m_picture));
    }
}

}  // namespace

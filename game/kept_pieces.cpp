// KeptPieces; see kept_pieces.h.
#include "game/kept_pieces.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "platform/graphics/surface.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/string.h"
#include "sprites/asprite.h"
#include "sprites/bsprite.h"

namespace {

using Graphics = javax_microedition_lcdui_Graphics;

constexpr jint kMissesBeforeRest = 2, kRetrySpan = 8;

// The screen rectangle the frame's modules cover at (x, y), inside the clip; empty when a module is
// not a picture (a shape's extent is not its box) or the frame covers nothing.
Rect pieceArea(Bsprite* sprite, jint frame, jint x, jint y, const jint (&clip)[4]) {
    if (!sprite->moduleKinds) return {};
    for (jint j = 0; j < sprite->GetFModules(frame); ++j) {
        const jint m = sprite->MapModule(sprite->GetFrameModule(frame, j));
        if (m < 0 || m >= sprite->moduleKinds->length || sprite->moduleKinds->get(m) != ASprite::kModuleImage) return {};
    }
    IntArray* rect = Runtime::newIntArray(4);
    if (!rect) return {};
    sprite->GetFrameRect(rect, frame, x, y, 0);
    const jlong x1 = std::max<jlong>(rect->get(0), clip[0]), y1 = std::max<jlong>(rect->get(1), clip[1]);
    const jlong x2 = std::min<jlong>(rect->get(2), clip[2]), y2 = std::min<jlong>(rect->get(3), clip[3]);
    if (x1 >= x2 || y1 >= y2) return {};
    return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)};
}

using Image = javax_microedition_lcdui_Image;

// The screen's pixels, or an empty view when the target cannot be read straight.
Surface565 screenPixels() {
    const Graphics* g = cGame::s_g;
    return g->m_target ? g->m_target->pixels565() : Surface565{};
}

bool fitsIn(const Rect& area, const Surface565& s) {
    return s.pixels && !area.empty() && area.x >= 0 && area.y >= 0 && area.right() <= s.width && area.bottom() <= s.height;
}

void saveArea(const Surface565& s, const Rect& area, std::vector<uint16_t>& to) {
    to.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    for (int r = 0; r < area.h; ++r)
        std::copy_n(s.row(area.y + r) + area.x, area.w, to.data() + static_cast<size_t>(r) * area.w);
}

bool areaHolds(const Surface565& s, const Rect& area, const std::vector<uint16_t>& pixels) {
    if (pixels.size() != static_cast<size_t>(area.w) * static_cast<size_t>(area.h)) return false;
    for (int r = 0; r < area.h; ++r)
        if (std::memcmp(s.row(area.y + r) + area.x, pixels.data() + static_cast<size_t>(r) * area.w,
                        sizeof(uint16_t) * static_cast<size_t>(area.w)) != 0)
            return false;
    return true;
}

void putArea(Image* target, const Surface565& s, const Rect& area, const std::vector<uint16_t>& pixels) {
    for (int r = 0; r < area.h; ++r)
        std::copy_n(pixels.data() + static_cast<size_t>(r) * area.w, area.w, s.row(area.y + r) + area.x);
    target->noteWrite(area);
}

// The most of the screen a measured piece may cover: larger ones are drawn every frame.
constexpr int64_t kMostMeasuredPixels = 480 * 800 / 8;

// Draws with the target's damage recording this drawing alone, then adds it to the target's own; the
// box of what was written, or an empty one when nothing was or it is too large to keep.
template <class Draw>
Rect drawMeasured(Draw&& draw) {
    Image* target = cGame::s_g->m_target;
    ImageDamage own;
    own.sinceCopy.reset(target->m_width, target->m_height);
    own.sinceFlush.reset(target->m_width, target->m_height);
    ImageDamage* const kept = target->m_damage;
    target->m_damage = &own;
    draw();
    target->m_damage = kept;
    if (kept) {
        kept->sinceCopy.add(own.sinceCopy);
        kept->sinceFlush.add(own.sinceFlush);
    }
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    own.sinceFlush.forEachRect([&](const Rect& r) {
        left = std::min<int64_t>(left, r.x), top = std::min<int64_t>(top, r.y);
        right = std::max(right, r.right()), bottom = std::max(bottom, r.bottom());
    });
    if (left >= right || (right - left) * (bottom - top) > kMostMeasuredPixels) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

bool holds(const Rect& outer, const Rect& inner) {
    return inner.empty() || (inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
                             inner.bottom() <= outer.bottom());
}

// Characters that change how the rest of a text is drawn (codes, escapes).
bool plainText(String* text) {
    for (jint i = 0; i < text->length(); ++i) {
        const jchar c = text->charAt(i);
        if (c < 32 || c == '\\') return false;
    }
    return true;
}

}  // namespace

bool KeptPieces::Piece::operator==(const Piece& o) const {
    return sprite == o.sprite && target == o.target && palette == o.palette && frame == o.frame && x == o.x &&
           y == o.y && std::equal(std::begin(clip), std::end(clip), std::begin(o.clip)) && text == o.text &&
           scale == o.scale && bold == o.bold && underline == o.underline;
}

void KeptPieces::beginFrame(bool still) {
    m_still = still;
    ++m_frames;
}

void KeptPieces::clear() { m_kept.clear(); }

KeptPieces::Piece KeptPieces::pieceAt(const Bsprite* sprite, jint frame, jint x, jint y) {
    const Graphics* g = cGame::s_g;
    Piece piece;
    piece.sprite = sprite;
    piece.target = g->m_target;
    piece.palette = sprite->currentPalette;
    piece.frame = frame;
    piece.x = x;
    piece.y = y;
    const jint clip[4] = {g->m_clipX1, g->m_clipY1, g->m_clipX2, g->m_clipY2};
    std::copy(std::begin(clip), std::end(clip), std::begin(piece.clip));
    return piece;
}

void KeptPieces::paint(size_t slot, Bsprite* sprite, jint frame, jint x, jint y) {
    Graphics* g = cGame::s_g;
    if (!sprite) return;
    const auto draw = [&] { sprite->PaintFrame(cGame::s_g, frame, x, y, 0, 0, 0); };
    if (!g || !m_still) return draw();
    const Piece piece = pieceAt(sprite, frame, x, y);
    keep(
        slot, piece, true, [&] { return pieceArea(sprite, frame, x, y, piece.clip); }, draw);
}

void KeptPieces::paintText(size_t slot, Bsprite* font, String* text, jint x, jint y) {
    Graphics* g = cGame::s_g;
    if (!font || !text) return;
    const auto draw = [&] { font->DrawString(cGame::s_g, text, nullptr, x, y, 0, true); };
    // Only the whole text: a part or a limit is set by its drawer for one drawing.
    const bool whole = ASprite::s_substringStart < 0 && ASprite::s_substringEnd < 0 && ASprite::s_charLimit < 0;
    if (!g || !m_still || !whole || !plainText(text)) return draw();
    Piece piece = pieceAt(font, -1, x, y);
    piece.text.assign(text->chars, text->chars + text->length());
    piece.scale = font->textScale;
    piece.bold = font->bold;
    piece.underline = font->underline;
    // Put back, it leaves the font's statics as a drawing leaves them.
    font->MeasureText(text, nullptr);
    ASprite::s_savedPalette = font->currentPalette;
    keep(
        slot, piece, false, [] { return Rect{}; }, draw);
}

template <class Area, class Draw>
void KeptPieces::keep(size_t slot, const Piece& piece, bool measured, Area&& area, Draw&& draw) {
    Graphics* g = cGame::s_g;
    if (m_kept.size() <= slot) m_kept.resize(slot + 1);
    Kept& kept = m_kept[slot];
    if (!(kept.piece == piece)) {
        kept = Kept{};
        kept.piece = piece;
        // A piece measured by its drawing is kept from its next frame on.
        if (!measured) {
            kept.area = drawMeasured(draw);
            return;
        }
        kept.area = area();
        BX_RETURN_IF_PENDING();
    }
    Surface565 screen = screenPixels();
    if (!fitsIn(kept.area, screen)) return draw();
    // Untouched since the same whole copy as when kept, the area holds the same pixels: no need to
    // compare them.
    const uint64_t underCopy = g->m_target->copiedUnder(kept.area);
    const bool proven = kept.valid && underCopy != 0 && underCopy == kept.underCopy;
    if (proven && Image::s_damageProofs == Image::kProofsChecked)
        Image::checkedProof(areaHolds(screen, kept.area, kept.under));
    if (kept.valid && (proven || areaHolds(screen, kept.area, kept.under))) {
        kept.misses = 0;
        kept.underCopy = underCopy;
        return putArea(g->m_target, screen, kept.area, kept.over);
    }
    if (kept.valid) ++kept.misses;
    kept.valid = false;
    if (kept.misses >= kMissesBeforeRest && m_frames % kRetrySpan != 0) return draw();
    saveArea(screen, kept.area, kept.under);
    kept.underCopy = underCopy;
    if (measured) {
        draw();
    } else if (!holds(kept.area, drawMeasured(draw))) {
        kept.area = {};  // it wrote outside what it wrote before: never kept
        return;
    }
    BX_RETURN_IF_PENDING();
    // Drawing may have moved the heap's arrays: the screen is looked up again.
    screen = screenPixels();
    if (!fitsIn(kept.area, screen)) return;
    saveArea(screen, kept.area, kept.over);
    kept.valid = true;
}

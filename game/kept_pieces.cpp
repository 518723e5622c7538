// KeptPieces; see kept_pieces.h.
#include "game/kept_pieces.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "platform/graphics/draw_tally.h"
#include "platform/graphics/surface.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/string.h"
#include "sprites/asprite.h"
#include "sprites/bsprite.h"

namespace {

using Graphics = javax_microedition_lcdui_Graphics;

constexpr jint kMissesBeforeRest = 2, kRetrySpan = 8;
// Fewer unchanged rows than 1 / kHitShare of the area's is a miss: keeping the drawn rows costs
// more than putting back the few saves.
constexpr int kHitShare = 4;
// Unchanged rows between two changed ones are drawn with them while fewer than this many pixels:
// one more drawing of the piece costs more than blending them again.
constexpr int kBandGapPixels = 2048;
// And a piece is drawn at most this many times a frame: the last band takes in the rest.
constexpr size_t kMostBands = 6;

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
    tallyDrawn(Copier::kCopy, int64_t{area.w} * area.h);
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

// What the area shows once the pieces held inside it that are owed its pixels get them back.
bool shownSettledHolds(const Image* target, const Surface565& s, const Rect& area,
                       const std::vector<uint16_t>& pixels) {
    std::vector<uint16_t> shown;
    saveArea(s, area, shown);
    for (const ImageDamage::HeldPiece& p : target->m_damage->held) {
        if (!p.inside || !p.owed || !area.encloses(p.area)) continue;
        for (int r = 0; r < p.area.h; ++r)
            std::copy_n(p.under->data() + static_cast<size_t>(r) * p.area.w, p.area.w,
                        shown.data() + static_cast<size_t>(p.area.y - area.y + r) * area.w + (p.area.x - area.x));
    }
    return shown == pixels;
}

void putArea(Image* target, const Surface565& s, const Rect& area, const std::vector<uint16_t>& pixels) {
    tallyDrawn(Copier::kCopy, int64_t{area.w} * area.h);
    for (int r = 0; r < area.h; ++r)
        std::copy_n(pixels.data() + static_cast<size_t>(r) * area.w, area.w, s.row(area.y + r) + area.x);
    target->noteWrite(area);
}

// Rows [first, end) of an area, counted from its top.
void copyRows(const Surface565& from, const Rect& area, int first, int end, std::vector<uint16_t>& to) {
    tallyDrawn(Copier::kCopy, int64_t{area.w} * (end - first));
    for (int r = first; r < end; ++r)
        std::copy_n(from.row(area.y + r) + area.x, area.w, to.data() + static_cast<size_t>(r) * area.w);
}

void putRows(const Surface565& s, const Rect& area, int first, int end, const std::vector<uint16_t>& pixels) {
    tallyDrawn(Copier::kCopy, int64_t{area.w} * (end - first));
    for (int r = first; r < end; ++r)
        std::copy_n(pixels.data() + static_cast<size_t>(r) * area.w, area.w, s.row(area.y + r) + area.x);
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
           y == o.y && key == o.key && std::equal(std::begin(clip), std::end(clip), std::begin(o.clip)) &&
           text == o.text && scale == o.scale && bold == o.bold && underline == o.underline;
}

KeptPieces::Piece KeptPieces::pieceAt(const Bsprite* sprite, jint frame, jint x, jint y) {
    const Graphics* g = cGame::s_g;
    Piece piece;
    piece.sprite = sprite;
    piece.target = g->m_target;
    piece.palette = sprite ? sprite->currentPalette : -1;
    piece.frame = frame;
    piece.x = x;
    piece.y = y;
    const jint clip[4] = {g->m_clipX1, g->m_clipY1, g->m_clipX2, g->m_clipY2};
    std::copy(std::begin(clip), std::end(clip), std::begin(piece.clip));
    return piece;
}

void KeptPieces::beginFrame(bool steady) {
    m_steady = steady;
    ++m_frames;
}

void KeptPieces::clear() { m_kept.clear(); }

uint64_t KeptPieces::keyOf(std::initializer_list<uint64_t> words) { return DrawLog::wordOf(words); }

void KeptPieces::paint(size_t slot, Bsprite* sprite, jint frame, jint x, jint y) {
    Graphics* g = cGame::s_g;
    if (!sprite) return;
    if (!g || !m_steady || Graphics::s_drawLog) return sprite->PaintFrame(g, frame, x, y, 0, 0, 0);
    const Piece piece = pieceAt(sprite, frame, x, y);
    paintPiece(
        slot, piece, [&] { return pieceArea(sprite, frame, x, y, piece.clip); },
        [&] { sprite->PaintFrame(g, frame, x, y, 0, 0, 0); });
}

void KeptPieces::paint(size_t slot, uint64_t key, const std::function<void()>& draw) {
    Graphics* g = cGame::s_g;
    if (!g || !m_steady || Graphics::s_drawLog) return draw();
    Piece piece = pieceAt(nullptr, -1, 0, 0);
    piece.key = key;
    paintLogged(slot, piece, draw);
}

void KeptPieces::paintText(size_t slot, Bsprite* font, String* text, jint x, jint y) {
    Graphics* g = cGame::s_g;
    if (!font || !text) return;
    const auto draw = [&] { font->DrawString(cGame::s_g, text, nullptr, x, y, 0, true); };
    // Only the whole text: a part or a limit is set by its drawer for one drawing.
    const bool whole = ASprite::s_substringStart < 0 && ASprite::s_substringEnd < 0 && ASprite::s_charLimit < 0;
    if (!g || !m_steady || Graphics::s_drawLog || !whole || !plainText(text)) return draw();
    Piece piece = pieceAt(font, -1, x, y);
    piece.text.assign(text->chars, text->chars + text->length());
    piece.scale = font->textScale;
    piece.bold = font->bold;
    piece.underline = font->underline;
    // Put back, it leaves the font's statics as a drawing leaves them.
    font->MeasureText(text, nullptr);
    ASprite::s_savedPalette = font->currentPalette;
    paintLogged(slot, piece, draw);
}

void KeptPieces::paintLogged(size_t slot, const Piece& piece, const std::function<void()>& draw) {
    Graphics* g = cGame::s_g;
    if (m_kept.size() <= slot) m_kept.resize(slot + 1);
    if (m_kept[slot].piece == piece && !m_kept[slot].area.empty()) return paintPiece(slot, piece, {}, draw);
    // A new piece: drawn with the log, which says the area it wrote.
    g->m_target->releaseHeld(this, slot);
    Kept& kept = m_kept[slot] = Kept{};
    kept.piece = piece;
    DrawLog log;
    log.target = g->m_target;
    Graphics::s_drawLog = &log;
    draw();
    Graphics::s_drawLog = nullptr;
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const DrawLog::Drawing& d : log.drawings) {
        left = std::min(left, d.area.x);
        top = std::min(top, d.area.y);
        right = std::max<int>(right, static_cast<int>(d.area.right()));
        bottom = std::max<int>(bottom, static_cast<int>(d.area.bottom()));
    }
    if (left < right && top < bottom) kept.area = {left, top, right - left, bottom - top};
}

void KeptPieces::paintPiece(size_t slot, const Piece& piece, const std::function<Rect()>& area,
                            const std::function<void()>& draw) {
    Graphics* g = cGame::s_g;
    if (m_kept.size() <= slot) m_kept.resize(slot + 1);
    Kept& kept = m_kept[slot];
    Image* target = g->m_target;
    if (!(kept.piece == piece)) {
        // A new piece is drawn whole and kept only when the next frame shows it again: a slot whose
        // piece changes every frame (an animation) keeps nothing.
        target->releaseHeld(this, slot);
        kept.piece = piece;
        kept.area = area();
        kept.valid = false;
        kept.misses = 0;
        BX_RETURN_IF_PENDING();
        return draw();
    }
    Surface565 screen = screenPixels();
    if (!fitsIn(kept.area, screen)) return draw();
    // Held over the screen's copy since it was last drawn or put back, and nothing has touched it
    // since: the area shows what drawing it would leave.
    if (kept.valid && target->showsHeld(this, slot, kept.area)) {
        if (Image::s_damageProofs == Image::kProofsChecked)
            Image::checkedProof(shownSettledHolds(target, screen, kept.area, kept.over));
        kept.misses = 0;
        return;
    }
    // Resting after misses, it is drawn straight but now and then.
    if (!kept.valid && kept.misses >= kMissesBeforeRest && m_frames % kRetrySpan != 0) return draw();
    // Inside a held piece shown this frame (a panel's marks and texts), the area shows that piece's
    // pixels: this one is put back or drawn over them and held inside it. Elsewhere the area is
    // settled first.
    const bool inside = target->shownAround(kept.area);
    if (!inside) target->settle(kept.area);
    const WrittenAreas before = target->writtenSinceCopy();
    // Untouched since the same whole copy as when kept, the area holds the same pixels: no need to
    // compare them.
    const uint64_t underCopy = target->copiedUnder(kept.area);
    const bool proven = kept.valid && underCopy != 0 && underCopy == kept.underCopy;
    if (proven && Image::s_damageProofs == Image::kProofsChecked)
        Image::checkedProof(areaHolds(screen, kept.area, *kept.under));
    // The rows whose pixels are still those it was kept over get back what it left there; the
    // others are drawn again. Kept over too few rows too often, it rests.
    if (!kept.valid) {
        m_bands.assign(1, {0, kept.area.h});
        // Drawn whole below, the area's rows all go into `under`: a shared one need not be copied.
        if (kept.under.use_count() > 1) kept.under = std::make_shared<std::vector<uint16_t>>();
        kept.under->resize(static_cast<size_t>(kept.area.w) * static_cast<size_t>(kept.area.h));
        kept.over.resize(kept.under->size());
    } else if (!proven) {
        const int unchanged = changedBands(screen, kept.area, *kept.under);
        kept.misses = unchanged * kHitShare >= kept.area.h ? 0 : kept.misses + 1;
        if (kept.misses >= kMissesBeforeRest) {
            kept.valid = false;
            return draw();
        }
    }
    kept.underCopy = underCopy;
    if (kept.valid && (proven || m_bands.empty())) {
        kept.misses = 0;
        putArea(target, screen, kept.area, kept.over);
    } else {
        kept.valid = drawBands(kept, draw);
        if (!kept.valid) return;
    }
    // Over the copy's own pixels, or inside a piece shown this frame, the piece is held: until
    // something else touches the area, the next frames find it there.
    if (underCopy != 0) target->holdPiece(this, slot, kept.area, kept.under, before);
    else if (inside) target->holdInside(this, slot, kept.area, kept.under, before);
}

int KeptPieces::changedBands(const Surface565& screen, const Rect& area, const std::vector<uint16_t>& under) {
    m_bands.clear();
    const int gap = std::max(kBandGapPixels / area.w, 1);
    const auto row = [&](int r) { return screen.row(area.y + r) + area.x; };
    int unchanged = 0;
    for (int r = 0; r < area.h; ++r) {
        if (std::memcmp(row(r), under.data() + static_cast<size_t>(r) * area.w,
                        sizeof(uint16_t) * static_cast<size_t>(area.w)) == 0) {
            ++unchanged;
            continue;
        }
        if (!m_bands.empty() && (r - m_bands.back().end < gap || m_bands.size() == kMostBands)) {
            unchanged -= r - m_bands.back().end;
            m_bands.back().end = r + 1;
        } else {
            m_bands.push_back({r, r + 1});
        }
    }
    return unchanged;
}

bool KeptPieces::drawBands(Kept& kept, const std::function<void()>& draw) {
    Graphics* g = cGame::s_g;
    Image* target = g->m_target;
    const Rect& area = kept.area;
    Surface565 screen = screenPixels();
    // Between the bands the rows are as they were under it: they get back what it left there.
    int next = 0;
    for (const Band& b : m_bands) {
        putRows(screen, area, next, b.first, kept.over);
        next = b.end;
    }
    putRows(screen, area, next, area.h, kept.over);
    const bool whole = m_bands.size() == 1 && m_bands.front().first == 0 && m_bands.front().end == area.h;
    if (!whole) target->noteWrite(area);
    // A held piece sharing `under` keeps the rows this does not write.
    if (kept.under.use_count() > 1) kept.under = std::make_shared<std::vector<uint16_t>>(*kept.under);
    for (const Band& b : m_bands) copyRows(screen, area, b.first, b.end, *kept.under);
    // Each band drawn with the clip cut to its rows: its pixels depend only on the pixels under them.
    const jint clip[4] = {g->m_clipX1, g->m_clipY1, g->m_clipX2, g->m_clipY2};
    for (const Band& b : m_bands) {
        if (!whole) g->clipRect(area.x, area.y + b.first, area.w, b.end - b.first);
        draw();
        g->m_clipX1 = clip[0];
        g->m_clipY1 = clip[1];
        g->m_clipX2 = clip[2];
        g->m_clipY2 = clip[3];
        BX_RETURN_IF_PENDING(false);
    }
    // Drawing may have moved the heap's arrays: the screen is looked up again.
    screen = screenPixels();
    if (!fitsIn(area, screen)) return false;
    for (const Band& b : m_bands) copyRows(screen, area, b.first, b.end, kept.over);
    return true;
}

// Image: the field initialiser, buffer layout and allocation, the screen Image's foreign buffer, the
// factories (size, region, stream, RGB) and getRGB. Copies onto a Graphics are the Graphics' and the
// PNG factory is javax_microedition_lcdui_image_png.cpp.
#include "classlib/lcdui/javax_microedition_lcdui_image.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/draw_tally.h"
#include "runtime/array.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/log.h"
#include "runtime/method_trace.h"
#include "runtime/new_instance_factory.h"

namespace {

using Image = javax_microedition_lcdui_Image;

// m_pixels is the one field registered as a reference of the Image class, so the runtime finds the
// pixel array through every Image.
const uint32_t kImageRefs[] = {BX_REF_FIELD(javax_microedition_lcdui_Image, m_pixels)};
const RefFieldRegistration kImageRefsReg(CID_javax_microedition_lcdui_Image, kImageRefs);
// New Image instances come from newInstanceOf<Image>, so initFields runs only where init or
// attachFrameBuffer call it.
const NewInstanceRegistration kImageNew(CID_javax_microedition_lcdui_Image, &newInstanceOf<Image>);

// A creation word is the pixel type with the mutable bit or-ed in; this mask keeps only the type.
constexpr uint32_t kTypeMask = ~Image::kMutableBit;

// Row length in bytes and array length (elements) of a width x height buffer of `type`, computed
// wide so that a size no array can hold is recognised.
struct Layout {
    jlong stride;
    jlong elements;
    // True when elements counts 16-bit array entries, false when it counts bytes.
    bool shorts;
};
// 16-bit types pad each row to an even pixel count: width 5 becomes 6 pixels, a 12-byte stride,
// and with height 3 gives 18 shorts. Index8 takes one byte a pixel; any other type packs two
// pixels a byte, so width 5 needs 3 bytes. Only the byte layouts add 1 + extra elements past the
// rows.
Layout layoutOf(jlong width, jlong height, uint32_t type, jlong extra) {
    switch (type) {
        case kPixelRGB565:
        case kPixelRGB565ColorKey:
        case kPixelARGB4444: {
            // Rounding to an even width makes every 16-bit stride a multiple of 4 bytes.
            const jlong stride = ((width + 1) & ~jlong{1}) * 2;
            return {stride, stride / 2 * height, true};
        }
        case kPixelIndex8: return {width, width * height + 1 + extra, false};
        default: {
            const jlong stride = (width + 1) >> 1;
            return {stride, stride * height + 1 + extra, false};
        }
    }
}

// Width and height are jint, so their jlong products cannot overflow here; negative sizes are
// refused by the callers, not by this test.
bool fitsAnArray(const Layout& layout) {
    return layout.elements <= std::numeric_limits<jint>::max() && layout.stride <= std::numeric_limits<jint>::max();
}

// The first stamp handed out is 1. Relaxed order is enough because only distinct values are
// needed, and fetch_add gives each caller its own.
std::atomic<uint64_t> g_lastStamp{0};

}  // namespace

Image::Proofs Image::s_damageProofs = Image::kProofsOn;
int Image::s_checkedProofs = 0, Image::s_failedProofs = 0;

// Every check is counted; a failed one is counted again and logged, and the caller carries on.
void Image::checkedProof(bool held) {
    ++s_checkedProofs;
    if (held) return;
    ++s_failedProofs;
    Log::error("Image: the damage proved pixels that are not there");
}

uint64_t Image::nextStamp() { return g_lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// Each initialisation takes a fresh stamp, so a reinitialised Image never shares its earlier
// stamp. Damage is not tracked until trackDamage.
void Image::initFields() {
    m_pixels = nullptr;
    m_width = m_height = m_stride = 0;
    m_mutable = 0;
    m_pixelType = kPixelRGB565;
    m_stamp = nextStamp();
    m_written = 0;
    m_damage = nullptr;
}

// The copy now matches every pixel, so nothing counts as written since it. The copied value is
// what copiedUnder reports later.
void Image::noteCopied(uint64_t copied) {
    m_written = 1;
    if (!m_damage) return;
    m_damage->sinceCopy.clear();
    m_damage->copied = copied;
}

// sinceFlush starts full, so the first flush covers the whole picture. copied 0 means no copy yet,
// and held pieces are forgotten without putting their pixels back.
void Image::trackDamage(ImageDamage* damage) {
    m_damage = damage;
    if (!damage) return;
    damage->sinceCopy.reset(m_width, m_height);
    damage->sinceFlush.reset(m_width, m_height);
    damage->sinceFlush.addAll();
    damage->copied = 0;
    damage->held.clear();
}

// 0 is the answer for "unknown". It also comes back before any copy, because copied is then 0.
uint64_t Image::copiedUnder(const Rect& area) const {
    if (s_damageProofs == kProofsOff || !m_damage || m_damage->sinceCopy.touches(area)) return 0;
    for (const ImageDamage::HeldPiece& piece : m_damage->held)
        if (!piece.area.intersect(area).empty()) return 0;
    return m_damage->copied;
}

// held.size() stands for "none". Only an inside piece has an around piece: the first earlier outer
// piece that encloses it.
size_t Image::aroundOf(size_t index) const {
    const std::vector<ImageDamage::HeldPiece>& held = m_damage->held;
    if (!held[index].inside) return held.size();
    for (size_t i = 0; i < index; ++i)
        if (!held[i].inside && held[i].area.encloses(held[index].area)) return i;
    return held.size();
}

// Erasing only entries after `index` in the recursion keeps `index` valid. When putBack is set but
// the pixels or `under` are missing, the area is neither restored nor marked.
void Image::letGo(size_t index, bool putBack) {
    std::vector<ImageDamage::HeldPiece>& held = m_damage->held;
    // The pieces held inside it first: their pixels lie over its own. They come after it.
    if (!held[index].inside)
        for (size_t i = held.size(); i-- > index + 1;)
            if (held[i].inside && held[index].area.encloses(held[i].area)) letGo(i, held[i].owed);
    ImageDamage::HeldPiece& piece = held[index];
    const Surface565 pixels = pixels565();
    if (putBack && pixels.pixels && piece.under &&
        piece.under->size() == static_cast<size_t>(piece.area.w) * piece.area.h) {
        // The restore is counted as a plain copy of w * h pixels.
        tallyDrawn(Copier::kCopy, int64_t{piece.area.w} * piece.area.h);
        for (int r = 0; r < piece.area.h; ++r)
            std::copy_n(piece.under->data() + static_cast<size_t>(r) * piece.area.w, piece.area.w,
                        pixels.row(piece.area.y + r) + piece.area.x);
        m_written = 1;
        m_damage->sinceFlush.add(piece.area);
    } else if (!putBack) {
        // What the piece left is no longer the copy's nor a held piece's: written since the copy.
        m_damage->sinceCopy.add(piece.area);
    }
    // Runs last so that the recursive letGo calls above, which erase only later entries, have not
    // moved this one.
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(index));
}

// The area is about to be written. The loop runs from the end because letGo on an outer piece also
// erases inside pieces after it, and any entry below i stays where it was. A piece that is not
// owed is let go as written since the copy instead of being restored.
void Image::settleHeld(const Rect& area, bool covers) {
    std::vector<ImageDamage::HeldPiece>& held = m_damage->held;
    for (size_t i = held.size(); i-- > 0;) {
        const Rect& a = held[i].area;
        if (a.intersect(area).empty()) continue;
        // Covered whole, the piece's pixels are all written over: none need putting back. (A piece
        // around it is touched too, and goes after it.)
        if (covers && area.encloses(a)) held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
        else letGo(i, held[i].owed);
    }
}

// True only when the owner's piece still holds exactly this area. It then stops being owed, so
// endFrame leaves it in place. A moved area, or an inside piece whose outer piece is gone or still
// owed, gives false and changes nothing.
bool Image::showsHeld(const void* owner, size_t slot, const Rect& area) {
    if (!m_damage) return false;
    for (ImageDamage::HeldPiece& piece : m_damage->held) {
        if (piece.owner != owner || piece.slot != slot) continue;
        if (piece.area != area) return false;
        // Inside a piece not shown again this frame, its pixels lie over ones the area no longer shows.
        const size_t around = aroundOf(static_cast<size_t>(&piece - m_damage->held.data()));
        if (piece.inside && (around == m_damage->held.size() || m_damage->held[around].owed)) return false;
        piece.owed = false;
        return true;
    }
    return false;
}

// True only if exactly one held piece meets the area, and that piece is outer, not owed and
// encloses the area. Two overlapping pieces give false.
bool Image::shownAround(const Rect& area) const {
    if (!m_damage || area.empty()) return false;
    bool around = false;
    for (const ImageDamage::HeldPiece& piece : m_damage->held) {
        if (piece.area.intersect(area).empty()) continue;
        if (around || piece.inside || piece.owed || !piece.area.encloses(area)) return false;
        around = true;
    }
    return around;
}

// `under` must hold area.w * area.h pixels, the ones the drawing wrote over.
void Image::holdInside(const void* owner, size_t slot, const Rect& area, const ImageDamage::Pixels& under,
                       const WrittenAreas& sinceCopyBefore) {
    if (!m_damage || s_damageProofs == kProofsOff || !under || under->size() != static_cast<size_t>(area.w) * area.h)
        return;
    // The piece around it still stands (nothing has touched its area), and this one is the only
    // thing written over it.
    if (sinceCopyBefore.touches(area) || !shownAround(area)) return;
    // One piece per owner and slot: a second hold for the same slot is ignored.
    for (const ImageDamage::HeldPiece& piece : m_damage->held)
        if (piece.owner == owner && piece.slot == slot) return;
    // The drawing over the area is taken out of sinceCopy again, since the held piece now stands
    // for it.
    m_damage->sinceCopy = sinceCopyBefore;
    // Recorded as a piece inside another and not owed, after the outer piece it lies in.
    m_damage->held.push_back({owner, slot, area, under, false, true});
}

// Outer pieces need a copy first (copied not 0), and they never overlap one another, because any
// hold that meets a held piece is refused.
void Image::holdPiece(const void* owner, size_t slot, const Rect& area, const ImageDamage::Pixels& under,
                      const WrittenAreas& sinceCopyBefore) {
    if (!m_damage || s_damageProofs == kProofsOff || m_damage->copied == 0 || area.empty() || !under) return;
    if (sinceCopyBefore.touches(area) || under->size() != static_cast<size_t>(area.w) * area.h) return;
    for (const ImageDamage::HeldPiece& piece : m_damage->held)
        if ((piece.owner == owner && piece.slot == slot) || !piece.area.intersect(area).empty()) return;
    m_damage->sinceCopy = sinceCopyBefore;
    m_damage->held.push_back({owner, slot, area, under, false, false});
}

// Nothing happens when the owner and slot hold no piece.
void Image::releaseHeld(const void* owner, size_t slot) {
    if (!m_damage) return;
    std::vector<ImageDamage::HeldPiece>& held = m_damage->held;
    for (size_t i = held.size(); i-- > 0;) {
        if (held[i].owner != owner || held[i].slot != slot) continue;
        // Shown inside another, its pixels stay over that one's, which then no longer shows its own
        // drawer's: that one goes as written, and this one with it.
        const size_t around = aroundOf(i);
        // letGo on the outer piece first lets go of this one, which comes after it, so both go.
        if (held[i].inside && !held[i].owed && around < held.size()) letGo(around, held[around].owed);
        else letGo(i, held[i].owed);
        return;
    }
}

// Pieces owed since keepHeldOverCopy and not claimed through showsHeld get their `under` pixels
// back. The loop runs backwards because letGo can erase later entries.
void Image::endFrame() {
    if (!m_damage) return;
    for (size_t i = m_damage->held.size(); i-- > 0;)
        if (m_damage->held[i].owed) letGo(i, true);
}

// A piece no write has touched since the copy stays held but becomes owed: its owner must show it
// again through showsHeld before endFrame, or its pixels are put back.
void Image::keepHeldOverCopy() {
    if (!m_damage) return;
    std::vector<ImageDamage::HeldPiece>& held = m_damage->held;
    for (size_t i = held.size(); i-- > 0;) {
        const Rect& a = held[i].area;
        bool touched = false, covered = false;
        m_damage->sinceCopy.forEachRect([&](const Rect& r) {
            if (r.intersect(a).empty()) return;
            touched = true;
            covered = covered || r.encloses(a);
        });
        // The copy writes the picture's pixels over a covered piece; a piece partly in its way gets
        // them all back (its `under`).
        if (covered) held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
        else if (touched) letGo(i, true);
        else held[i].owed = true;
    }
}

// Held pieces are forgotten without putting any pixels back.
void Image::dropHeld() {
    if (m_damage) m_damage->held.clear();
}

void Image::init(jint width, jint height, jint creationWord, jint extra) {
    initFields();
    allocPixels(width, height, creationWord, extra);
}

// A mutable image of another type is only traced and keeps its type. A negative extra counts as 0.
// On failure the type is still set but the image stays 0 by 0 with no pixels; for example 10 x 4
// RGB565 gives a 20-byte stride and 40 shorts.
void Image::allocPixels(jint width, jint height, jint creationWord, jint extra) {
    const auto word = static_cast<uint32_t>(creationWord);
    const uint32_t type = word & kTypeMask;
    m_pixelType = type;
    if (word & kMutableBit) {
        if (type != kPixelRGB565) Runtime::traceLog("imagetype");
        m_mutable = 1;
    }
    const Layout layout = layoutOf(width, height, type, extra < 0 ? 0 : extra);
    if (width < 0 || height < 0 || !fitsAnArray(layout)) {
        Log::error("Image: %d x %d pixels of type %u cannot be held", width, height, type);
        return;
    }
    const auto elements = static_cast<jint>(layout.elements);
    Array* pixels = layout.shorts ? static_cast<Array*>(Runtime::newShortArray(elements))
                                  : static_cast<Array*>(Runtime::newByteArray(elements));
    if (!pixels || pixels->length != elements) return;  // nothing to draw into: stays 0 by 0
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    m_stride = static_cast<jint>(layout.stride);
    noteWriteAll();
}

// The caller's buffer must hold ((width + 1) & ~1) * height shorts, because the array wraps
// exactly that many. The image is always mutable RGB565.
void Image::attachFrameBuffer(uint16_t* pixels, jint width, jint height) {
    initFields();
    if (!pixels) return Runtime::nullPointer();
    const Layout layout = layoutOf(width, height, kPixelRGB565, 0);
    m_mutable = 1;
    if (width < 0 || height < 0 || !fitsAnArray(layout)) {
        Log::error("Image: a %d x %d frame buffer cannot be held", width, height);
        return;
    }
    ShortArray* array = Runtime::newForeignShortArray(pixels, static_cast<jint>(layout.elements));
    if (!array) return;
    m_pixels = array;
    m_width = width;
    m_height = height;
    m_stride = static_cast<jint>(layout.stride);
    noteWriteAll();
}

// An immutable image still gets a Graphics; the call is only traced.
javax_microedition_lcdui_Graphics* Image::getGraphics() {
    if (!m_mutable) Runtime::traceLog("!mutable");
    return Runtime::make<javax_microedition_lcdui_Graphics>(this);
}

jint Image::getWidth() { return m_width; }
jint Image::getHeight() { return m_height; }

// Null for a missing array or a byte array; callers must check.
ShortArray* Image::getShortPixels() {
    if (!m_pixels || m_pixels->classId() != CID_ShortArray) {
        Runtime::traceLog("Image pixels are not a ShortArray");
        return nullptr;
    }
    return static_cast<ShortArray*>(m_pixels);
}

ByteArray* Image::getBytePixels() {
    if (!m_pixels || m_pixels->classId() != CID_ByteArray) {
        Runtime::traceLog("Image pixels are not a ByteArray");
        return nullptr;
    }
    return static_cast<ByteArray*>(m_pixels);
}

// The creation word carries only the mutable bit.
Image* Image::createImage(jint width, jint height) {
    return Runtime::make<Image>(width, height, static_cast<jint>(kMutableBit), 0);
}

// The scan takes every short of the rows, up to the array's length. The first pixel equal to the
// key switches the type to colour-keyed; with no such pixel the type stays RGB565.
void Image::detectColorKey() {
    if (!m_pixels || m_pixels->classId() != CID_ShortArray) return;
    // The type says how the pixels draw: a new one is a new picture.
    noteWriteAll();
    m_pixelType = kPixelRGB565;
    const auto* p = static_cast<const uint16_t*>(m_pixels->data);
    const jlong count = std::min<jlong>(jlong{m_stride / 2} * m_height, m_pixels->length);
    for (jlong i = 0; p && i < count; ++i) {
        if (p[i] == kColorKey565) {
            m_pixelType = kPixelRGB565ColorKey;
            return;
        }
    }
}

// Transforms 4..7 swap the result's width and height. Anchor 20 is TOP | LEFT, so the region lands
// at 0,0. If drawRegion draws nothing, the image is returned blank.
Image* Image::createImage(Image* src, jint x, jint y, jint width, jint height, jint transform) {
    const bool swap = transform >= 4 && transform <= 7;
    Image* image = createImage(swap ? height : width, swap ? width : height);
    if (!image) return nullptr;
    javax_microedition_lcdui_Graphics* g = image->getGraphics();
    if (!g) return image;
    g->drawRegion(src, x, y, width, height, transform, 0, 0, 20);
    return image;
}

// Bad input gives an empty 0 x 0 image. With a short array the image keeps its full height: width
// 10, height 5 and length 43 copy 4 rows.
Image* Image::createRGBImage(IntArray* rgb, jint width, jint height, jboolean processAlpha) {
    if (!rgb) Runtime::traceLog("createRGBImage rgbData");
    if (width <= 0 || height <= 0) Runtime::traceLog("createRGBImage width, height");
    if (!rgb || width <= 0 || height <= 0) return Runtime::make<Image>(0, 0, 0, 0);
    // Only complete rows are copied from a short array.
    jint rows = height;
    if (rgb->length < jlong{width} * height) {
        Runtime::traceLog("createRGBImage length");
        rows = rgb->length / width;
    }
    bool translucent = false;
    if (processAlpha) {
        // Only the picture's own pixels say whether it is translucent: an array longer than the
        // picture (a reused work buffer) holds whatever was left past it.
        const auto* p = static_cast<const uint32_t*>(rgb->data);
        const jlong count = jlong{width} * rows;
        for (jlong i = 0; i < count && !translucent; ++i) {
            const uint32_t alpha = p[i] >> 24;
            // Magenta with partial alpha does not count, so such pixels alone never make the
            // picture ARGB4444.
            translucent = alpha >= 1 && alpha <= 254 && (p[i] & 0xFFFFFF) != 0xFF00FF;
        }
    }
    Image* image = Runtime::make<Image>(width, height, static_cast<jint>(translucent ? kPixelARGB4444 : kPixelRGB565), 0);
    if (!image) return nullptr;
    javax_microedition_lcdui_Graphics* g = Runtime::make<javax_microedition_lcdui_Graphics>(image);
    if (!g) return image;
    if (translucent || !processAlpha) {
        g->drawRGB(rgb, 0, width, 0, 0, width, rows, processAlpha);
        return image;
    }
    // setColor(jint) stores alpha 0xFF, so the fill is opaque 0xF81F, the key, over the whole
    // height. Fully transparent pixels, and rows past a short array, keep the key, and
    // detectColorKey then marks them.
    g->setColor(0xFF00FF);
    g->fillRect(0, 0, width, height);
    g->drawRGB(rgb, 0, width, 0, 0, width, rows, 1);
    image->detectColorKey();
    return image;
}

// Out-of-range requests are traced and write nothing; a negative width or height passes the bounds
// checks and returns quietly.
void Image::getRGB(IntArray* argb, jint offset, jint scanlength, jint x, jint y, jint width, jint height) {
    if (!argb) return Runtime::traceLog("getRGB argb null");
    if (x < 0 || y < 0) return Runtime::traceLog("getRGB x,y outside");
    if (jlong{x} + width > m_width || jlong{y} + height > m_height)
        return Runtime::traceLog("getRGB width,height outside");
    if (width <= 0 || height <= 0) return;
    // Every index written, first and last row: offset + row * scanlength + [0, width).
    const jlong lastRow = jlong{height - 1} * scanlength;
    // This also covers a negative scanlength: height 3, scanlength -10, offset 25 and width 4 give
    // low 5 and high 29, so the array needs at least 29 entries.
    const jlong low = offset + std::min<jlong>(0, lastRow), high = offset + std::max<jlong>(0, lastRow) + width;
    if (low < 0 || high > argb->length) return Runtime::traceLog("getRGB length");
    // The read area is settled before its pixels are read.
    settle({x, y, width, height});
    const Surface565 pixels = pixels565();
    if (!pixels.pixels) return Runtime::traceLog("m_pixelType");
    auto* out = static_cast<uint32_t*>(argb->data);
    for (jint row = 0; row < height; ++row) {
        const uint16_t* in = pixels.row(y + row) + x;
        uint32_t* dst = out + offset + jlong{row} * scanlength;
        // ARGB4444 and 565 pixels widen to ARGB differently; the colour-keyed flag goes to
        // widen565 for the key pixels.
        if (m_pixelType == kPixelARGB4444) widen4444(in, dst, width);
        else widen565(in, dst, width, m_pixelType == kPixelRGB565ColorKey);
    }
}

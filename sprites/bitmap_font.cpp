// BitmapFont: loading and checking the glyph data, decoding glyphs, and the three ways of drawing
// them (an ARGB block, a cached Image, one-pixel lines).
#include "sprites/bitmap_font.h"

#include <algorithm>
#include <vector>

#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "runtime/array.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/log.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "runtime/string.h"
#include "runtime/string_buffer.h"

// Each constructed font takes the next value through init(); DrawCharCached shifts that number
// left 8 bits into its cache key, so fonts sharing the one static cache never match each other's
// slots.
jint BitmapFont::s_instanceCount = 0;
// Number of usable cache slots; 0 makes DrawCharCached draw directly. SetCacheCapacity sets it
// only after all three tables exist, and staticReset sets it back to 0.
jint BitmapFont::s_cacheCapacity = 0;
// Slot written by the previous cache miss; the next miss writes (s_cacheLast + 1) % capacity, so
// slots are reused round-robin.
jint BitmapFont::s_cacheLast = 0;
// One UTF-16 unit per slot naming the character cached there, so a slot can be found with indexOf.
// It is replaced by a fresh String on every miss.
String* BitmapFont::s_cacheChars = nullptr;
IntArray* BitmapFont::s_cacheKeys = nullptr;
ObjectArray* BitmapFont::s_cacheImages = nullptr;

namespace {

// The BitmapFont fields holding runtime objects, registered under CID_BitmapFont together with the
// three cache statics below.
const uint32_t kRefs[] = {BX_REF_FIELD(BitmapFont, charMap), BX_REF_FIELD(BitmapFont, glyphPixels),
                          BX_REF_FIELD(BitmapFont, glyphWidths), BX_REF_FIELD(BitmapFont, glyphBits),
                          BX_REF_FIELD(BitmapFont, glyphStarts)};
const RefFieldRegistration kRefsReg(CID_BitmapFont, kRefs);
const StaticRefRegistration kStatics(CID_BitmapFont, &BitmapFont::s_cacheChars, &BitmapFont::s_cacheKeys,
                                     &BitmapFont::s_cacheImages);
const StaticInitRegistration kInit("BitmapFont statics", &BitmapFont::staticReset);
const StaticStartValues kStartValues(StaticLifetime::kProgram, &BitmapFont::s_instanceCount,
                                     &BitmapFont::s_cacheCapacity, &BitmapFont::s_cacheLast, &BitmapFont::s_cacheChars,
                                     &BitmapFont::s_cacheKeys, &BitmapFont::s_cacheImages);

constexpr jchar kSpace = ' ';
constexpr jchar kBar = '|';
// ORed into the colour of every drawn pixel of a decoded glyph, setting bits of its alpha byte;
// blank pixels stay 0.
constexpr jint kPixelAlphaBits = 0x0F000000;

}  // namespace

void BitmapFont::init() { instanceNumber = s_instanceCount++; }

// Disables the cache and restarts instance numbering. The cache arrays and s_cacheLast are left as
// they are.
void BitmapFont::staticReset() {
    s_cacheCapacity = 0;
    s_instanceCount = 0;
}

// Refusal leaves loaded false and every field unchanged, because the start table is built in a
// local vector and assigned only after all checks and allocations succeed. Example: bitsPerPixel 2
// gives shift 1 and perByteShift 2 (4 pixels per byte); a glyph 5 wide and 8 high has 40 pixels
// and takes (40 + 3) >> 2 = 10 bytes.
bool BitmapFont::Load(String* map, ByteArray* widths, ByteArray* bits, jint height, jint bitsPerPixel, jint space) {
    loaded = false;
    BX_RETURN_IF_NULL(map, false);
    BX_RETURN_IF_NULL(widths, false);
    BX_RETURN_IF_NULL(bits, false);
    jint shift = -1;
    // shift becomes log2(bitsPerPixel); only 1, 2, 4 and 8 bits per pixel give a shift, so any
    // other depth is refused below.
    for (jint s = 0; s <= 3; ++s)
        if (bitsPerPixel == 1 << s) shift = s;
    const jint glyphs = map->length();
    // Every character in map needs a width entry; extra widths are ignored.
    if (shift < 0 || height < 1 || widths->length < glyphs) {
        Log::warn("bitmap font refused: %d glyphs, %d widths, height %d, %d bits per pixel", glyphs, widths->length,
                  height, bitsPerPixel);
        return false;
    }
    // Each glyph's bytes, from its width: ceil(width x height / pixels per byte).
    const jint perByteShift = 3 - shift;
    std::vector<jint> starts(static_cast<size_t>(glyphs));
    int64_t next = 0;
    // Starts at 1, so the shared pixel buffer is never empty, even when every glyph has width 0.
    int64_t largest = 1;
    for (jint i = 0; i < glyphs; ++i) {
        const jint w = widths->get(i);
        if (w < 0) {
            Log::warn("bitmap font refused: glyph %d has width %d", i, w);
            return false;
        }
        // Computed in 64 bits so a large width times height cannot overflow before the byte-length
        // check.
        const int64_t n = int64_t{w} * height;
        starts[static_cast<size_t>(i)] = static_cast<jint>(next);
        next += (n + (1 << perByteShift) - 1) >> perByteShift;
        largest = std::max(largest, n);
        // Checked per glyph, so pixelValue can never index past the bits array for any pixel of an
        // accepted glyph.
        if (next > bits->length) {
            Log::warn("bitmap font refused: glyph %d ends past %d bytes of bits", i, bits->length);
            return false;
        }
    }
    IntArray* startTable = Runtime::newIntArray(glyphs);
    BX_RETURN_IF_NULL(startTable, false);
    for (jint i = 0; i < glyphs; ++i) startTable->elements()[i] = starts[static_cast<size_t>(i)];
    // Sized for the largest glyph so DecodeGlyph can normally reuse it without allocating.
    IntArray* pixels = Runtime::newIntArray(static_cast<jint>(largest));
    BX_RETURN_IF_NULL(pixels, false);
    charMap = map;
    glyphWidths = widths;
    glyphBits = bits;
    glyphStarts = startTable;
    glyphPixels = pixels;
    glyphHeight = height;
    spaceWidth = space;
    bitShift = shift;
    byteShift = perByteShift;
    // pixelMask picks a pixel's place within its byte and valueMask its bits. For 2 bits per pixel
    // both are 3; for 8 bits pixelMask is 0 and valueMask 255.
    pixelMask = (1 << perByteShift) - 1;
    valueMask = (1 << bitsPerPixel) - 1;
    loaded = true;
    return true;
}

// The capacity is zeroed first, so a failed allocation leaves the cache disabled instead of half
// built. Keys start at -1 to mark empty slots, and n < 1 simply disables the cache.
void BitmapFont::SetCacheCapacity(jint n) {
    s_cacheCapacity = 0;
    s_cacheLast = 0;
    if (n < 1) return;
    const std::vector<jchar> empty(static_cast<size_t>(n), 0);
    String* chars = String::fromUnits(empty.data(), n);
    BX_RETURN_IF_NULL(chars);
    IntArray* keys = Runtime::newIntArray(n);
    BX_RETURN_IF_NULL(keys);
    for (jint i = 0; i < n; ++i) keys->elements()[i] = -1;
    ObjectArray* images = Runtime::newObjectArray(CID_javax_microedition_lcdui_Image, n);
    BX_RETURN_IF_NULL(images);
    s_cacheChars = chars;
    s_cacheKeys = keys;
    s_cacheImages = images;
    s_cacheCapacity = n;
}

// -1 when the font is not loaded or c is not in the map; otherwise c's position in the map is its
// glyph index.
jint BitmapFont::glyphOf(jchar c) {
    if (!loaded || !charMap) return -1;
    return charMap->indexOf(c);
}

// Pixels are packed from the low bits of each byte upward. Example with 2 bits per pixel, p = 5:
// byte start + 1, shifted right by (5 & 3) << 1 = 2, masked to 3.
jint BitmapFont::pixelValue(jint glyph, jint p) {
    const jint b = glyphBits->get(glyphStarts->get(glyph) + (p >> byteShift)) & 0xFF;
    return (b >> ((p & pixelMask) << bitShift)) & valueMask;
}

// Value 1 becomes the fill colour, 2 or more the outline colour when outlineOn, otherwise a
// transparent 0. out is reused when long enough; the caller must keep the returned array, which
// may be new.
IntArray* BitmapFont::DecodeGlyph(jint glyph, IntArray* out) {
    if (!loaded || glyph < 0 || glyph >= glyphStarts->length) return nullptr;
    const jint n = glyphWidths->get(glyph) * glyphHeight;
    if (!out || out->length < n) {
        out = Runtime::newIntArray(n);
        BX_RETURN_IF_NULL(out, nullptr);
    }
    jint* px = out->elements();
    for (jint p = n - 1; p >= 0; --p) {
        const jint v = pixelValue(glyph, p);
        if (v == 1)
            px[p] = color | kPixelAlphaBits;
        else if (v >= 2 && outlineOn)
            px[p] = outlineColor | kPixelAlphaBits;
        else
            px[p] = 0;
    }
    return out;
}

// Space takes spaceWidth even when it has no glyph. '|' always advances 0, as does any character
// missing from the map.
jint BitmapFont::GetCharWidth(jchar c) {
    if (c == kSpace) return spaceWidth;
    if (c == kBar) return 0;
    const jint glyph = glyphOf(c);
    return glyph < 0 ? 0 : glyphWidths->get(glyph);
}

// The decoded buffer is stored back into glyphPixels so a grown buffer is reused next time.
// drawRGB uses the glyph width as scan length and processes alpha.
void BitmapFont::drawChar(javax_microedition_lcdui_Graphics* g, jchar c, jint x, jint y) {
    const jint glyph = glyphOf(c);
    if (glyph < 0) return;
    BX_RETURN_IF_NULL(g);
    IntArray* pixels = DecodeGlyph(glyph, glyphPixels);
    if (!pixels) return;
    glyphPixels = pixels;
    const jint w = glyphWidths->get(glyph);
    g->drawRGB(pixels, 0, w, x, y, w, glyphHeight, true);
}

// Space and '|' only advance; every other character is drawn before its width is returned.
jint BitmapFont::DrawCharGlyph(javax_microedition_lcdui_Graphics* g, jchar c, jint x, jint y) {
    if (c != kSpace && c != kBar) drawChar(g, c, x, y);
    return GetCharWidth(c);
}

// A hit is a slot whose character is c and whose key matches this font's tag and instance number.
// A miss decodes the glyph, makes an RGB Image and stores it in the next round-robin slot. The
// width is returned even when a step fails.
jint BitmapFont::DrawCharCached(javax_microedition_lcdui_Graphics* g, jchar c, jint x, jint y) {
    const jint glyph = glyphOf(c);
    if (glyph < 0) return 0;
    BX_RETURN_IF_NULL(g, 0);
    const jint w = glyphWidths->get(glyph);
    const jint capacity = s_cacheCapacity;
    // Any missing or short table means the cache is unusable, and the glyph is drawn directly
    // instead.
    if (capacity < 1 || !s_cacheChars || !s_cacheKeys || !s_cacheImages || s_cacheChars->length() < capacity ||
        s_cacheKeys->length < capacity || s_cacheImages->length < capacity) {
        drawChar(g, c, x, y);  // no usable cache
        return w;
    }
    const jint key = cacheTag | instanceNumber << 8;
    // Scans every slot holding c, because several fonts or tags can cache the same character in
    // different slots.
    for (jint slot = s_cacheChars->indexOf(c); slot >= 0 && slot < capacity; slot = s_cacheChars->indexOf(c, slot + 1)) {
        if (s_cacheKeys->get(slot) == key) {
            g->drawImage(static_cast<javax_microedition_lcdui_Image*>(s_cacheImages->get(slot)), x, y, 0);
            return w;
        }
    }
    // s_cacheLast starts at 0, so with capacity 4 the first misses fill slots 1, 2, 3, then 0.
    const jint slot = (s_cacheLast + 1) % capacity;
    s_cacheLast = slot;
    // Strings are not changed in place: the slot's character is replaced in a copy, and the copy
    // becomes the new s_cacheChars.
    auto* copy = new StringBuffer();
    BX_RETURN_IF_NULL(copy, w);
    copy->initFromString(s_cacheChars);
    if (!copy->chars || copy->length <= slot) return w;
    copy->chars[slot] = c;
    String* chars = copy->toString();
    BX_RETURN_IF_NULL(chars, w);
    s_cacheChars = chars;
    s_cacheKeys->set(slot, key);
    IntArray* pixels = DecodeGlyph(glyph, glyphPixels);
    if (!pixels) return w;
    glyphPixels = pixels;
    javax_microedition_lcdui_Image* image = javax_microedition_lcdui_Image::createRGBImage(pixels, w, glyphHeight, true);
    s_cacheImages->set(slot, image);
    g->drawImage(image, x, y, 0);
    return w;
}

// Draws each set pixel as a one-pixel line, walking the glyph row by row. The outline colour is
// switched in only for that pixel, and the caller's colour is restored at the end.
jint BitmapFont::DrawGlyphBits(javax_microedition_lcdui_Graphics* g, jchar c, jint x, jint y) {
    const jint glyph = glyphOf(c);
    if (glyph < 0) return 0;
    BX_RETURN_IF_NULL(g, 0);
    const jint w = glyphWidths->get(glyph);
    const jint saved = g->getColor();
    g->setColor(color);
    jint px = x, py = y;
    const jint n = w * glyphHeight;
    for (jint p = 0; p < n; ++p) {
        const jint v = pixelValue(glyph, p);
        if (v == 1) {
            g->drawLine(px, py, px, py);
        } else if (v >= 2 && outlineOn) {
            g->setColor(outlineColor);
            g->drawLine(px, py, px, py);
            g->setColor(color);
        }
        // When px reaches the right edge (x + w), it wraps back to x on the next row.
        if (++px == jt::add(x, w)) {
            px = x;
            ++py;
        }
    }
    g->setColor(saved);
    return w;
}

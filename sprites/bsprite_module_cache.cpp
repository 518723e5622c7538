// Palette editing and the per-palette module caches (ARGB arrays or Images) that loading fills.
// Palette and module numbers arrive from callers and data: each is checked against its table.
#include <algorithm>

#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "platform/graphics/region_blit.h"
#include "platform/graphics/sprite_pixels.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/system_natives.h"
#include "sprites/bsprite.h"

namespace {

// Colour key: visible() treats any entry whose low 24 bits equal this value as transparent,
// whatever its alpha byte.
constexpr uint32_t kKeyRgb = 0xFF00FF;
// The turned-copy table has 8 rows per palette, so palette p with turn t sits at row p * 8 + t, in
// both StoreModuleCache and TurnedModuleArgb.
constexpr jint kTurns = 8;  // the sprite flags' flip and turn bits

// An entry counts as visible only when its RGB is not the key and its alpha byte is non-zero, so
// any entry with alpha 0 is invisible whatever its colour.
bool visible(uint32_t c) { return (c & 0xFFFFFF) != kKeyRgb && (c >> 24) != 0; }

// Keeps c's RGB and puts only the low 8 bits of a in the top byte, so a = 0x1FF gives alpha 0xFF
// rather than overflowing into other bits.
uint32_t withAlpha(uint32_t c, uint32_t a) { return (c & 0xFFFFFF) | (a & 0xFF) << 24; }

// An index outside the table answers null, so each palette editor below needs only a null check
// before touching elements.
IntArray* paletteOf(ObjectArray* palettes, jint p) {
    if (!palettes || p < 0 || p >= palettes->length) return nullptr;
    return static_cast<IntArray*>(palettes->get(p));
}

// The painter clears s_gcAtLoad around its one-module rebuild, so a rebuild during painting asks
// for no collection.
void requestCollection() {
    if (ASprite::s_gcAtLoad) java_lang_System::gc();
}

}  // namespace

// Bit 0 of cacheModeFlags picks the table: set means ARGB arrays, clear means Images. The table is
// made lazily with paletteCount rows, and a palette's row with moduleCount entries. Answers false
// on a bad index or a failed allocation; on true the palette's row exists.
bool ASprite::EnsurePaletteCache(jint palette) {
    if (palette < 0 || palette >= paletteCount || moduleCount < 0) return false;
    // A reference to the member pointer, so the table made on the next line is stored in the
    // sprite.
    ObjectArray*& table = (cacheModeFlags & 1) ? argbCache : imageCache;
    if (!table) table = Runtime::newObjectArray(CID_ObjectArray, paletteCount);
    // A table made earlier can be shorter than paletteCount, so the index is checked against the
    // table too.
    if (!table || palette >= table->length) return false;
    if (!table->get(palette)) {
        ObjectArray* row = Runtime::newObjectArray((cacheModeFlags & 1) ? CID_IntArray : CID_javax_microedition_lcdui_Image,
                                                   moduleCount);
        if (!row) return false;
        table->set(palette, row);
    }
    return true;
}

// With scale, every entry's alpha becomes alpha * a / 256; for example, 0xFF with a = 128 gives
// 255 * 128 >> 8 = 127. Otherwise alpha is set to a, on all entries or only visible ones. Cached
// modules are left as they are.
void ASprite::SetPaletteAlpha(jint p, jint a, bool onlyVisible, bool scale) {
    IntArray* palette = paletteOf(palettes, p);
    if (!palette) return;
    auto* c = reinterpret_cast<uint32_t*>(palette->elements());
    for (jint i = 0; i < palette->length; ++i) {
        if (scale) {
            c[i] = withAlpha(c[i], static_cast<uint32_t>((jlong{c[i] >> 24} * a) >> 8));
        } else if (!onlyVisible || visible(c[i])) {
            c[i] = withAlpha(c[i], static_cast<uint32_t>(a));
        }
    }
}

// hasTransparency is set before the palette check, so even an unknown palette number marks the
// sprite.
void ASprite::SetPaletteColor(jint p, jint rgb) {
    hasTransparency = true;
    IntArray* palette = paletteOf(palettes, p);
    if (!palette) return;
    auto* c = reinterpret_cast<uint32_t*>(palette->elements());
    for (jint i = 0; i < palette->length; ++i) {
        if (visible(c[i])) c[i] = withAlpha(static_cast<uint32_t>(rgb), c[i] & 0xFF);
    }
}

// Each visible entry of p takes as its alpha bits 16..23 of q's entry at the same index: a source
// entry of 0xFF804020 gives 0xFF80, masked to 0x80. Only the shorter palette's length is walked.
void ASprite::SetPaletteAlphaFromPalette(jint p, jint q) {
    hasTransparency = true;
    hasPartialAlpha = true;
    IntArray* palette = paletteOf(palettes, p);
    IntArray* source = paletteOf(palettes, q);
    if (!palette || !source) return;
    auto* c = reinterpret_cast<uint32_t*>(palette->elements());
    const auto* from = reinterpret_cast<const uint32_t*>(source->elements());
    for (jint i = 0; i < palette->length && i < source->length; ++i) {
        if (visible(c[i])) c[i] = withAlpha(c[i], from[i] >> 16);
    }
}

// Only the row references of the active table are dropped; the table keeps its length and
// EnsurePaletteCache makes fresh rows on demand. The turned copies are not touched.
void ASprite::ClearModuleCache() {
    ObjectArray* cache = (cacheModeFlags & 1) ? argbCache : imageCache;
    if (cache) {
        for (jint i = 0; i < cache->length; ++i) cache->set(i, nullptr);
    }
}

// With fromPalette negative, the modules are decoded with currentPalette switched to palette and
// then restored. Otherwise the row entries of fromPalette are shared by reference into palette's
// row, so both palettes hold the same objects.
void Bsprite::BuildModuleCache(jint palette, jint first, jint last, jint fromPalette) {
    if (!EnsurePaletteCache(palette) || moduleCount <= 0 || !modulesW || !modulesH || !moduleKinds) return;
    // last = -1 means through the final module. A first beyond last leaves both loops empty.
    if (last == -1) last = moduleCount - 1;
    if (first < 0) first = 0;
    if (last >= moduleCount) last = moduleCount - 1;
    // This check follows EnsurePaletteCache, so the row is made even when there is no pixel data
    // to fill it.
    if (!(dataFlags & (kFlagImageSection | kFlagCachedImages))) return;
    ObjectArray* table = (cacheModeFlags & 1) ? argbCache : imageCache;
    if (fromPalette < 0) {
        const jint saved = currentPalette;
        currentPalette = palette;
        requestCollection();
        for (jint m = first; m <= last; ++m) {
            // Sizes are read as unsigned 16-bit values; non-image kinds and empty modules are
            // skipped.
            const jint w = modulesW->get(m) & 0xFFFF;
            const jint h = modulesH->get(m) & 0xFFFF;
            if (moduleKinds->get(m) != kModuleImage || w < 1 || h < 1) continue;
            if (IntArray* pixels = DecodeModule(m)) StoreModuleCache(pixels, w, h, palette, m);
        }
        currentPalette = saved;
        requestCollection();
        return;
    }
    // The target row exists after EnsurePaletteCache and holds at least moduleCount entries, and
    // last was clamped below moduleCount, so the copy stays in bounds.
    if (fromPalette >= table->length) return;
    auto* from = static_cast<ObjectArray*>(table->get(fromPalette));
    auto* to = static_cast<ObjectArray*>(table->get(palette));
    if (!from) return;
    for (jint m = first; m <= last; ++m) to->set(m, from->get(m));
}

// w * h is taken in 64 bits, so an overflowing size cannot pass the length check.
void Bsprite::StoreModuleCache(IntArray* pixels, jint w, jint h, jint palette, jint module) {
    BX_RETURN_IF_NULL(pixels);
    const jlong n = jlong{w} * h;
    if (w < 1 || h < 1 || n > pixels->length || module < 0 || module >= moduleCount) return;
    if (!EnsurePaletteCache(palette)) return;
    const bool argb = cacheModeFlags & 1;
    auto* row = static_cast<ObjectArray*>((argb ? argbCache : imageCache)->get(palette));
    if (!argb) {
        // The Image's alpha test looks at every entry of the array it is given, and the decode
        // buffer holds other modules' pixels past n: only the module's own pixels are looked at.
        bool processAlpha = false;
        // Stops at the first pixel whose alpha is not 0xFF.
        for (jint i = 0; i < n && !processAlpha; ++i) processAlpha = (static_cast<uint32_t>(pixels->get(i)) >> 24) != 0xFF;
        javax_microedition_lcdui_Image* image = CreateModuleImage(pixels, w, h, processAlpha);
        BX_RETURN_IF_PENDING();
        row->set(module, image);
        return;
    }
    auto* copy = static_cast<IntArray*>(row->get(module));
    // An existing array of the same length is rewritten rather than replaced.
    if (!copy || copy->length != n) copy = Runtime::newIntArray(static_cast<jint>(n));
    if (!copy) return;
    std::copy_n(pixels->elements(), n, copy->elements());
    row->set(module, copy);
    // The entry may have been rewritten in place: its turned copies are stale.
    for (jint turn = 0; turnedArgbCache && turn < kTurns; ++turn) {
        const jint r = palette * kTurns + turn;
        auto* turned = r < turnedArgbCache->length ? static_cast<ObjectArray*>(turnedArgbCache->get(r)) : nullptr;
        // Only the source slot is cleared: TurnedModuleArgb matches that slot by identity, so a
        // null there forces a new turn even though the entry's array is the same object.
        if (turned && 2 * module < turned->length) turned->set(2 * module, nullptr);
    }
}

// Each row holds pairs: [2m] is the source array and [2m + 1] its turned copy. Bit 4 of the turn
// swaps the sizes; for example, w = 10, h = 3 with turn 5 gives outW 3, outH 10.
IntArray* Bsprite::TurnedModuleArgb(jint module, IntArray* argb, jint w, jint h, jint flags) {
    BX_RETURN_IF_NULL(argb, nullptr);
    const jint turn = flags & 7;
    const jint r = currentPalette * kTurns + turn;
    if (module < 0 || module >= moduleCount || !argbCache || currentPalette < 0) return nullptr;
    // The size is bounded by both the source length and kMaxModulePixels, so outW * outH below
    // fits a jint.
    if (w < 1 || h < 1 || jlong{w} * h > std::min<jlong>(argb->length, gfx::kMaxModulePixels)) return nullptr;
    // Sized from argbCache at creation; a palette added later lies past the end and answers null,
    // and the painter then draws untransformed-cache pixels with drawRGBTransformed.
    if (!turnedArgbCache) turnedArgbCache = Runtime::newObjectArray(CID_ObjectArray, argbCache->length * kTurns);
    if (!turnedArgbCache || r >= turnedArgbCache->length) return nullptr;
    auto* row = static_cast<ObjectArray*>(turnedArgbCache->get(r));
    if (!row) {
        row = Runtime::newObjectArray(CID_IntArray, 2 * moduleCount);
        if (!row) return nullptr;
        turnedArgbCache->set(r, row);
    }
    // Kept with the entry it was turned from: a replaced entry is turned again.
    if (row->get(2 * module) == argb) return static_cast<IntArray*>(row->get(2 * module + 1));
    const jint outW = (turn & 4) ? h : w, outH = (turn & 4) ? w : h;
    IntArray* copy = Runtime::newIntArray(outW * outH);
    if (!copy) return nullptr;
    IntArray* turned = TransformRGB(argb, outW, outH, turn);
    if (!turned) return nullptr;
    std::copy_n(turned->elements(), copy->length, copy->elements());
    row->set(2 * module, argb);
    row->set(2 * module + 1, copy);
    return copy;
}

// Cached Images are held turned by kCacheTurn, so the Image is h wide and w high.
javax_microedition_lcdui_Image* Bsprite::CreateModuleImage(IntArray* pixels, jint w, jint h, bool processAlpha) {
    BX_RETURN_IF_NULL(pixels, nullptr);
    const jlong n = jlong{w} * h;
    if (w < 1 || h < 1 || n > pixels->length) return nullptr;
    IntArray* turned = Runtime::newIntArray(static_cast<jint>(n));
    if (!turned) return nullptr;
    // Both arrays' data are read after the allocation, which may have moved them.
    gfx::transformARGB(reinterpret_cast<const uint32_t*>(pixels->elements()), w, h, kCacheTurn,
                       reinterpret_cast<uint32_t*>(turned->elements()));
    return javax_microedition_lcdui_Image::createRGBImage(turned, h, w, processAlpha);
}

// Reads an h-wide, w-high cached Image back into module orientation. The answer is the array
// GetRGBBuffer gives, not a new one.
IntArray* Bsprite::UnturnedModulePixels(javax_microedition_lcdui_Image* image, jint w, jint h) {
    BX_RETURN_IF_NULL(image, nullptr);
    const jlong n = jlong{w} * h;
    if (w < 1 || h < 1 || image->getWidth() != h || image->getHeight() != w) return nullptr;
    IntArray* turned = Runtime::newIntArray(static_cast<jint>(n));
    if (!turned) return nullptr;
    image->getRGB(turned, 0, h, 0, 0, h, w);
    BX_RETURN_IF_PENDING(nullptr);
    IntArray* buffer = GetRGBBuffer(nullptr);
    if (!buffer || buffer->length < n) return nullptr;
    gfx::transformARGB(reinterpret_cast<const uint32_t*>(turned->elements()), h, w, transformAfter(0, kCacheTurn),
                       reinterpret_cast<uint32_t*>(buffer->elements()));
    return buffer;
}

// Appends one row to the active table and answers its palette index, or -1 when there is no table,
// count is negative, the table is at kMaxPalettes, or an allocation fails; on failure the table is
// unchanged. For example, with length 4, moduleCount 30 and count 10, the new row has 30 entries
// and 4 is answered.
jint ASprite::AddPaletteCache(jint count) {
    ObjectArray*& table = (cacheModeFlags & 1) ? argbCache : imageCache;
    if (!table || count < 0 || table->length >= kMaxPalettes) return -1;
    const jint palette = table->length;
    ObjectArray* grown = Runtime::newObjectArray(CID_ObjectArray, palette + 1);
    // Every row holds at least the module count: the cache code indexes rows by module.
    ObjectArray* row = Runtime::newObjectArray((cacheModeFlags & 1) ? CID_IntArray : CID_javax_microedition_lcdui_Image,
                                               std::max(count, moduleCount));
    if (!grown || !row) return -1;
    for (jint p = 0; p < palette; ++p) grown->set(p, table->get(p));
    grown->set(palette, row);
    // The old table is replaced by the grown copy, so references to it held elsewhere do not see
    // the new row.
    table = grown;
    // The new row is a palette like the others: it can be made current and painted from.
    paletteCount = std::max(paletteCount, palette + 1);
    return palette;
}

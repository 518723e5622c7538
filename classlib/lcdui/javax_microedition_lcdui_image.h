// javax_microedition_lcdui_Image (class id 90): a pixel buffer in an array of the movable heap, or,
// for the screen Image, a foreign array over the display back end's frame buffer. Rows run top to
// bottom, `m_stride` bytes each; the pixels array always holds at least (stride / 2) * height
// elements for the 16-bit types, or the image is left 0 by 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/surface.h"
#include "platform/graphics/written_areas.h"
#include "runtime/array.h"
#include "runtime/object.h"

class java_io_InputStream;
class javax_microedition_lcdui_Graphics;

enum ImagePixelType : uint32_t {
    kPixelRGB565 = 0,
    kPixelRGB565ColorKey = 1,  // 0xF81F (magenta) is transparent
    kPixelARGB4444 = 2,
    kPixelIndex8 = 3,
    kPixelIndex4 = 4,  // and any other value: two pixels a byte, the left one high
};

// What an Image that keeps track of its writes (the screen) knows of its pixels: the stamp of the
// picture it last took whole by an opaque copy (0: none) and what has been written over that since,
// and what has been written since its owner last showed it (cleared by the owner).
struct ImageDamage {
    // A held piece's `under`: shared with its drawer, which keeps the same pixels and, should it
    // write them while the piece is held, writes a copy of its own.
    using Pixels = std::shared_ptr<const std::vector<uint16_t>>;
    WrittenAreas sinceCopy;
    WrittenAreas sinceFlush;
    uint64_t copied = 0;
    // A piece held over the last whole copy: its area shows what the piece's drawer left there over
    // the copy's pixels, which are kept in `under`; the area is in neither written list. A whole copy
    // of the same picture leaves it standing and owes the copy's pixels to the area: the drawer,
    // painting the same piece again in the same frame, finds the area as it would leave it (and
    // nothing is copied or drawn); anything else about to read or write the area settles it first
    // (puts `under` back when owed, else lets it go as written), and so does the frame's end.
    // A piece held inside another (`inside`: drawn or put back over it after its drawer showed it
    // this frame) has that one's pixels in `under` and is owed them after a copy; it is shown only
    // while that one is, and lets go before it.
    struct HeldPiece {
        const void* owner;
        size_t slot;
        Rect area;
        Pixels under;
        bool owed;
        bool inside;
    };
    std::vector<HeldPiece> held;
};

class javax_microedition_lcdui_Image : public Object {
public:
    static constexpr ClassId kClassId = CID_javax_microedition_lcdui_Image;
    // Creation words: the pixel type, ORed with this for a mutable image.
    static constexpr uint32_t kMutableBit = 0x01000000;

    javax_microedition_lcdui_Image() { setClassId(CID_javax_microedition_lcdui_Image); }

    // Slot 6: a new Graphics over this image (clip the whole image, no translation, colour 0). An
    // immutable image is reported to the trace log, and gets its Graphics all the same.
    virtual javax_microedition_lcdui_Graphics* getGraphics();
    // Slots 7 and 8.
    virtual jint getWidth();
    virtual jint getHeight();

    // The field initialiser: no pixels, 0 by 0, immutable, pixel type 0.
    void initFields();
    // Image(width, height, creationWord, extra): the field initialiser, then allocPixels.
    void init(jint width, jint height, jint creationWord, jint extra);
    // Lays out and allocates the buffer (all zero) by the creation word's pixel type; `extra` bytes
    // are added to the byte arrays of types 3 and 4. A size that is negative or too big for an
    // array leaves the image 0 by 0 without pixels (logged).
    void allocPixels(jint width, jint height, jint creationWord, jint extra);
    // The screen Image: a mutable RGB565 image over `pixels` (width rounded up to even, times
    // height, owned by the caller, which keeps it in place while the image lives).
    void attachFrameBuffer(uint16_t* pixels, jint width, jint height);

    [[nodiscard]] jboolean isMutable() const { return m_mutable; }
    // The pixels as a ShortArray (types 0 to 2), else null after a trace-log report.
    [[nodiscard]] ShortArray* getShortPixels();
    [[nodiscard]] ByteArray* getBytePixels();

    // The 16-bit pixels (types 0 to 2) as a view when the array holds every row, else an empty view.
    // Valid until the next allocation (the array's data may move). Inline: every drawing asks twice.
    [[nodiscard]] Surface565 pixels565() const {
        if (!m_pixels || m_pixels->classId() != CID_ShortArray || !m_pixels->data || m_pixelType > kPixelARGB4444)
            return {};
        const jint pitch = m_stride / 2;
        if (m_width <= 0 || m_height <= 0 || pitch < m_width || m_pixels->length < jlong{pitch} * m_height) return {};
        return {static_cast<uint16_t*>(m_pixels->data), m_width, m_height, pitch};
    }
    // A ShortArray image becomes type 0, then type 1 when any element (pad pixels included) is the
    // key 0xF81F.
    void detectColorKey();

    // Every write to the pixels (`area` inside the image, or all of them) is told here: the image
    // will take a new stamp, and one that tracks its damage records the area.
    void noteWrite(const Rect& area) {
        m_written = true;
        if (!m_damage) return;
        m_damage->sinceCopy.add(area);
        m_damage->sinceFlush.add(area);
    }
    void noteWriteAll() { noteWrite({0, 0, m_width, m_height}); }
    // The image now holds the picture stamped `copied` whole (an opaque copy of it or a restore).
    void noteCopied(uint64_t copied);
    // Starts (or, with null, ends) keeping track of the damage in `damage`, which the caller owns:
    // nothing is known of the pixels yet.
    void trackDamage(ImageDamage* damage);
    // The stamp of the picture whose pixels `area` still holds as the last whole copy left them, or 0.
    [[nodiscard]] uint64_t copiedUnder(const Rect& area) const;
    // Held pieces (see ImageDamage::HeldPiece). Every reader or writer of the pixels settles the area
    // it is about to touch; `covers`: it writes every pixel of the area opaquely, so a held piece
    // inside it is let go without putting its pixels back.
    void settle(const Rect& area, bool covers = false) {
        if (m_damage && !m_damage->held.empty()) settleHeld(area, covers);
    }
    // The piece `slot` of `owner` is held over `area`: the area shows it (it is no longer owed).
    [[nodiscard]] bool showsHeld(const void* owner, size_t slot, const Rect& area);
    // After the piece was drawn or put back over `area`, untouched since the last whole copy, whose
    // pixels were `under`: it is held; `sinceCopyBefore` is what was written since the copy before
    // the piece (so the area leaves that list again).
    void holdPiece(const void* owner, size_t slot, const Rect& area, const ImageDamage::Pixels& under,
                   const WrittenAreas& sinceCopyBefore);
    // One held piece, shown this frame, holds all of `area` and no other touches it: the area shows
    // that piece's pixels.
    [[nodiscard]] bool shownAround(const Rect& area) const;
    // As holdPiece, for a piece drawn or put back over `area` where shownAround held, whose pixels
    // were `under`: it is held inside the piece around it, if that one still stands.
    void holdInside(const void* owner, size_t slot, const Rect& area, const ImageDamage::Pixels& under,
                    const WrittenAreas& sinceCopyBefore);
    // What has been written since the last whole copy (empty for an image that keeps no damage).
    [[nodiscard]] WrittenAreas writtenSinceCopy() const { return m_damage ? m_damage->sinceCopy : WrittenAreas{}; }
    // Lets go of the piece `slot` of `owner`, settled, if held.
    void releaseHeld(const void* owner, size_t slot);
    // The end of a frame: a held piece still owed the copy's pixels gets them back.
    void endFrame();
    // The pixels as they are now: a stamp no other pixels of any image have had (taken anew when
    // the image was written since the last one was asked for).
    [[nodiscard]] uint64_t stamp() {
        if (m_written) m_stamp = nextStamp(), m_written = false;
        return m_stamp;
    }
    [[nodiscard]] static uint64_t nextStamp();
    // A whole copy of the picture stamped `copied` was put back only where written since the last
    // one: the held pieces left standing are owed its pixels. A whole copy of another picture (or
    // any whole overwrite) lets them all go.
    void keepHeldOverCopy();
    void dropHeld();
    // What the damage may prove. Off: nothing (whole copies copy all, copiedUnder answers 0).
    // Checked: as on, and each proof is checked against the pixels (a copy against the whole
    // picture, a kept piece against the pixels it was kept over by its drawer), each that fails
    // counted in s_failedProofs. For tests.
    enum Proofs : uint8_t { kProofsOff, kProofsOn, kProofsChecked };
    static Proofs s_damageProofs;
    static int s_checkedProofs, s_failedProofs;
    // Under kProofsChecked: one proof checked, `held` whether the pixels were as it said.
    static void checkedProof(bool held);

    // createImage(width, height): mutable, pixel type 0, every pixel 0 (black).
    [[nodiscard]] static javax_microedition_lcdui_Image* createImage(jint width, jint height);
    // createImage(src, x, y, width, height, transform): a mutable image of the region drawn with the
    // transform at 0, 0 (transforms 4 to 7 swap width and height).
    [[nodiscard]] static javax_microedition_lcdui_Image* createImage(javax_microedition_lcdui_Image* src, jint x,
                                                                     jint y, jint width, jint height,
                                                                     jint transform);
    // createImage(data, offset, length): the PNG in those bytes, immutable, type 0, 1 or 2
    // (javax_microedition_lcdui_image_png.cpp). A range outside data, or bytes that are not a
    // decodable PNG, give null.
    [[nodiscard]] static javax_microedition_lcdui_Image* createImage(ByteArray* data, jint offset, jint length);
    [[nodiscard]] static javax_microedition_lcdui_Image* createImageFromBytes(ByteArray* data, jint offset,
                                                                              jint length);
    // createImage(in): the stream read in 512-byte steps while it reports available bytes, then the
    // bytes decoded as above. A pending exception returns null at once.
    [[nodiscard]] static javax_microedition_lcdui_Image* createImage(java_io_InputStream* in);
    // An immutable image of width x height ARGB pixels: type 2 when processAlpha and some pixel is
    // translucent (alpha 1..254, colour not 0xFF00FF); else type 0, and with processAlpha the fully
    // transparent pixels become the key (type 1). A short array gives only its complete rows; a
    // null array or a size <= 0 gives an empty image.
    [[nodiscard]] static javax_microedition_lcdui_Image* createRGBImage(IntArray* rgb, jint width, jint height,
                                                                        jboolean processAlpha);
    // The region's pixels as 0xAARRGGBB into argb[offset + row * scanlength + column]; key pixels
    // of type 1 read 0. A null array, a region outside the image or a range outside the array
    // writes nothing (logged).
    void getRGB(IntArray* argb, jint offset, jint scanlength, jint x, jint y, jint width, jint height);

    Array* m_pixels;
    jint m_width;
    jint m_height;
    jint m_stride;  // bytes per row
    jboolean m_mutable;
    uint32_t m_pixelType;
    uint64_t m_stamp;        // see stamp()
    jboolean m_written;      // written since m_stamp was taken
    ImageDamage* m_damage;   // null unless the image keeps track of its damage

private:
    void settleHeld(const Rect& area, bool covers);
    void letGo(size_t index, bool putBack);
    // The index of the piece that the held piece `index` is held inside, or held.size().
    [[nodiscard]] size_t aroundOf(size_t index) const;
};

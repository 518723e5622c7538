// Kept pieces: sprite frames drawn in the same place frame after frame (the touch pad, the heads-up
// display's panels). What a piece leaves on a row of the screen depends only on the piece and the
// pixels under it there: on the rows whose pixels are the ones it was last drawn over, the pixels it
// left then are put back instead of blending its translucent modules again (the same pixels, at a
// fraction of the blend's cost), and it is drawn again, clipped, on the others. A piece that keeps
// finding other pixels under most rows (the scene scrolling) is kept again only now and then. Each
// piece has its slot, numbered by its drawer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/rect.h"
#include "platform/graphics/surface.h"
#include "runtime/jtypes.h"

class Bsprite;
class Object;
class String;

class KeptPieces {
public:
    // One frame's pieces begin: `steady` when what a piece leaves depends only on the piece and the
    // pixels under it (no draw effect on, no translation); otherwise every piece is drawn.
    void beginFrame(bool steady);
    // The piece of `slot`, frame `frame` of `sprite` at (x, y) on cGame::s_g with flags 0: put back or
    // drawn.
    void paint(size_t slot, Bsprite* sprite, jint frame, jint x, jint y);
    // The piece of `slot` drawn by `draw` on cGame::s_g, named by `key`: a word for everything its
    // pixels depend on but the pixels under it (what it draws, where, in which palettes). Its area
    // is what its first drawing under that key wrote, as the draw log tells; that drawing is not kept.
    void paint(size_t slot, uint64_t key, const std::function<void()>& draw);
    // The piece of `slot`, `text` in `font` at (x, y) with anchor 0 as ASprite::DrawString draws it with
    // its palette kept: put back or drawn. Its area is what its first drawing wrote, as the draw log
    // tells; a text with codes (which change the font's state) or drawn in part is always drawn.
    void paintText(size_t slot, Bsprite* font, String* text, jint x, jint y);
    void clear();
    // A key from the words a drawn piece's pixels depend on.
    [[nodiscard]] static uint64_t keyOf(std::initializer_list<uint64_t> words);

private:
    struct Piece {
        const Bsprite* sprite = nullptr;
        const Object* target = nullptr;
        jint palette = -1, frame = -1, x = 0, y = 0;
        jint clip[4] = {};
        uint64_t key = 0;  // a drawn piece's name (no sprite)
        // A text's: its characters, the font's scale and style.
        std::u16string text;
        jint scale = 0;
        bool bold = false, underline = false;
        bool operator==(const Piece& o) const;
    };
    // The piece of `sprite`'s frame (-1 for a text) at (x, y) on cGame::s_g as it stands.
    static Piece pieceAt(const Bsprite* sprite, jint frame, jint x, jint y);
    // A piece whose area is what its first drawing wrote: that drawing made with the log, later ones
    // put back or drawn as paintPiece does.
    void paintLogged(size_t slot, const Piece& piece, const std::function<void()>& draw);
    // Puts the piece back, finds it held, or draws it with `draw` and keeps what it left.
    void paintPiece(size_t slot, const Piece& piece, const std::function<Rect()>& area,
                    const std::function<void()>& draw);
    struct Kept;
    // Rows [first, end) of a piece's area, counted from its top.
    struct Band {
        int first, end;
    };
    // Finds the rows of the screen's `area` whose pixels are not `under`'s, as bands (rows that did
    // not change between two that did joined to them when few), in m_bands; returns the rows left
    // out of every band.
    int changedBands(const Surface565& screen, const Rect& area, const std::vector<uint16_t>& under);
    // Puts `over` back on the rows outside m_bands, and keeps what the bands show under the piece
    // and after drawing it there with the clip cut to them; false when nothing could be kept (a
    // pending exception, the screen gone).
    bool drawBands(Kept& kept, const std::function<void()>& draw);
    struct Kept {
        Piece piece;
        Rect area;                    // the screen rectangle the piece covers: its modules inside the clip, or
                                      // what its first drawing wrote (a logged piece)
        // The area before the piece was drawn; a piece held over the screen shares it, so it is
        // written only once this is its one owner (a copy otherwise).
        std::shared_ptr<std::vector<uint16_t>> under = std::make_shared<std::vector<uint16_t>>();
        std::vector<uint16_t> over;   // and after
        uint64_t underCopy = 0;       // the whole copy `under` came from untouched (the screen's stamp of it), or 0
        bool valid = false;
        jint misses = 0;              // frames in a row the pixels under it were others
    };
    std::vector<Kept> m_kept;
    std::vector<Band> m_bands;
    bool m_steady = false;
    jint m_frames = 0;
};

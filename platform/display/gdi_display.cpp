// GdiDisplay; see gdi_display.h. The bitmap is the frame buffer itself: drawing writes it directly
// and a flush is the one stretch to the screen, or the copy of what changed.
#include "platform/display/gdi_display.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/device/device.h"
#include "platform/graphics/surface.h"
#include "platform/graphics/written_areas.h"

GdiDisplay::GdiDisplay(int screenWidth, int screenHeight, int virtualWidth, int virtualHeight)
    : DisplayBackend(screenWidth, screenHeight, virtualWidth, virtualHeight) {}

GdiDisplay::~GdiDisplay() { release(); }

bool GdiDisplay::init(DeviceScreen* window) {
    if (window == nullptr || m_virtualWidth <= 0 || m_virtualHeight <= 0) return false;
    m_window = window;
    m_bitsPerPixel = 16;
    m_xPitch = 2;
    m_yPitch = m_screenWidth * 2;
    m_backBufferPitch = m_virtualWidth * 2;
    m_bits.reset(new (std::nothrow) uint16_t[static_cast<size_t>(m_virtualWidth) * m_virtualHeight]());
    if (!m_bits) {
        release();
        return false;
    }
    return true;
}

void GdiDisplay::release() {
    m_window = nullptr;
    m_bits.reset();
}

bool GdiDisplay::flush() {
    if (m_window == nullptr || !m_bits) return false;
    const ConstSurface565 bitmap{m_bits.get(), m_virtualWidth, m_virtualHeight, m_virtualWidth};
    const StretchMode mode = m_stretchMode == kHalftone ? StretchMode::Smooth : StretchMode::Nearest;
    return m_window->drawScreenAgain(
        this, [&](Surface565& screen, bool, WrittenAreas&) { stretchBlit(bitmap, screen, mode); });
}

bool GdiDisplay::flushChanged(const WrittenAreas& changed) {
    if (m_window == nullptr || !m_bits) return false;
    const ConstSurface565 bitmap{m_bits.get(), m_virtualWidth, m_virtualHeight, m_virtualWidth};
    const StretchMode mode = m_stretchMode == kHalftone ? StretchMode::Smooth : StretchMode::Nearest;
    return m_window->drawScreenAgain(this, [&](Surface565& screen, bool kept, WrittenAreas& drawn) {
        // A stretched screen, or one drawn by someone else since (a message, the connecting
        // indicator), takes the whole frame.
        if (!kept || screen.width != bitmap.width || screen.height != bitmap.height)
            return stretchBlit(bitmap, screen, mode);
        // The changes are the frame buffer's own: kept inside it all the same. Only rows that differ
        // from what the screen shows are copied and told to the device: a piece drawn again as it
        // was (the touch pad put back over the scene), or a still screen painted whole again, costs
        // a compare, and the window turns, uploads and presents nothing.
        drawn.clear();
        changed.forEachRect([&](const Rect& r) {
            if (r.right() > screen.width || r.bottom() > screen.height) return;
            const size_t bytes = sizeof(uint16_t) * static_cast<size_t>(r.w);
            int first = -1, last = -1;
            for (int y = r.y; y < r.bottom(); ++y) {
                const uint16_t* from = bitmap.row(y) + r.x;
                uint16_t* to = screen.row(y) + r.x;
                if (std::memcmp(from, to, bytes) == 0) continue;
                std::memcpy(to, from, bytes);
                if (first < 0) first = y;
                last = y;
            }
            if (first >= 0) drawn.add({r.x, first, r.w, last - first + 1});
        });
    });
}

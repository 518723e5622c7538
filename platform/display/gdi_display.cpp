// GdiDisplay; see gdi_display.h. The bitmap is the frame buffer itself: drawing writes it directly
// and a flush is the one stretch to the screen, or the copy of what changed.
#include "platform/display/gdi_display.h"

#include <algorithm>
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
    return m_window->drawScreenAgain(this, [&](Surface565& screen, bool) { stretchBlit(bitmap, screen, mode); });
}

bool GdiDisplay::flushChanged(const WrittenAreas& changed) {
    if (m_window == nullptr || !m_bits) return false;
    const ConstSurface565 bitmap{m_bits.get(), m_virtualWidth, m_virtualHeight, m_virtualWidth};
    const StretchMode mode = m_stretchMode == kHalftone ? StretchMode::Smooth : StretchMode::Nearest;
    return m_window->drawScreenAgain(this, [&](Surface565& screen, bool kept) {
        // A stretched screen, or one drawn by someone else since (a message, the connecting
        // indicator), takes the whole frame.
        if (!kept || screen.width != bitmap.width || screen.height != bitmap.height || changed.mostly())
            return stretchBlit(bitmap, screen, mode);
        // The changes are the frame buffer's own: kept inside it all the same.
        changed.forEachRect([&](const Rect& r) {
            if (r.right() <= screen.width && r.bottom() <= screen.height) copyRect(bitmap, Point{r.x, r.y}, screen, r);
        });
    });
}

// The row extents of ARGB4444 pictures (see RowExtent), found once per picture and kept by its
// stamp: a stamp names one picture's pixels for good, and a written picture takes a new one.
// Invariant: a kept entry holds the extents of the pixels its stamp names; each thread keeps its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/blit.h"

// The extents of the picture stamped `stamp` (height rows of width pixels, `pitch` apart), one per
// row, found now if they are not kept; null for a picture too wide to have them.
[[nodiscard]] const RowExtent* rowExtentsOf(uint64_t stamp, const uint16_t* pixels, int width, int height,
                                            ptrdiff_t pitch);

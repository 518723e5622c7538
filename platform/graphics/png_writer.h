// Writes RGB565 pixels as an 8-bit RGB PNG (screenshots and frame capture).
// Invariant: each 5/6-bit channel widens by repeating its top bits, so white stays 255; nothing is
// logged here: a failure's reason goes to the caller, who says it once.
#pragma once

#include <string>

#include "platform/graphics/surface.h"

// False when the file cannot be written, with the reason in *why when given.
[[nodiscard]] bool writePng565(const std::string& path, const ConstSurface565& pixels, std::string* why = nullptr);

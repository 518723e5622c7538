// Test helper: the bytes of a 40 x 40 tile sprite of two colours, built with the sprite compiler;
// shared by the loader tests and the level-load fuzz target (so no test framework here).
#pragma once

#include <cstdint>
#include <string>

#include "tools/sprite_writer.h"

// `tiles` modules each shown by its own frame; `shade` sets the colour so sprites can be told apart.
// Empty when the compiler refuses it (`error` says why).
inline std::string tileSpriteBytes(int tiles, uint32_t shade, std::string& error) {
    tools::SpriteDefinition s;
    s.palettes = {{0xFF000000u, 0xFF000000u | shade}};
    for (int t = 0; t < tiles; ++t) {
        tools::SpriteModule m;
        m.w = m.h = 40;
        for (int i = 0; i < 40 * 40; ++i) m.indices.push_back(static_cast<uint8_t>((i / 40 + t) % 2));
        s.modules.push_back(m);
        tools::SpriteFrame f;
        f.modules.push_back({t, 0, 0, 0});
        f.rect = {0, 0, 40, 40};
        s.frames.push_back(f);
    }
    s.animations.push_back({{{0, 1, 0, 0, 0}}});
    std::string out;
    if (!tools::writeSprite(s, "tile sprite", out, error)) out.clear();
    return out;
}

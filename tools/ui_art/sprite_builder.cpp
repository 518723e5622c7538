// Colours are reduced to what one sprite palette holds: every pixel becomes the tuple of its colours
// in all palettes, snapped to 5 bits a channel and four alpha steps (fainter than a sixth is the
// colour key); when more than 255 tuples remain, a weighted k-means picks 255 that serve them best.
#include "tools/ui_art/sprite_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace tools::art {

namespace {

using Tuple = std::vector<uint32_t>;
constexpr size_t kMaxColours = 255;   // the colour key takes the 256th index
constexpr int kTile = 200;            // a written module stays within the engine's 40960 pixels

uint32_t snap(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a < 40) return 0;
    a = a < 96 ? 0x50 : a < 160 ? 0x80 : a < 224 ? 0xC0 : 0xFF;
    auto ch = [&](int shift) {
        const uint32_t c = argb >> shift & 0xFF;
        return ((c & 0xF8) | c >> 5) << shift;
    };
    return a << 24 | ch(16) | ch(8) | ch(0);
}

std::string colourText(uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", argb);
    return text;
}

}  // namespace

// Sizes come from the first canvas, so at least one canvas is expected. Missing palette variants
// are filled with copies of it, so a single picture looks the same in every palette.
int SpriteBuilder::image(std::vector<Canvas> variants) {
    Module m;
    m.w = variants.front().width();
    m.h = variants.front().height();
    while (static_cast<int>(variants.size()) < palettes_) variants.push_back(variants.front());
    m.variants = std::move(variants);
    modules_.push_back(std::move(m));
    return static_cast<int>(modules_.size()) - 1;
}

// The module has no variants, and write() takes an empty variant list to mean a solid rectangle:
// it gets no tiling, no sheet space and no palette entries.
int SpriteBuilder::fillRect(uint32_t rgb, int w, int h) {
    Module m;
    m.rgb = rgb;
    m.w = w;
    m.h = h;
    modules_.push_back(std::move(m));
    return static_cast<int>(modules_.size()) - 1;
}

int SpriteBuilder::frame(std::vector<FramePart> parts, std::vector<std::array<int, 4>> boxes) {
    frames_.push_back({std::move(parts), std::move(boxes)});
    return static_cast<int>(frames_.size()) - 1;
}

// Growing the list first lets frames be set by index in any order; any gap left in between holds a
// default frame with no parts and no boxes.
void SpriteBuilder::frameAt(int at, std::vector<FramePart> parts, std::vector<std::array<int, 4>> boxes) {
    if (static_cast<int>(frames_.size()) <= at) frames_.resize(static_cast<size_t>(at) + 1);
    frames_[static_cast<size_t>(at)] = {std::move(parts), std::move(boxes)};
}

int SpriteBuilder::animation(std::vector<AnimStep> steps) {
    animations_.push_back(std::move(steps));
    return static_cast<int>(animations_.size()) - 1;
}

// Works like frameAt: any gap holds an empty step list.
void SpriteBuilder::animationAt(int at, std::vector<AnimStep> steps) {
    if (static_cast<int>(animations_.size()) <= at) animations_.resize(static_cast<size_t>(at) + 1);
    animations_[static_cast<size_t>(at)] = std::move(steps);
}

// Looks for a fully opaque rectangle around the centre pixel. If it is big enough, the picture is
// returned as up to five modules (the middle plus four borders); otherwise it is returned as one
// module at (x, y).
std::vector<FramePart> SpriteBuilder::imageInParts(const Canvas& picture, int x, int y) {
    const int w = picture.width(), h = picture.height();
    auto opaque = [&](int u, int v) { return (picture.argb(u, v) >> 24) == 0xFF; };
    const int cx = w / 2, cy = h / 2;
    if (w < 1 || h < 1 || !opaque(cx, cy)) return {{image(picture), x, y}};
    // The search first stretches a vertical run along the centre column. It then widens that run
    // column by column for as long as each whole column is opaque.
    int top = cy, bottom = cy + 1, left = cx, right = cx + 1;
    while (top > 0 && opaque(cx, top - 1)) --top;
    while (bottom < h && opaque(cx, bottom)) ++bottom;
    auto columnOpaque = [&](int u) {
        for (int v = top; v < bottom; ++v)
            if (!opaque(u, v)) return false;
        return true;
    };
    while (left > 0 && columnOpaque(left - 1)) --left;
    while (right < w && columnOpaque(right)) ++right;
    // The split only happens when the rectangle covers at least a quarter of the picture. For
    // example, 100 by 60 inside 200 by 100 gives 4 × 6000 = 24000, which is at least 20000, so the
    // picture is split.
    if (4 * (right - left) * (bottom - top) < w * h) return {{image(picture), x, y}};
    std::vector<FramePart> parts;
    auto piece = [&](int px, int py, int pw, int ph, bool middle) {
        if (pw < 1 || ph < 1) return;
        Canvas c(pw, ph);
        bool shown = false;
        for (int v = 0; v < ph; ++v)
            for (int u = 0; u < pw; ++u) {
                const uint32_t p = picture.argb(px + u, py + v);
                if ((p >> 24) == 0) continue;
                shown = true;
                // The middle keeps only the top 4 bits of each channel, so its shades fall into
                // fewer colour tuples; the borders keep the full colour.
                const uint32_t rgb = middle ? p & 0xF0F0F0u : p & 0xFFFFFFu;
                c.blend(u, v, hex(rgb), (p >> 24) / 255.0);
            }
        // A piece with no pixel of nonzero alpha is dropped, so empty borders add no module.
        if (shown) parts.push_back({image(c), x + px, y + py});
    };
    piece(left, top, right - left, bottom - top, true);
    // The top and bottom strips span the full width; the left and right strips cover only the rows
    // of the middle, so the five pieces never overlap.
    piece(0, 0, w, top, false);
    piece(0, bottom, w, h - bottom, false);
    piece(0, top, left, bottom - top, false);
    piece(right, top, w - right, bottom - top, false);
    return parts;
}

bool SpriteBuilder::write(const std::filesystem::path& dir, const std::string& name, std::string& error) const {
    // Every image pixel's colour tuple, counted.
    std::map<Tuple, size_t> counts;
    // When the first variant snaps to the colour key, the whole tuple is zeros. Otherwise each
    // variant gives its own snapped RGB, but with the first variant's alpha step, so every palette
    // shares palette 0's transparency.
    auto tupleAt = [&](const Module& m, int x, int y) {
        Tuple t;
        const uint32_t first = snap(m.variants[0].argb(x, y));
        for (const Canvas& v : m.variants) t.push_back(first == 0 ? 0 : (snap(v.argb(x, y)) & 0xFFFFFFu) | (first & 0xFF000000u));
        return t;
    };
    for (const Module& m : modules_)
        for (int y = 0; y < m.h && !m.variants.empty(); ++y)
            for (int x = 0; x < m.w; ++x) {
                Tuple t = tupleAt(m, x, y);
                if (t[0] != 0) ++counts[t];
            }
    std::vector<std::pair<Tuple, size_t>> byUse(counts.begin(), counts.end());
    // Sorting by use, with ties kept in map order, puts the most used tuple of each alpha step
    // first among that step, which the seeding relies on.
    std::stable_sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Weighted k-means over the tuples (all palettes' channels at once), seeded with the most used.
    // A tuple joins only a centre of its own alpha step, so an opaque pixel never becomes a
    // translucent entry (a backdrop would let the screen under it show through): the most used
    // tuple of each step is a seed.
    const size_t k = std::min(byUse.size(), kMaxColours), dims = static_cast<size_t>(palettes_) * 4;
    // Byte c of palette p goes to dimension p*4+c; byte 3 is alpha.
    auto channels = [&](const Tuple& t) {
        std::vector<double> v(dims);
        for (size_t p = 0; p < t.size(); ++p)
            for (size_t c = 0; c < 4; ++c) v[p * 4 + c] = t[p] >> (c * 8) & 0xFF;
        return v;
    };
    auto alphaStep = [&](size_t i) { return byUse[i].first[0] >> 24; };
    std::vector<size_t> seeds;
    std::set<uint32_t> seededSteps;
    for (size_t i = 0; i < byUse.size(); ++i)
        if (seededSteps.insert(alphaStep(i)).second) seeds.push_back(i);
    for (size_t i = 0; i < byUse.size() && seeds.size() < k; ++i)
        if (std::find(seeds.begin(), seeds.end(), i) == seeds.end()) seeds.push_back(i);
    // Sorting keeps the centres in usage order. When there are no more tuples than k, the seeds
    // are exactly 0..n-1, so centre i is tuple i.
    std::sort(seeds.begin(), seeds.end());
    std::vector<std::vector<double>> points, centres;
    std::vector<uint32_t> centreStep;
    for (const auto& [t, n] : byUse) points.push_back(channels(t));
    for (size_t i : seeds) {
        centres.push_back(points[i]);
        centreStep.push_back(alphaStep(i));
    }
    std::vector<size_t> nearest(points.size(), 0);
    // Clustering runs for a fixed 10 rounds, and only when there are more than 255 distinct
    // tuples.
    for (int round = 0; round < 10 && byUse.size() > k; ++round) {
        for (size_t i = 0; i < points.size(); ++i) {
            double best = 1e300;
            for (size_t j = 0; j < k; ++j) {
                // Every tuple's step has a seed, so each tuple finds at least one centre. Because
                // all members of a centre share one alpha, the averaged alpha stays exact.
                if (centreStep[j] != alphaStep(i)) continue;
                double d = 0;
                // The sum stops early once it can no longer beat the best distance found so far.
                for (size_t c = 0; c < dims && d < best; ++c) d += (points[i][c] - centres[j][c]) * (points[i][c] - centres[j][c]);
                if (d < best) best = d, nearest[i] = j;
            }
        }
        std::vector<std::vector<double>> sums(k, std::vector<double>(dims, 0));
        std::vector<double> weights(k, 0);
        for (size_t i = 0; i < points.size(); ++i) {
            const double w = static_cast<double>(byUse[i].second);
            for (size_t c = 0; c < dims; ++c) sums[nearest[i]][c] += points[i][c] * w;
            weights[nearest[i]] += w;
        }
        // A centre that drew no members keeps its old position instead of dividing by zero.
        for (size_t j = 0; j < k; ++j)
            if (weights[j] > 0)
                for (size_t c = 0; c < dims; ++c) centres[j][c] = sums[j][c] / weights[j];
    }
    // Without clustering, each tuple keeps its own entry.
    if (byUse.size() <= k)
        for (size_t i = 0; i < points.size(); ++i) nearest[i] = i;
    // Palette 0 must tell the entries apart: a repeated colour is nudged in its blue channel.
    std::vector<Tuple> palette;
    std::set<uint32_t> used;
    for (const auto& centre : centres) {
        Tuple t(static_cast<size_t>(palettes_), 0);
        for (size_t p = 0; p < t.size(); ++p)
            for (size_t c = 0; c < 4; ++c)
                t[p] |= static_cast<uint32_t>(std::clamp(std::lround(centre[p * 4 + c]), 0L, 255L)) << (c * 8);
        // The sheet is drawn in palette 0's colours, so entries sharing one there could not be
        // told apart in the PNG; other palettes may repeat. Each retry moves the already nudged
        // blue by a growing step: 0x10 becomes 0x11, then 0x13. Near 0xFF it moves downward
        // instead.
        for (int step = 1; used.count(t[0]); ++step) {
            const uint32_t blue = t[0] & 0xFF, d = static_cast<uint32_t>(step);
            t[0] = (t[0] & 0xFFFFFF00u) | ((blue + d <= 0xFF ? blue + d : blue - d) & 0xFF);
        }
        used.insert(t[0]);
        palette.push_back(t);
    }
    std::map<Tuple, size_t> indexOf;
    // Indices are shifted by one because entry 0 of each written palette is the colour key.
    for (size_t i = 0; i < byUse.size(); ++i) indexOf[byUse[i].first] = nearest[i] + 1;

    // Pictures larger than the engine's module limit are cut into tiles; blank tiles are left out.
    struct Piece {
        size_t module;
        int x, y, w, h;
    };
    std::vector<Piece> pieces;                         // the written modules, in order
    std::vector<std::vector<size_t>> piecesOf(modules_.size());
    for (size_t i = 0; i < modules_.size(); ++i) {
        const Module& m = modules_[i];
        if (m.variants.empty()) {
            piecesOf[i].push_back(pieces.size());
            pieces.push_back({i, 0, 0, m.w, m.h});
            continue;
        }
        for (int ty = 0; ty < m.h; ty += kTile)
            for (int tx = 0; tx < m.w; tx += kTile) {
                // Edge tiles are cut short. A width of 450 gives tiles at 0, 200 and 400, with
                // widths 200, 200 and 50.
                const Piece piece{i, tx, ty, std::min(kTile, m.w - tx), std::min(kTile, m.h - ty)};
                bool blank = true;
                for (int v = 0; v < piece.h && blank; ++v)
                    for (int u = 0; u < piece.w && blank; ++u) blank = tupleAt(m, tx + u, ty + v)[0] == 0;
                // An image with no visible pixel ends up with no pieces at all, so frame parts
                // that use it write nothing.
                if (blank) continue;
                piecesOf[i].push_back(pieces.size());
                pieces.push_back(piece);
            }
    }

    // Shelf packing, tallest first.
    constexpr int sheetWidth = 1024;
    std::vector<size_t> order;
    // Only image pieces take sheet space; rectangle pieces are listed in the JSON only.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!modules_[pieces[i].module].variants.empty()) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces[a].h > pieces[b].h; });
    std::vector<std::array<int, 2>> place(pieces.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        // A one-pixel gap separates neighbours and shelves. A piece that would pass x = 1024
        // starts a new shelf below the tallest piece of the current one.
        if (x + pieces[i].w > sheetWidth) x = 0, y += shelf + 1, shelf = 0;
        place[i] = {x, y};
        x += pieces[i].w + 1;
        shelf = std::max(shelf, pieces[i].h);
    }
    // The height is kept at least 1 even when no piece is placed.
    const int sheetHeight = std::max(1, y + shelf);

    nlohmann::json source;
    if (!order.empty()) {
        // The buffer starts at zero, so gaps and colour-key pixels stay fully transparent.
        std::vector<uint8_t> rgba(static_cast<size_t>(sheetWidth * sheetHeight) * 4, 0);
        for (size_t i : order) {
            const Piece& piece = pieces[i];
            const Module& m = modules_[piece.module];
            for (int v = 0; v < piece.h; ++v)
                for (int u = 0; u < piece.w; ++u) {
                    const Tuple t = tupleAt(m, piece.x + u, piece.y + v);
                    if (t[0] == 0) continue;
                    // Every pixel is looked up by its exact tuple and drawn in palette 0's colour
                    // for its entry, converted from ARGB to RGBA byte order.
                    const uint32_t c = palette[indexOf[t] - 1][0];
                    uint8_t* p = &rgba[static_cast<size_t>((place[i][1] + v) * sheetWidth + place[i][0] + u) * 4];
                    p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
                    p[3] = static_cast<uint8_t>(c >> 24);
                }
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(sheetWidth);
        image.height = static_cast<png_uint_32>(sheetHeight);
        image.format = PNG_FORMAT_RGBA;
        const std::filesystem::path sheet = dir / (name + ".png");
        // This uses libpng's simplified API; a row stride of 0 lets libpng derive the row length
        // from the width.
        if (!png_image_write_to_file(&image, sheet.c_str(), 0, rgba.data(), 0, nullptr)) {
            error = sheet.string() + ": cannot write";
            return false;
        }
        nlohmann::json palettes = nlohmann::json::array();
        for (int p = 0; p < palettes_; ++p) {
            // Each palette starts with the key entry, then lists the entries in centre order, one
            // column of the tuples per palette.
            nlohmann::json colours = nlohmann::json::array({colourText(0x00FF00FF)});
            for (const Tuple& t : palette) colours.push_back(colourText(t[static_cast<size_t>(p)]));
            palettes.push_back(colours);
        }
        source["palettes"] = palettes;
    }
    nlohmann::json modules = nlohmann::json::array();
    // A module's position in this array is its piece index, and frames refer to pieces by that
    // number.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Module& m = modules_[pieces[i].module];
        if (m.variants.empty())
            modules.push_back({{"fillRect", colourText(0xFF000000u | m.rgb)}, {"w", m.w}, {"h", m.h}});
        else
            modules.push_back({{"image", name + ".png"}, {"x", place[i][0]}, {"y", place[i][1]}, {"w", pieces[i].w}, {"h", pieces[i].h}});
    }
    source["modules"] = modules;
    nlohmann::json frames = nlohmann::json::array();
    for (const Frame& f : frames_) {
        nlohmann::json parts = nlohmann::json::array();
        for (const FramePart& p : f.parts) {
            const Module& m = modules_[static_cast<size_t>(p.module)];
            // One part referring to a tiled image becomes one entry per tile.
            for (size_t k : piecesOf[static_cast<size_t>(p.module)]) {
                const Piece& piece = pieces[k];
                // Flag bit 1 mirrors horizontally, so a tile's offset is measured from the right
                // edge. With width 450, the tile at x = 400 and w = 50 lands at 0. Bit 2 does the
                // same vertically.
                const int px = p.flags & 1 ? m.w - piece.x - piece.w : piece.x;
                const int py = p.flags & 2 ? m.h - piece.y - piece.h : piece.y;
                parts.push_back({{"module", k}, {"x", p.x + px}, {"y", p.y + py}, {"flags", p.flags}});
            }
        }
        nlohmann::json frame{{"modules", parts}};
        if (!f.boxes.empty()) frame["boxes"] = f.boxes;
        frames.push_back(frame);
    }
    source["frames"] = frames;
    nlohmann::json animations = nlohmann::json::array();
    for (const auto& steps : animations_) {
        nlohmann::json list = nlohmann::json::array();
        for (const AnimStep& s : steps)
            list.push_back({{"frame", s.frame}, {"time", s.time}, {"x", s.x}, {"y", s.y}, {"flags", s.flags}});
        animations.push_back({{"frames", list}});
    }
    source["animations"] = animations;
    const std::filesystem::path file = dir / (name + ".json");
    // If the file cannot be opened, the stream is already failed, so the flush check below reports
    // that as well.
    std::ofstream out(file, std::ios::trunc);
    out << source.dump(1) << '\n';
    if (!out.flush()) {
        error = file.string() + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace tools::art

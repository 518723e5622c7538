// rowExtentsOf; see row_extents.h.
#include "platform/graphics/row_extents.h"

#include <unordered_map>
#include <vector>

namespace {

// Rows kept in all before the cache starts again: the sprite caches' pictures of a level many times over.
constexpr size_t kMaxRows = size_t{1} << 17;

// The size is kept with the rows so that a stamp seen again at another size is found anew rather
// than handing back rows of the wrong count.
struct Entry {
    int width = 0, height = 0;
    std::vector<RowExtent> rows;
};

struct Cache {
    std::unordered_map<uint64_t, Entry> entries;
    size_t rows = 0;
};

}  // namespace

const RowExtent* rowExtentsOf(uint64_t stamp, const uint16_t* pixels, int width, int height, ptrdiff_t pitch) {
    if (width <= 0 || height <= 0 || width > UINT16_MAX || !pixels) return nullptr;
    // Each thread has its own cache, so no lock is taken.
    thread_local Cache cache;
    if (auto it = cache.entries.find(stamp); it != cache.entries.end()) {
        if (it->second.width == width && it->second.height == height) return it->second.rows.data();
        // A kept entry of another size is dropped and its rows taken off the total before the new
        // one is built.
        cache.rows -= it->second.rows.size();
        cache.entries.erase(it);
    }
    // Passing the limit empties the whole cache, which frees the rows behind every pointer handed
    // out before.
    if (cache.rows + static_cast<size_t>(height) > kMaxRows) {
        cache.entries.clear();
        cache.rows = 0;
    }
    Entry& entry = cache.entries[stamp];
    entry.width = width;
    entry.height = height;
    entry.rows.resize(static_cast<size_t>(height));
    findRowExtents4444(pixels, width, height, pitch, entry.rows.data());
    cache.rows += entry.rows.size();
    return entry.rows.data();
}

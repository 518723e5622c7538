// MemoryManager's free-block index, kept apart from the allocator and compactor that use it. Only
// memory_manager.cpp includes it: its members are inline because the allocation and free paths
// call them on every block. Invariant: it holds exactly the arena's free blocks, by (length, offset),
// in storage sized for the most free blocks the arena can hold and touched when the arena is made,
// so no collection's sweep grows it into fresh memory.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "runtime/memory_manager.h"

// The allocation and free paths are a handful of small steps; flattening them into their two
// callers saves more than the steps themselves cost.
#define BRINDLEX_HOT [[gnu::always_inline]] inline

// The free blocks by (length, offset): the smallest qualifying length first, and among equal
// lengths the lowest address, which is the best fit the policy asks for. Lengths up to kSmallMax
// have a bin each. A bin keeps its kSlots lowest offsets sorted in a small inline array, updated
// without branches (whether a bin is empty is a coin toss for the branch predictor), and any more
// in a min-heap of offsets whose blocks keep their heap position in their second word. The heaps
// share one store, a segment each: free blocks never touch, so an arena of S bytes holds at most
// (S + kMinBlock) / (2 kMinBlock) of them, and a store twice that always has room to move a growing
// segment to its end (packing the segments first when the end is reached). A bitmap (and a summary
// word over its words) finds the next non-empty bin. Longer blocks (the tail, big holes) are few
// and live in a sorted vector of (length, offset) keys, reserved for as many as the arena holds.
class MemoryManager::Index {
public:
    static constexpr size_t kSmallMax = 4096;
    static constexpr size_t kNone = ~size_t{0};

    Index() { reset(nullptr, 0); }

    // Empties the index for an arena of `arenaSize` bytes; the storage is made (and its pages
    // touched) here, when the arena is, or kept when its size already fits.
    void reset(uint8_t* arena, size_t arenaSize) {
        m_arena = arena;
        for (Bin& bin : m_bins) std::fill(std::begin(bin.slots), std::end(bin.slots), kEmpty);
        for (Rest& rest : m_rest) rest = Rest{};
        m_storeEnd = 0;
        std::fill(std::begin(m_occupied), std::end(m_occupied), 0);
        m_occupiedWords = 0;
        const size_t mostFree = arenaSize == 0 ? 0 : (arenaSize + kMinBlock) / (2 * kMinBlock) + 1;
        if (m_store.size() != 2 * mostFree) {
            std::vector<uint32_t>(2 * mostFree, 0).swap(m_store);
            m_large = std::vector<uint64_t>();
            const size_t mostLarge = arenaSize / (kSmallMax + kGranule + kMinBlock) + 1;
            m_large.resize(arenaSize == 0 ? 0 : mostLarge);  // touched now, kept by clear
        }
        m_large.clear();
    }

    // Counted, not kept: only the checks ask.
    [[nodiscard]] size_t size() const {
        size_t count = m_large.size();
        for (size_t b = 0; b < kBins; ++b) {
            count += static_cast<size_t>(std::count_if(std::begin(m_bins[b].slots), std::end(m_bins[b].slots),
                                                       [](uint32_t slot) { return slot != kEmpty; }));
            count += m_rest[b].size;
        }
        return count;
    }

    BRINDLEX_HOT void insert(size_t offset, size_t length) {
        if (length > kSmallMax) [[unlikely]] {
            insertLarge(offset, length);
            return;
        }
        const size_t b = length / kGranule;
        uint32_t* slots = m_bins[b].slots;
        const auto o = static_cast<uint32_t>(offset);
        const uint32_t spill = slots[kSlots - 1];
        if (o > spill) [[unlikely]] {
            pushRest(b, o);  // a crowded bin (its slots are full), and o is not among its lowest
            return;
        }
        // Sorted insert: below o a slot keeps its offset, at o's place o, above it the one below.
        uint32_t below = 0;
        for (size_t i = 0; i < kSlots; ++i) {
            const uint32_t slot = slots[i];
            slots[i] = std::min(slot, std::max(o, below));
            below = slot;
        }
        if (spill != kEmpty) [[unlikely]] pushRest(b, spill);
        m_occupied[b / 64] |= uint64_t{1} << (b % 64);
        m_occupiedWords |= uint64_t{1} << (b / 64);
    }

    BRINDLEX_HOT void erase(size_t offset, size_t length) {
        if (length > kSmallMax) [[unlikely]] {
            m_large.erase(std::lower_bound(m_large.begin(), m_large.end(), largeKey(length, offset)));
            return;
        }
        const size_t b = length / kGranule;
        const auto o = static_cast<uint32_t>(offset);
        // The slots hold the bin's lowest offsets: anything above the last slot is in the heap.
        if (o > m_bins[b].slots[kSlots - 1]) removeRest(b, positionOf(o));
        else eraseSlot(b, o);
    }

    // Erases the block a best fit just answered: the lowest of its length, so a bin drops its first
    // slot without looking for it.
    BRINDLEX_HOT void eraseLowest(size_t offset, size_t length) {
        if (length > kSmallMax) [[unlikely]] {
            erase(offset, length);
            return;
        }
        popFront(length / kGranule, static_cast<uint32_t>(offset));
    }

    // replace, for the block a best fit just answered (a split's remainder takes its place).
    BRINDLEX_HOT void replaceLowest(size_t oldOffset, size_t oldLength, size_t offset, size_t length) {
        if (oldLength > kSmallMax) {
            replace(oldOffset, oldLength, offset, length);
            return;
        }
        popFront(oldLength / kGranule, static_cast<uint32_t>(oldOffset));
        insert(offset, length);
    }

    // A run of allocations' usual best fit, taken in one step: when no bin holds a block of `need`
    // bytes or more, the best fit is the shortest long block (the first key), and a split from its
    // low end that leaves it long keeps it first (shorter, so still the smallest key). Answers the
    // block's offset with its length before the split, the split recorded here; or kNone, changing
    // nothing, for any other case (bestFit then answers).
    [[nodiscard]] BRINDLEX_HOT size_t carveFirstLarge(size_t need, size_t* length) {
        if (need > kSmallMax || m_large.empty() || firstOccupied(need / kGranule) != kNone) return kNone;
        const uint64_t first = m_large.front();
        const auto found = static_cast<size_t>(first >> 32);
        if (found - need <= kSmallMax) return kNone;  // found > kSmallMax >= need: no wrap
        const auto offset = static_cast<size_t>(first & 0xFFFFFFFFu);
        m_large.front() = largeKey(found - need, offset + need);
        *length = found;
        return offset;
    }

    // One free block becomes another (a split's remainder, a merge): erase and insert in one step,
    // so a long block that stays long slides to its new place in the sorted keys.
    BRINDLEX_HOT void replace(size_t oldOffset, size_t oldLength, size_t offset, size_t length) {
        if (oldLength <= kSmallMax || length <= kSmallMax) {
            erase(oldOffset, oldLength);
            insert(offset, length);
            return;
        }
        const uint64_t key = largeKey(length, offset);
        auto at = lowerBoundLarge(largeKey(oldLength, oldOffset));
        if (key < *at) {
            for (; at != m_large.begin() && *(at - 1) > key; --at) *at = *(at - 1);
        } else {
            for (; at + 1 != m_large.end() && *(at + 1) < key; ++at) *at = *(at + 1);
        }
        *at = key;
    }

    // Offset of the best fit for `need`, or kNone; its length in `length`.
    [[nodiscard]] BRINDLEX_HOT size_t bestFit(size_t need, size_t* length) const {
        if (need <= kSmallMax) {
            const size_t b = firstOccupied(need / kGranule);
            if (b != kNone) {
                *length = b * kGranule;
                return m_bins[b].slots[0];
            }
        }
        const auto it = lowerBoundLarge(largeKey(need, 0));
        if (it == m_large.end()) return kNone;
        *length = static_cast<size_t>(*it >> 32);
        return static_cast<size_t>(*it & 0xFFFFFFFFu);
    }

    // The same, passing over the two skip offsets.
    [[nodiscard]] size_t bestFit(size_t need, size_t skipA, size_t skipB, size_t* length) const {
        if (need <= kSmallMax) {
            for (size_t b = firstOccupied(need / kGranule); b != kNone; b = firstOccupied(b + 1)) {
                const size_t found = lowestInBin(b, skipA, skipB);
                if (found != kNone) {
                    *length = b * kGranule;
                    return found;
                }
            }
        }
        for (auto it = std::lower_bound(m_large.begin(), m_large.end(), largeKey(need, 0)); it != m_large.end(); ++it) {
            const size_t offset = static_cast<size_t>(*it & 0xFFFFFFFFu);
            if (offset != skipA && offset != skipB) {
                *length = static_cast<size_t>(*it >> 32);
                return offset;
            }
        }
        return kNone;
    }

    [[nodiscard]] bool holds(size_t offset, size_t length) const {
        if (length > kSmallMax) return std::binary_search(m_large.begin(), m_large.end(), largeKey(length, offset));
        const size_t b = length / kGranule;
        const uint32_t* slots = m_bins[b].slots;
        if (std::find(slots, slots + kSlots, offset) != slots + kSlots) return true;
        if (m_rest[b].size == 0) return false;
        const size_t at = positionOf(offset);
        return at < m_rest[b].size && restData(b)[at] == offset;
    }

    // Every bin's slots sorted with the empty ones last, a heap only behind full slots and above
    // them, heap order in every bin, every heap's segment inside the store's used part and apart
    // from the others', the long keys sorted, and the bitmap marks exactly the non-empty bins (its
    // summary exactly the non-zero words).
    [[nodiscard]] bool ordered() const {
        if (!std::is_sorted(m_large.begin(), m_large.end())) return false;
        std::vector<const Rest*> segments;
        for (const Rest& rest : m_rest) {
            if (rest.size > rest.capacity || rest.begin + rest.capacity > m_storeEnd) return false;
            if (rest.capacity > 0) segments.push_back(&rest);
        }
        std::sort(segments.begin(), segments.end(), [](const Rest* a, const Rest* b) { return a->begin < b->begin; });
        for (size_t i = 1; i < segments.size(); ++i) {
            if (segments[i - 1]->begin + segments[i - 1]->capacity > segments[i]->begin) return false;
        }
        for (size_t w = 0; w < std::size(m_occupied); ++w) {
            if (((m_occupiedWords >> w) & 1) != (m_occupied[w] != 0 ? 1u : 0u)) return false;
        }
        for (size_t b = 0; b < kBins; ++b) {
            const uint32_t* slots = m_bins[b].slots;
            const uint32_t* rest = restData(b);
            const size_t restSize = m_rest[b].size;
            const bool marked = (m_occupied[b / 64] >> (b % 64)) & 1;
            if (marked != (slots[0] != kEmpty)) return false;
            for (size_t i = 1; i < kSlots; ++i) {
                if (slots[i] <= slots[i - 1] && slots[i] != kEmpty) return false;
            }
            if (restSize > 0 && (slots[kSlots - 1] == kEmpty || rest[0] <= slots[kSlots - 1])) return false;
            for (size_t i = 1; i < restSize; ++i) {
                if (rest[i] < rest[(i - 1) / 2]) return false;
            }
        }
        return true;
    }

private:
    static constexpr size_t kBins = kSmallMax / kGranule + 1;
    static constexpr size_t kSlots = 4;
    static constexpr uint32_t kEmpty = ~uint32_t{0};  // above every offset: arenas stay below 4 GB

    static constexpr size_t kFirstRest = 16;  // a heap's first segment, in offsets

    struct alignas(kSlots * sizeof(uint32_t)) Bin {
        uint32_t slots[kSlots];  // ascending, kEmpty past the last
    };

    // A bin's heap: its segment of the store and how much of it is used.
    struct Rest {
        uint32_t begin = 0;
        uint32_t size = 0;
        uint32_t capacity = 0;
    };

    static uint64_t largeKey(size_t length, size_t offset) {
        return (static_cast<uint64_t>(length) << 32) | static_cast<uint64_t>(offset);
    }

    size_t& positionWord(size_t offset) const { return *reinterpret_cast<size_t*>(m_arena + offset + kWord); }
    size_t positionOf(size_t offset) const { return positionWord(offset); }

    // lower_bound over the long keys. A run of allocations carves the shortest long block, which
    // stays first while it shrinks: that case answers without the search.
    [[nodiscard]] BRINDLEX_HOT std::vector<uint64_t>::const_iterator lowerBoundLarge(uint64_t key) const {
        if (!m_large.empty() && m_large.front() >= key) return m_large.begin();
        return std::lower_bound(m_large.begin(), m_large.end(), key);
    }
    [[nodiscard]] BRINDLEX_HOT std::vector<uint64_t>::iterator lowerBoundLarge(uint64_t key) {
        if (!m_large.empty() && m_large.front() >= key) return m_large.begin();
        return std::lower_bound(m_large.begin(), m_large.end(), key);
    }

    void insertLarge(size_t offset, size_t length) {
        const uint64_t key = largeKey(length, offset);
        m_large.insert(std::lower_bound(m_large.begin(), m_large.end(), key), key);
    }

    // Drops `o` from bin b's slots: the slots above it move down one, and the last takes the heap's
    // smallest, if the bin has a heap (only a bin whose slots were full can).
    BRINDLEX_HOT void eraseSlot(size_t b, uint32_t o) {
        uint32_t* slots = m_bins[b].slots;
        const uint32_t last = slots[kSlots - 1];
        for (size_t i = 0; i + 1 < kSlots; ++i) slots[i] = slots[i] < o ? slots[i] : slots[i + 1];
        slots[kSlots - 1] = kEmpty;
        if (last != kEmpty && m_rest[b].size > 0) [[unlikely]] {
            slots[kSlots - 1] = restData(b)[0];
            removeRest(b, 0);
        }
        m_occupied[b / 64] &= ~(uint64_t{slots[0] == kEmpty} << (b % 64));
        m_occupiedWords &= ~(uint64_t{m_occupied[b / 64] == 0} << (b / 64));
    }

    // Drops bin b's first slot, `o`: the others move down one, and the last takes the heap's
    // smallest, if the bin has a heap (then its slots were full).
    BRINDLEX_HOT void popFront(size_t b, [[maybe_unused]] uint32_t o) {
        uint32_t* slots = m_bins[b].slots;
        assert(slots[0] == o && "the best fit is its bin's first slot");
        static_assert(kSlots == 4);
        slots[0] = slots[1];
        slots[1] = slots[2];
        slots[2] = slots[3];
        slots[3] = kEmpty;
        if (m_rest[b].size > 0) [[unlikely]] {
            slots[kSlots - 1] = restData(b)[0];
            removeRest(b, 0);
        }
        m_occupied[b / 64] &= ~(uint64_t{slots[0] == kEmpty} << (b % 64));
        m_occupiedWords &= ~(uint64_t{m_occupied[b / 64] == 0} << (b / 64));
    }

    uint32_t* restData(size_t b) { return m_store.data() + m_rest[b].begin; }
    const uint32_t* restData(size_t b) const { return m_store.data() + m_rest[b].begin; }

    void place(uint32_t* rest, size_t at, uint32_t offset) const {
        rest[at] = offset;
        positionWord(offset) = at;
    }

    void pushRest(size_t b, uint32_t offset) {
        if (m_rest[b].size == m_rest[b].capacity) [[unlikely]] growRest(b);
        const size_t at = m_rest[b].size++;
        restData(b)[at] = offset;
        siftUp(restData(b), at);
    }

    // Drops the heap entry at `at`; the last entry fills the place and sifts whichever way it must.
    void removeRest(size_t b, size_t at) {
        uint32_t* rest = restData(b);
        const size_t size = --m_rest[b].size;
        const uint32_t last = rest[size];
        if (at < size) {
            rest[at] = last;
            if (at > 0 && rest[(at - 1) / 2] > last) siftUp(rest, at);
            else siftDown(rest, size, at);
        }
    }

    void siftUp(uint32_t* rest, size_t at) const {
        const uint32_t offset = rest[at];
        while (at > 0 && rest[(at - 1) / 2] > offset) {
            place(rest, at, rest[(at - 1) / 2]);
            at = (at - 1) / 2;
        }
        place(rest, at, offset);
    }

    void siftDown(uint32_t* rest, size_t size, size_t at) const {
        const uint32_t offset = rest[at];
        for (;;) {
            size_t child = 2 * at + 1;
            if (child >= size) break;
            if (child + 1 < size && rest[child + 1] < rest[child]) ++child;
            if (rest[child] >= offset) break;
            place(rest, at, rest[child]);
            at = child;
        }
        place(rest, at, offset);
    }

    // Bin b's heap is full: its segment moves to the store's end with twice the room, the segments
    // packed first when the end has no room left. The bound on free blocks leaves the packed store
    // at least half empty; only an index of a broken arena (a test's) can outgrow it, and then the
    // store grows.
    [[gnu::noinline]] void growRest(size_t b) {
        Rest& rest = m_rest[b];
        const size_t want = std::max<size_t>(kFirstRest, 2 * size_t{rest.capacity});
        if (m_storeEnd + want > m_store.size()) packRest();
        if (m_storeEnd + rest.size + 1 > m_store.size()) m_store.resize(std::max(2 * m_store.size(), 2 * want));
        const size_t capacity = std::min(want, m_store.size() - m_storeEnd);
        std::memcpy(m_store.data() + m_storeEnd, restData(b), rest.size * sizeof(uint32_t));
        rest.begin = static_cast<uint32_t>(m_storeEnd);
        rest.capacity = static_cast<uint32_t>(capacity);
        m_storeEnd += capacity;
    }

    // Slides every heap's entries to the store's start, in store order, each segment as long as
    // its heap.
    void packRest() {
        size_t order[kBins];
        size_t count = 0;
        for (size_t b = 0; b < kBins; ++b) {
            if (m_rest[b].size > 0) order[count++] = b;
            else m_rest[b] = Rest{};
        }
        std::sort(order, order + count, [this](size_t x, size_t y) { return m_rest[x].begin < m_rest[y].begin; });
        size_t end = 0;
        for (size_t i = 0; i < count; ++i) {
            Rest& rest = m_rest[order[i]];
            std::memmove(m_store.data() + end, restData(order[i]), rest.size * sizeof(uint32_t));
            rest.begin = static_cast<uint32_t>(end);
            rest.capacity = rest.size;
            end += rest.size;
        }
        m_storeEnd = end;
    }

    // With at most two offsets skipped, the answer is among a bin's three lowest, all in its slots.
    size_t lowestInBin(size_t b, size_t skipA, size_t skipB) const {
        static_assert(kSlots >= 3);
        for (const uint32_t slot : m_bins[b].slots) {
            if (slot == kEmpty) break;
            if (slot != skipA && slot != skipB) return slot;
        }
        return kNone;
    }

    [[nodiscard]] BRINDLEX_HOT size_t firstOccupied(size_t from) const {
        size_t word = from / 64;
        if (word >= std::size(m_occupied)) return kNone;
        const uint64_t bits = m_occupied[word] & (~uint64_t{0} << (from % 64));
        if (bits != 0) return word * 64 + static_cast<size_t>(std::countr_zero(bits));
        const uint64_t later = m_occupiedWords & (~uint64_t{1} << word);  // the words above `word`
        if (later == 0) return kNone;
        word = static_cast<size_t>(std::countr_zero(later));
        return word * 64 + static_cast<size_t>(std::countr_zero(m_occupied[word]));
    }

    uint8_t* m_arena = nullptr;
    Bin m_bins[kBins];
    Rest m_rest[kBins];
    std::vector<uint32_t> m_store;  // the heaps' segments
    size_t m_storeEnd = 0;          // segments lie below it; above it the store is unused
    uint64_t m_occupied[(kBins + 63) / 64] = {};
    uint64_t m_occupiedWords = 0;  // bit w: m_occupied[w] is not zero
    static_assert((kBins + 63) / 64 <= 64, "the summary word covers every bitmap word");
    std::vector<uint64_t> m_large;  // sorted; its capacity holds every long block the arena can
};

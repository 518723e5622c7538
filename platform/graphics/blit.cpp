// The copiers of blit.h. One loop shape serves them all: rows of contiguous (or reversed)
// destination pixels run straight; column stepping (the quarter turns) goes in small tiles so the
// destination is written contiguously while the tile's source rows stay in cache. The blends and
// keyed copies that work a row at a time (blends in runs by alpha) take quarter turns through
// turned strips instead. Every path writes exactly what the pixel-by-pixel loop writes.
#include "platform/graphics/blit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/graphics/draw_tally.h"
#include "platform/graphics/shapes.h"

namespace {

constexpr int kTileRows = 16;
constexpr int kTileColumns = 64;

// The loops below copy the steps into locals and take restrict pointers: the build has no strict
// aliasing, so without them every pixel store could change the steps or the source and nothing
// would vectorise. Only the in-order loop may see source and destination overlap.
// Inlined into each build of the public copiers, so every one gets its own instruction set.
#define BX_INLINE inline __attribute__((always_inline))

template <class Src, class Op>
BX_INLINE void forwardRun(const Src* __restrict in, uint16_t* __restrict out, int n, Op op) {
    for (int c = 0; c < n; ++c) op(out[c], in[c]);
}
template <class Src, class Op>
BX_INLINE void backwardRun(const Src* __restrict in, uint16_t* __restrict out, int n, Op op) {
    for (int c = 0; c < n; ++c) op(out[-c], in[c]);
}
template <class Src, class Op>
BX_INLINE void columnRun(const Src* __restrict in, ptrdiff_t inStep, uint16_t* __restrict out, ptrdiff_t outStep, int n, Op op) {
    for (int r = 0; r < n; ++r) op(out[r * outStep], in[r * inStep]);
}

// An 8 x 8 block of 16-bit pixels turned over its diagonal: out[c][r] = in[r * stride + c], or
// with `reversed` out[c][7 - r], so every destination run can be written forwards.
// Rows of the result go to out + i * outStride. Reversed is the same turn of the rows read
// bottom up, so it costs no shuffles of its own.
BX_INLINE void transpose8x8(const uint16_t* in, ptrdiff_t stride, uint16_t* out, ptrdiff_t outStride, bool reversed) {
#if defined(__SSE2__)
    __m128i r[8];
    for (int i = 0; i < 8; ++i)
        r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (reversed ? 7 - i : i) * stride));
    const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    const __m128i c[8] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4), _mm_unpacklo_epi64(b1, b5),
                          _mm_unpackhi_epi64(b1, b5), _mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6),
                          _mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7)};
    for (int i = 0; i < 8; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * outStride), c[i]);
#else
    for (int rr = 0; rr < 8; ++rr)
        for (int cc = 0; cc < 8; ++cc) out[cc * outStride + (reversed ? 7 - rr : rr)] = in[rr * stride + cc];
#endif
}

// Quarter turns of 16-bit sources (rowStep +-1): whole 8 x 8 blocks are transposed in registers,
// then each block column is one contiguous run of 8 destination pixels; the ragged edges go
// column by column.
// With kStore (a plain copy) the transposed rows are stored straight into the destination.
template <bool kStore, class Op>
BX_INLINE void runTransposed(const uint16_t* src, uint16_t* dst, const BlitSteps& steps, Op op) {
    const int width = steps.width, height = steps.height;
    const ptrdiff_t stride = steps.sourceStride, pixelStep = steps.pixelStep, rowStep = steps.rowStep;
    const int fullRows = height & ~7, fullColumns = width & ~7;
    constexpr int kBlock = 8;
    uint16_t block[8][8];
    const bool reversed = rowStep == -1;
    // Source columns go in bands of 64: the band's 64 destination rows, a cache line each, stay in
    // L1 while the blocks down the source fill them 16 bytes at a time.
    constexpr int kBand = 64;
    for (int band = 0; band < fullColumns; band += kBand) {
        const int bandEnd = std::min(band + kBand, fullColumns);
        for (int r0 = 0; r0 < fullRows; r0 += 8) {
            for (int c0 = band; c0 < bandEnd; c0 += 8) {
                if constexpr (kStore) {
                    transpose8x8(src + r0 * stride + c0, stride,
                                 dst + c0 * pixelStep + r0 * rowStep - (reversed ? 7 : 0), pixelStep, reversed);
                    continue;
                }
                transpose8x8(src + r0 * stride + c0, stride, &block[0][0], 8, reversed);
                for (int c = 0; c < 8; ++c) {
                    uint16_t* out = dst + (c0 + c) * pixelStep + r0 * rowStep + (reversed ? -7 : 0);
                    forwardRun(block[c], out, kBlock, op);
                }
            }
        }
    }
    for (int r0 = 0; r0 < fullRows; r0 += 8)
        for (int c = fullColumns; c < width; ++c)
            columnRun(src + r0 * stride + c, stride, dst + c * pixelStep + r0 * rowStep, rowStep, 8, op);
    if (fullRows == height) return;
    for (int c = 0; c < width; ++c)
        columnRun(src + fullRows * stride + c, stride, dst + c * pixelStep + fullRows * rowStep, rowStep,
                  height - fullRows, op);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define BX_HAS_TURN_AVX2 1
#define BX_UNROLL _Pragma("GCC unroll 32")
// The plain copy's quarter turn in square blocks, the widest the processor has: 32 x 32 with
// AVX-512, 16 x 16 with AVX2. Block kernels below take the block's source rows from in, in + stride,
// ... (a negative stride reads them bottom up, the reversed turn) and write transposed row k to
// out + k * outStride. Three unpack stages transpose 8 x 8 tiles inside each 128-bit lane; lane
// exchanges put a source column's tiles side by side, so every destination row takes whole stores.
// Not inlined: the calls are per block, and inlined into the block loops the row addresses were
// kept as separate induction variables and spilled.
__attribute__((target("avx2"), noinline)) void transpose16x16(const uint16_t* in, ptrdiff_t stride, uint16_t* out,
                                                              ptrdiff_t outStride, const uint16_t* next) {
    __m256i a[16], b[16], c[16];
    BX_UNROLL for (int i = 0; i < 16; i += 2) {
        _mm_prefetch(reinterpret_cast<const char*>(next + i * stride), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(next + (i + 1) * stride), _MM_HINT_T0);
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i * stride));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + (i + 1) * stride));
        a[i] = _mm256_unpacklo_epi16(x, y);
        a[i + 1] = _mm256_unpackhi_epi16(x, y);
    }
    BX_UNROLL for (int g = 0; g < 16; g += 4) {
        BX_UNROLL for (int h = 0; h < 2; ++h) {
            b[g + 2 * h] = _mm256_unpacklo_epi32(a[g + h], a[g + 2 + h]);
            b[g + 2 * h + 1] = _mm256_unpackhi_epi32(a[g + h], a[g + 2 + h]);
        }
    }
    BX_UNROLL for (int g = 0; g < 16; g += 8) {
        BX_UNROLL for (int h = 0; h < 4; ++h) {
            c[g + 2 * h] = _mm256_unpacklo_epi64(b[g + h], b[g + 4 + h]);
            c[g + 2 * h + 1] = _mm256_unpackhi_epi64(b[g + h], b[g + 4 + h]);
        }
    }
    // c[k] (rows 0-7) and c[8 + k] (rows 8-15) hold column k in their low lanes, column 8 + k in the high.
    BX_UNROLL for (int k = 0; k < 8; ++k) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k * outStride),
                            _mm256_permute2x128_si256(c[k], c[k + 8], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (k + 8) * outStride),
                            _mm256_permute2x128_si256(c[k], c[k + 8], 0x31));
    }
}

// GCC 12 takes the placeholder its AVX-512 intrinsics pass for the unused merge source for an
// uninitialised read.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw"), noinline)) void transpose32x32(const uint16_t* in, ptrdiff_t stride,
                                                                          uint16_t* out, ptrdiff_t outStride,
                                                                          const uint16_t* next, uint32_t keep) {
    __m512i a[32], b[32];
    BX_UNROLL for (int i = 0; i < 32; i += 2) {
        _mm_prefetch(reinterpret_cast<const char*>(next + i * stride), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(next + (i + 1) * stride), _MM_HINT_T0);
        const __m512i x = _mm512_maskz_loadu_epi16(keep, in + i * stride);
        const __m512i y = _mm512_maskz_loadu_epi16(keep, in + (i + 1) * stride);
        a[i] = _mm512_unpacklo_epi16(x, y);
        a[i + 1] = _mm512_unpackhi_epi16(x, y);
    }
    BX_UNROLL for (int g = 0; g < 32; g += 4) {
        BX_UNROLL for (int h = 0; h < 2; ++h) {
            b[g + 2 * h] = _mm512_unpacklo_epi32(a[g + h], a[g + 2 + h]);
            b[g + 2 * h + 1] = _mm512_unpackhi_epi32(a[g + h], a[g + 2 + h]);
        }
    }
    BX_UNROLL for (int g = 0; g < 32; g += 8) {
        BX_UNROLL for (int h = 0; h < 4; ++h) {
            a[g + 2 * h] = _mm512_unpacklo_epi64(b[g + h], b[g + 4 + h]);
            a[g + 2 * h + 1] = _mm512_unpackhi_epi64(b[g + h], b[g + 4 + h]);
        }
    }
    // a[8g + k] holds rows 8g..8g+7 of column 8L + k in lane L: two rounds of lane exchanges gather
    // each column's four tiles.
    BX_UNROLL for (int k = 0; k < 8; ++k) {
        const __m512i lanes01of01 = _mm512_shuffle_i64x2(a[k], a[8 + k], 0x44);
        const __m512i lanes23of01 = _mm512_shuffle_i64x2(a[k], a[8 + k], 0xEE);
        const __m512i lanes01of23 = _mm512_shuffle_i64x2(a[16 + k], a[24 + k], 0x44);
        const __m512i lanes23of23 = _mm512_shuffle_i64x2(a[16 + k], a[24 + k], 0xEE);
        const __m512i turned[4] = {
            _mm512_shuffle_i64x2(lanes01of01, lanes01of23, 0x88), _mm512_shuffle_i64x2(lanes01of01, lanes01of23, 0xDD),
            _mm512_shuffle_i64x2(lanes23of01, lanes23of23, 0x88), _mm512_shuffle_i64x2(lanes23of01, lanes23of23, 0xDD)};
        BX_UNROLL for (int q = 0; q < 4; ++q) {
            if (keep >> (k + 8 * q) & 1) _mm512_storeu_si512(out + (k + 8 * q) * outStride, turned[q]);
        }
    }
}
#pragma GCC diagnostic pop

// Where the blocks of one side of n pixels (n >= side) start: from the first start `aligned` on,
// whole blocks side by side. Without `masked`, a block flush with each end the whole ones leave
// short of overlaps its neighbour (a plain copy writes the shared pixels twice with the same value).
// With it, the blocks go on in steps of side from the aligned start before the first pixel to past
// the last, and keep(i) names the pixels of block i inside the side, which alone its kernel reads
// and writes.
struct BlockStarts {
    int aligned, n, side;
    bool masked;
    [[nodiscard]] int head() const { return aligned > 0 ? 1 : 0; }
    [[nodiscard]] int whole() const { return (n - aligned) / side; }
    [[nodiscard]] int count() const {
        return masked ? (n - at(0) + side - 1) / side : head() + whole() + (aligned + whole() * side < n ? 1 : 0);
    }
    [[nodiscard]] int at(int i) const {
        const int j = i - head();
        if (masked) return aligned + j * side;
        return j < 0 ? 0 : j < whole() ? aligned + j * side : n - side;
    }
    [[nodiscard]] uint32_t keep(int i) const {
        const int start = at(i), from = std::max(0, -start), to = std::min(side, n - start);
        return static_cast<uint32_t>((uint64_t{1} << to) - (uint64_t{1} << from));
    }
};

// Pixels from p to the next 64-byte line, for the block starts that load or store whole lines.
int pixelsToLine(uintptr_t address) { return static_cast<int>((64 - (address & 63)) & 63) / 2; }

// The plain copy's quarter turn (width and height at least kSide) in kSide x kSide blocks, in bands
// of one block column. Block columns start where the source rows' loads are whole lines and block
// rows where the destination rows' stores are (the same for every row when the strides are whole
// lines, as a screen's are), so each line is read and written once. With kMasked the kernel takes
// the block's columns to keep, and the block columns at the ends reach past the picture rather
// than overlap: their pointers may lie outside it, but their kernels touch only the columns inside.
template <int kSide, bool kMasked, class Turn>
BX_INLINE void copyTurnedInBlocks(const uint16_t* src, uint16_t* dst, const BlitSteps& steps, Turn turn) {
    const ptrdiff_t stride = steps.sourceStride, pixelStep = steps.pixelStep, rowStep = steps.rowStep;
    const bool reversed = rowStep == -1;
    // A block's destination rows start at dst + r0 * rowStep, or kSide - 1 before it reversed.
    const uintptr_t firstStore = reinterpret_cast<uintptr_t>(dst) - (reversed ? sizeof(uint16_t) * (kSide - 1) : 0);
    const int toLine = pixelsToLine(firstStore) % kSide;
    const int alignedRow = reversed ? (kSide - toLine) % kSide : toLine;
    const int alignedColumn = pixelsToLine(reinterpret_cast<uintptr_t>(src)) % kSide;
    const BlockStarts columns{kMasked ? alignedColumn : std::min(alignedColumn, steps.width - kSide), steps.width,
                              kSide, kMasked};
    const BlockStarts rows{std::min(alignedRow, steps.height - kSide), steps.height, kSide, false};
    // Each block is turned with the next one's first source row, which its kernel prefetches: down
    // a band the rows are a line each, too far apart for the processor to see them coming. Block
    // columns that overlap go down together, so the lines they share are read and written while
    // in L1.
    const int nc = columns.count(), nr = rows.count();
    const uint16_t* pendingIn = nullptr;
    uint16_t* pendingOut = nullptr;
    uint32_t pendingKeep = 0;
    const auto flush = [&](const uint16_t* next) {
        if constexpr (kMasked) turn(pendingIn, reversed ? -stride : stride, pendingOut, pixelStep, next, pendingKeep);
        else turn(pendingIn, reversed ? -stride : stride, pendingOut, pixelStep, next);
    };
    const auto visit = [&](int i, int r0) {
        const int c0 = columns.at(i);
        const uint16_t* in = src + (reversed ? r0 + kSide - 1 : r0) * stride + c0;
        if (pendingIn) flush(in);
        pendingIn = in;
        pendingOut = dst + c0 * pixelStep + r0 * rowStep - (reversed ? kSide - 1 : 0);
        pendingKeep = columns.keep(i);
    };
    for (int first = 0, end = 1; first < nc; first = end++) {
        while (end < nc && columns.at(end) - columns.at(end - 1) < kSide) ++end;
        for (int j = 0; j < nr; ++j)
            for (int i = first; i < end; ++i) visit(i, rows.at(j));
    }
    flush(pendingIn);
}

bool hasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
bool hasAvx512() {
    static const bool has =
        (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"));
    return has;
}
#endif

template <class Src, class Op>
BX_INLINE void runBlit(const Src* src, uint16_t* dst, const BlitSteps& steps, Op op) {
    const int width = steps.width, height = steps.height;
    const ptrdiff_t stride = steps.sourceStride, pixelStep = steps.pixelStep, rowStep = steps.rowStep;
    if (width <= 0 || height <= 0) return;
    if (steps.inOrder) {
        for (int r = 0; r < height; ++r) {
            const Src* in = src + r * stride;
            uint16_t* out = dst + r * rowStep;
            for (int c = 0; c < width; ++c) op(out[c * pixelStep], in[c]);
        }
        return;
    }
    if (pixelStep == 1 || pixelStep == -1) {
        for (int r = 0; r < height; ++r) {
            if (pixelStep == 1) forwardRun(src + r * stride, dst + r * rowStep, width, op);
            else backwardRun(src + r * stride, dst + r * rowStep, width, op);
        }
        return;
    }
    if constexpr (sizeof(Src) == 2) {
        if (rowStep == 1 || rowStep == -1) return runTransposed<false>(src, dst, steps, op);
    }
    // Column stepping: each tile column becomes a short contiguous destination run.
    for (int r0 = 0; r0 < height; r0 += kTileRows) {
        const int rows = std::min(kTileRows, height - r0);
        for (int c0 = 0; c0 < width; c0 += kTileColumns) {
            const int end = std::min(c0 + kTileColumns, width);
            for (int c = c0; c < end; ++c) {
                const Src* in = src + r0 * stride + c;
                uint16_t* out = dst + c * pixelStep + r0 * rowStep;
                if (rowStep == 1) columnRun(in, stride, out, ptrdiff_t{1}, rows, op);
                else if (rowStep == -1) columnRun(in, stride, out, ptrdiff_t{-1}, rows, op);
                else columnRun(in, stride, out, rowStep, rows, op);
            }
        }
    }
}

// Quarter turns (row step +-1) for the copiers that work on whole destination rows: eight source
// columns at a time are turned into a strip of eight destination-ordered runs (reversed for row
// step -1), whole 8 x 8 blocks in registers, which rowOp(in, out, n) then writes straight.
template <class RowOp>
BX_INLINE void runTurnedRows(const uint16_t* src, uint16_t* dst, const BlitSteps& steps, RowOp rowOp) {
    constexpr int kStripRows = 256;
    alignas(32) uint16_t strip[8][kStripRows];
    const int width = steps.width, height = steps.height;
    const ptrdiff_t stride = steps.sourceStride, pixelStep = steps.pixelStep, rowStep = steps.rowStep;
    const bool reversed = rowStep == -1;
    for (int r0 = 0; r0 < height; r0 += kStripRows) {
        const int rows = std::min(kStripRows, height - r0), fullRows = rows & ~7;
        for (int c0 = 0; c0 < width; c0 += 8) {
            const int columns = std::min(8, width - c0);
            const uint16_t* in = src + r0 * stride + c0;
            int first = 0;
            if (columns == 8) {
                for (; first < fullRows; first += 8)
                    transpose8x8(in + first * stride, stride, &strip[0][reversed ? rows - 8 - first : first], kStripRows,
                                 reversed);
            }
            for (int i = first; i < rows; ++i)
                for (int c = 0; c < columns; ++c) strip[c][reversed ? rows - 1 - i : i] = in[i * stride + c];
            for (int c = 0; c < columns; ++c) {
                uint16_t* out = dst + (c0 + c) * pixelStep + r0 * rowStep - (reversed ? rows - 1 : 0);
                rowOp(strip[c], out, rows);
            }
        }
    }
}

// Sixteen 16-bit lanes: one AVX2 register, two SSE2 ones in the baseline build.
typedef int16_t Lanes16 __attribute__((vector_size(32)));
typedef uint16_t UnsignedLanes16 __attribute__((vector_size(32)));
// And eight: one SSE2 register.
typedef int16_t Lanes8 __attribute__((vector_size(16)));
typedef uint16_t UnsignedLanes8 __attribute__((vector_size(16)));

// Vectors go by reference between these helpers (all inlined): by value they would change the
// calling convention between the builds.
BX_INLINE void loadLanes(const uint16_t* p, Lanes16& v) { std::memcpy(&v, p, sizeof v); }
BX_INLINE void storeLanes(uint16_t* p, const Lanes16& v) { std::memcpy(p, &v, sizeof v); }

// ARGB4444 pixels over the RGB565 pixels d (a vector of Lanes of them), which take the result. Per
// field, the blend is d + floor((s - d) x alpha / 256) on the field's own value (the in-place form
// masks to the same): at alpha 0 that leaves d, at alpha 15 it is the source's, one step lower where
// the source's is above. Each field's move is added to the packed pixel whole: every field stays in
// its range, so none carries into the next.
template <class Lanes, class UnsignedLanes>
BX_INLINE void blendLanes4444(const uint16_t* __restrict from, Lanes& d) {
    Lanes s;
    std::memcpy(&s, from, sizeof s);
    const UnsignedLanes us = UnsignedLanes(s), ud = UnsignedLanes(d);
    const Lanes a = Lanes((us >> 12) * 17);
    const Lanes sr = Lanes((us >> 7) & 0x1E), sg = Lanes((us >> 2) & 0x3C), sb = Lanes((us << 1) & 0x1E);
    const Lanes dr = Lanes(ud >> 11), dg = Lanes((ud >> 5) & 0x3F), db = Lanes(ud & 0x1F);
    const UnsignedLanes mr = UnsignedLanes(((sr - dr) * a) >> 8), mg = UnsignedLanes(((sg - dg) * a) >> 8),
                        mb = UnsignedLanes(((sb - db) * a) >> 8);
    d = Lanes(ud + (mr << 11) + (mg << 5) + mb);
}

// Sixteen of them, as blendRowInRuns hands a run (its all-opaque flag is not needed).
BX_INLINE void blend16(const uint16_t* __restrict from, Lanes16& d, bool) {
    blendLanes4444<Lanes16, UnsignedLanes16>(from, d);
}

// n pixels in reverse order (out[k] = in[n - 1 - k]): sixteen at a time through a lane shuffle, which
// the plain loop does not become.
BX_INLINE void reverseRun(const uint16_t* __restrict in, uint16_t* __restrict out, int n) {
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        Lanes16 v;
        std::memcpy(&v, in + n - 16 - k, sizeof v);
        v = __builtin_shufflevector(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        std::memcpy(out + k, &v, sizeof v);
    }
    for (; k < n; ++k) out[k] = in[n - 1 - k];
}

// A row blended forwards in runs of 16 by their alpha: kind(run) is -1 for a run with none shown
// (skipped), 1 for one all opaque, 0 for any other; blend(run, pixels, opaque) blends the run over
// its destination pixels, held in a vector. A row's ragged end is the run of its last 16 pixels,
// blended from the destination as it was before the row and stored after it, so the pixels it
// shares with the last whole run get the same value twice; the blended end waits in a register, not
// in a buffer that a wide load would read back through narrower stores. Rows under 16 pixels go
// through a copy padded with transparent pixels.
template <class Src, class Kind, class Blend>
BX_INLINE void blendRowInRuns(const Src* __restrict in, uint16_t* __restrict out, int n, Kind kind, Blend blend) {
    constexpr int kRun = 16;
    if (n < kRun) {
        if (n <= 0) return;
        Src from[kRun] = {};
        uint16_t to[kRun] = {};
        std::memcpy(from, in, sizeof(Src) * static_cast<size_t>(n));
        std::memcpy(to, out, sizeof(uint16_t) * static_cast<size_t>(n));
        const int k = kind(from);
        if (k < 0) return;
        Lanes16 d;
        loadLanes(to, d);
        blend(from, d, k > 0);
        storeLanes(to, d);
        std::memcpy(out, to, sizeof(uint16_t) * static_cast<size_t>(n));
        return;
    }
    const int last = n - kRun;
    const int lastKind = (n % kRun) != 0 ? kind(in + last) : -1;
    Lanes16 end{};
    if (lastKind >= 0) {
        loadLanes(out + last, end);
        blend(in + last, end, lastKind > 0);
    }
    for (int c = 0; c + kRun <= n; c += kRun) {
        const int k = kind(in + c);
        if (k < 0) continue;
        Lanes16 d;
        loadLanes(out + c, d);
        blend(in + c, d, k > 0);
        storeLanes(out + c, d);
    }
    if (lastKind >= 0) storeLanes(out + last, end);
}

// Every run of an ARGB4444 row takes the one blend, whatever its alphas (the extents leave out a
// row's transparent ends): the rows of tiles and sprites change kind from run to run, and a branch
// on it missed cost more than the multiplies it saved.
BX_INLINE int anyRun4444(const uint16_t*) { return 0; }

// Rows of 8 to 15 pixels (narrow pieces, letters) take two runs of 8, the second ending with the
// row, as a longer row's ragged end does, rather than the padded copy.
BX_INLINE void blendRow4444(const uint16_t* __restrict in, uint16_t* __restrict out, int n) {
    constexpr int kHalf = 8;
    if (n >= kHalf && n < 2 * kHalf) {
        Lanes8 first, end;
        std::memcpy(&end, out + n - kHalf, sizeof end);
        blendLanes4444<Lanes8, UnsignedLanes8>(in + n - kHalf, end);
        std::memcpy(&first, out, sizeof first);
        blendLanes4444<Lanes8, UnsignedLanes8>(in, first);
        std::memcpy(out, &first, sizeof first);
        std::memcpy(out + n - kHalf, &end, sizeof end);
        return;
    }
    blendRowInRuns(in, out, n, anyRun4444, blend16);
}

// Sixteen 32-bit lanes: two AVX2 registers.
typedef uint32_t Lanes32 __attribute__((vector_size(64)));

// The kind of sixteen 32-bit ARGB pixels: -1 none shown, 1 all at alpha 255, 0 any other.
BX_INLINE int runKindARGB(const uint32_t* in) {
    uint32_t any = 0, all = 0xFFFFFFFFu;
    for (int i = 0; i < 16; ++i) {
        any |= in[i];
        all &= in[i];
    }
    if ((any >> 24) == 0) return -1;
    return (all >> 24) == 0xFF ? 1 : 0;
}

// Sixteen 32-bit ARGB pixels over the RGB565 pixels d, which take the result: alpha 255 gives the
// colour's RGB565, 0 leaves d, any other moves each field by floor((c - d) x alpha / 256), worked on the fields shifted
// down (the same value as on the fields in place) so every product fits 16 bits.
BX_INLINE void blendARGB16(const uint32_t* __restrict from, Lanes16& d, bool opaque) {
    Lanes32 s;
    std::memcpy(&s, from, sizeof s);
    const Lanes16 cr = __builtin_convertvector((s >> 19) & 0x1F, Lanes16);
    const Lanes16 cg = __builtin_convertvector((s >> 10) & 0x3F, Lanes16);
    const Lanes16 cb = __builtin_convertvector((s >> 3) & 0x1F, Lanes16);
    Lanes16 r = cr, g = cg, b = cb;
    if (!opaque) {
        const Lanes16 a = __builtin_convertvector(s >> 24, Lanes16);
        const Lanes16 dr = (d >> 11) & 0x1F, dg = (d >> 5) & 0x3F, db = d & 0x1F;
        const Lanes16 full = a == 0xFF;
        r = full ? cr : dr + (((cr - dr) * a) >> 8);
        g = full ? cg : dg + (((cg - dg) * a) >> 8);
        b = full ? cb : db + (((cb - db) * a) >> 8);
    }
    d = Lanes16((UnsignedLanes16(r) << 11) | (UnsignedLanes16(g) << 5) | UnsignedLanes16(b));
}

}  // namespace

// Each public copier is built twice, for AVX2 and for the baseline, and picked when the program
// loads: the blends need 32-bit vector multiplies that the baseline lacks. The keyed copy is built
// for AVX-512 (x86-64-v4) as well, where it stores through masks; the blends run slower there.
// Every build writes the same pixels. Not under ThreadSanitizer: the loader runs the picking code
// before the sanitizer's runtime is set up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define BX_COPIER __attribute__((target_clones("avx2", "default")))
#define BX_MASKED_COPIER __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define BX_COPIER
#define BX_MASKED_COPIER
#endif

BX_COPIER void copyPixels(const uint16_t* src, uint16_t* dst, const BlitSteps& steps) {
    tallyDrawn(Copier::kCopy, int64_t{steps.width} * steps.height);
    if (!steps.inOrder && steps.pixelStep == 1 && steps.width > 0) {
        // Short rows (a cached module's) copy faster inline than through memcpy's calls.
        constexpr int kInlineRow = 256;
        const int width = steps.width;
        const size_t bytes = sizeof(uint16_t) * static_cast<size_t>(width);
        const ptrdiff_t stride = steps.sourceStride, rowStep = steps.rowStep;
        const auto copy = [](uint16_t& d, uint16_t s) { d = s; };
        // Whole rows back to back on both sides (a full-screen picture onto the screen): one copy.
        if (stride == width && rowStep == width) {
            std::memcpy(dst, src, bytes * static_cast<size_t>(std::max(steps.height, 0)));
            return;
        }
        for (int r = 0; r < steps.height; ++r) {
            if (width < kInlineRow) forwardRun(src + r * stride, dst + r * rowStep, width, copy);
            else std::memcpy(dst + r * rowStep, src + r * stride, bytes);
        }
        return;
    }
    if (!steps.inOrder && (steps.rowStep == 1 || steps.rowStep == -1) && steps.width > 0 && steps.height > 0) {
        const auto copy = [](uint16_t& d, uint16_t s) { d = s; };
#if defined(BX_HAS_TURN_AVX2)
        if (steps.width >= 32 && steps.height >= 32 && hasAvx512())
            return copyTurnedInBlocks<32, true>(src, dst, steps, transpose32x32);
        if (steps.width >= 16 && steps.height >= 16 && hasAvx2())
            return copyTurnedInBlocks<16, false>(src, dst, steps, transpose16x16);
#endif
        return runTransposed<true>(src, dst, steps, copy);
    }
    runBlit(src, dst, steps, [](uint16_t& d, uint16_t s) { d = s; });
}

BX_MASKED_COPIER void copyKeyedPixels(const uint16_t* src, uint16_t* dst, const BlitSteps& steps) {
    tallyDrawn(Copier::kKeyedCopy, int64_t{steps.width} * steps.height);
    // Always a store (of d itself for the key), so rows vectorise.
    const auto keyed = [](uint16_t& d, uint16_t s) { d = s == kColorKey565 ? d : s; };
    if (!steps.inOrder && steps.pixelStep != 1 && (steps.rowStep == 1 || steps.rowStep == -1))
        return runTurnedRows(src, dst, steps, [&](const uint16_t* in, uint16_t* out, int n) { forwardRun(in, out, n, keyed); });
    runBlit(src, dst, steps, keyed);
}

void blendPixels4444(const uint16_t* src, uint16_t* dst, const BlitSteps& steps) {
    blendPixels4444Within(src, dst, steps, nullptr, 0);
}

BX_COPIER void blendPixels4444Within(const uint16_t* src, uint16_t* dst, const BlitSteps& steps,
                                     const RowExtent* extents, int column) {
    tallyDrawn(Copier::kBlend, int64_t{steps.width} * steps.height);
    // The part of row r to blend: all of it, or its extent moved to the drawn columns and cut to them.
    const auto part = [&](int r, int& from, int& to) {
        from = 0;
        to = steps.width;
        if (!extents) return;
        from = std::max(int{extents[r].first} - column, 0);
        to = std::min(int{extents[r].end} - column, steps.width);
    };
    if (!steps.inOrder && steps.pixelStep == 1) {
        for (int r = 0; r < steps.height; ++r) {
            int from, to;
            part(r, from, to);
            if (from < to) blendRow4444(src + r * steps.sourceStride + from, dst + r * steps.rowStep + from, to - from);
        }
        return;
    }
    if (!steps.inOrder && (steps.rowStep == 1 || steps.rowStep == -1))
        return runTurnedRows(src, dst, steps, blendRow4444);
    if (!steps.inOrder && steps.pixelStep == -1) {
        // Mirrored rows: each piece of a row read backwards into a buffer, then blended forwards in runs.
        constexpr int kPiece = 256;
        alignas(32) uint16_t reversed[kPiece];
        for (int r = 0; r < steps.height; ++r) {
            const uint16_t* in = src + r * steps.sourceStride;
            uint16_t* out = dst + r * steps.rowStep;
            int from, to;
            part(r, from, to);
            for (int c0 = from; c0 < to; c0 += kPiece) {
                const int n = std::min(kPiece, to - c0);
                reverseRun(in + c0, reversed, n);
                blendRow4444(reversed, out - c0 - (n - 1), n);
            }
        }
        return;
    }
    runBlit(src, dst, steps, [](uint16_t& d, uint16_t s) { d = blend4444(d, s); });
}

void findRowExtents4444(const uint16_t* src, int width, int height, ptrdiff_t stride, RowExtent* extents) {
    for (int r = 0; r < height; ++r) {
        const uint16_t* in = src + r * stride;
        int first = 0, end = width;
        while (first < end && (in[first] >> 12) == 0) ++first;
        while (end > first && (in[end - 1] >> 12) == 0) --end;
        extents[r] = first < end ? RowExtent{static_cast<uint16_t>(first), static_cast<uint16_t>(end)} : RowExtent{};
    }
}

BX_COPIER void copyARGBOpaque(const uint32_t* src, uint16_t* dst, const BlitSteps& steps) {
    tallyDrawn(Copier::kARGB, int64_t{steps.width} * steps.height);
    runBlit(src, dst, steps, [](uint16_t& d, uint32_t s) { d = argbTo565(s); });
}

BX_COPIER void blendARGB(const uint32_t* src, uint16_t* dst, const BlitSteps& steps) {
    tallyDrawn(Copier::kARGB, int64_t{steps.width} * steps.height);
    // Selects rather than branches, so rows vectorise.
    const auto blend = [](uint16_t& d, uint32_t s) {
        const uint32_t a = s >> 24;
        const uint16_t c = argbTo565(s);
        const uint16_t mixed = blend565(d, c, static_cast<int32_t>(a));
        d = a == 0xFF ? c : a == 0 ? d : mixed;
    };
    if (steps.inOrder || steps.pixelStep != 1) return runBlit(src, dst, steps, blend);
    for (int r = 0; r < steps.height; ++r)
        blendRowInRuns(src + r * steps.sourceStride, dst + r * steps.rowStep, steps.width, runKindARGB, blendARGB16);
}

BX_COPIER void storeARGB4444(const uint32_t* src, uint16_t* dst, const BlitSteps& steps) {
    tallyDrawn(Copier::kARGB, int64_t{steps.width} * steps.height);
    runBlit(src, dst, steps, [](uint16_t& d, uint32_t s) { d = argbTo4444(s); });
}

const WideningTables& wideningTables() {
    static const WideningTables tables = [] {
        WideningTables t{};
        for (int i = 0; i < 16; ++i) t.from4[i] = static_cast<uint16_t>(i * 17);
        for (int i = 0; i < 32; ++i) t.from5[i] = static_cast<uint16_t>(i * 255 / 31);
        for (int i = 0; i < 64; ++i) t.from6[i] = static_cast<uint16_t>(i * 255 / 63);
        return t;
    }();
    return tables;
}

void widen565(const uint16_t* src, uint32_t* dst, int count, bool keyed) {
    const WideningTables& t = wideningTables();
    for (int i = 0; i < count; ++i) {
        const uint16_t p = src[i];
        dst[i] = keyed && p == kColorKey565
                     ? 0
                     : 0xFF000000u | uint32_t{t.from5[p >> 11]} << 16 | uint32_t{t.from6[(p >> 5) & 0x3F]} << 8 |
                           t.from5[p & 0x1F];
    }
}

void widen4444(const uint16_t* src, uint32_t* dst, int count) {
    const WideningTables& t = wideningTables();
    for (int i = 0; i < count; ++i) {
        const uint16_t p = src[i];
        dst[i] = uint32_t{t.from4[p >> 12]} << 24 | uint32_t{t.from4[(p >> 8) & 0xF]} << 16 |
                 uint32_t{t.from4[(p >> 4) & 0xF]} << 8 | t.from4[p & 0xF];
    }
}

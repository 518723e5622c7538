// String storage, construction, comparison, search and derived Strings. Anything that allocates
// (a new String, a native block, an array) may move every native block: units are copied only
// after the allocation, from `chars` read afresh.
#include "runtime/string.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/array.h"
#include "runtime/heaps.h"
#include "runtime/log.h"
#include "runtime/memory_manager.h"
#include "runtime/method_trace.h"
#include "runtime/number_format.h"
#include "runtime/string_buffer.h"

namespace {

// ASCII-only case folding: only 'A'..'Z' move, by 32 (for example 'Q' 0x51 becomes 'q' 0x71), and
// every other unit, accented letters included, is returned unchanged; foldUpper below is the
// mirror image.
jchar foldLower(jchar c) { return c >= 'A' && c <= 'Z' ? static_cast<jchar>(c + 32) : c; }
jchar foldUpper(jchar c) { return c >= 'a' && c <= 'z' ? static_cast<jchar>(c - 32) : c; }

String* newString() { return new String(); }

// 31 to the k-th power with unsigned wrap-around (modulo 2^32), so it matches the hash arithmetic;
// powerOf31(3) is 29791. Being constexpr, the calls in the hash loops fold to constants.
constexpr uint32_t powerOf31(int k) {
    uint32_t p = 1;
    while (k-- > 0) p *= 31;
    return p;
}

#if defined(__SSE2__)
// Eight units from `at` (which must have eight units behind it) as 16-bit lanes.
__m128i loadUnits(const jchar* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Lane-wise 32-bit product modulo 2^32 (SSE2 multiplies only the even lanes, to 64 bits).
__m128i multiplyLanes(__m128i a, __m128i b) {
    // The even product holds lanes 0 and 2 as 64-bit results and the odd product lanes 1 and 3;
    // the shuffles keep the low 32 bits of each, and unpacklo interleaves them back into lane
    // order 0, 1, 2, 3.
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Bit 2k of the mask set: lane k matched. Answers the lane of the lowest set bit.
jint firstLane(int mask) { return std::countr_zero(static_cast<unsigned>(mask)) >> 1; }
#endif

// A String of the narrow text in out[0, n).
String* stringFromText(const char* text, size_t n) {
    // If initWithLength refuses the length, the String is still returned, holding empty text.
    String* s = newString();
    if (!s) return nullptr;
    if (!s->initWithLength(static_cast<jint>(n))) return s;
    for (size_t i = 0; i < n; ++i) s->chars[i] = static_cast<uint8_t>(text[i]);
    return s;
}

}  // namespace

// ---- storage and construction ----

bool String::initWithLength(jint n) {
    // count is the length plus one for the zero terminator. Texts whose count is below
    // kInlineUnits use the object's own buffer, which is zeroed whole so the terminator is in
    // place. Longer texts get a native block, and the allocator is given the address of `chars`,
    // the field that will point at it. A length above kMaxLength is logged and stored as empty
    // text, and the false result tells the caller to copy nothing.
    if (n < 0) n = 0;
    const bool storable = n <= kMaxLength;
    if (!storable) {
        Log::error("String: %d units cannot be stored; the text stays empty", n);
        n = 0;
    }
    count = n + 1;
    if (count < kInlineUnits) {
        chars = inlineBuffer;
        std::memset(inlineBuffer, 0, sizeof inlineBuffer);
    } else {
        chars = static_cast<jchar*>(
            Runtime::nativeAlloc(static_cast<size_t>(count) * sizeof(jchar), reinterpret_cast<void**>(&chars)));
    }
    return storable;
}

void String::initFromUnits(const jchar* units, jint n) {
    if (!units || n < 0) n = 0;
    // A source inside the movable heap could move during our own allocation: stage it first.
    std::vector<jchar> staged;
    // Staging only matters when this String will allocate (n + 1 at least kInlineUnits) and the
    // source lies in the native heap. That allocation may move the source block, so the units are
    // copied into a std::vector first.
    if (n + 1 >= kInlineUnits && Runtime::nativeHeap().contains(units)) {
        staged.assign(units, units + n);
        units = staged.data();
    }
    if (!initWithLength(n)) return;
    if (n > 0) std::memcpy(chars, units, static_cast<size_t>(n) * sizeof(jchar));
}

void String::initFromWide(const jchar* text) {
    jint n = 0;
    while (text && text[n] != 0) ++n;
    initFromUnits(text, n);
}

void String::initFromCString(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    // Each byte is widened as unsigned, so 0xE9 becomes unit 0x00E9 (Latin-1). Over-long text
    // becomes empty without reaching initWithLength's log.
    if (n > static_cast<size_t>(kMaxLength) || !initWithLength(static_cast<jint>(n))) return initEmpty();
    for (size_t i = 0; i < n; ++i) chars[i] = static_cast<uint8_t>(text[i]);
}

void String::initCopy(String* other) {
    if (!other) {
        Runtime::nullPointer();
        return initEmpty();
    }
    const jint n = other->length();
    count = n + 1;
    chars = static_cast<jchar*>(
        Runtime::nativeAlloc(static_cast<size_t>(count) * sizeof(jchar), reinterpret_cast<void**>(&chars)));
    // Here the length comes from `other` directly, with no kMaxLength check and no inline case;
    // `other->chars` is read after the allocation, as the file's rule requires.
    std::memcpy(chars, other->chars, static_cast<size_t>(n) * sizeof(jchar));
}

void String::initFromChars(CharArray* array, jint offset, jint n) {
    if (!array) {
        Runtime::nullPointer();
        return initEmpty();
    }
    // The offset and count are clamped to the array by Array::clampRange before any unit is read,
    // so the memcpy below stays inside the elements.
    const Array::Range r = Array::clampRange(array, offset, n);
    if (!initWithLength(r.n)) return;
    if (r.n > 0) std::memcpy(chars, array->elements() + r.offset, static_cast<size_t>(r.n) * sizeof(jchar));
}

void String::initFromCharArray(CharArray* array) { initFromChars(array, 0, array ? array->length : 0); }

void String::initFromBytes(ByteArray* bytes, jint offset, jint n) { decodeLatin1(bytes, offset, n); }

void String::initFromByteArray(ByteArray* bytes) { decodeLatin1(bytes, 0, bytes ? bytes->length : 0); }

void String::initFromBytesEnc(ByteArray* bytes, jint offset, jint n, String* enc) {
    // A null name, or exactly "ISO-8859-1" (case counts), decodes Latin-1. UTF-8 is matched with
    // or without the dash and in any case. "SJIS" must match exactly. Any other name yields empty
    // text.
    if (!enc || enc->equalsCString("ISO-8859-1")) return decodeLatin1(bytes, offset, n);
    if (enc->equalsIgnoreCaseCString("UTF-8") || enc->equalsIgnoreCaseCString("UTF8"))
        return decodeUtf8(bytes, offset, n);
    if (enc->equalsCString("SJIS")) return decodeSjis(bytes, offset, n);
    // The system names no other encoding.
    initEmpty();
}

void String::initFromBytesAllEnc(ByteArray* bytes, String* enc) {
    initFromBytesEnc(bytes, 0, bytes ? bytes->length : 0, enc);
}

void String::initFromStringBuffer(StringBuffer* buffer) {
    if (!buffer) {
        Runtime::nullPointer();
        return initEmpty();
    }
    // The buffer's length is clamped to [0, capacity], so a corrupt length never copies past the
    // buffer's storage.
    const jint n = std::clamp(buffer->length, 0, buffer->capacity);
    if (!initWithLength(n)) return;
    if (n > 0) std::memcpy(chars, buffer->chars, static_cast<size_t>(n) * sizeof(jchar));
}

String* String::fromCString(const char* text) {
    String* s = newString();
    if (s) s->initFromCString(text);
    return s;
}

String* String::fromUnits(const jchar* units, jint n) {
    String* s = newString();
    if (s) s->initFromUnits(units, n);
    return s;
}

void String::destroy() {
    // The inline buffer is part of the object and is not freed; nulling `chars` makes a second
    // destroy do nothing.
    if (chars && chars != inlineBuffer) Runtime::freeBlock(chars);
    chars = nullptr;
}

// ---- comparison ----

bool String::equals(Object* other) {
    // Both counts include the terminator, so equal counts mean equal lengths. In the 8 to 16 case,
    // four overlapping 8-byte words cover every unit; with n = 10 they start at units 0, 4, 2 and
    // 6.
    if (other == this) return true;
    if (!other || other->classId() != CID_String) return false;
    auto* s = static_cast<String*>(other);
    const jint n = count;
    if (s->count != n) return false;
    const jchar* mine = chars;
    const jchar* theirs = s->chars;
    // Short texts (the usual table keys) as four-unit words, the first and last words overlapping
    // whatever lies between: no loop and no call into memcmp. The terminator counts as a unit.
    auto wordsDiffer = [&](jint at) {
        uint64_t a, b;
        std::memcpy(&a, mine + at, sizeof a);
        std::memcpy(&b, theirs + at, sizeof b);
        return a ^ b;
    };
    if (n >= 8 && n <= 16) return (wordsDiffer(0) | wordsDiffer(4) | wordsDiffer(n - 8) | wordsDiffer(n - 4)) == 0;
    if (n >= 4 && n < 8) return (wordsDiffer(0) | wordsDiffer(n - 4)) == 0;
    if (n < 4) {
        for (jint i = 0; i < n; ++i)
            if (mine[i] != theirs[i]) return false;
        return true;
    }
    return std::memcmp(mine, theirs, static_cast<size_t>(n) * sizeof(jchar)) == 0;
}

jint String::hashAndKeep() {
    const jint h = computeHash();
    // The hash is a pure function of the units, so threads racing here all store the same value;
    // atomic_ref makes the concurrent stores well defined.
    std::atomic_ref<jint>(hash).store(h, std::memory_order_relaxed);
    return h;
}

jint String::computeHash() const {
    // Over every stored unit, the terminator too: 'a' hashes to 3007 and table order depends on it.
    // The sum of unit * 31^(units after it), modulo 2^32, taken in independent pieces so that few
    // multiplies sit on the chain from step to step.
    uint32_t h = 0;
    const jchar* unit = chars;
    const jchar* const end = chars + std::max(count, 0);
#if defined(__SSE2__)
    // The vector path runs only when at least 16 units remain, then consumes whole 8-unit blocks.
    // Whatever it leaves (fewer than 8 units) falls to the scalar loops below, which continue from
    // h as if the hash had been computed serially.
    if (end - unit >= 16) {
        // Eight lanes (two vectors) each gather every eighth unit, stepping by 31^8 a block; at the
        // end lane k is weighted by 31^(7 - k) and the lanes are summed.
        const __m128i step = _mm_set1_epi32(static_cast<int>(powerOf31(8)));
        const __m128i zero = _mm_setzero_si128();
        __m128i low = zero;
        __m128i high = zero;
        for (; end - unit >= 8; unit += 8) {
            const __m128i units = loadUnits(unit);
            low = _mm_add_epi32(multiplyLanes(low, step), _mm_unpacklo_epi16(units, zero));
            high = _mm_add_epi32(multiplyLanes(high, step), _mm_unpackhi_epi16(units, zero));
        }
        auto weight = [](int a, int b, int c, int d) {
            return _mm_setr_epi32(static_cast<int>(powerOf31(a)), static_cast<int>(powerOf31(b)),
                                  static_cast<int>(powerOf31(c)), static_cast<int>(powerOf31(d)));
        };
        // After B blocks, lane k holds the block units at position k weighted by 31^(8·(blocks
        // after)). The extra factor 31^(7-k) gives each unit its weight 31^(units after it) within
        // the vector part. The two shuffles then add the four lanes so that lane 0 holds the
        // total.
        __m128i sum = _mm_add_epi32(multiplyLanes(low, weight(7, 6, 5, 4)), multiplyLanes(high, weight(3, 2, 1, 0)));
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
        h = static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
    }
#endif
    // Four units a step: h * 31^4 + a * 31^3 + b * 31^2 + c * 31 + d.
    for (; end - unit >= 4; unit += 4) {
        // The two parenthesised partial sums do not depend on h, so only one multiply by 31^4 is
        // on the loop-carried chain.
        h = h * powerOf31(4) + (unit[0] * powerOf31(3) + unit[1] * powerOf31(2)) + (unit[2] * 31u + unit[3]);
    }
    for (; unit != end; ++unit) h = h * 31u + *unit;
    return static_cast<jint>(h);
}

jint String::compareTo(String* other) {
    if (!other) {
        Runtime::nullPointer();
        return 0;
    }
    // The comparison runs through the terminator. For "ab" against "abc" the counts are 3 and 4,
    // index 2 compares 0 with 'c', and the result is -99 rather than a length difference.
    const jint n = std::min(count, other->count);
    for (jint i = 0; i < n; ++i) {
        if (chars[i] != other->chars[i]) return static_cast<jint>(chars[i]) - static_cast<jint>(other->chars[i]);
    }
    return count - other->count;
}

bool String::equalsIgnoreCase(String* other) {
    // A null argument simply returns false here and, unlike compareTo, does not raise a null
    // pointer error. Folding is ASCII-only, through foldLower.
    if (!other || other->length() != length()) return false;
    for (jint i = 0; i < length(); ++i)
        if (foldLower(chars[i]) != foldLower(other->chars[i])) return false;
    return true;
}

bool String::equalsCString(const char* text) const {
    // The C text must match the length exactly before any unit is compared; every byte is compared
    // against one unit.
    if (!text) return false;
    const size_t n = std::strlen(text);
    if (n != static_cast<size_t>(length())) return false;
    for (size_t i = 0; i < n; ++i)
        if (chars[i] != static_cast<jchar>(static_cast<int8_t>(text[i]))) return false;
    return true;
}

bool String::equalsIgnoreCaseCString(const char* text) const {
    if (!text) return false;
    const size_t n = std::strlen(text);
    if (n != static_cast<size_t>(length())) return false;
    for (size_t i = 0; i < n; ++i)
        if (foldLower(chars[i]) != foldLower(static_cast<jchar>(static_cast<int8_t>(text[i])))) return false;
    return true;
}

bool String::regionMatches(bool ignoreCase, jint toffset, String* other, jint ooffset, jint n) {
    if (!other) {
        Runtime::nullPointer();
        return false;
    }
    if (toffset < 0 || ooffset < 0) return false;
    // The end offsets are summed in 64 bits so that a large n cannot wrap past the length checks.
    // With ignoreCase, a pair counts as equal if it matches after folding either up or down.
    if (static_cast<jlong>(toffset) + n > length() || static_cast<jlong>(ooffset) + n > other->length()) return false;
    for (jint i = 0; i < n; ++i) {
        const jchar a = chars[toffset + i];
        const jchar b = other->chars[ooffset + i];
        if (a == b) continue;
        if (ignoreCase && (foldUpper(a) == foldUpper(b) || foldLower(a) == foldLower(b))) continue;
        return false;
    }
    return true;
}

bool String::startsWithAt(String* prefix, jint toffset) {
    // endsWith passes length minus the suffix length, which is negative for a longer suffix and is
    // rejected by the toffset check.
    if (!prefix || toffset < 0 || toffset > length() || prefix->length() > length()) return false;
    // The prefix must also fit behind toffset: the units past the end are not this text's.
    if (prefix->length() > length() - toffset) return false;
    return std::memcmp(chars + toffset, prefix->chars, static_cast<size_t>(prefix->length()) * sizeof(jchar)) == 0;
}

bool String::startsWith(String* prefix) { return startsWithAt(prefix, 0); }

bool String::endsWith(String* suffix) {
    if (!suffix) {
        Runtime::nullPointer();
        return false;
    }
    return startsWithAt(suffix, length() - suffix->length());
}

// ---- search ----

jint String::indexOf(jint ch, jint from) const {
    const jint n = length();
    jint i = std::max(from, 0);
    // Units are 16 bits wide, so anything outside 0..0xFFFF returns -1 without scanning.
    if (ch < 0 || ch > 0xFFFF) return -1;  // no unit has that value
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(ch));
    // Each block is read only while eight units remain before the length, so no load reaches past
    // the text. A from beyond the length skips both loops and returns -1.
    for (; n - i >= 8; i += 8) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(loadUnits(chars + i), wanted));
        if (mask != 0) return i + firstLane(mask);
    }
#endif
    for (; i < n; ++i)
        if (chars[i] == ch) return i;
    return -1;
}

jint String::lastIndexOf(jint ch, jint from) const {
    if (from < 0) return -1;
    // Index length is the terminator: searching for 0 finds it.
    for (jint i = std::min(from, length()); i >= 0; --i)
        if (chars[i] == ch) return i;
    return -1;
}

jint String::indexOfStringFrom(String* str, jint from) {
    if (!str) {
        Runtime::nullPointer();
        return -1;
    }
    from = std::max(from, 0);
    const jint n = length();
    const jint m = str->length();
    if (m == 1) return indexOf(str->chars[0], from);
    // An empty needle is found at from itself when from is at most the length; "ab".indexOf("", 2)
    // is 2, and from 3 gives -1.
    if (m == 0) return from <= n ? from : -1;
    // A start must match the first two units before the rest is compared.
    const jchar* wanted = str->chars;
    const size_t restBytes = static_cast<size_t>(m - 2) * sizeof(jchar);
    auto restMatches = [&](jint at) { return restBytes == 0 || std::memcmp(chars + at + 2, wanted + 2, restBytes) == 0; };
    // last is the highest start that leaves room for the whole needle; for n = 20 and m = 3 it is
    // 17.
    const jint last = n - m;
    jint i = from;
#if defined(__SSE2__)
    // Eight starts at a time; the last of them reads its second unit at i + 8, inside the text.
    const __m128i first = _mm_set1_epi16(static_cast<short>(wanted[0]));
    const __m128i second = _mm_set1_epi16(static_cast<short>(wanted[1]));
    // The block runs while starts i..i+7 are all at most last. With n = 20 and m = 3, blocks cover
    // starts 0..7 and 8..15, and the scalar loop checks 16 and 17. Candidates are checked from the
    // lowest lane up, so the earliest match wins.
    for (; last - i >= 7; i += 8) {
        int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(loadUnits(chars + i), first),
                                                   _mm_cmpeq_epi16(loadUnits(chars + i + 1), second)));
        while (mask != 0) {
            const jint lane = firstLane(mask);
            if (restMatches(i + lane)) return i + lane;
            mask &= ~(3 << (2 * lane));  // both bits of the lane
        }
    }
#endif
    for (; i <= last; ++i) {
        if (chars[i] == wanted[0] && chars[i + 1] == wanted[1] && restMatches(i)) return i;
    }
    return -1;
}

// ---- derived Strings ----

String* String::substring(jint begin, jint end) {
    const jint n = length();
    // Both ends are clamped instead of raising an error: on a 5-unit text, substring(-3, 100)
    // copies units 0..5 into a new String.
    begin = std::clamp(begin, 0, n);
    end = std::clamp(end, 0, n);
    String* s = newString();
    if (!s) return nullptr;
    if (end <= begin) {
        s->initEmpty();
        return s;
    }
    if (!s->initWithLength(end - begin)) return s;
    std::memcpy(s->chars, chars + begin, static_cast<size_t>(end - begin) * sizeof(jchar));
    return s;
}

String* String::concat(String* str) {
    if (!str) {
        Runtime::nullPointer();
        return this;
    }
    const jint a = length();
    const jint b = str->length();
    // Appending nothing returns this same String, not a copy.
    if (b == 0) return this;
    // The sum may not fit a String: nothing is made (logged), as when the heap is exhausted.
    if (static_cast<int64_t>(a) + b > kMaxLength) {
        Log::error("String.concat: %lld units cannot be stored", static_cast<long long>(a) + b);
        return nullptr;
    }
    String* s = newString();
    if (!s) return nullptr;
    if (!s->initWithLength(a + b)) return s;
    std::memcpy(s->chars, chars, static_cast<size_t>(a) * sizeof(jchar));
    std::memcpy(s->chars + a, str->chars, static_cast<size_t>(b) * sizeof(jchar));
    return s;
}

String* String::replace(jchar oldChar, jchar newChar) {
    // If the units need no change, the receiver itself is returned and nothing is allocated.
    if (oldChar == newChar || indexOf(oldChar) < 0) return this;
    String* s = newString();
    if (!s) return nullptr;
    const jint n = length();
    if (!s->initWithLength(n)) return s;
    for (jint i = 0; i < n; ++i) s->chars[i] = chars[i] == oldChar ? newChar : chars[i];
    return s;
}

String* String::toLowerCase() {
    String* s = newString();
    if (!s) return nullptr;
    const jint n = length();
    if (!s->initWithLength(n)) return s;
    // Always a new String, even when no unit changes case.
    for (jint i = 0; i < n; ++i) s->chars[i] = foldLower(chars[i]);
    return s;
}

String* String::toUpperCase() {
    String* s = newString();
    if (!s) return nullptr;
    const jint n = length();
    if (!s->initWithLength(n)) return s;
    for (jint i = 0; i < n; ++i) s->chars[i] = foldUpper(chars[i]);
    return s;
}

String* String::trim() {
    jint begin = 0;
    jint end = length();
    while (begin < end && chars[begin] <= 32) ++begin;
    while (end > begin && chars[end - 1] <= 32) --end;
    return substring(begin, end);
}

// ---- units out ----

void String::copyUnitsOut(const jchar* units, jint length, jint srcBegin, jint srcEnd, CharArray* dst,
                          jint dstBegin) {
    if (!dst) return Runtime::nullPointer();
    if (srcEnd <= srcBegin) return;
    const jint n = srcEnd - srcBegin;
    // An array without data counts as length 0. Writing the bound as dstBegin > dstLength - n
    // avoids computing dstBegin + n, which could overflow. Any range error returns silently, with
    // nothing copied.
    const jint dstLength = dst->data ? std::max(dst->length, 0) : 0;
    if (srcBegin < 0 || srcEnd > length || dstBegin < 0 || dstBegin > dstLength - n) return;
    std::memcpy(dst->elements() + dstBegin, units + srcBegin, static_cast<size_t>(n) * sizeof(jchar));
}

CharArray* String::toCharArray() {
    CharArray* array = Runtime::newCharArray(length());
    if (array) getChars(0, length(), array, 0);
    return array;
}

ByteArray* String::getBytes() {
    ByteArray* bytes = Runtime::newByteArray(length());
    if (!bytes || !bytes->data) return bytes;
    // Each unit keeps only its low 8 bits, so U+20AC becomes byte 0xAC.
    for (jint i = 0; i < bytes->length; ++i) bytes->elements()[i] = static_cast<jbyte>(chars[i] & 0xFF);
    return bytes;
}

ByteArray* String::getBytesEnc(String* enc) {
    if (!enc) {
        Runtime::nullPointer();
        return nullptr;
    }
    // Only UTF-8 (with or without the dash, any case) is encoded; every other name returns null
    // without an error.
    if (enc->equalsIgnoreCaseCString("UTF8") || enc->equalsIgnoreCaseCString("UTF-8")) return encodeUtf8();
    return nullptr;
}

std::string String::toCString() const {
    std::string text(static_cast<size_t>(length()), '\0');
    // Like getBytes, each unit is cut to its low byte.
    for (jint i = 0; i < length(); ++i) text[static_cast<size_t>(i)] = static_cast<char>(chars[i] & 0xFF);
    return text;
}

// ---- valueOf ----

String* String::valueOfObject(Object* object) { return object ? object->toString() : fromCString("null"); }

String* String::valueOfChar(jchar c) {
    String* s = newString();
    if (!s) return nullptr;
    (void)s->initWithLength(c == 0 ? 0 : 1);
    s->chars[0] = c;
    return s;
}

String* String::valueOfBoolean(jint b) { return fromCString(b != 0 ? "true" : "false"); }

String* String::valueOfInt(jint i) {
    // The formatter writes into a stack buffer of kMaxText bytes and returns the count, which
    // stringFromText widens into units.
    char text[NumberFormat::kMaxText];
    return stringFromText(text, NumberFormat::formatInt(text, i));
}

String* String::valueOfLong(jlong l) {
    char text[NumberFormat::kMaxText];
    return stringFromText(text, NumberFormat::formatLong(text, l));
}

String* String::valueOfFloat(jfloat f) {
    char text[NumberFormat::kMaxText];
    return stringFromText(text, NumberFormat::formatFloat(text, f));
}

String* String::valueOfDouble(jdouble d) {
    char text[NumberFormat::kMaxText];
    return stringFromText(text, NumberFormat::formatDouble(text, d));
}

namespace Runtime {

String* newStringFromWide(const jchar* text) {
    String* s = new String();
    if (s) s->initFromWide(text);
    return s;
}

}  // namespace Runtime

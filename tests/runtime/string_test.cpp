// String: storage rule, hash and comparison quirks, search, derived texts, the codecs, valueOf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/array.h"
#include "runtime/memory_manager.h"
#include "runtime/string.h"
#include "runtime/string_buffer.h"
#include "runtime_fixture.h"
#include "text_helpers.h"

namespace {

using StringTest = RuntimeTest;

// Each case gives a text length and whether its units should sit in the inline buffer. The cut
// falls between 14 and 15 because count also holds the terminating zero: 14 units need 15 slots,
// and 15 units need 16.
TEST_F(StringTest, KeepsUpToFourteenUnitsInlineAndLongerTextsInAnOwnedNativeBlock) {
    struct Case {
        jint length;
        bool inlineStorage;
    };
    // For length 40, the native block must hold at least (40 + 1) * 2 = 82 bytes, two bytes for
    // each unit plus the terminator.
    const Case cases[] = {{0, true}, {1, true}, {14, true}, {15, false}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        String* s = str(std::string(static_cast<size_t>(c.length), 'x').c_str());
        ASSERT_NE(s, nullptr);
        // count is the length plus one, so the empty text has count 1, and the unit at index
        // length is always zero.
        EXPECT_EQ(s->count, c.length + 1);
        EXPECT_EQ(s->chars[c.length], 0);
        EXPECT_EQ(s->chars == s->inlineBuffer, c.inlineStorage);
        if (!c.inlineStorage) {
            // The owner recorded for the block must be the String's own chars field, not some
            // other pointer to the same memory.
            EXPECT_EQ(Runtime::nativeHeap().ownerOf(s->chars), reinterpret_cast<void**>(&s->chars));
            EXPECT_GE(Runtime::nativeHeap().blockSize(s->chars), static_cast<size_t>(c.length + 1) * 2);
        }
        // The copy constructor always takes a native block.
        auto* copy = new String();
        // Even a copy of the empty text or of a 14-unit text, which would fit inline, must get a
        // native block owned by the copy.
        copy->initCopy(s);
        EXPECT_NE(copy->chars, copy->inlineBuffer);
        EXPECT_EQ(Runtime::nativeHeap().ownerOf(copy->chars), reinterpret_cast<void**>(&copy->chars));
        EXPECT_TRUE(copy->equals(s));
    }
}

// The terminator joins the sum as one more step, so each result is the usual Java hash times 31.
// For example, "ab" gives 97 * 31 + 98 = 3105, and 3105 * 31 = 96255. The empty text gives 0 * 31
// + 0 = 0.
TEST_F(StringTest, HashRunsOverTheTerminatorToo) {
    struct Case {
        const char* text;
        jint hash;
    };
    // 31 times the usual Java hash: 'a' is 97 * 31. The longer texts wrap past 2^32.
    const Case cases[] = {{"", 0},
                          {"a", 3007},
                          {"ab", 96255},
                          {"abc", 2986974},
                          {"hello world", -217287236},
                          {"hello, world", 1615961076}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(str(c.text)->hashCode(), c.hash);
    }
}

// The comparison walks units up to and including the terminator. So "ab" against "abc" meets 0
// against 'c' and returns 0 - 99 = -99, and "" against "a" returns 0 - 97.
TEST_F(StringTest, CompareToSeesTheTerminatorOfAProperPrefix) {
    using namespace std::string_literals;
    struct Case {
        std::u16string a;
        std::u16string b;
        jint result;
    };
    // With a real unit 0 inside, "a\0" against "a" agrees through index 1, where 0 meets the
    // terminator 0. The expected 1 equals the length difference 2 - 1.
    const Case cases[] = {
        {u"ab", u"abc", -99}, {u"abc", u"ab", 99}, {u"abc", u"abc", 0}, {u"", u"a", -97},
        {u"b", u"a", 1},      {u"abd", u"abc", 1},
        // A unit 0 inside the text is a unit like any other, not an end.
        {u"a\0b"s, u"a\0c"s, -1}, {u"a\0"s, u"a"s, 1}, {u"a"s, u"a\0"s, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.a) + " vs " + narrow(c.b));
        EXPECT_EQ(wide(c.a)->compareTo(wide(c.b)), c.result);
    }
}

// A StringBuffer holding the same two units is still unequal, so equals needs a String argument;
// null is simply false.
TEST_F(StringTest, EqualityNeedsAStringOfTheSameUnits) {
    String* ab = str("ab");
    auto* buffer = new StringBuffer();
    buffer->initFromString(ab);
    EXPECT_FALSE(ab->equals(buffer));
    EXPECT_FALSE(ab->equals(nullptr));
    EXPECT_TRUE(ab->equals(ab));
    EXPECT_TRUE(ab->equals(str("ab")));
    EXPECT_FALSE(ab->equals(str("ab ")));
    // Texts of one length that differ in a single unit, first, middle or last; inline and long.
    const char* const sameLength[][2] = {{"key-12345", "xey-12345"},
                                         {"key-12345", "key-12x45"},
                                         {"key-12345", "key-12346"},
                                         {"a longer text, kept in a block", "a longer text, kept in a blocK"},
                                         {"a longer text, kept in a block", "a longer text; kept in a block"}};
    for (const auto& pair : sameLength) {
        EXPECT_FALSE(str(pair[0])->equals(str(pair[1]))) << pair[0] << " / " << pair[1];
        EXPECT_TRUE(str(pair[0])->equals(str(pair[0]))) << pair[0];
    }
    // Every length through the short texts' word compares and past them, one unit changed at each place.
    for (size_t length = 0; length <= 40; ++length) {
        std::string text(length, ' ');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
        EXPECT_TRUE(str(text.c_str())->equals(str(text.c_str()))) << length;
        for (size_t at = 0; at < length; ++at) {
            std::string other = text;
            other[at] = '#';
            EXPECT_FALSE(str(text.c_str())->equals(str(other.c_str()))) << length << " at " << at;
        }
    }

    struct Case {
        const char* text;
        const char* other;
        bool equal;
        bool equalIgnoringCase;
    };
    // Ignoring case only forgives letter case. "UTF-8" and "utf-8" match that way but not exactly,
    // and the prefix "UTF" against "UTF8" fails both tests.
    const Case cases[] = {
        {"UTF", "UTF8", false, false}, {"", "x", false, false},       {"", "", true, true},
        {"UTF-8", "utf-8", false, true}, {"\xE9", "\xE9", false, false},  // bytes read as signed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " vs " + c.other);
        // In the \xE9 case the C string's byte is read as signed (-23), so even the same text does
        // not compare equal.
        EXPECT_EQ(str(c.text)->equalsCString(c.other), c.equal);
        EXPECT_EQ(str(c.text)->equalsIgnoreCaseCString(c.other), c.equalIgnoringCase);
    }
    EXPECT_TRUE(str("Hello")->equalsIgnoreCase(str("hELLO")));
    EXPECT_FALSE(str("Hello")->equalsIgnoreCase(str("Hell")));
}

// Each check keeps offset plus length inside both texts before comparing. Offset 8 plus 5 units
// reaches 13 in an 11-unit text and fails. An empty region at offset 11 is allowed, but
// startsWithAt at 12 is not.
TEST_F(StringTest, RegionsAndAffixesStayInsideBothTexts) {
    using namespace std::string_literals;
    String* text = str("Hello World");
    struct Case {
        const char* what;
        bool result;
        bool expected;
    };
    // The "onto the terminator" case matches "ld" at 9 and 10, and its unit 0 would then meet the
    // terminator at 11. Only the length check, 9 + 3 > 11, can reject it.
    const Case cases[] = {
        {"region equal", text->regionMatches(false, 6, str("World"), 0, 5), true},
        {"region case differs", text->regionMatches(false, 0, str("hello"), 0, 5), false},
        {"region ignoring case", text->regionMatches(true, 0, str("hELLO"), 0, 5), true},
        {"region past this end", text->regionMatches(false, 8, str("World"), 0, 5), false},
        {"region past other end", text->regionMatches(false, 0, str("Hel"), 0, 5), false},
        {"negative offset", text->regionMatches(false, -1, str("Hello"), 0, 0), false},
        {"empty region", text->regionMatches(false, 11, str(""), 0, 0), true},
        {"startsWith", text->startsWith(str("Hell")), true},
        {"startsWith longer", str("He")->startsWith(str("Hell")), false},
        {"startsWith null", text->startsWith(nullptr), false},
        {"startsWith empty", text->startsWith(str("")), true},
        {"startsWithAt", text->startsWithAt(str("World"), 6), true},
        {"startsWithAt running past the end", text->startsWithAt(str("Worlds"), 6), false},
        {"startsWithAt beyond", text->startsWithAt(str(""), 12), false},
        // Past the end lies the terminating zero: a prefix ending in the unit 0 must not reach it.
        {"startsWithAt onto the terminator", text->startsWithAt(wide(u"ld\0"s), 9), false},
        {"startsWith past a unit 0", wide(u"a\0b"s)->startsWith(wide(u"a\0c"s)), false},
        {"startsWith up to a unit 0", wide(u"a\0b"s)->startsWith(wide(u"a\0"s)), true},
        {"endsWith", text->endsWith(str("World")), true},
        {"endsWith longer", str("ld")->endsWith(str("World")), false},
        {"endsWith empty", text->endsWith(str("")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

// Start positions are clamped. A negative start for indexOf begins at 0, and a start of 100 for
// lastIndexOf begins at the last unit. A start equal to the length finds no unit but still finds
// the empty text.
TEST_F(StringTest, SearchesFindTheFirstOrLastMatchAndSeeTheTerminatorFromTheEnd) {
    String* text = str("abcabc");
    struct Case {
        const char* what;
        jint result;
        jint expected;
    };
    // lastIndexOf(0) returns 6, the length of "abcabc", because the backward search begins at the
    // terminating zero. An empty needle is found at 4 and at 6, but not at 7.
    const Case cases[] = {
        {"indexOf", text->indexOf('b'), 1},
        {"indexOf from", text->indexOf('b', 2), 4},
        {"indexOf negative from", text->indexOf('a', -5), 0},
        {"indexOf from the end", text->indexOf('a', 6), -1},
        {"indexOf missing", text->indexOf('z'), -1},
        {"lastIndexOf", text->lastIndexOf('a'), 3},
        {"lastIndexOf from", text->lastIndexOf('a', 2), 0},
        {"lastIndexOf far beyond", text->lastIndexOf('c', 100), 5},
        {"lastIndexOf the terminator", text->lastIndexOf(0), 6},
        {"lastIndexOf negative", text->lastIndexOf('a', -1), -1},
        {"indexOfString", text->indexOfString(str("ca")), 2},
        {"indexOfString from", text->indexOfStringFrom(str("abc"), 1), 3},
        {"indexOfString one unit", text->indexOfStringFrom(str("c"), 3), 5},
        {"indexOfString empty", text->indexOfStringFrom(str(""), 4), 4},
        {"indexOfString empty at the end", text->indexOfStringFrom(str(""), 6), 6},
        {"indexOfString empty beyond", text->indexOfStringFrom(str(""), 7), -1},
        {"indexOfString longer than the text", str("ab")->indexOfString(str("abc")), -1},
        {"indexOfString missing", text->indexOfString(str("cb")), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST_F(StringTest, LongTextsHashAndSearchUnitByUnitToo) {
    // Long texts take the wide paths: every lane, block boundary and tail must count.
    std::u16string high;
    // Every multiple of 5 becomes 0x20AC and every other multiple of 7 becomes 0xFFFF. High units
    // therefore land at uneven places among the 40 letters.
    for (int i = 0; i < 40; ++i) high += static_cast<char16_t>(i % 5 == 0 ? 0x20AC : i % 7 == 0 ? 0xFFFF : 'a' + i % 26);
    struct HashCase {
        std::u16string text;
        jint hash;
    };
    // Fifteen 'x' units is the shortest text stored outside the inline buffer.
    const HashCase hashes[] = {{std::u16string(15, u'x'), 1118271368},
                               {u"abcdefghijklmnop", -485740552},
                               {u"item123456:brindlex-pla", 2083614452},
                               {high, -218928948}};
    for (const auto& c : hashes) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(wide(c.text)->hashCode(), c.hash);
    }

    // std::u16string::find is the reference for every start.
    const std::u16string text = u"1,2,3,12,1,\uFFFF1,11,111,1,2,,1,21,1,2,3,4,5,6,7,8,9,0,1,2,1,,1";
    String* s = wide(text);
    // Some needles match only near the end: "1,2,1,,1" is exactly the last 8 units, and
    // "1,2,1,,1," would run one past them. "9,x" never matches.
    const std::u16string needles[] = {u",1", u",1,2", u"1,2,3,4,5,6,7,8,9,0,1,2,1", u",,1", u"\uFFFF1", u"2,1,", u"9,x",
                                      u"1,2,1,,1", u"1,2,1,,1,"};
    for (const auto& needle : needles) {
        // Starts run from -1 to the length plus one. The reference find gets max(from, 0), and any
        // start past the end gives npos, which indexOfStringFrom must report as -1.
        for (jint from = -1; from <= static_cast<jint>(text.size()) + 1; ++from) {
            SCOPED_TRACE(narrow(needle) + " from " + std::to_string(from));
            const size_t found = text.find(needle, static_cast<size_t>(std::max(from, 0)));
            EXPECT_EQ(s->indexOfStringFrom(wide(needle), from), found == std::u16string::npos ? -1 : static_cast<jint>(found));
        }
    }
    for (char16_t unit : {u'1', u',', u'9', u'\uFFFF', u'x'}) {
        for (jint from = -1; from <= static_cast<jint>(text.size()) + 1; ++from) {
            SCOPED_TRACE(std::to_string(unit) + " from " + std::to_string(from));
            const size_t found = text.find(unit, static_cast<size_t>(std::max(from, 0)));
            EXPECT_EQ(s->indexOf(unit, from), found == std::u16string::npos ? -1 : static_cast<jint>(found));
        }
    }
    // Only a whole unit value matches: the high bits of an int are not cut away.
    EXPECT_EQ(s->indexOf(0x10031), -1);
    EXPECT_EQ(s->indexOf(-1), -1);
}

// Ranges are clamped here: substring(2, 1) gives the empty text, and substring(-3, 99) on "abc"
// gives all three units.
TEST_F(StringTest, DerivedTextsAreNewExceptWhereNothingChanges) {
    String* text = str("  Mixed Case  ");
    struct Case {
        const char* what;
        String* result;
        const char* expected;
    };
    const Case cases[] = {
        {"substring", str("hamburger")->substring(4, 8), "urge"},
        {"substringFrom", str("unhappy")->substringFrom(2), "happy"},
        {"substring reversed", str("abc")->substring(2, 1), ""},
        {"substring cut to the text", str("abc")->substring(-3, 99), "abc"},
        {"concat", str("to")->concat(str("get")), "toget"},
        {"replace", str("mesquite")->replace('e', 'o'), "mosquito"},
        {"lower", text->toLowerCase(), "  mixed case  "},
        {"upper", text->toUpperCase(), "  MIXED CASE  "},
        {"upper leaves Latin-1 alone", str("\xE9")->toUpperCase(), "\xE9"},
        {"trim", str("  a b  ")->trim(), "a b"},
        {"trim of control units", str("\t\n\x01x\x1F")->trim(), "x"},
        {"trim of blanks only", str("   ")->trim(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(narrow(c.result), c.expected);
    }
    // concat with the empty text and a replace that changes no unit return the receiver itself.
    // trim and a full-range substring return a new, equal String even when nothing was removed.
    String* abc = str("abc");
    EXPECT_EQ(abc->concat(str("")), abc);
    EXPECT_EQ(abc->replace('z', 'y'), abc);
    EXPECT_EQ(abc->replace('a', 'a'), abc);
    EXPECT_NE(abc->trim(), abc);
    EXPECT_TRUE(abc->trim()->equals(abc));
    EXPECT_NE(abc->substring(0, 3), abc);
}

// A null name decodes as ISO-8859-1, one unit per byte, and an unknown name gives the empty text.
// A negative offset or count, or an offset past the end, gives empty too, while a count past the
// end is cut to the bytes that remain.
TEST_F(StringTest, DecodesEachEncodingInsideTheGivenRange) {
    struct Case {
        const char* what;
        ByteArray* bytes;
        jint offset;
        jint n;
        const char* encoding;  // null: the default, ISO-8859-1
        std::u16string expected;
    };
    // In UTF-8, C0 80 becomes a real unit 0 and stray bytes are skipped. A sequence cut short, by
    // the array or by the range, is dropped whole. In SJIS, 82 A0 becomes the unit 0x82A0 and a
    // lone B1 becomes 0x00B1.
    const Case cases[] = {
        {"UTF-8 two bytes", bytesOf({0xC3, 0xA9}), 0, 2, "UTF-8", u"\u00E9"},
        {"UTF-8 three bytes", bytesOf({0xE2, 0x82, 0xAC}), 0, 3, "utf8", u"\u20AC"},
        {"UTF-8 encoded zero", bytesOf({'a', 0xC0, 0x80, 'b'}), 0, 4, "UTF-8", std::u16string(u"a\0b", 3)},
        {"UTF-8 stray bytes skipped", bytesOf({0x80, 'a', 0xF0, 'b'}), 0, 4, "UTF-8", u"ab"},
        {"UTF-8 cut sequence", bytesOf({'a', 0xE2, 0x82}), 0, 3, "UTF-8", u"a"},
        {"UTF-8 cut by the range", bytesOf({'a', 0xC3, 0xA9}), 0, 2, "UTF-8", u"a"},
        {"SJIS double byte", bytesOf({0x82, 0xA0}), 0, 2, "SJIS", u"\u82A0"},
        {"SJIS half-width katakana", bytesOf({0xB1, 'A'}), 0, 2, "SJIS", u"\u00B1A"},
        {"SJIS cut lead byte", bytesOf({'A', 0x82}), 0, 2, "SJIS", u"A"},
        {"ISO-8859-1", bytesOf({'a', 0xE9, 0xFF}), 0, 3, "ISO-8859-1", u"a\u00E9\u00FF"},
        {"default", bytesOf({0xE9}), 0, 1, nullptr, u"\u00E9"},
        {"unknown name", bytesOf({'a'}), 0, 1, "EBCDIC", u""},
        {"range inside", bytesOf({'a', 'b', 'c', 'd'}), 1, 2, nullptr, u"bc"},
        {"range past the end", bytesOf({'a', 'b', 'c'}), 1, 50, "UTF-8", u"bc"},
        {"offset past the end", bytesOf({'a', 'b'}), 5, 1, nullptr, u""},
        {"negative count", bytesOf({'a', 'b'}), 0, -1, "SJIS", u""},
        {"negative offset", bytesOf({'a', 'b'}), -1, 2, nullptr, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* s = new String();
        s->initFromBytesEnc(c.bytes, c.offset, c.n, c.encoding ? str(c.encoding) : nullptr);
        EXPECT_EQ(unitsOf(s), c.expected);
        // Whatever was decoded, even nothing, the unit at index length must be the terminating
        // zero.
        EXPECT_EQ(s->chars[s->length()], 0);
    }
    auto* whole = new String();
    // initFromBytesAllEnc decodes the whole array: here one three-byte UTF-8 sequence and '!'.
    whole->initFromBytesAllEnc(bytesOf({0xE2, 0x82, 0xAC, '!'}), str("UTF-8"));
    EXPECT_EQ(unitsOf(whole), u"\u20AC!");
}

// 0x07FF is the largest unit taking two bytes and 0x0800 the smallest taking three. Zero takes the
// two bytes C0 80, and the surrogate 0xD83D alone takes three.
TEST_F(StringTest, EncodesModifiedUtf8UnitByUnit) {
    struct Case {
        std::u16string units;
        const char* bytes;
    };
    const Case cases[] = {
        {u"A", "41"},
        {std::u16string(1, u'\0'), "C0 80"},
        {u"\u00E9", "C3 A9"},
        {u"\u07FF", "DF BF"},
        {u"\u0800", "E0 A0 80"},
        {u"\u20AC", "E2 82 AC"},
        {u"\xD83D", "ED A0 BD"},  // a lone surrogate is just another unit
        {u"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        String* s = wide(c.units);
        EXPECT_EQ(hexOf(s->encodeUtf8()), c.bytes);
        EXPECT_EQ(hexOf(s->getBytesEnc(str("utf-8"))), c.bytes);
    }
    // Asked for ISO-8859-1, getBytesEnc returns null rather than bytes.
    EXPECT_EQ(str("x")->getBytesEnc(str("ISO-8859-1")), nullptr);
    // getBytes keeps the low byte of each unit, so 0x00E9 gives E9 and 0x20AC gives AC.
    EXPECT_EQ(hexOf(wide(u"A\u00E9\u20AC")->getBytes()), "41 E9 AC");
}

// Floating values print with six decimals. 0.0078125 lies exactly halfway at the sixth decimal and
// prints as 0.007812; NaN and the infinities print as words.
TEST_F(StringTest, ValueOfFormatsLikeThePhonesRuntime) {
    struct Case {
        const char* what;
        String* result;
        const char* expected;
    };
    const Case cases[] = {
        {"float", String::valueOfFloat(1.5f), "1.500000"},
        {"float rounding", String::valueOfFloat(0.1f), "0.100000"},
        {"double", String::valueOfDouble(-2.25), "-2.250000"},
        {"double tie at the sixth decimal", String::valueOfDouble(0.0078125), "0.007812"},
        {"double large", String::valueOfDouble(1e20), "100000000000000000000.000000"},
        {"negative zero", String::valueOfDouble(-0.0), "-0.000000"},
        {"NaN", String::valueOfDouble(std::nan("")), "NaN"},
        {"infinity", String::valueOfFloat(std::numeric_limits<float>::infinity()), "Infinity"},
        {"negative infinity", String::valueOfDouble(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {"int", String::valueOfInt(-7), "-7"},
        {"int min", String::valueOfInt(std::numeric_limits<jint>::min()), "-2147483648"},
        {"long", String::valueOfLong(-5000000000LL), "-5000000000"},
        {"char", String::valueOfChar('q'), "q"},
        {"char zero", String::valueOfChar(0), ""},
        {"true", String::valueOfBoolean(1), "true"},
        {"any nonzero", String::valueOfBoolean(2), "true"},
        {"false", String::valueOfBoolean(0), "false"},
        {"null object", String::valueOfObject(nullptr), "null"},
    };
    // valueOfChar(0) reads back as the empty text because its only unit is zero. valueOfBoolean
    // treats any nonzero argument, such as 2, as true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(narrow(c.result), c.expected);
    }
    // valueOfObject on a String returns that same String, not a copy.
    String* s = str("self");
    EXPECT_EQ(String::valueOfObject(s), s);
}

// getChars copies only when the whole source range lies inside the text and the whole destination
// range inside the array. "past the destination" needs slots 3 to 5 of a five-slot array, so
// nothing is written.
TEST_F(StringTest, CopiesOutOnlyWhatFitsBothSides) {
    String* text = str("abcdef");
    struct Case {
        const char* what;
        jint srcBegin, srcEnd, dstBegin;
        const char* expected;
    };
    const Case cases[] = {
        {"middle", 1, 4, 1, "-bcd-"},
        {"all that fits", 0, 5, 0, "abcde"},
        {"past the source", 4, 7, 0, "-----"},
        {"past the destination", 0, 3, 3, "-----"},
        {"negative source", -1, 2, 0, "-----"},
        {"negative destination", 0, 2, -1, "-----"},
        {"reversed", 3, 1, 0, "-----"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh five-slot array filled with '-', so slots left untouched show
        // plainly.
        CharArray* dst = Runtime::newCharArray(5);
        for (jint i = 0; i < 5; ++i) dst->set(i, '-');
        text->getChars(c.srcBegin, c.srcEnd, dst, c.dstBegin);
        EXPECT_EQ(narrow(unitsOf(dst->elements(), 5)), c.expected);
    }
    CharArray* all = text->toCharArray();
    EXPECT_EQ(all->length, 6);
    EXPECT_EQ(narrow(unitsOf(all->elements(), 6)), "abcdef");
    auto* fromArray = new String();
    // A count of 10 from offset 2 of a six-unit array is cut to the 4 units that remain, giving
    // "cdef".
    fromArray->initFromChars(all, 2, 10);
    EXPECT_EQ(narrow(fromArray), "cdef");
}

// Only each unit's low byte survives, so 0x0133 becomes 0x33, the character '3'.
TEST_F(StringTest, CStringIsOwnedNarrowTextOfTheLowBytes) {
    const std::string text = wide(u"12\u0133x")->toCString();
    EXPECT_EQ(text, std::string("12\x33x"));
    // The result outlives the heaps' movements: it is a std::string, not array storage.
    EXPECT_EQ(str("")->toCString(), "");
}

TEST_F(StringTest, WideAndUnitConstructorsCopyUpToTheTerminator) {
    // The unit 0 at index 2 ends the source, so 'x' is never read.
    const jchar text[] = {'w', 0x20AC, 0, 'x'};
    EXPECT_EQ(unitsOf(Runtime::newStringFromWide(text)), u"w\u20AC");
    auto* at = new String();
    // initFromUnitsAt copies count units starting at the offset: here just the unit at index 1.
    at->initFromUnitsAt(text, 1, 1);
    EXPECT_EQ(unitsOf(at), u"\u20AC");
    // A source inside the movable heap is safe even when its block moves during our allocation.
    String* longer = str("a text long enough for a native block");
    String* copy = String::fromUnits(longer->chars, longer->length());
    EXPECT_TRUE(copy->equals(longer));
}

}  // namespace

namespace {

// A length one past what count (= length + 1) can hold once wrapped into the inline buffer and let
// every decoder write past it. Such texts are refused, logged, and nothing is written.
TEST_F(StringTest, LengthsThatCannotBeStoredLeaveAnEmptyTextAndWriteNothing) {
    // initWithLength reports failure by returning false, logs it, and leaves the String empty.
    LogCapture log;
    auto* direct = new String();
    EXPECT_FALSE(direct->initWithLength(String::kMaxLength + 1));
    EXPECT_EQ(direct->length(), 0);
    EXPECT_TRUE(log.contains("cannot be stored"));

    // 2^31 - 1 zero bytes (untouched pages, so cheap), decoded one unit a byte.
    ByteArray* huge = Runtime::newByteArray(std::numeric_limits<jint>::max());
    ASSERT_NE(huge, nullptr);
    auto* decoded = new String();
    decoded->initFromByteArray(huge);
    EXPECT_EQ(decoded->length(), 0);
    EXPECT_EQ(decoded->chars[0], 0);

    // concat's sum is checked before anything is made: a text claiming the largest length.
    String* big = str("0123456789012345678901234567890123456789");
    // The real count of this 40-unit text is 41. It is raised past kMaxLength only for one concat
    // call, then restored, and the honest concat gives 40 + 2 = 42 units.
    const jint realCount = big->count;
    big->count = String::kMaxLength + 1;
    EXPECT_EQ(big->concat(str("xy")), nullptr);
    big->count = realCount;
    EXPECT_EQ(big->concat(str("xy"))->length(), 42);
}

}  // namespace

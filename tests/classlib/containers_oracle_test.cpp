// Runs the scenarios of tests/oracle/ContainersOracle.java on our Random, Hashtable and Vector and
// compares the text with the JVM's transcript in tests/fixtures/containers_oracle.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../runtime/runtime_fixture.h"
#include "../runtime/text_helpers.h"
#include "classlib/java_lang/java_lang_integer.h"
#include "classlib/java_util/java_util_hashtable.h"
#include "classlib/java_util/java_util_random.h"
#include "classlib/java_util/java_util_vector.h"
#include "pool_helpers.h"
#include "runtime/exceptions.h"

namespace {

// Draws printed per line for each generator method; it must equal the count behind the fixture's
// random lines, or every one of those lines stops matching.
constexpr int kDraws = 6;

// Makes a new Integer on every call, so the later replace and remove lookups find entries by equal
// value, never by the same object.
java_lang_Integer* integer(jint v) {
    auto* i = new java_lang_Integer();
    i->init(v);
    return i;
}

// Absent results, such as put of a new key or remove of a missing one, print as "null", the word
// the transcript uses for them.
std::string textOf(Object* o) { return o ? narrow(o->toString()) : "null"; }

class ContainersOracleTest : public RuntimeTest {
protected:
    // The literal pool is installed per test after the base set-up and cleared again before the
    // base tear-down, so it never outlives the test.
    void SetUp() override {
        RuntimeTest::SetUp();
        installContainerLiterals();
    }
    void TearDown() override {
        Runtime::setConstantPool(nullptr);
        RuntimeTest::TearDown();
    }
    // Collects the whole transcript; it is compared with the fixture only at the end of the test.
    std::ostringstream out;
};

// One generator serves every line for its seed, so each line continues the sequence where the
// previous line stopped, and the order of the loops is part of the expected text. The bounds mix
// powers of two, other sizes and (1 << 30) + 1 = 1073741825, just past a power of two.
void random(std::ostringstream& out, jlong seed) {
    auto* r = new java_util_Random();
    r->init(seed);
    out << "random seed=" << seed << "\n  nextInt:";
    for (int i = 0; i < kDraws; ++i) out << ' ' << r->nextInt();
    out << '\n';
    for (jint n : {1, 2, 4, 7, 8, 16, 100, (1 << 30) + 1}) {
        out << "  nextInt(" << n << "):";
        for (int i = 0; i < kDraws; ++i) out << ' ' << r->nextInt(n);
        out << '\n';
    }
    out << "  nextLong:";
    for (int i = 0; i < kDraws; ++i) out << ' ' << r->nextLong();
    out << '\n';
}

// Both enumerations walk the table in its internal order, so these lines match only if every key
// landed in the same bucket and chain position as in the JVM run.
void print(std::ostringstream& out, const char* label, java_util_Hashtable* h) {
    out << label << ": size=" << h->size() << "\n  keys:";
    for (auto* e = h->keys(); e->hasMoreElements();) out << ' ' << textOf(e->nextElement());
    out << "\n  elements:";
    // Through the Enumeration interface, as compiled code reaches it. An interface pointer is not a
    // reference: the object's own pointer stays in a stack slot while the interface is in use.
    Object* volatile enumerator = h->elements();
    auto* values = static_cast<java_util_Enumeration*>(enumerator->getInterface(CID_java_util_Enumeration));
    while (values->hasMoreElements()) out << ' ' << textOf(values->nextElement());
    out << "\n  toString: " << narrow(h->toString()) << '\n';
}

// The labels record the bucket counts each stage should reach: eight integer keys fit the default
// 11 buckets, and the ninth new key, 56, makes the table grow to 23.
void integerTable(std::ostringstream& out) {
    auto* h = new java_util_Hashtable();
    h->init();
    for (jint i = 0; i < 8; ++i) h->put(integer(i * 7), integer(i));
    print(out, "integers: 8 keys, 11 buckets", h);
    h->put(integer(56), integer(8));
    // 0x80000005 has the sign bit set, so its bucket comes from the low 31 bits of the hash; -3
    // adds an ordinary negative key.
    h->put(integer(static_cast<jint>(0x80000005u)), integer(9));
    h->put(integer(-3), integer(10));
    print(out, "integers: 11 keys, 23 buckets", h);
    // Keys run -40, -27, -14, ..., 337; none equals an earlier key, so all 30 are new and the
    // table must grow again.
    for (jint i = 0; i < 30; ++i) h->put(integer(i * 13 - 40), integer(100 + i));
    print(out, "integers: after 30 more puts", h);
    // 21 is 3 * 7, stored with value 3, so put replaces it and prints old=3.
    out << "replaced 21: old=" << textOf(h->put(integer(21), integer(999))) << '\n';
    out << "removed:";
    // 0 and -40 are present with values 0 and 100; 12345 and 63 were never put, so those two print
    // null.
    for (jint key : {0, -40, 12345, 63}) out << ' ' << textOf(h->remove(integer(key)));
    out << '\n';
    print(out, "integers: after the removes", h);
    // init(0) starts from a single bucket, so the first put already forces a rehash and the seven
    // keys trace growth from the smallest table.
    auto* one = new java_util_Hashtable();
    one->init(0);
    for (jint i = 0; i < 7; ++i) one->put(integer(i * 5), integer(-i));
    print(out, "integers: from 1 bucket", one);
}

// String keys place entries by their string hash codes; k7 is replaced rather than added, so the
// three removes leave 37 entries.
void stringTable(std::ostringstream& out) {
    auto* h = new java_util_Hashtable();
    h->init();
    for (int i = 0; i < 40; ++i)
        h->put(str(("k" + std::to_string(i)).c_str()), str(("v" + std::to_string(i)).c_str()));
    print(out, "strings: 40 keys", h);
    h->put(str("k7"), str("seven"));
    for (const char* key : {"k0", "k39", "k20"}) h->remove(str(key));
    print(out, "strings: after replace and removes", h);
}

// Printing after every add shows the exact size at which each growth step happens.
void capacities(std::ostringstream& out, const char* label, java_util_Vector* v, int adds) {
    out << label << ':';
    for (int i = 0; i < adds; ++i) {
        v->addElement(integer(i));
        out << ' ' << v->capacity();
    }
    out << '\n';
}

java_util_Vector* vector(jint capacity, jint increment) {
    auto* v = new java_util_Vector();
    v->init(capacity, increment);
    return v;
}

void vectors(std::ostringstream& out) {
    auto* plain = new java_util_Vector();
    plain->init();
    capacities(out, "vector(): capacity after each add", plain, 25);
    capacities(out, "vector(4, 3): capacity after each add", vector(4, 3), 12);
    // Doubling a zero capacity alone would give zero, so this line shows how growth starts from an
    // empty array.
    capacities(out, "vector(0): capacity after each add", vector(0, 0), 6);
    java_util_Vector* v = vector(10, 0);
    // With no increment the JVM doubles: 15 needs more than 10, so capacity becomes 20, while 50
    // exceeds the doubled 40 and is taken as is.
    v->ensureCapacity(15);
    out << "vector(10): ensureCapacity(15) " << v->capacity();
    v->ensureCapacity(50);
    out << ", ensureCapacity(50) " << v->capacity();
    v->setSize(7);
    v->trimToSize();
    out << ", setSize(7) trimToSize " << v->capacity();
    // Index 7 equals the size, so this appends; after trimming to 7 the array is full and must
    // grow.
    v->insertElementAt(str("x"), 7);
    out << ", insert at the end " << v->capacity() << " size " << v->size();
    v->setSize(30);
    out << ", setSize(30) " << v->capacity() << '\n';
}

// getline drops each newline, so a final newline adds no empty line and both texts split alike.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ContainersOracleTest, RandomHashtableAndVectorPrintTheJvmTranscript) {
    // Seeds 0, 42, -1 and 2^47, the last setting a bit well above the low 32.
    for (jlong seed : {jlong{0}, jlong{42}, jlong{-1}, jlong{1} << 47}) random(out, seed);
    integerTable(out);
    stringTable(out);
    vectors(out);
    // A pending exception here would mean some call above took a failure path the JVM run did not.
    EXPECT_EQ(Runtime::getPendingException(), nullptr);

    // BRINDLEX_FIXTURES is the fixture directory supplied by the build.
    std::ifstream file(BRINDLEX_FIXTURES "/containers_oracle.txt");
    ASSERT_TRUE(file) << "missing fixture containers_oracle.txt";
    std::stringstream expected;
    expected << file.rdbuf();
    const std::vector<std::string> want = linesOf(expected.str());
    const std::vector<std::string> got = linesOf(out.str());
    // Comparing the counts first stops at once on a missing or extra line, rather than reporting
    // every later line as shifted; each mismatch then names its 1-based line.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

}  // namespace

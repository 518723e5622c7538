// Hashtable, Vector, Stack and Random beyond the JVM transcript: the growth points, the failure
// paths with their exceptions and messages, and the places where we differ from the JVM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/runtime_fixture.h"
#include "../runtime/text_helpers.h"
#include "classlib/java_lang/java_lang_exceptions.h"
#include "classlib/java_lang/java_lang_integer.h"
#include "classlib/java_util/java_util_hashtable.h"
#include "classlib/java_util/java_util_random.h"
#include "classlib/java_util/java_util_stack.h"
#include "classlib/java_util/java_util_vector.h"
#include "pool_helpers.h"
#include "runtime/array.h"
#include "runtime/clock.h"
#include "runtime/exceptions.h"
#include "runtime/java_lang_throwable.h"

namespace {

// A fresh Integer per call, so table and vector lookups below match by equal value.
java_lang_Integer* integer(jint v) {
    auto* i = new java_lang_Integer();
    i->init(v);
    return i;
}

// TearDown clears any exception a test left pending before it drops the literal pool, so the
// exception cannot leak into the next test.
class ContainersTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        installContainerLiterals();
    }
    void TearDown() override {
        Runtime::clearPendingException();
        Runtime::setConstantPool(nullptr);
        RuntimeTest::TearDown();
    }
    // The pending exception's class id and message, cleared; "none" when nothing is pending.
    static std::string takePending() {
        Object* e = Runtime::getPendingException();
        if (!e) return "none";
        Runtime::clearPendingException();
        // Every pending exception is taken to be a Throwable; kClassNames turns its class id into
        // the name the expectations spell, and a null message reads "<null>".
        auto* t = static_cast<java_lang_Throwable*>(e);
        return std::string(kClassNames[e->classId()]) + ": " + narrow(t->getMessage());
    }
    // A default table; the tests below show it starts with 11 buckets and a threshold of 8.
    static java_util_Hashtable* table() {
        auto* h = new java_util_Hashtable();
        h->init();
        return h;
    }
};

// Eight keys reach the threshold of 8 without growing. Only a ninth new key rehashes, to 2 * 11 +
// 1 = 23 buckets with threshold 17, three quarters of 23 rounded down.
TEST_F(ContainersTest, HashtableGrowsOnlyWhenANewKeyMeetsTheThreshold) {
    java_util_Hashtable* h = table();
    for (jint i = 0; i < 8; ++i) h->put(integer(i), integer(i));
    EXPECT_EQ(h->table->length, 11);
    h->put(integer(3), integer(33));  // a present key replaces even at the threshold
    EXPECT_EQ(h->table->length, 11);
    h->put(integer(8), integer(8));
    EXPECT_EQ(h->table->length, 23);
    EXPECT_EQ(h->threshold, 17);
    EXPECT_EQ(h->size(), 9);

    auto* tiny = new java_util_Hashtable();
    // init(0) gives one bucket and threshold 0, so the very first put grows the table to 2 * 1 + 1
    // = 3 buckets with threshold 2.
    tiny->init(0);
    EXPECT_EQ(tiny->table->length, 1);
    EXPECT_EQ(tiny->threshold, 0);
    tiny->put(integer(1), integer(1));
    EXPECT_EQ(tiny->table->length, 3);
    EXPECT_EQ(tiny->threshold, 2);

    auto* negative = new java_util_Hashtable();
    // A negative capacity raises IllegalArgumentException with no message.
    negative->init(-1);
    EXPECT_EQ(takePending(), "java_lang_IllegalArgumentException: <null>");
}

TEST_F(ContainersTest, HashtableBucketIsTheLow31BitsOfTheHashModCapacity) {
    java_util_Hashtable* h = table();
    // 0x80000005 has low 31 bits 5, and 5 mod 11 is 5, so the entry lands in bucket 5 yet keeps
    // its full, negative hash.
    h->put(integer(static_cast<jint>(0x80000005u)), integer(1));
    auto* entry = static_cast<java_util_HashtableEntry*>(h->table->get(5));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->hash, static_cast<jint>(0x80000005u));
}

// The table's multiply-shift remainder against the division it stands for, at the edges of the
// hash (sign bit, all ones) and of the capacity (1, powers of two, primes, the largest jint), and
// over a spread of hashes in between.
TEST(BucketDivisorTest, AnswersTheLow31BitsOfTheHashModTheCapacity) {
    const jint capacities[] = {1, 2, 3, 7, 11, 23, 47, 49151, 65536, 1000003, 0x7FFFFFFE, 0x7FFFFFFF};
    for (const jint capacity : capacities) {
        const BucketDivisor divisor(capacity);
        // Besides the sign bit and all ones, capacity - 1, capacity and 2 * capacity - 1 sit on
        // either side of where the remainder wraps to 0; for 0x7FFFFFFF the last becomes a
        // negative jint.
        std::vector<jint> hashes = {0, 1, -1, INT32_MIN, INT32_MAX, static_cast<jint>(0x80000005u),
                                    capacity - 1, capacity, static_cast<jint>(2u * static_cast<uint32_t>(capacity) - 1u)};
        uint32_t x = 12345;
        // A fixed linear congruential sequence seeded with 12345 adds 10,000 reproducible hashes
        // spread over all 32 bits.
        for (int i = 0; i < 10000; ++i) hashes.push_back(static_cast<jint>(x = x * 1664525u + 1013904223u));
        for (const jint hash : hashes) {
            // ASSERT stops at the first mismatch, so one wrong capacity is reported once instead
            // of thousands of times.
            ASSERT_EQ(divisor.bucketOf(hash), (hash & 0x7FFFFFFF) % capacity) << "hash " << hash << " capacity " << capacity;
        }
    }
}

// Each null case must raise NullPointerException with an empty message, return null or false, and
// leave the single entry in place.
TEST_F(ContainersTest, HashtableRefusesNullValuesAndKeysWithNullPointerException) {
    java_util_Hashtable* h = table();
    h->put(integer(1), integer(10));
    struct Case {
        const char* what;
        void (*call)(java_util_Hashtable*);
    };
    const Case cases[] = {
        {"put null value", [](java_util_Hashtable* t) { EXPECT_EQ(t->put(integer(2), nullptr), nullptr); }},
        {"put null key", [](java_util_Hashtable* t) { EXPECT_EQ(t->put(nullptr, integer(2)), nullptr); }},
        {"get null key", [](java_util_Hashtable* t) { EXPECT_EQ(t->get(nullptr), nullptr); }},
        {"remove null key", [](java_util_Hashtable* t) { EXPECT_EQ(t->remove(nullptr), nullptr); }},
        {"containsKey null", [](java_util_Hashtable* t) { EXPECT_FALSE(t->containsKey(nullptr)); }},
        {"contains null", [](java_util_Hashtable* t) { EXPECT_FALSE(t->contains(nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call(h);
        EXPECT_EQ(takePending(), "java_lang_NullPointerException: ");
        EXPECT_EQ(h->size(), 1);
    }
    // After the failures the table still works: contains finds the value 10 by equality, and
    // removing an absent key returns null without raising.
    EXPECT_TRUE(h->contains(integer(10)));
    EXPECT_EQ(h->remove(integer(7)), nullptr);
    EXPECT_EQ(h->size(), 1);
}

// Once the enumerator is exhausted, nextElement returns null and raises, and a second
// hasMoreElements still answers false.
TEST_F(ContainersTest, ExhaustedEnumerationRaisesNoSuchElementAndStaysExhausted) {
    java_util_Hashtable* h = table();
    h->put(str("a"), str("1"));
    java_util_Hashtable_HashtableEnumerator* keys = h->keys();
    EXPECT_EQ(narrow(static_cast<String*>(keys->nextElement())), "a");
    EXPECT_FALSE(keys->hasMoreElements());
    EXPECT_EQ(keys->nextElement(), nullptr);
    EXPECT_EQ(takePending(), "java_util_NoSuchElementException: Hashtable Enumerator");
    EXPECT_FALSE(keys->hasMoreElements());

    // clear empties the table but keeps its 11 buckets.
    h->clear();
    EXPECT_EQ(h->table->length, 11);
    EXPECT_EQ(h->size(), 0);
    EXPECT_FALSE(h->keys()->hasMoreElements());
}

TEST_F(ContainersTest, EnumeratorMadeBeforeARehashWalksTheOldBuckets) {
    java_util_Hashtable* h = table();
    for (jint i = 0; i < 8; ++i) h->put(integer(i), integer(i));
    // The enumerator is taken before the ninth key, which rehashes into a new bucket array.
    java_util_Hashtable_HashtableEnumerator* before = h->elements();
    ObjectArray* oldBuckets = h->table;
    h->put(integer(100), integer(100));
    EXPECT_NE(h->table, oldBuckets);
    // The enumerator keeps the array it was made with, so it walks the old buckets from the
    // highest index down and never sees key 100.
    EXPECT_EQ(before->table, oldBuckets);
    std::string seen;
    while (before->hasMoreElements()) seen += std::to_string(static_cast<java_lang_Integer*>(before->nextElement())->value);
    // Every key of the old array is still in its old bucket (each now a chain of one), the new key
    // is not.
    EXPECT_EQ(seen, "76543210");
}

TEST_F(ContainersTest, HashtableToStringOfEmptyAndOfOneEntry) {
    java_util_Hashtable* h = table();
    // An empty table prints {}; a single entry prints key=value with no separator.
    EXPECT_EQ(narrow(h->toString()), "{}");
    h->put(str("key"), integer(-7));
    EXPECT_EQ(narrow(h->toString()), "{key=-7}");
}

// Null texts become null elements, which Vector accepts.
java_util_Vector* vectorOf(std::initializer_list<const char*> texts) {
    auto* v = new java_util_Vector();
    v->init();
    for (const char* t : texts) v->addElement(t ? str(t) : nullptr);
    return v;
}

// Assumes every element is a String; a null element shows as <null>.
std::string contents(java_util_Vector* v) {
    std::string out;
    for (jint i = 0; i < v->size(); ++i) out += (i ? "," : "") + narrow(static_cast<String*>(v->elementAt(i)));
    return out;
}

TEST_F(ContainersTest, VectorIndexErrorsRaiseWithTheIndexAndChangeNothing) {
    struct Case {
        const char* what;
        void (*call)(java_util_Vector*);
        const char* message;
    };
    // Each case runs on a fresh a,b,c vector. Index 3 equals the size, so only insertElementAt may
    // use it, and each message ends with the offending index.
    const Case cases[] = {
        {"elementAt(size)", [](java_util_Vector* v) { EXPECT_EQ(v->elementAt(3), nullptr); }, "3"},
        {"elementAt(-1)", [](java_util_Vector* v) { EXPECT_EQ(v->elementAt(-1), nullptr); }, "-1"},
        {"setElementAt(-2)", [](java_util_Vector* v) { v->setElementAt(str("x"), -2); }, "-2"},
        {"removeElementAt(3)", [](java_util_Vector* v) { v->removeElementAt(3); }, "3"},
        {"insertElementAt(size + 1)", [](java_util_Vector* v) { v->insertElementAt(str("x"), 4); }, "4"},
        {"insertElementAt(-1)", [](java_util_Vector* v) { v->insertElementAt(str("x"), -1); }, "-1"},
        {"setSize(-1)", [](java_util_Vector* v) { v->setSize(-1); }, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java_util_Vector* v = vectorOf({"a", "b", "c"});
        c.call(v);
        EXPECT_EQ(takePending(),
                  std::string("java_lang_ArrayIndexOutOfBoundsException: Array index out of range: ") + c.message);
        EXPECT_EQ(contents(v), "a,b,c");
    }
    java_util_Vector* v = vectorOf({"a", "b", "c"});
    // A start of 3, one past the last index, raises IndexOutOfBoundsException whose message is the
    // bare index.
    EXPECT_EQ(v->lastIndexOf(str("a"), 3), -1);
    EXPECT_EQ(takePending(), "java_lang_IndexOutOfBoundsException: 3");
    auto* bad = new java_util_Vector();
    // A negative capacity raises IllegalArgumentException with the message Illegal capacity.
    bad->init(-1);
    EXPECT_EQ(takePending(), "java_lang_IllegalArgumentException: Illegal capacity");
}

TEST_F(ContainersTest, VectorInsertsRemovesAndSearches) {
    java_util_Vector* v = vectorOf({"a", nullptr, "b"});
    // Index 3 equals the size, so this appends; index 0 then prepends.
    v->insertElementAt(str("end"), 3);
    v->insertElementAt(str("start"), 0);
    EXPECT_EQ(contents(v), "start,a,<null>,b,end");
    // indexOf(null) finds the null slot at 2 rather than failing.
    EXPECT_EQ(v->indexOf(nullptr), 2);
    EXPECT_TRUE(v->contains(str("b")));  // equal, not the same object
    EXPECT_EQ(v->lastIndexOf(str("a")), 1);
    // removeElement drops the first equal element, at 1, and returns true; a missing one returns
    // false.
    EXPECT_TRUE(v->removeElement(str("a")));
    EXPECT_FALSE(v->removeElement(str("zzz")));
    v->removeElementAt(0);
    EXPECT_EQ(contents(v), "<null>,b,end");
    // Two removals from five elements leave slots 3 and 4 of the array null.
    EXPECT_EQ(v->elementData->get(3), nullptr);  // freed slots hold null
    EXPECT_EQ(v->elementData->get(4), nullptr);
    EXPECT_EQ(takePending(), "none");

    auto* empty = new java_util_Vector();
    empty->init();
    // On an empty vector, firstElement and lastElement return null and raise nothing.
    EXPECT_EQ(empty->firstElement(), nullptr);
    EXPECT_EQ(empty->lastElement(), nullptr);
    EXPECT_EQ(takePending(), "none");
}

// A long vector after removals near its front: every operation still sees the elements in order,
// capacity grows only as it would have, and no slot outside the elements keeps a reference.
TEST_F(ContainersTest, LongVectorAfterFrontRemovalsKeepsOrderCapacityAndNullSlots) {
    struct Expected {
        std::vector<jint> values;
        jint capacity;
    };
    // check reads every element, with null read as -1, then counts the non-null slots in the whole
    // array. That count must equal the size, so no slot beyond the elements may hold a stale
    // reference.
    auto check = [](java_util_Vector* v, const Expected& e) {
        std::vector<jint> values;
        for (jint i = 0; i < v->size(); ++i) {
            auto* element = static_cast<java_lang_Integer*>(v->elementAt(i));
            values.push_back(element ? element->value : -1);
        }
        EXPECT_EQ(values, e.values);
        EXPECT_EQ(v->capacity(), e.capacity);
        jint references = 0;
        for (jint i = 0; i < v->elementData->length; ++i) references += v->elementData->get(i) != nullptr;
        EXPECT_EQ(references, v->size());
        EXPECT_EQ(takePending(), "none");
    };
    auto range = [](jint from, jint to) {
        std::vector<jint> values;
        for (jint i = from; i < to; ++i) values.push_back(i);
        return values;
    };
    // 40 elements: Vector() grows 10, 20, 40, so the array is full; then 0 to 4 leave from the front.
    auto fresh = []() {
        auto* v = new java_util_Vector();
        v->init();
        for (jint i = 0; i < 40; ++i) v->addElement(integer(i));
        for (jint i = 0; i < 5; ++i) v->removeElementAt(0);
        return v;
    };
    struct Case {
        const char* what;
        void (*then)(java_util_Vector*);
        Expected expected;
    };
    auto join = [](std::vector<jint> a, const std::vector<jint>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each case starts from the 35 elements 5 to 39 in a full 40-slot array: trimming shrinks it
    // to 35, while setSize and removeAllElements keep the 40 slots.
    const Case cases[] = {
        {"nothing more", [](java_util_Vector*) {}, {range(5, 40), 40}},
        {"index 2 leaves", [](java_util_Vector* v) { v->removeElementAt(2); }, {join({5, 6}, range(8, 40)), 40}},
        {"the last leaves", [](java_util_Vector* v) { v->removeElementAt(34); }, {range(5, 39), 40}},
        {"five adds fit the capacity",
         [](java_util_Vector* v) {
             for (jint i = 40; i < 45; ++i) v->addElement(integer(i));
         },
         {range(5, 45), 40}},
        {"the sixth add doubles it",
         [](java_util_Vector* v) {
             for (jint i = 40; i < 46; ++i) v->addElement(integer(i));
         },
         {range(5, 46), 80}},
        {"insert at 1",
         [](java_util_Vector* v) { v->insertElementAt(integer(99), 1); },
         {join({5, 99}, range(6, 40)), 40}},
        {"setElementAt 0",
         [](java_util_Vector* v) { v->setElementAt(integer(99), 0); },
         {join({99}, range(6, 40)), 40}},
        {"setSize 3", [](java_util_Vector* v) { v->setSize(3); }, {range(5, 8), 40}},
        {"trimToSize", [](java_util_Vector* v) { v->trimToSize(); }, {range(5, 40), 35}},
        {"removeAllElements, then two adds",
         [](java_util_Vector* v) {
             v->removeAllElements();
             v->addElement(integer(1));
             v->addElement(integer(2));
         },
         {{1, 2}, 40}},
        {"all but the last leave from the front",
         [](java_util_Vector* v) {
             for (jint i = 0; i < 34; ++i) v->removeElementAt(0);
         },
         {{39}, 40}},
    };
    // A fresh vector per case, so one case's changes never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java_util_Vector* v = fresh();
        c.then(v);
        check(v, c.expected);
    }
    auto valueOf = [](Object* o) { return o ? static_cast<java_lang_Integer*>(o)->value : -1; };
    java_util_Vector* v = fresh();
    EXPECT_EQ(v->firstElement(), v->elementAt(0));
    EXPECT_EQ(valueOf(v->lastElement()), 39);
    // After the front removals, 5, 6 and 7 sit at indices 0, 1 and 2, so 7 is found at 2, 5 is the
    // first element, and 2 is gone.
    EXPECT_EQ(v->indexOf(integer(7)), 2);
    EXPECT_EQ(v->lastIndexOf(integer(5)), 0);
    EXPECT_EQ(v->indexOf(integer(2)), -1);
    // A 35-slot array holds exactly the size; copyInto writes elements 5 to 39 into slots 0 to 34.
    ObjectArray* copy = Runtime::newObjectArray(CID_Object, 35);
    v->copyInto(copy);
    EXPECT_EQ(valueOf(copy->get(0)), 5);
    EXPECT_EQ(valueOf(copy->get(34)), 39);
    // 35 is the size, one past the last element.
    EXPECT_EQ(v->elementAt(35), nullptr);
    EXPECT_EQ(takePending(), "java_lang_ArrayIndexOutOfBoundsException: Array index out of range: 35");
}

TEST_F(ContainersTest, StackPopsLastInFirstOutAndSearchesFromTheTop) {
    auto* s = new java_util_Stack();
    s->init();
    // Popping an empty stack returns null and raises EmptyStackException with an empty message.
    EXPECT_EQ(s->pop(), nullptr);
    EXPECT_EQ(takePending(), "java_util_EmptyStackException: ");
    // The object reports Stack's own class id, not Vector's.
    EXPECT_EQ(s->classId(), CID_java_util_Stack);
    String* a = str("a");
    s->push(a);
    s->push(str("b"));
    s->push(str("c"));
    // search counts from the top starting at 1 and matches by equality: the new "c" is 1, the
    // first pushed "a" is 3, and the absent "d" is -1.
    EXPECT_EQ(s->search(str("c")), 1);
    EXPECT_EQ(s->search(a), 3);
    EXPECT_EQ(s->search(str("d")), -1);
    EXPECT_EQ(narrow(static_cast<String*>(s->pop())), "c");
    EXPECT_EQ(narrow(static_cast<String*>(s->peek())), "b");
    EXPECT_EQ(s->size(), 2);
    EXPECT_FALSE(s->empty());
}

TEST_F(ContainersTest, RandomSeedsFromTheClockAndRefusesBoundsBelowOne) {
    auto* zero = new java_util_Random();
    zero->init(0);
    // Seed 0 XOR the multiplier 0x5DEECE66D leaves the multiplier itself as the state.
    EXPECT_EQ(zero->state(), 0x5DEECE66Du);

    ManualClock clock;
    clock.advance(0x1'2345'6789);
    // The clock is a local, so it is unhooked right after init, before it goes out of scope.
    Runtime::setClock(&clock);
    auto* timed = new java_util_Random();
    timed->init();
    Runtime::setClock(nullptr);
    // The expected low half is the reading's low 32 bits XOR the multiplier's low 32 bits; the
    // high half equals the multiplier's high bits, 5.
    EXPECT_EQ(timed->seedLow, 0x23456789u ^ 0xDEECE66Du);
    EXPECT_EQ(timed->seedHigh, 5u);

    for (jint n : {0, -5}) {
        SCOPED_TRACE(n);
        // A bound of zero or below returns 0 and raises IllegalArgumentException.
        EXPECT_EQ(zero->nextInt(n), 0);
        EXPECT_EQ(takePending(), "java_lang_IllegalArgumentException: n must be positive");
    }
}

TEST_F(ContainersTest, NextFloatDividesTheTop24BitsBy16777220) {
    auto* r = new java_util_Random();
    r->init(42);
    // A twin with the same seed draws the same 32-bit values, so its nextInt shows what nextFloat
    // consumed. Shifting right by 8 keeps the top 24 bits, and the divisor 16777220 is 2^24 + 4.
    auto* twin = new java_util_Random();
    twin->init(42);
    for (int i = 0; i < 4; ++i) {
        const auto top24 = static_cast<uint32_t>(twin->nextInt()) >> 8;
        EXPECT_EQ(r->nextFloat(), static_cast<float>(top24) / 16777220.0f);
    }
}

}  // namespace

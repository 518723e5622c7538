// Hashtable: lookup, head insertion, rehash from the last bucket to the first, removal, the
// enumerator and toString. Bucket arrays live in the movable heap: read `table->elements()` afresh
// after anything that allocates. Locked operations hold the table's lock for their whole body.
#include "classlib/java_util/java_util_hashtable.h"

#include <cstddef>
#include <cstdint>

#include "classlib/java_lang/java_lang_exceptions.h"
#include "classlib/java_lang/java_lang_integer.h"
#include "runtime/array.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/exceptions.h"
#include "runtime/monitor.h"
#include "runtime/new_instance_factory.h"
#include "runtime/string.h"
#include "runtime/string_buffer.h"

namespace {

// The entry's three object fields are registered under its class id; the table and enumerator
// lists below do the same for their own object fields.
const uint32_t kEntryRefs[] = {BX_REF_FIELD(java_util_HashtableEntry, key), BX_REF_FIELD(java_util_HashtableEntry, value),
                               BX_REF_FIELD(java_util_HashtableEntry, next)};
const RefFieldRegistration kEntryRefsReg(CID_java_util_HashtableEntry, kEntryRefs);
const uint32_t kTableRefs[] = {BX_REF_FIELD(java_util_Hashtable, table)};
const RefFieldRegistration kTableRefsReg(CID_java_util_Hashtable, kTableRefs);
const uint32_t kEnumeratorRefs[] = {BX_REF_FIELD(java_util_Hashtable_HashtableEnumerator, table),
                                    BX_REF_FIELD(java_util_Hashtable_HashtableEnumerator, entry),
                                    BX_REF_FIELD(java_util_Hashtable_HashtableEnumerator, owner)};
const RefFieldRegistration kEnumeratorRefsReg(CID_java_util_Hashtable_HashtableEnumerator, kEnumeratorRefs);

// Each class id is bound to newInstanceOf of its type.
const NewInstanceRegistration kTableNew(CID_java_util_Hashtable, &newInstanceOf<java_util_Hashtable>);
const NewInstanceRegistration kEntryNew(CID_java_util_HashtableEntry, &newInstanceOf<java_util_HashtableEntry>);
const NewInstanceRegistration kEnumeratorNew(CID_java_util_Hashtable_HashtableEnumerator,
                                             &newInstanceOf<java_util_Hashtable_HashtableEnumerator>);

// Literals of toString and the enumerator's message.
constexpr jint kOpenLiteral = 236;
constexpr jint kCloseLiteral = 237;
constexpr jint kSeparatorLiteral = 14;
constexpr jint kPairSeparatorLiteral = 71;
constexpr jint kNoMoreElementsLiteral = 238;

// How many buckets ahead the rehash fetches a chain's head.
constexpr jint kRehashLookahead = 8;

// The threshold is 75 percent of the capacity: 23 buckets give 23*75/100 = 17 entries.
jint thresholdFor(jint capacity) { return jt::div(jt::mul(capacity, 75), 100); }

// Bucket i of an array, null for an array without data (an exhausted heap left it empty).
java_util_HashtableEntry* bucket(ObjectArray* buckets, jint i) {
    // The bounds and data checks make any out-of-range index, or an array with no data, read as an
    // empty bucket.
    return buckets && buckets->data && i >= 0 && i < buckets->length
               ? static_cast<java_util_HashtableEntry*>(buckets->elements()[i])
               : nullptr;
}

void setBucket(ObjectArray* buckets, jint i, java_util_HashtableEntry* entry) {
    if (buckets && buckets->data && i >= 0 && i < buckets->length) buckets->elements()[i] = entry;
}

// An array with no data counts as zero buckets, so the loops that use it do nothing.
jint capacityOf(ObjectArray* buckets) { return buckets && buckets->data ? buckets->length : 0; }

// stored.equals(probe), the table's one key comparison. Integer and String keys (final classes: the
// class id names the exact class) are compared without the virtual call.
bool keyEquals(Object* stored, Object* probe) {
    // equals is called on the stored key with the probe as its argument, so the stored key's class
    // decides equality.
    switch (stored->classId()) {
        case CID_java_lang_Integer: return static_cast<java_lang_Integer*>(stored)->java_lang_Integer::equals(probe);
        case CID_String: return static_cast<String*>(stored)->String::equals(probe);
        default: return stored->equals(probe);
    }
}

// key.hashCode(): Integer and String keys (final classes) without the virtual call.
jint keyHash(Object* key) {
    switch (key->classId()) {
        case CID_java_lang_Integer: return static_cast<java_lang_Integer*>(key)->java_lang_Integer::hashCode();
        case CID_String: return static_cast<String*>(key)->String::hashCode();
        default: return key->hashCode();
    }
}

void raiseNullPointer() { Runtime::raise<java_lang_NullPointerException>(); }

}  // namespace

// --- the table ---------------------------------------------------------------------------------

void java_util_Hashtable::init() {
    // Starts with 11 buckets and a threshold of 8, the same as thresholdFor(11).
    table = Runtime::newObjectArray(CID_java_util_HashtableEntry, 11);
    count = 0;
    threshold = 8;
}

// A negative capacity raises IllegalArgumentException and leaves the table unset.
void java_util_Hashtable::init(jint initialCapacity) {
    if (initialCapacity < 0) {
        Runtime::raise<java_lang_IllegalArgumentException>(nullptr);
        return;
    }
    // A capacity of 0 becomes 1, so the table always has a bucket.
    if (initialCapacity == 0) initialCapacity = 1;
    table = Runtime::newObjectArray(CID_java_util_HashtableEntry, initialCapacity);
    count = 0;
    threshold = thresholdFor(initialCapacity);
}

jint java_util_Hashtable::bucketOf(jint hash) {
    const jint capacity = capacityOf(table);
    // With no buckets the answer is -1, which headOf turns into an empty chain.
    if (capacity <= 0) return -1;
    // The divisor is rebuilt only when the capacity changes, so repeated lookups reuse it.
    if (m_divisor.capacity() != capacity) m_divisor = BucketDivisor(capacity);
    return m_divisor.bucketOf(hash);
}

java_util_HashtableEntry* java_util_Hashtable::headOf(jint index) {
    return index < 0 ? nullptr : static_cast<java_util_HashtableEntry*>(table->elements()[index]);
}

// Inline in each caller: get and put make one lookup each, and the call cost as much as a short chain.
[[gnu::always_inline]] inline java_util_HashtableEntry* java_util_Hashtable::findIn(jint index, Object* key,
                                                                                    jint hash) {
    // The stored hash is compared first, so equals runs only on keys whose hash matches.
    for (java_util_HashtableEntry* e = headOf(index); e; e = e->next)
        if (e->hash == hash && keyEquals(e->key, key)) return e;
    return nullptr;
}

java_util_HashtableEntry* java_util_Hashtable::find(Object* key, jint hash) {
    return findIn(bucketOf(hash), key, hash);
}

Object* java_util_Hashtable::get(Object* key) {
    MonitorLock lock(this);
    // A null key raises NullPointerException; the comma expression then returns null. A missing
    // key also answers null.
    if (!key) return raiseNullPointer(), nullptr;
    java_util_HashtableEntry* e = find(key, keyHash(key));
    return e ? e->value : nullptr;
}

bool java_util_Hashtable::containsKey(Object* key) {
    MonitorLock lock(this);
    if (!key) return raiseNullPointer(), false;
    return find(key, keyHash(key)) != nullptr;
}

Object* java_util_Hashtable::put(Object* key, Object* value) {
    MonitorLock lock(this);
    if (!value || !key) return raiseNullPointer(), nullptr;
    const jint hash = keyHash(key);
    // The bucket is worked out once: allocating the entry cannot resize the table while its lock is held.
    const jint index = bucketOf(hash);
    // An existing key has its value swapped in place and the old value returned; count and
    // threshold are left alone.
    if (java_util_HashtableEntry* e = findIn(index, key, hash)) {
        Object* old = e->value;
        e->value = value;
        return old;
    }
    // Only a new key can trigger growth. With 11 buckets, the ninth new key sees count 8 and
    // rehashes to 23 buckets before the recursive put inserts it.
    if (count >= threshold) {
        rehash();
        return put(key, value);
    }
    // A table without buckets has nowhere to link the entry, so the put is dropped and answers
    // null.
    if (index < 0) return nullptr;
    auto* e = new java_util_HashtableEntry();
    if (!e) return nullptr;
    e->hash = hash;
    e->key = key;
    e->value = value;
    // Read afresh: the entry's allocation may have moved the bucket array's data.
    Object** slots = table->elements();
    // The new entry goes to the head of its chain, so the newest key in a bucket is found first.
    e->next = static_cast<java_util_HashtableEntry*>(slots[index]);
    slots[index] = e;
    count = jt::add(count, 1);
    return nullptr;
}

void java_util_Hashtable::rehash() {
    ObjectArray* old = table;
    const jint oldCapacity = capacityOf(old);
    // Capacity grows to twice plus one: 11, then 23, then 47.
    const jint newCapacity = jt::add(jt::mul(oldCapacity, 2), 1);
    ObjectArray* grown = Runtime::newObjectArray(CID_java_util_HashtableEntry, newCapacity);
    // On failure, a threshold of count+1 lets the recursive put insert instead of calling rehash
    // again.
    if (!grown || !grown->data) {
        // Keep the old buckets: the table stays whole, only fuller than its threshold.
        threshold = jt::add(count, 1);
        return;
    }
    table = grown;
    threshold = thresholdFor(newCapacity);
    // Nothing below allocates, so both element blocks stay where they are.
    Object** from = oldCapacity > 0 ? old->elements() : nullptr;
    // The bucket of each entry comes from its stored hash and the new divisor; no key's hashCode
    // is called again.
    Object** to = grown->elements();
    m_divisor = BucketDivisor(newCapacity);
    const BucketDivisor divisor = m_divisor;
    // Buckets are walked from the last to the first, and each entry is pushed onto the head of its
    // new chain.
    for (jint i = oldCapacity - 1; i >= 0; --i) {
        // The entries lie anywhere in the heap: a later bucket's head is fetched while this one
        // moves, so the misses overlap rather than each waiting for the chain before it.
        if (i >= kRehashLookahead) __builtin_prefetch(from[i - kRehashLookahead]);
        auto* e = static_cast<java_util_HashtableEntry*>(from[i]);
        while (e) {
            java_util_HashtableEntry* next = e->next;
            const jint index = divisor.bucketOf(e->hash);
            e->next = static_cast<java_util_HashtableEntry*>(to[index]);
            to[index] = e;
            e = next;
        }
    }
}

Object* java_util_Hashtable::remove(Object* key) {
    MonitorLock lock(this);
    if (!key) return raiseNullPointer(), nullptr;
    const jint hash = keyHash(key);
    const jint index = bucketOf(hash);
    java_util_HashtableEntry* previous = nullptr;
    // previous trails e so the match can be unlinked from its predecessor, or from the bucket slot
    // when it is the head.
    for (java_util_HashtableEntry* e = headOf(index); e; previous = e, e = e->next) {
        if (e->hash != hash || !keyEquals(e->key, key)) continue;
        if (previous)
            previous->next = e->next;
        else
            table->elements()[index] = e->next;
        // Returns the removed value; a missing key answers null and leaves count unchanged.
        count = jt::sub(count, 1);
        return e->value;
    }
    return nullptr;
}

// A value search scans every bucket and chain, calling equals on each stored value with the
// argument.
bool java_util_Hashtable::contains(Object* value) {
    MonitorLock lock(this);
    if (!value) return raiseNullPointer(), false;
    for (jint i = capacityOf(table) - 1; i >= 0; --i)
        for (java_util_HashtableEntry* e = bucket(table, i); e; e = e->next)
            if (e->value->equals(value)) return true;
    return false;
}

void java_util_Hashtable::clear() {
    MonitorLock lock(this);
    // Only the slots are emptied: capacity and threshold stay as they were.
    for (jint i = capacityOf(table) - 1; i >= 0; --i) setBucket(table, i, nullptr);
    count = 0;
}

java_util_Hashtable_HashtableEnumerator* java_util_Hashtable::newEnumerator(bool wantKeys) {
    MonitorLock lock(this);
    // The enumerator is handed the bucket array as it is at this moment and walks that array.
    return Runtime::make<java_util_Hashtable_HashtableEnumerator>(this, table, wantKeys);
}

java_util_Hashtable_HashtableEnumerator* java_util_Hashtable::keys() { return newEnumerator(true); }

java_util_Hashtable_HashtableEnumerator* java_util_Hashtable::elements() { return newEnumerator(false); }

String* java_util_Hashtable::toString() {
    MonitorLock lock(this);
    // An empty table gives max = -1, so the loop is skipped and only the opening and closing
    // literals are appended.
    const jint max = jt::sub(size(), 1);
    auto* buf = new StringBuffer();
    if (!buf) return nullptr;
    buf->initWithCapacity(16);
    // Both enumerators walk the same buckets in the same order, so the i-th key lines up with the
    // i-th value.
    java_util_Hashtable_HashtableEnumerator* k = keys();
    java_util_Hashtable_HashtableEnumerator* e = elements();
    if (!k || !e) return nullptr;
    buf->appendString(Runtime::ldcString(kOpenLiteral));
    for (jint i = 0; i <= max; ++i) {
        Object* key = k->nextElement();
        BX_RETURN_IF_PENDING(nullptr);
        Object* value = e->nextElement();
        BX_RETURN_IF_PENDING(nullptr);
        String* s1 = key ? key->toString() : nullptr;
        BX_RETURN_IF_PENDING(nullptr);
        String* s2 = value ? value->toString() : nullptr;
        BX_RETURN_IF_PENDING(nullptr);
        auto* pair = new StringBuffer();
        if (!pair) return nullptr;
        pair->initWithCapacity(16);
        pair->appendString(s1)->appendString(Runtime::ldcString(kSeparatorLiteral))->appendString(s2);
        buf->appendString(pair->toString());
        // The pair separator goes only between pairs, never after the last one.
        if (i < max) buf->appendString(Runtime::ldcString(kPairSeparatorLiteral));
    }
    buf->appendString(Runtime::ldcString(kCloseLiteral));
    return buf->toString();
}

// --- the enumerator ----------------------------------------------------------------------------

void java_util_Hashtable_HashtableEnumerator::init(java_util_Hashtable* table_, ObjectArray* buckets, bool wantKeys) {
    keys = wantKeys ? 1 : 0;
    // Starting at the capacity means the first advance reads the last bucket, the same order that
    // rehash walks.
    index = capacityOf(buckets);
    table = buckets;
    entry = nullptr;
    owner = table_;
}

// Only Enumeration is offered. The returned address is the embedded enumeration part, which leads
// back to this object through enclosing.
void* java_util_Hashtable_HashtableEnumerator::getInterface(jint classId) {
    return classId == CID_java_util_Enumeration ? static_cast<java_util_Enumeration*>(&enumeration) : nullptr;
}

bool java_util_Hashtable_HashtableEnumerator::advance() {
    while (!entry) {
        const jint old = index;
        index = jt::sub(index, 1);
        // Index 0 was the last bucket, so the walk ends. Resetting to 0 keeps later calls from
        // counting further down.
        if (old <= 0) {
            index = 0;  // stays exhausted however often it is asked
            return false;
        }
        entry = bucket(table, index);
    }
    return true;
}

bool java_util_Hashtable_HashtableEnumerator::hasMoreElements() { return entry != nullptr || advance(); }

// An exhausted enumerator raises NoSuchElementException and answers null.
Object* java_util_Hashtable_HashtableEnumerator::nextElement() {
    if (!entry && !advance()) {
        Runtime::raise<java_util_NoSuchElementException>(Runtime::ldcString(kNoMoreElementsLiteral));
        return nullptr;
    }
    java_util_HashtableEntry* e = entry;
    // The cursor moves along the chain before the element is returned, so the next call starts
    // from the following entry.
    entry = e->next;
    return keys ? e->key : e->value;
}

namespace {

// Subtracting the member's offset recovers the enumerator that holds this part; it is valid only
// for the part embedded as its enumeration field.
java_util_Hashtable_HashtableEnumerator* enclosing(java_util_Hashtable_HashtableEnumerator::EnumerationPart* part) {
    return reinterpret_cast<java_util_Hashtable_HashtableEnumerator*>(
        reinterpret_cast<char*>(part) - offsetof(java_util_Hashtable_HashtableEnumerator, enumeration));
}

}  // namespace

bool java_util_Hashtable_HashtableEnumerator::EnumerationPart::hasMoreElements() {
    return enclosing(this)->hasMoreElements();
}

Object* java_util_Hashtable_HashtableEnumerator::EnumerationPart::nextElement() { return enclosing(this)->nextElement(); }

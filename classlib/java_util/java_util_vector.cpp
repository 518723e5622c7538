// Vector: growth, indexed access with the index exceptions, search and the bulk operations.
// elementData's elements live in the movable heap: read them through the array after anything
// that allocates. Every operation the class synchronizes holds the vector's lock for its body.
#include "classlib/java_util/java_util_vector.h"

#include "classlib/java_lang/java_lang_exceptions.h"
#include "runtime/array.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/exceptions.h"
#include "runtime/method_trace.h"
#include "runtime/monitor.h"
#include "runtime/new_instance_factory.h"
#include "runtime/string.h"
#include "runtime/string_buffer.h"
#include "runtime/system_natives.h"

namespace {

// The element array is the vector's one reference field, registered for CID_java_util_Vector. The
// next lines register that list and the factory that makes blank Vector instances.
const uint32_t kVectorRefs[] = {BX_REF_FIELD(java_util_Vector, elementData)};
const RefFieldRegistration kVectorRefsReg(CID_java_util_Vector, kVectorRefs);
const NewInstanceRegistration kVectorNew(CID_java_util_Vector, &newInstanceOf<java_util_Vector>);

constexpr jint kIllegalCapacityLiteral = 215;
// Up to this many elements a removal always moves the tail down: the elements stay from slot 0.
constexpr jint kShortVector = 16;
constexpr jint kIndexOutOfRangeLiteral = 260;

// A null `wanted` matches only a null element. Otherwise `wanted`'s equals decides, and it may
// leave an exception pending, which the search loops check after each call.
bool matches(Object* wanted, Object* element) { return wanted ? wanted->equals(element) : element == nullptr; }

}  // namespace

// When the capacity is negative, the exception is raised and no field is set. A zero capacity
// gives an empty array, which the first addElement grows.
void java_util_Vector::init(jint initialCapacity, jint increment) {
    if (initialCapacity < 0) {
        Runtime::raise<java_lang_IllegalArgumentException>(Runtime::ldcString(kIllegalCapacityLiteral));
        return;
    }
    elementData = Runtime::newObjectArray(CID_Object, initialCapacity);
    capacityIncrement = increment;
    elementCount = 0;
    elementStart = 0;
}

// The copy starts with a capacity equal to the other's size and an increment of 0, so later growth
// doubles it. Each element is read through other->elementAt, which takes the other vector's lock.
// If that leaves an exception pending, the copy stops and keeps the elements copied so far.
void java_util_Vector::initFrom(java_util_Vector* other) {
    if (!other) return Runtime::nullPointer();
    init(other->size(), 0);
    for (jint i = 0; i < other->size(); ++i) {
        Object* element = other->elementAt(i);
        BX_RETURN_IF_PENDING();
        addElement(element);
    }
}

// The answer is 0 when the array is missing or has no data, so an array left empty by an exhausted
// heap counts as full and the next addition tries to grow it.
jint java_util_Vector::capacity() const { return elementData && elementData->data ? elementData->length : 0; }

// There is no bounds check. The index is shifted by elementStart because the elements may start
// past slot 0.
Object* java_util_Vector::at(jint i) { return elementData->elements()[elementStart + i]; }

// When the StringBuffer cannot be made, the exception is still raised, with a null message.
void java_util_Vector::raiseIndex(jint index) {
    auto* text = new StringBuffer();
    if (text) text->initWithCapacity(16);
    String* message =
        text ? text->appendString(Runtime::ldcString(kIndexOutOfRangeLiteral))->appendInt(index)->toString() : nullptr;
    Runtime::raise<java_lang_ArrayIndexOutOfBoundsException>(message);
}

// A positive increment is added to the capacity; otherwise the capacity doubles. For example,
// capacity 10 with increment 0 needing 11 gives 20. Capacity 0 doubles to 0, so minCapacity lifts
// it to 1. The elements land from slot 0 of the new array.
void java_util_Vector::grow(jint minCapacity) {
    const jint current = capacity();
    jint newCapacity = capacityIncrement > 0 ? jt::add(current, capacityIncrement) : jt::mul(current, 2);
    if (newCapacity < minCapacity) newCapacity = minCapacity;
    ObjectArray* grown = Runtime::newObjectArray(CID_Object, newCapacity);
    if (!grown || (newCapacity > 0 && !grown->data)) return;  // heap exhausted: the vector stays as it was
    java_lang_System::arraycopy(elementData, elementStart, grown, 0, elementCount);
    elementData = grown;
    elementStart = 0;
}

// Copying forward works because each destination slot lies below its source. Afterwards only the
// old slots past both the new end and the old start are nulled. For example, with start 3 and
// count 5, the elements move from slots 3..7 to 0..4, and slots 5..7 are cleared.
void java_util_Vector::settle() {
    if (elementStart == 0) return;
    Object** slots = elementData->elements();
    for (jint i = 0; i < elementCount; ++i) slots[i] = slots[elementStart + i];
    const jint end = elementStart + elementCount;
    for (jint i = elementStart > elementCount ? elementStart : elementCount; i < end; ++i) slots[i] = nullptr;
    elementStart = 0;
}

// Growth is needed only when the whole array is used. Otherwise the free room is at the front, and
// settle moves it to the end. For example, with capacity 20, start 4 and count 16, the end is at
// 20, so the vector settles. The final test is false only when grow could not allocate.
bool java_util_Vector::makeRoomForOne() {
    if (elementStart + elementCount < capacity()) return true;
    if (elementCount + 1 > capacity()) grow(elementCount + 1);
    else settle();
    return elementStart + elementCount < capacity();
}

// This only ever grows the array, and doubling may give more than minCapacity.
void java_util_Vector::ensureCapacity(jint minCapacity) {
    MonitorLock lock(this);
    if (minCapacity > capacity()) grow(minCapacity);
}

// When makeRoomForOne fails, the element is dropped and the count stays.
void java_util_Vector::addElement(Object* object) {
    MonitorLock lock(this);
    if (!makeRoomForOne()) return;
    elementData->elements()[elementStart + elementCount] = object;
    elementCount = jt::add(elementCount, 1);
}

Object* java_util_Vector::elementAt(jint index) {
    MonitorLock lock(this);
    // The comma operator raises first and then answers null.
    if (index < 0 || index >= elementCount) return raiseIndex(index), nullptr;
    return at(index);
}

void java_util_Vector::setElementAt(Object* object, jint index) {
    MonitorLock lock(this);
    // A negative index is refused like one past the end: the store would land below the array.
    if (index < 0 || index >= elementCount) return raiseIndex(index);
    elementData->elements()[elementStart + index] = object;
}

// For example, with count 20 and index 2, 17 elements lie after it, so slots 0..1 move up one
// place and elementStart becomes 1. With count 16 or less, or an index in the back half, the tail
// moves down instead. Either way the slot that was left is nulled, keeping every slot outside the
// elements null.
void java_util_Vector::removeElementAt(jint index) {
    MonitorLock lock(this);
    if (index < 0 || index >= elementCount) return raiseIndex(index);
    const jint after = elementCount - index - 1;
    if (index < after && elementCount > kShortVector) {
        // Nearer the front of a long vector: the elements before it move up, the front slot empties.
        java_lang_System::arraycopy(elementData, elementStart, elementData, elementStart + 1, index);
        elementData->elements()[elementStart] = nullptr;
        elementStart += 1;
    } else {
        java_lang_System::arraycopy(elementData, elementStart + index + 1, elementData, elementStart + index, after);
        elementData->elements()[elementStart + elementCount - 1] = nullptr;
    }
    elementCount = jt::sub(elementCount, 1);
    // An empty vector starts again at slot 0, so later additions use the whole array.
    if (elementCount == 0) elementStart = 0;
}

// An index equal to elementCount is allowed and appends. After settle, elementStart is 0, so the
// plain index is the slot used in the arraycopy and the store.
void java_util_Vector::insertElementAt(Object* object, jint index) {
    MonitorLock lock(this);
    // A negative index would move memory below the array: refused with the same exception.
    if (index < 0 || index >= elementCount + 1) return raiseIndex(index);
    if (elementCount + 1 > capacity()) grow(elementCount + 1);
    // If growth failed, there is no free slot, and the call returns without inserting.
    if (elementCount >= capacity()) return;
    settle();
    java_lang_System::arraycopy(elementData, index, elementData, index + 1, elementCount - index);
    elementData->elements()[index] = object;
    elementCount = jt::add(elementCount, 1);
}

// indexOf and removeElementAt each lock this vector again while the lock is already held here.
// When equals raised, indexOf answers -1, so this returns false with the exception still pending.
bool java_util_Vector::removeElement(Object* object) {
    MonitorLock lock(this);
    const jint i = indexOf(object, 0);
    if (i < 0) return false;
    removeElementAt(i);
    return true;
}

// A negative `from` starts the search at 0. A `from` at or past the count finds nothing and
// answers -1.
jint java_util_Vector::indexOf(Object* object, jint from) {
    MonitorLock lock(this);
    for (jint i = from < 0 ? 0 : from; i < elementCount; ++i) {
        const bool found = matches(object, at(i));
        BX_RETURN_IF_PENDING(-1);
        if (found) return i;
    }
    return -1;
}

// A negative `from` runs no iteration and answers -1. This is also what lastIndexOf(object) gives
// for an empty vector, whose `from` is -1.
jint java_util_Vector::lastIndexOf(Object* object, jint from) {
    MonitorLock lock(this);
    if (from >= elementCount) {
        Runtime::raise<java_lang_IndexOutOfBoundsException>(String::valueOfInt(from));
        return -1;
    }
    for (jint i = from; i >= 0; --i) {
        const bool found = matches(object, at(i));
        BX_RETURN_IF_PENDING(-1);
        if (found) return i;
    }
    return -1;
}

Object* java_util_Vector::firstElement() {
    MonitorLock lock(this);
    return elementCount > 0 ? at(0) : nullptr;
}

Object* java_util_Vector::lastElement() {
    MonitorLock lock(this);
    return elementCount > 0 ? at(elementCount - 1) : nullptr;
}

// The array and its capacity are kept, and only the element slots are cleared.
void java_util_Vector::removeAllElements() {
    MonitorLock lock(this);
    for (jint i = 0; i < elementCount; ++i) elementData->elements()[elementStart + i] = nullptr;
    elementCount = 0;
    elementStart = 0;
}

// The vector grows only when the new size exceeds both the count and the capacity. After settle,
// indices are slots. When the vector grows, the new slots are null already, by the invariant. When
// it shrinks, the cut-off slots are nulled.
void java_util_Vector::setSize(jint newSize) {
    MonitorLock lock(this);
    // A negative size would clear slots below the array: refused as an index error.
    if (newSize < 0) return raiseIndex(newSize);
    if (newSize > elementCount && newSize > capacity()) grow(newSize);
    if (newSize > capacity()) return;  // the growth failed
    settle();
    if (newSize >= elementCount) {
        elementCount = newSize;
        return;
    }
    for (jint i = newSize; i < elementCount; ++i) elementData->elements()[i] = nullptr;
    elementCount = newSize;
}

// The new array is exactly elementCount long, so an empty vector gets a zero-length array.
void java_util_Vector::trimToSize() {
    MonitorLock lock(this);
    if (elementCount >= capacity()) return;
    ObjectArray* trimmed = Runtime::newObjectArray(CID_Object, elementCount);
    if (!trimmed || (elementCount > 0 && !trimmed->data)) return;
    java_lang_System::arraycopy(elementData, elementStart, trimmed, 0, elementCount);
    elementData = trimmed;
    elementStart = 0;
}

// The copy runs from the last element to the first. Nothing here allocates, so the element
// pointers read through `at` stay valid throughout.
void java_util_Vector::copyInto(ObjectArray* array) {
    MonitorLock lock(this);
    if (!array) return Runtime::nullPointer();
    // A destination shorter than the vector raises for the first index it lacks; nothing is stored.
    if (elementCount > 0 && (!array->data || elementCount > array->length)) return raiseIndex(elementCount - 1);
    for (jint i = elementCount - 1; i >= 0; --i) array->elements()[i] = at(i);
}

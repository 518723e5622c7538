// The collector: registry, roots, iterative marking, sweep, and the allocator's exhaustion hook.
// Lock order: the collection lock, then the stopped world, then the registry lock, then the thread
// list; the object heap's lock (registration, the registry's readers) is innermost and never held
// across a call into anything else. A collection started on a thread that is already collecting (a
// destroy slot that allocates) does nothing.
#include "runtime/object_manager.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "runtime/array.h"
#include "runtime/class_record.h"
#include "runtime/clock.h"
#include "runtime/constant_pool.h"
#include "runtime/log.h"
#include "runtime/memory_manager.h"
#include "runtime/method_trace.h"
#include "runtime/monitor.h"
#include "runtime/object.h"
#include "runtime/static_class.h"
#include "runtime/thread_state.h"
#include "runtime/thread_table.h"

namespace {

std::atomic<ObjectManager*> g_manager{nullptr};
thread_local bool t_collecting = false;

constexpr size_t kGranule = MemoryManager::kGranule;
constexpr size_t kInitialMarkDepth = 2000;
// How far ahead of a walk in address order the heap is fetched.
constexpr uintptr_t kFetchAhead = 1024;
constexpr uintptr_t kCacheLine = 64;

// Keeps every cache line from a walk's position to kFetchAhead bytes past it requested, so a walk
// in address order (the mark's finger, the sweep) finds the heap arrived; a jump past what was
// requested starts afresh there.
class FetchAhead {
public:
    void reach(uintptr_t position) {
        if (m_next < position) m_next = position & ~(kCacheLine - 1);
        for (const uintptr_t end = position + kFetchAhead; m_next < end; m_next += kCacheLine)
            __builtin_prefetch(reinterpret_cast<const void*>(m_next));
    }

private:
    uintptr_t m_next = 0;
};

// The sweep hands the object heap this many dead blocks at a time (on the stack: nothing grows).
constexpr size_t kFreeBatch = 256;
// What stress mode collects at: a full collection that keeps the object made last.
constexpr int kStressLevel = ObjectManager::kKeepLast | 1;

bool envFlag(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

// Object's own destroy, as its virtual table holds it: a class that does not override it releases
// nothing, and the sweep skips the call.
void* objectsDestroy() {
    alignas(Object) unsigned char place[sizeof(Object)];
    const Object* plain = new (place) Object();
    return (*reinterpret_cast<void* const* const*>(plain))[0];
}

// Whether the object has a virtual table (a block registered but not yet constructed has none) whose
// destroy is its class's own.
bool hasOwnDestroy(const Object* object) {
    static void* const inherited = objectsDestroy();
    void* const* table = *reinterpret_cast<void* const* const*>(object);
    return table != nullptr && table[0] != inherited;
}

}  // namespace

ObjectManager::ObjectManager() {
    m_records = ClassTable::records();
    m_markStack.reserve(kInitialMarkDepth);
#ifdef BRINDLEX_GC_STRESS_DEFAULT
    m_stress = true;
#endif
    if (envFlag("BRINDLEX_GC_STRESS", "1")) m_stress = true;
    setStress(m_stress);
    if (envFlag("BRINDLEX_GC_AUDIT", "1")) setAudit(true);
    if (envFlag("BRINDLEX_GC_AUDIT", "abort")) setAudit(true, true);
#ifdef NDEBUG
    m_abortOnExhaustion = false;
#endif
    g_manager.store(this);
    Runtime::setObjectRegistry(this);
    if (Runtime::heapsReady()) bindHeaps();
}

ObjectManager::~ObjectManager() {
    if (Runtime::objectRegistry() == this) Runtime::setObjectRegistry(nullptr);
    if (Runtime::heapsReady() && m_arenaBegin != 0) {
        Runtime::objectHeap().setExhaustedHook(nullptr, nullptr);
        Runtime::nativeHeap().setExhaustedHook(nullptr, nullptr);
    }
    ObjectManager* self = this;
    g_manager.compare_exchange_strong(self, nullptr);
}

void ObjectManager::bindHeaps() {
    std::lock_guard guard(m_registryLock);
    MemoryManager& objects = Runtime::objectHeap();
    {
        std::lock_guard heap(objects);
        m_objectCount = 0;
        m_lastRegistered = nullptr;
        m_arenaBegin = reinterpret_cast<uintptr_t>(objects.arenaBegin());
        m_arenaEnd = reinterpret_cast<uintptr_t>(objects.arenaEnd());
        const size_t words = ((m_arenaEnd - m_arenaBegin) / kGranule + 63) / 64;
        m_starts.assign(words, 0);
        m_marks.assign(words, 0);
        m_dead.assign(words, 0);
        m_wordsInUse = 0;
    }
    objects.setExhaustedHook(&ObjectManager::onHeapExhausted, this);
    Runtime::nativeHeap().setExhaustedHook(&ObjectManager::onHeapExhausted, this);
}

void ObjectManager::forgetEverything() {
    std::lock_guard guard(m_registryLock);
    m_objectCount = 0;
    m_lastRegistered = nullptr;
    m_starts.clear();
    m_marks.clear();
    m_dead.clear();
    m_wordsInUse = 0;
    m_arenaBegin = m_arenaEnd = 0;
}

void ObjectManager::heapsCreated() { bindHeaps(); }

void ObjectManager::heapsDestroyed() {
    gc(kFreeAll);
    forgetEverything();
}

// ---- registry ----

bool ObjectManager::isObjectStart(uintptr_t address) const {
    if (address - m_arenaBegin >= m_arenaEnd - m_arenaBegin || (address & (kGranule - 1)) != 0) return false;
    const size_t granule = (address - m_arenaBegin) / kGranule;
    return (m_starts[granule / 64] >> (granule % 64)) & 1;
}

void ObjectManager::setObjectStart(uintptr_t address, bool on) {
    const size_t granule = (address - m_arenaBegin) / kGranule;
    const uint64_t bit = uint64_t{1} << (granule % 64);
    if (on) {
        m_starts[granule / 64] |= bit;
        m_wordsInUse = std::max(m_wordsInUse, granule / 64 + 1);
    } else {
        m_starts[granule / 64] &= ~bit;
    }
}

bool ObjectManager::isMarked(uintptr_t address) const {
    const size_t granule = (address - m_arenaBegin) / kGranule;
    return (m_marks[granule / 64] >> (granule % 64)) & 1;
}

bool ObjectManager::setMark(uintptr_t address) {
    const size_t granule = (address - m_arenaBegin) / kGranule;
    const uint64_t bit = uint64_t{1} << (granule % 64);
    uint64_t& word = m_marks[granule / 64];
    if (word & bit) return false;
    word |= bit;
    return true;
}

bool ObjectManager::isDead(const Object* object) const {
    const auto address = reinterpret_cast<uintptr_t>(object);
    if (address - m_arenaBegin >= m_arenaEnd - m_arenaBegin || (address & (kGranule - 1)) != 0) return false;
    const size_t granule = (address - m_arenaBegin) / kGranule;
    return (m_dead[granule / 64] >> (granule % 64)) & 1;
}

// Before the block is taken: the collection must not meet it registered and not yet constructed.
void ObjectManager::beforeAllocation() {
    if (m_stress && !t_collecting) collect(kStressLevel, nullptr, 0);
}

// The object heap's lock is held.
void ObjectManager::registerObject(Object* object, size_t) {
    const auto address = reinterpret_cast<uintptr_t>(object);
    if (address - m_arenaBegin >= m_arenaEnd - m_arenaBegin) {
        Log::error("object %p registered from outside the object heap: never collected", static_cast<void*>(object));
        return;
    }
    ++m_objectCount;
    m_lastRegistered = object;
    setObjectStart(address, true);
}

template <class Visit>
void ObjectManager::forEachRegistered(Visit visit) const {
    for (size_t word = 0; word < m_wordsInUse; ++word) {
        for (uint64_t bits = m_starts[word]; bits != 0; bits &= bits - 1) {
            const size_t granule = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            visit(reinterpret_cast<Object*>(m_arenaBegin + granule * kGranule));
        }
    }
}

std::vector<Object*> ObjectManager::registeredObjects() const {
    std::vector<Object*> objects;
    if (!Runtime::heapsReady()) return objects;
    std::lock_guard heap(Runtime::objectHeap());
    objects.reserve(m_objectCount);
    forEachRegistered([&](Object* object) { objects.push_back(object); });
    return objects;
}

bool ObjectManager::isRegistered(Object* object) {
    if (!Runtime::heapsReady()) return false;
    std::lock_guard heap(Runtime::objectHeap());
    return m_arenaBegin != 0 && isObjectStart(reinterpret_cast<uintptr_t>(object));
}

size_t ObjectManager::objectCount() {
    if (!Runtime::heapsReady()) return 0;
    std::lock_guard heap(Runtime::objectHeap());
    return m_objectCount;
}

void ObjectManager::addRoot(Object** slot) {
    if (!slot) return;
    std::lock_guard guard(m_registryLock);
    m_roots.push_back(slot);
}

void ObjectManager::removeRoot(Object** slot) {
    std::lock_guard guard(m_registryLock);
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), slot), m_roots.end());
}

ObjectManager::Statistics ObjectManager::statistics() {
    std::lock_guard guard(m_registryLock);
    return m_stats;
}

// ---- collection ----

void ObjectManager::gc(int level) { collect(level, nullptr, 0); }

// The entry of every collection. The mutator's stack ends here: callee-saved registers are spilled
// into this frame and the position below it is recorded, so the scan covers the mutator's frames
// and never the collector's own (whose slots may hold stale object pointers).
__attribute__((noinline)) void ObjectManager::collect(int level, MemoryManager* compactHeap, size_t need) {
    __builtin_unwind_init();
    if (t_collecting) return;
    const uintptr_t mutatorStackEnd = Runtime::stackPointerBelowCaller();
    collectFrom(mutatorStackEnd, level, compactHeap, need);
    asm volatile("" ::: "memory");
}

void ObjectManager::collectFrom(uintptr_t mutatorStackEnd, int level, MemoryManager* compactHeap, size_t need) {
    const int64_t last = m_lastCollection.load();
    if (level == 0 && last != kNever && Runtime::clock().monotonicMillis() - last < kThrottleMillis)
        return;
    t_collecting = true;
    // Stopping the world is what makes collections take turns: a thread that finds the world held
    // by another (collecting, or shutting down) waits parked, its stack scannable from here. No
    // second lock: one taken before the stop deadlocked against a stopper that then collected.
    Runtime::currentThreadState().savedStackPointer.store(mutatorStackEnd, std::memory_order_release);
    // Every other registered thread parks (or leaves) before anything is marked or moved.
    Runtime::suspendAllThreads();
    {
        Runtime::MethodTraceScope trace("ObjectManager::gc()");
        std::lock_guard registry(m_registryLock);
        const auto started = std::chrono::steady_clock::now();
        m_lastCollection = Runtime::clock().monotonicMillis();

        if (level & kFreeAll) {
            forEachRegistered([](Object* object) { object->setCollectable(true); });
        } else {
            markRoots(level);
        }
        if (m_audit) audit();
        size_t freed = 0;
        sweep(freed);
        // The world is still stopped: the allocator's compaction may move other threads' data.
        if (compactHeap) compactHeap->compactForAllocation(need);

        m_lastCollection = Runtime::clock().monotonicMillis();
        ++m_stats.collections;
        m_stats.lastFreed = freed;
        m_stats.lastSurvivors = m_objectCount;
        m_stats.lastPauseMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - started)
                                      .count();
    }
    Runtime::resumeAllThreads();
    t_collecting = false;
}

void ObjectManager::markRoots(int level) {
    for (Object** slot : m_roots) markObject(*slot);
    StaticClass::forEachStaticRoot([](Object** slot, void* self) { static_cast<ObjectManager*>(self)->markObject(*slot); },
                                   this);
    markObject(reinterpret_cast<Object*>(Runtime::constantPool()));
    Runtime::forEachThreadState(
        [](ThreadState& state, void* self) { static_cast<ObjectManager*>(self)->markObject(state.pendingException); },
        this);
    ThreadTable::forEachThread([](Object* thread, void* self) { static_cast<ObjectManager*>(self)->markObject(thread); },
                               this);
    scanThreadStacks();
    if ((level & kKeepLast) && m_lastRegistered) markObject(m_lastRegistered);
    traceMarked();
}

// The world is stopped: every other registered thread is parked with its stack pointer recorded,
// and this one recorded its own at the collection's entry.
void ObjectManager::scanThreadStacks() {
    Runtime::forEachThreadState(
        [](ThreadState& state, void* self) {
            static_cast<ObjectManager*>(self)->scanConservative(
                reinterpret_cast<const void*>(state.savedStackPointer.load(std::memory_order_acquire)),
                reinterpret_cast<const void*>(state.stackBase));
        },
        this);
}

// Reads stack words the sanitizer would call redzones: a conservative scan reads them on purpose.
__attribute__((no_sanitize("address", "thread"))) void ObjectManager::scanConservative(const void* from, const void* to) {
    uintptr_t low = std::min(reinterpret_cast<uintptr_t>(from), reinterpret_cast<uintptr_t>(to));
    const uintptr_t high = std::max(reinterpret_cast<uintptr_t>(from), reinterpret_cast<uintptr_t>(to));
    if (low == 0) return;
    low = (low + sizeof(uintptr_t) - 1) & ~(sizeof(uintptr_t) - 1);
    for (uintptr_t p = low; p + sizeof(uintptr_t) <= high; p += sizeof(uintptr_t))
        markObject(reinterpret_cast<Object*>(*reinterpret_cast<const uintptr_t*>(p)));
}

void ObjectManager::markObject(Object* object) {
    const auto address = reinterpret_cast<uintptr_t>(object);
    if (isObjectStart(address)) setMark(address);
}

// The finger walks the marked objects in address order (the order they were made in, which a
// game's graph mostly follows), scanning each. A reference it has not reached yet is only marked:
// the finger will scan it there. One behind it goes on the stack and is scanned at once.
void ObjectManager::traceMarked() {
    FetchAhead fetch;
    for (size_t word = 0; word < m_wordsInUse; ++word) {
        const uintptr_t base = m_arenaBegin + word * 64 * kGranule;
        uint64_t ahead = m_marks[word];
        while (ahead != 0) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(ahead));
            m_finger = base + bit * kGranule;
            fetch.reach(m_finger);
            scanReferences(reinterpret_cast<const Object*>(m_finger));
            while (!m_markStack.empty()) {
                const Object* behind = m_markStack.back();
                m_markStack.pop_back();
                scanReferences(behind);
            }
            // Read again: the scan may have marked objects further on in this word.
            ahead = m_marks[word] & (~uint64_t{1} << bit);
        }
    }
    m_finger = 0;
}

void ObjectManager::scanReferences(const Object* object) {
    const uint16_t id = object->classId();
    if (id == CID_ObjectArray) {
        const auto* array = static_cast<const ObjectArray*>(object);
        Object* const* slots = static_cast<Object* const*>(array->data);
        if (!slots) return;
        const jint length = array->length;
        for (jint i = 0; i < length; ++i) markReference(slots[i]);
        return;
    }
    if (id >= kClassCount) return;
    const ClassRecord& record = m_records[id];
    const uint32_t* offsets = record.refFieldOffsets();
    const auto* base = reinterpret_cast<const uint8_t*>(object);
    for (uint32_t i = 0, count = record.refFieldCount(); i < count; ++i)
        markReference(*reinterpret_cast<Object* const*>(base + offsets[i]));
}

// Only exact starts of registered objects are references (never an interface pointer).
void ObjectManager::markReference(Object* ref) {
    const auto address = reinterpret_cast<uintptr_t>(ref);
    if (!isObjectStart(address) || !setMark(address)) return;
    if (address < m_finger) m_markStack.push_back(ref);
}

// First every unmarked object becomes a candidate (and the marks are cleared), so an object a
// destroy slot makes meanwhile is never one. Then in address order, a word of candidates at a
// time, the collectable leave the registry and are destroyed and stamped. Then their monitors are
// released in one pass over the monitor table, and the object heap frees them.
void ObjectManager::sweep(size_t& freed) {
    for (size_t word = 0; word < m_wordsInUse; ++word) {
        m_dead[word] = m_starts[word] & ~m_marks[word];
        m_marks[word] = 0;
    }
    size_t count = 0;
    FetchAhead fetch;
    for (size_t word = 0; word < m_wordsInUse; ++word) {
        const uint64_t candidates = m_dead[word];
        if (candidates == 0) continue;
        const uintptr_t base = m_arenaBegin + word * 64 * kGranule;
        uint64_t dead = 0;
        for (uint64_t bits = candidates; bits != 0; bits &= bits - 1) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(bits));
            fetch.reach(base + bit * kGranule);
            if (reinterpret_cast<const Object*>(base + bit * kGranule)->isCollectable()) dead |= uint64_t{1} << bit;
        }
        m_dead[word] = dead;
        if (dead == 0) continue;
        m_starts[word] &= ~dead;
        for (uint64_t bits = dead; bits != 0; bits &= bits - 1) {
            auto* object = reinterpret_cast<Object*>(base + static_cast<unsigned>(std::countr_zero(bits)) * kGranule);
            if (hasOwnDestroy(object)) object->destroy();
            object->stampCollected();
            ++count;
        }
    }
    m_objectCount -= count;
    if (m_lastRegistered && !isObjectStart(reinterpret_cast<uintptr_t>(m_lastRegistered))) m_lastRegistered = nullptr;
    // Here, not in Object's destroy, the monitors: overrides of destroy need not chain to it.
    if (count > 0)
        MonitorTable::releaseMonitors(
            [](const Object* object, const void* self) { return static_cast<const ObjectManager*>(self)->isDead(object); },
            this);
    freeDead();
    // The top of the arena emptied by this sweep leaves the passes.
    while (m_wordsInUse > 0 && m_starts[m_wordsInUse - 1] == 0) --m_wordsInUse;
    freed = count;
}

// The dead blocks to the object heap in address order, a batch under each lock; the dead bitmap is
// left zero.
void ObjectManager::freeDead() {
    MemoryManager& heap = Runtime::objectHeap();
    void* batch[kFreeBatch];
    size_t queued = 0;
    for (size_t word = 0; word < m_wordsInUse; ++word) {
        const uintptr_t base = m_arenaBegin + word * 64 * kGranule;
        for (uint64_t bits = m_dead[word]; bits != 0; bits &= bits - 1) {
            batch[queued++] = reinterpret_cast<void*>(base + static_cast<unsigned>(std::countr_zero(bits)) * kGranule);
            if (queued == kFreeBatch) {
                heap.freeAscending(batch, queued);
                queued = 0;
            }
        }
        m_dead[word] = 0;
    }
    if (queued > 0) heap.freeAscending(batch, queued);
}

// Registration audit: a word of a live object's body that is the start of an object about to be
// freed, at an offset the class's reference list does not name, is a field missing from the list.
void ObjectManager::audit() {
    MemoryManager& heap = Runtime::objectHeap();
    forEachRegistered([&](Object* object) {
        if (!isMarked(reinterpret_cast<uintptr_t>(object))) return;
        const uint16_t id = object->classId();
        const uint32_t* offsets = id < kClassCount ? m_records[id].refFieldOffsets() : nullptr;
        const uint32_t count = id < kClassCount ? m_records[id].refFieldCount() : 0;
        const size_t size = heap.blockSize(object) & ~(sizeof(uintptr_t) - 1);
        for (size_t offset = sizeof(void*) + sizeof(uint64_t); offset < size; offset += sizeof(uintptr_t)) {
            if (std::find(offsets, offsets + count, offset) != offsets + count) continue;
            const uintptr_t word = *reinterpret_cast<const uintptr_t*>(reinterpret_cast<const uint8_t*>(object) + offset);
            if (!isObjectStart(word) || isMarked(word)) continue;
            const ClassRecord* holder = Class::forId(id);
            const ClassRecord* target = Class::forId(reinterpret_cast<Object*>(word)->classId());
            Log::error("registration audit: %s @%p holds %s @%p at offset %zu, which its reference-field list lacks",
                       holder ? holder->name() : "?", static_cast<void*>(object), target ? target->name() : "?",
                       reinterpret_cast<void*>(word), offset);
            ++m_stats.auditFindings;
            if (m_auditAborts) std::abort();
        }
    });
}

// ---- exhaustion ----

void ObjectManager::onHeapExhausted(MemoryManager& heap, size_t need, void* context) {
    auto* self = static_cast<ObjectManager*>(context);
    self->collect(kKeepLast | 1, &heap, need);
    // The native heap's users fall back to the general allocator; only the object heap can fail.
    if (&heap == &Runtime::objectHeap()) self->reportExhaustion(heap, need);
}

void ObjectManager::reportExhaustion(MemoryManager& heap, size_t need) {
    if (heap.hasFreeBlock(need)) return;
    Log::error("object heap exhausted: no block of %zu bytes after a collection (%zu of %zu bytes in use, %zu objects)",
               need, heap.usedBytes(), heap.arenaSize(), objectCount());
    Log::write(LogLevel::Error, Runtime::getStackTrace());
    if (m_abortOnExhaustion) std::abort();
}

namespace Runtime {

ObjectManager* getObjectManager() { return g_manager.load(); }

}  // namespace Runtime

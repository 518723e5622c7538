// Monitors: synchronized entry and exit, wait and notify. Each object that is locked gets a
// MonitorRecord of the fixed MonitorTable, keyed by its address and freed when the collector frees
// the object. Every block (a contended entry, a wait) is a safe region; nothing spins.
// Invariant: the owner word changes by compare-exchange from null (entry) or by its owner (exit);
// the entry count is the owner's alone; the waiter list changes only under the record's lock;
// a record's object word changes only under the table lock.
// A new record is reserved for the thread that made it: most objects are only ever locked by one
// thread, and that thread enters and exits with plain stores (no locked instruction). The first other
// thread to want it revokes the reservation for good: it raises `revoked`, fences every thread
// (Runtime::heavyBarrier), waits until the reserved thread's entries are 0, and from then on
// the owner word alone says who holds the monitor.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "runtime/jtypes.h"
#include "runtime/thread_state.h"

class Object;
struct ThreadState;

// One waiting thread, on its own stack while it waits: notify takes it off the list and sets
// notified, so each notify wakes exactly the waiter it chose.
struct MonitorWaiter {
    ThreadState* thread;
    Object* object;  // the object waited on (records shared by overflow keep several)
    MonitorWaiter* next;
    bool notified;
};

struct MonitorRecord {
    std::atomic<Object*> object{nullptr};  // null: a free record
    // An uncontended entry or exit touches only these two words.
    std::atomic<ThreadState*> owner{nullptr};
    jint entryCount = 0;                   // read and written by the owner only
    std::mutex lock;                       // guards the fields below and the sleep on `released`
    std::condition_variable released;      // signalled when the owner lets go and someone is blocked
    std::atomic<int> contenders{0};        // threads blocked on entry (or re-entry after a wait)
    MonitorWaiter* firstWaiter = nullptr;
    MonitorWaiter* lastWaiter = nullptr;
    // The reservation: the thread it is for (null: none, or revoked), written under the table lock
    // (made) or the record's lock (revoked); that thread's entries, written by it alone; and the
    // revocation, raised once under the record's lock and cleared only when the record is freed.
    std::atomic<ThreadState*> reservedFor{nullptr};
    std::atomic<jint> reservedEntries{0};
    std::atomic<bool> revoked{false};
    std::condition_variable reservationReleased;  // signalled when the reserved thread's entries reach 0

    // The thread that holds the monitor, or null: a look for tests and diagnostics, exact only when
    // the holder is not changing.
    [[nodiscard]] ThreadState* holder() const {
        ThreadState* reserved = reservedFor.load(std::memory_order_acquire);
        if (reserved != nullptr && reservedEntries.load(std::memory_order_acquire) > 0) return reserved;
        return owner.load(std::memory_order_acquire);
    }
};

struct MonitorTable {
    static constexpr int kRecords = 128;

    // The object's record, found or (create) made, or null. With all records in use the one shared
    // overflow record answers for every further object: coarser, never unsafe.
    [[nodiscard]] static MonitorRecord* getMonitor(Object* object, bool create);
    // Frees the object's record, if it has one.
    static void releaseMonitor(Object* object);
    // Frees the records of every object `freed(object, context)` names, in one pass over the records
    // and the overflow list under one lock: the collector's sweep asks its dead bitmap.
    static void releaseMonitors(bool (*freed)(const Object* object, const void* context), const void* context);
    [[nodiscard]] static int usedRecords();
    // Objects ever given the overflow record in this process. The overflow is logged once only: a
    // program that keeps the table full would otherwise say so for every object.
    [[nodiscard]] static int64_t overflowCount();
};

namespace Runtime {

// synchronized entry and exit; re-entrant. A contended entry blocks parked. A null object is a
// null reference (logged, nothing locked). Exit by a thread that does not own the monitor is
// logged and changes nothing.
void monitorEnter(Object* object);
void monitorExit(Object* object);

}  // namespace Runtime

namespace Runtime::detail {

// The calling thread's last record found: entry and exit of one object, loops locking one object.
extern constinit thread_local MonitorRecord* t_lastMonitorRecord;
// Wakes the threads waiting for the reserved thread's entries to reach 0.
void wakeRevokers(MonitorRecord& record);

// The reserved thread's entry and exit (monitorEnter and monitorExit's first case) inline, for an
// object whose record this thread used last: a native method body costs no call to lock. Entry
// counts itself in before it looks for a revocation, as the out-of-line entry does; false leaves
// the whole entry to monitorEnter (a revoked first entry counts itself out again first).
inline bool enterReservedInline(Object* object) {
    MonitorRecord* record = t_lastMonitorRecord;
    ThreadState* self = t_currentThreadState;
    if (record == nullptr || self == nullptr || record->object.load(std::memory_order_acquire) != object ||
        record->reservedFor.load(std::memory_order_acquire) != self)
        return false;
    const jint entries = record->reservedEntries.load(std::memory_order_relaxed);
    record->reservedEntries.store(entries + 1, std::memory_order_relaxed);
    if (entries > 0) return true;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (!record->revoked.load(std::memory_order_relaxed)) [[likely]]
        return true;
    record->reservedEntries.store(0, std::memory_order_release);
    return false;
}

// false when the exit is not the reserved thread's: monitorExit then does all of it.
inline bool exitReservedInline(Object* object) {
    MonitorRecord* record = t_lastMonitorRecord;
    ThreadState* self = t_currentThreadState;
    if (record == nullptr || self == nullptr || record->object.load(std::memory_order_acquire) != object ||
        record->reservedFor.load(std::memory_order_relaxed) != self)
        return false;
    const jint entries = record->reservedEntries.load(std::memory_order_relaxed) - 1;
    if (entries < 0) return false;
    record->reservedEntries.store(entries, std::memory_order_release);
    if (entries > 0) return true;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (record->revoked.load(std::memory_order_relaxed)) [[unlikely]]
        wakeRevokers(*record);
    return true;
}

}  // namespace Runtime::detail

// A synchronized block in native code:  { MonitorLock lock(this); ... }
class MonitorLock {
public:
    explicit MonitorLock(Object* object) : m_object(object) {
        if (!Runtime::detail::enterReservedInline(object)) Runtime::monitorEnter(object);
    }
    ~MonitorLock() {
        if (!Runtime::detail::exitReservedInline(m_object)) Runtime::monitorExit(m_object);
    }
    MonitorLock(const MonitorLock&) = delete;
    MonitorLock& operator=(const MonitorLock&) = delete;

private:
    Object* m_object;
};

/*
 * Tests java_lang_Thread against the thread table and the runtime's clock and world-stopping.
 * Starting a thread takes a table slot that is freed when it ends and can then be reused; a full
 * table refuses the start. Priority is checked and mapped to an OS value, a child thread takes its
 * parent's priority, and toString is built from constant-pool entries. Sleeps and the host loop's
 * parked pauses run on a ManualClock, and collections are mixed with a stopped world. The Gate
 * helpers keep started threads waiting inside a monitor until the test releases them, and TearDown
 * resets the pending exception, constant pool and clock that tests set.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "../runtime/runtime_fixture.h"
#include "../runtime/text_helpers.h"
#include "classlib/java_lang/java_lang_exceptions.h"
#include "classlib/java_lang/java_lang_thread.h"
#include "runtime/array.h"
#include "runtime/clock.h"
#include "runtime/constant_pool.h"
#include "runtime/exceptions.h"
#include "runtime/monitor.h"
#include "runtime/thread_table.h"
#include "thread_helpers.h"

namespace {

// Resets the pending exception, constant pool and clock that tests set, before the base fixture's
// own teardown, so nothing carries into the next test.
class ThreadTest : public RuntimeTest {
protected:
    void TearDown() override {
        Runtime::clearPendingException();
        Runtime::setConstantPool(nullptr);
        Runtime::setClock(nullptr);
        RuntimeTest::TearDown();
    }
    Watchdog m_watchdog{std::chrono::seconds(60)};
};

// Threads that hold on until the test opens the gate.
struct Gate {
    // Its monitor guards open, and waiting threads wait on it.
    Object* lock = nullptr;
    // Counted under the monitor, so when arrived reaches n, all n threads hold or wait on it; runs
    // is counted before the monitor and so counts every run.
    std::atomic<int> arrived{0};
    std::atomic<int> runs{0};
    bool open = false;  // under lock's monitor
};

// Thread body: counts the run, enters the monitor, counts the arrival and waits until the gate is
// open.
void passGate(void* context) {
    auto& gate = *static_cast<Gate*>(context);
    gate.runs.fetch_add(1);
    MonitorLock hold(gate.lock);
    gate.arrived.fetch_add(1);
    while (!gate.open) gate.lock->wait();
}

// open is set inside the same monitor as the waiters' check, so a thread that has not waited yet
// sees it and never waits.
void openGate(Gate& gate) {
    MonitorLock hold(gate.lock);
    gate.open = true;
    gate.lock->notifyAll();
}

TEST_F(ThreadTest, StartFillsASlotBeforeRunAndTheSlotIsFreedAndReusedAfter) {
    EXPECT_EQ(java_lang_Thread::currentThread(), nullptr);  // the test's thread is outside the table
    Gate gate;
    gate.lock = new Object();
    java_lang_Thread* first = newThread(&passGate, &gate);
    EXPECT_FALSE(first->isAlive());
    // The first start answers 1; a second answers the slot it already holds.
    EXPECT_EQ(first->start(), 1);
    const int slot = ThreadTable::findThread(first);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(first->start(), slot);  // a second start starts nothing
    // Waiting until the thread is inside the gate makes isAlive and activeCount see it running.
    waitUntil([&] { return gate.arrived.load() == 1; });
    EXPECT_TRUE(first->isAlive());
    EXPECT_EQ(java_lang_Thread::activeCount(), 1);
    openGate(gate);
    first->join();
    EXPECT_FALSE(first->isAlive());
    EXPECT_EQ(java_lang_Thread::activeCount(), 0);
    EXPECT_EQ(gate.runs.load(), 1);

    // Safe to write without the monitor: the only thread that used the gate has been joined.
    gate.open = false;
    java_lang_Thread* second = newThread(&passGate, &gate);
    EXPECT_EQ(second->start(), 1);
    // The slot the first thread freed is the one the next thread takes.
    EXPECT_EQ(ThreadTable::findThread(second), slot);
    waitUntil([&] { return gate.arrived.load() == 2; });
    openGate(gate);
    second->join();
}

TEST_F(ThreadTest, CurrentThreadIsTheRunningThreadsOwnObject) {
    struct Seen {
        java_lang_Thread* self;
        java_lang_Thread* current;
    } seen{nullptr, nullptr};
    java_lang_Thread* thread = newThread(
        [](void* c) {
            auto& s = *static_cast<Seen*>(c);
            s.current = java_lang_Thread::currentThread();
        },
        &seen);
    seen.self = thread;
    thread->start();
    thread->join();
    EXPECT_EQ(seen.current, thread);
}

TEST_F(ThreadTest, AFullTableRefusesTheStartWithALoggedError) {
    LogCapture log;
    Gate gate;
    gate.lock = new Object();
    ObjectArray* threads = Runtime::newObjectArray(CID_java_lang_Thread, ThreadTable::kSlots);
    // Each thread stays at the shut gate, so every slot is still held when one more is started.
    for (jint i = 0; i < ThreadTable::kSlots; ++i) {
        threads->set(i, newThread(&passGate, &gate));
        EXPECT_EQ(static_cast<java_lang_Thread*>(threads->get(i))->start(), 1);
    }
    java_lang_Thread* ninth = newThread(&passGate, &gate);
    // One thread more than the table holds: start answers -1 and the thread is not alive.
    EXPECT_EQ(ninth->start(), -1);
    EXPECT_FALSE(ninth->isAlive());
    waitUntil([&] { return gate.arrived.load() == ThreadTable::kSlots; });
    EXPECT_EQ(java_lang_Thread::activeCount(), ThreadTable::kSlots);
    openGate(gate);
    for (jint i = 0; i < ThreadTable::kSlots; ++i) static_cast<java_lang_Thread*>(threads->get(i))->join();
    EXPECT_EQ(gate.runs.load(), ThreadTable::kSlots);
    // The refusal is logged.
    EXPECT_TRUE(log.contains("thread table full"));
}

TEST_F(ThreadTest, SetPriorityAcceptsOneToTenAndLeavesOtherValuesWithAnException) {
    auto* thread = new java_lang_Thread();
    thread->init();
    // A thread made outside the table starts at priority 5.
    EXPECT_EQ(thread->getPriority(), 5);  // made outside the table
    struct Case {
        jint priority;
        bool accepted;
    };
    // 0, 11 and -1 fall outside 1 to 10.
    const Case cases[] = {{0, false}, {11, false}, {-1, false}, {1, true}, {10, true}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        const jint before = thread->getPriority();
        thread->setPriority(c.priority);
        Object* pending = Runtime::getPendingException();
        // An out-of-range priority leaves an IllegalArgumentException pending and keeps the
        // previous value.
        EXPECT_EQ(pending != nullptr, !c.accepted);
        if (pending) {
            EXPECT_EQ(pending->classId(), CID_java_lang_IllegalArgumentException);
        }
        // Cleared each time, so each case sees only the exception its own call left.
        Runtime::clearPendingException();
        EXPECT_EQ(thread->getPriority(), c.accepted ? c.priority : before);
    }
    // Only a thread that holds a slot has an OS priority to set, so this answers -1.
    EXPECT_EQ(java_lang_Thread::setPriorityNative(thread, 5), -1);  // holds no slot
}

TEST_F(ThreadTest, AThreadMadeByAThreadTakesItsPriorityAndTheOsSeesTheMappedValue) {
    struct Seen {
        jint applied, refused, osAfter, childPriority;
    } seen{};
    java_lang_Thread* thread = newThread(
        [](void* c) {
            auto& s = *static_cast<Seen*>(c);
            java_lang_Thread* self = java_lang_Thread::currentThread();
            self->setPriority(7);
            // 1: the mapped value was applied to this thread's OS priority.
            s.applied = java_lang_Thread::setPriorityNative(self, 7);
            s.refused = java_lang_Thread::setPriorityNative(self, 10);  // maps to -1: refused
            s.osAfter = ThreadTable::getThreadPriority();
            auto* child = new java_lang_Thread();
            child->init();
            // A thread made by a running thread starts with that thread's priority, here 7.
            s.childPriority = child->getPriority();
        },
        &seen);
    thread->start();
    thread->join();
    EXPECT_EQ(seen.applied, 1);
    EXPECT_EQ(seen.refused, 0);
    EXPECT_EQ(seen.osAfter, 2);  // min(9 - 7, 7), unchanged by the refused call
    EXPECT_EQ(seen.childPriority, 7);
    // The change reached only the started thread; the test's thread keeps the normal OS priority.
    EXPECT_EQ(ThreadTable::getThreadPriority(), ThreadTable::kNormalOsPriority);
}

// join returns at once for a thread never started and for a thread joining itself, which is why
// the flag gets set.
TEST_F(ThreadTest, JoinReturnsAtOnceOnItselfAndOnAThreadNeverStarted) {
    auto* never = new java_lang_Thread();
    never->init();
    never->join();
    bool returned = false;
    java_lang_Thread* thread = newThread(
        [](void* c) {
            java_lang_Thread::currentThread()->join();
            *static_cast<bool*>(c) = true;
        },
        &returned);
    thread->start();
    thread->join();
    EXPECT_TRUE(returned);
}

TEST_F(ThreadTest, ToStringJoinsThePoolTextsTheHashAndThePriority) {
    // toString reads pool entries 261, 193 and 262; 263 entries make 262 the last index.
    ObjectArray* pool = Runtime::newObjectArray(CID_String, 263);
    pool->set(261, str("Thread[@"));
    pool->set(193, str(","));
    pool->set(262, str("]"));
    Runtime::setConstantPool(pool);
    auto* thread = new java_lang_Thread();
    thread->init();
    thread->setPriority(3);
    // The pieces joined: "Thread[@", the hash code, ",", the priority 3 and "]".
    EXPECT_EQ(narrow(unitsOf(thread->toString())), "Thread[@" + std::to_string(thread->hashCode()) + ",3]");
}

// An exception run leaves pending is logged when the thread ends, and none of it reaches the
// thread that joins.
TEST_F(ThreadTest, AnExceptionLeftPendingByRunIsLoggedWhenTheThreadEnds) {
    LogCapture log;
    java_lang_Thread* thread = newThread(
        [](void*) { Runtime::raise<java_lang_IllegalStateException>(nullptr); },
        nullptr);
    thread->start();
    thread->join();
    EXPECT_TRUE(log.contains("uncaught java_lang_IllegalStateException left pending at the end of its thread"));
    EXPECT_EQ(Runtime::getPendingException(), nullptr);
}

TEST_F(ThreadTest, TimeHeldByACollectionCountsTowardASleep) {
    struct Case {
        int64_t held;
        int64_t slept;
    };
    // Held 30 of 50 ms: 20 more. Held 60: the sleep is over when the world is released.
    const Case cases[] = {{30, 50}, {60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        ManualClock clock;
        Runtime::setClock(&clock);
        // A sleep of 0 or less returns without waiting, even though this clock never moves by
        // itself.
        java_lang_Thread::sleep(-5);  // negative: at once
        java_lang_Thread::sleep(0);
        int64_t elapsed = -1;
        java_lang_Thread* thread = newThread(
            [](void* c) {
                const int64_t start = Runtime::clock().monotonicMillis();
                java_lang_Thread::sleep(50);
                *static_cast<int64_t*>(c) = Runtime::clock().monotonicMillis() - start;
            },
            &elapsed);
        thread->start();
        // Waits until the thread is in its 50 ms sleep, so the held time falls inside it.
        waitUntilWaiting(thread, 50);
        Runtime::suspendAllThreads();  // what a collection does first
        clock.advance(c.held);
        Runtime::resumeAllThreads();
        // The rest is advanced only when the held time did not already cover the sleep.
        if (c.held < 50) clock.advance(50 - c.held);
        thread->join();
        EXPECT_EQ(elapsed, c.slept);
        Runtime::setClock(nullptr);
    }
}

// Shutting down stops the world and then collects; a collection another thread began meanwhile
// must wait for the world, not hold anything the stopper's own collection needs.
TEST_F(ThreadTest, TheThreadHoldingTheWorldCollectsWhileAnotherThreadsCollectionWaits) {
    // A thread collects over and over while the test thread stops the world and collects 200
    // times; if either collection waited on the other, the test would hang.
    struct Shared {
        std::atomic<bool> stop{false};
        std::atomic<int> collections{0};
    } shared;
    java_lang_Thread* thread = newThread(
        [](void* c) {
            auto& s = *static_cast<Shared*>(c);
            while (!s.stop.load()) {
                Runtime::getObjectManager()->gc(1);
                s.collections.fetch_add(1);
            }
        },
        &shared);
    thread->start();
    for (int round = 0; round < 200; ++round) {
        // Each round waits for one more collection by the other thread, so the two keep
        // interleaving.
        waitUntil([&] { return shared.collections.load() > round; });
        Runtime::suspendAllThreads();
        objectManager().gc(1);
        Runtime::resumeAllThreads();
    }
    shared.stop.store(true);
    thread->join();
}

// The host loop's pause on a virtual clock lets a thread do what is due before time moves on, so
// its sleeps end at the moments they asked for however far the loop runs ahead in real time.
TEST_F(ThreadTest, AVirtualClocksPauseLetsSleepingThreadsWakeExactlyOnTime) {
    ManualClock clock;
    Runtime::setClock(&clock);
    struct Frames {
        // The clock reading at the start of each of 20 frames, 50 ms apart.
        int64_t at[20] = {};
        std::atomic<int> count{0};
    } frames;
    java_lang_Thread* thread = newThread(
        [](void* c) {
            auto& f = *static_cast<Frames*>(c);
            for (int64_t& at : f.at) {
                at = Runtime::clock().monotonicMillis();
                f.count.fetch_add(1);
                java_lang_Thread::sleep(50);
            }
        },
        &frames);
    thread->start();
    // 100 parked pauses of 10 virtual ms each make 1000 ms, which covers 20 sleeps of 50 ms; the
    // frames must read 0, 50, ..., 950.
    for (int pass = 0; pass < 20 * 5; ++pass) Runtime::runParked([&clock] { clock.sleepMillis(10); });
    // Pushes the clock on until the thread ends.
    while (thread->isAlive()) {  // a thread left behind in time ends the test, not hangs it
        clock.advance(50);
        java_lang_Thread::yield();
    }
    ASSERT_EQ(frames.count.load(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(frames.at[i], 50 * i) << "frame " << i;
    Runtime::setClock(nullptr);
}

// A thread that awaits work done elsewhere (a render) holds the virtual clock however long the
// work takes in real time, past the pause's bound: the thread sees the moment it asked at. So does
// one that awaits it without parking (under the wave device's locks).
TEST_F(ThreadTest, AVirtualClocksPauseWaitsPastItsBoundForWorkAThreadAwaits) {
    // The same expectations hold whether the thread awaits its work through the parked or the
    // unparked call.
    for (const bool park : {true, false}) {
        SCOPED_TRACE(park ? "parked" : "not parked");
        ManualClock clock;
        Runtime::setClock(&clock);
        struct Shared {
            bool park = true;
            std::atomic<bool> awaiting{false};
            std::atomic<bool> workDone{false};
            std::atomic<int64_t> seenAfterWork{-1};
        } shared;
        shared.park = park;
        java_lang_Thread* thread = newThread(
            [](void* c) {
                auto& s = *static_cast<Shared*>(c);
                auto await = [&s] {
                    s.awaiting.store(true);
                    // Longer than the pause's bound (200 ms of real time).
                    std::thread work([&s] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(500));
                        s.workDone.store(true);
                    });
                    work.join();
                };
                if (s.park) {
                    Runtime::runParkedAwaitingWork(await);
                } else {
                    Runtime::runAwaitingWork(await);
                }
                s.seenAfterWork.store(Runtime::clock().monotonicMillis());
                java_lang_Thread::sleep(1000);
            },
            &shared);
        thread->start();
        while (!shared.awaiting.load()) java_lang_Thread::yield();
        Runtime::runParked([&clock] { clock.sleepMillis(10); });
        // The pause returned only after the work was done, and the clock had not moved when the
        // thread read it.
        EXPECT_TRUE(shared.workDone.load());
        EXPECT_EQ(shared.seenAfterWork.load(), 0);
        // Moves the clock on so the 1000 ms sleep ends and the thread can be left behind.
        while (thread->isAlive()) {
            clock.advance(100);
            java_lang_Thread::yield();
        }
        Runtime::setClock(nullptr);
    }
}

// A thread that is only slow (it computes past the pause's bound of real time, as a frame does on a
// loaded machine) holds the virtual clock until it waits: it sees the moment it began at. One blocked
// outside the runtime's waits (a lock held elsewhere) cannot hold it past the bound.
TEST_F(ThreadTest, AVirtualClocksPauseWaitsForARunningThreadButNotForOneBlockedElsewhere) {
    // A thread busy computing for 600 ms holds the pause and sees 0; one blocked on a mutex does
    // not, so the clock reaches 10 and it sees 10 after the test unlocks.
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked outside the runtime" : "computing");
        ManualClock clock;
        Runtime::setClock(&clock);
        struct Shared {
            bool blocked = false;
            std::mutex elsewhere;
            std::atomic<bool> started{false};
            std::atomic<int64_t> seenAfter{-1};
        } shared;
        shared.blocked = blocked;
        // Locked only in the blocked case, and before the thread starts, so the thread surely
        // blocks on it.
        std::unique_lock held(shared.elsewhere, std::defer_lock);
        if (blocked) held.lock();
        java_lang_Thread* thread = newThread(
            [](void* c) {
                auto& s = *static_cast<Shared*>(c);
                s.started.store(true);
                if (s.blocked) {
                    std::lock_guard wait(s.elsewhere);
                } else {
                    // Longer than the pause's bound (200 ms of real time), never waiting.
                    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
                    while (std::chrono::steady_clock::now() < end) {
                    }
                }
                s.seenAfter.store(Runtime::clock().monotonicMillis());
                java_lang_Thread::sleep(1000);
            },
            &shared);
        thread->start();
        while (!shared.started.load()) java_lang_Thread::yield();
        Runtime::runParked([&clock] { clock.sleepMillis(10); });
        if (blocked) {
            EXPECT_EQ(clock.monotonicMillis(), 10) << "the clock moved on past the bound";
            held.unlock();
            while (shared.seenAfter.load() < 0) std::this_thread::yield();
            EXPECT_EQ(shared.seenAfter.load(), 10);
        } else {
            EXPECT_EQ(shared.seenAfter.load(), 0) << "the clock moved while the thread computed";
        }
        // Advances until the 1000 ms sleep ends so the thread finishes before the clock is
        // cleared.
        while (thread->isAlive()) {
            clock.advance(100);
            java_lang_Thread::yield();
        }
        Runtime::setClock(nullptr);
    }
}

}  // namespace

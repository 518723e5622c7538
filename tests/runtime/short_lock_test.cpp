// The reserved short lock: the thread it is reserved for enters with plain stores, and the threads
// that revoke the reservation while that thread is busy inside must still be kept out.
#include "runtime/short_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A read, a pause, then the write: two holders at once lose an increment.
void slowIncrement(volatile long& counter) {
    const long seen = counter;
    for (int i = 0; i < 50; ++i) std::atomic_signal_fence(std::memory_order_seq_cst);
    counter = seen + 1;
}

TEST(ReservedShortLockTest, TheReservedThreadAndTheThreadsThatRevokeItNeverHoldItTogether) {
    constexpr int kRuns = 10;
    constexpr int kOthers = 3;
    constexpr long kSteps = 20000;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        ReservedShortLock lock;
        volatile long counter = 0;
        // This thread takes it first (the reservation), then counts while the others start and
        // revoke it under its feet.
        lock.lock();
        lock.unlock();
        std::atomic<bool> go{false};
        std::atomic<int> waiting{0};
        std::vector<std::thread> others;
        for (int t = 0; t < kOthers; ++t) {
            others.emplace_back([&] {
                while (!go.load()) std::this_thread::yield();
                waiting.fetch_add(1);
                for (long i = 0; i < kSteps; ++i) {
                    lock.lock();
                    slowIncrement(counter);
                    lock.unlock();
                }
            });
        }
        for (long i = 0; i < kSteps; ++i) {
            lock.lock();
            if (i == kSteps / 4) {
                // Held while the others revoke: they must wait for this increment to end.
                const long seen = counter;
                go.store(true);
                while (waiting.load() < kOthers) std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                counter = seen + 1;
            } else {
                slowIncrement(counter);
            }
            lock.unlock();
        }
        for (std::thread& other : others) other.join();
        EXPECT_EQ(static_cast<long>(counter), (kOthers + 1) * kSteps);
    }
}

}  // namespace

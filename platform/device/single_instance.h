// One running copy per user: an advisory lock on a file, and a request file through which a second
// start asks the first to come to the front. Invariant: the lock lives as long as this object.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class SingleInstanceLock {
public:
    enum class Raise { Request, None };
    // lockPath empty: $XDG_RUNTIME_DIR/brindlex-zarnquist.lock, else /tmp/brindlex-zarnquist-UID.lock.
    // Raise::None: a refused start leaves no request (no holder of such a lock reads them).
    explicit SingleInstanceLock(std::string lockPath = {}, Raise raise = Raise::Request);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process now holds the lock. When another holds it, leaves a request for that
    // one to come to the front (Raise::Request) and returns false. Where the lock file cannot be
    // made (a read-only folder), the folder itself is locked instead (a file at the folder's name,
    // or the nearest part of its path that is there); only when nothing of the path can be opened
    // does the game go on unguarded (true, with a warning). A Raise::Request holder is told of
    // requests by the kernel (a watch on the lock's folder, read by a thread of its own), so
    // waiting for one costs no system call.
    [[nodiscard]] bool acquire();
    // The holder: true once after one or more requests left by later starts. Only reads a flag, so
    // the window loop may ask on every pass.
    [[nodiscard]] bool takeRaiseRequest();
    // The holder: true once a request waits to be taken, false when none came within `limit`.
    [[nodiscard]] bool waitForRaiseRequest(std::chrono::milliseconds limit);

private:
    void startWatching();
    // The watcher thread: until `stop` is signalled, each request on `watch` (a watch on the lock's
    // folder) removes the request file and sets the flag.
    void watchRequests(int watch, int stop, std::string name);

    std::string m_lockPath;
    Raise m_raise;
    int m_fd = -1;
    int m_stop = -1;  // the eventfd that ends the watcher, while there is one
    std::thread m_watcher;
    std::mutex m_requestLock;  // orders a request's flag with its wake-up
    std::condition_variable m_requestArrived;
    std::atomic<bool> m_requested{false};
};

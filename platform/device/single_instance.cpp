// The per-user single-instance lock (flock) and its raise-request file; see single_instance.h.
// Invariant: the raise request is a separate file, so the lock file is never written. The holder
// learns of a request from an inotify watch on the folder, read by its watcher thread, never by
// looking at the file: a still window makes no system calls for it.
#include "platform/device/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "runtime/log.h"

namespace {

// The folder that holds `path` and the name within it.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string lockPath, Raise raise) : m_lockPath(std::move(lockPath)), m_raise(raise) {
    if (!m_lockPath.empty()) return;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir != nullptr && *runtimeDir == '/')
        m_lockPath = std::string(runtimeDir) + "/brindlex-zarnquist.lock";
    else
        m_lockPath = "/tmp/brindlex-zarnquist-" + std::to_string(getuid()) + ".lock";
}

SingleInstanceLock::~SingleInstanceLock() {
    if (m_watcher.joinable()) {
        const uint64_t one = 1;
        // An eventfd refuses a write only when its count would overflow, which one write cannot do.
        if (write(m_stop, &one, sizeof one) < 0) Log::warn("single instance: cannot stop the request watcher");
        m_watcher.join();
        close(m_stop);
    }
    if (m_fd >= 0) close(m_fd);  // closing drops the lock
}

bool SingleInstanceLock::acquire() {
    if (m_fd >= 0) return true;
    int fd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Every run that cannot make the file locks the folder that holds it, so two of them still
    // exclude each other; where that "folder" is a file, or is missing and cannot be made, the
    // nearest part of the path that is there is locked.
    std::string held = m_lockPath;
    while (fd < 0) {
        const size_t slash = held.rfind('/');
        if (held == "/" || held == ".") {
            Log::warn("single instance: cannot open %s", m_lockPath.c_str());
            return true;
        }
        held = slash == std::string::npos ? "." : slash == 0 ? "/" : held.substr(0, slash);
        // Read-only and without waiting: a named pipe at the name is opened, never waited on.
        fd = open(held.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        // The watch starts before the stale request goes, so a start in between is still heard.
        if (m_raise == Raise::Request) startWatching();
        (void)unlink((m_lockPath + ".raise").c_str());  // a stale request is not for us
        return true;
    }
    close(fd);
    if (m_raise == Raise::Request) {
        const int request =
            open((m_lockPath + ".raise").c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (request >= 0) close(request);
    }
    return false;
}

void SingleInstanceLock::startWatching() {
    const auto [folder, name] = splitPath(m_lockPath + ".raise");
    // A request is the close of the file its start opened for writing, whether it made the file or not.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const int stop = eventfd(0, EFD_CLOEXEC);
    if (watch < 0 || stop < 0 || inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE | IN_ONLYDIR) < 0) {
        Log::warn("single instance: cannot watch %s (%s); a second start will not raise this window", folder.c_str(),
                  std::strerror(errno));
        if (watch >= 0) close(watch);
        if (stop >= 0) close(stop);
        return;
    }
    try {
        m_watcher = std::thread([this, watch, stop, name = name] { watchRequests(watch, stop, name); });
    } catch (const std::system_error& e) {
        Log::warn("single instance: cannot start the request watcher (%s)", e.what());
        close(watch);
        close(stop);
        return;
    }
    m_stop = stop;
}

void SingleInstanceLock::watchRequests(int watch, int stop, std::string name) {
    const std::string requestPath = m_lockPath + ".raise";
    pollfd ready[2] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
    char events[4096];
    for (;;) {
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Log::warn("single instance: the request watcher stops (%s)", std::strerror(errno));
            break;
        }
        if (ready[1].revents != 0) break;
        bool request = false;
        ssize_t got;
        while ((got = read(watch, events, sizeof events)) > 0) {
            // Each event is a header and a name of ev.len bytes, padded with NULs.
            for (size_t at = 0; at + sizeof(inotify_event) <= static_cast<size_t>(got);) {
                inotify_event ev;
                std::memcpy(&ev, events + at, sizeof ev);
                at += sizeof ev;
                if (ev.len > static_cast<size_t>(got) - at) break;
                const char* evName = events + at;
                at += ev.len;
                // An overflowed queue may have dropped a request: answer it rather than lose it.
                if ((ev.mask & IN_Q_OVERFLOW) != 0 || std::string_view(evName, strnlen(evName, ev.len)) == name)
                    request = true;
            }
        }
        if (!request) continue;
        (void)unlink(requestPath.c_str());
        {
            std::lock_guard lock(m_requestLock);
            m_requested.store(true);
        }
        m_requestArrived.notify_all();
    }
    close(watch);
}

bool SingleInstanceLock::takeRaiseRequest() { return m_requested.exchange(false); }

bool SingleInstanceLock::waitForRaiseRequest(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_requestLock);
    return m_requestArrived.wait_for(lock, limit, [this] { return m_requested.load(); });
}

// Host file operations behind the virtual paths, and the injected faults tests set. A save writes
// "<target>.tmpXXXXXX" in the target's folder, so the final rename never crosses a file system.
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "platform/file_paths.h"
#include "runtime/log.h"

namespace platform {
namespace {

std::mutex g_faultsLock;
FileFaults g_faults;

bool consumeOpenFault() {
    std::lock_guard guard(g_faultsLock);
    if (g_faults.failOpens <= 0) return false;
    --g_faults.failOpens;
    return true;
}

// How many of n bytes the write budget lets through (and takes from it).
size_t takeWriteBudget(size_t n) {
    std::lock_guard guard(g_faultsLock);
    if (g_faults.writeBudget < 0) return n;
    const size_t allowed = std::min(n, static_cast<size_t>(g_faults.writeBudget));
    g_faults.writeBudget -= static_cast<int64_t>(allowed);
    return allowed;
}

bool fsyncFails() {
    std::lock_guard guard(g_faultsLock);
    return g_faults.failFsync;
}

int crashExitCode() {
    std::lock_guard guard(g_faultsLock);
    return g_faults.crashExitCode;
}

bool closeFails() {
    std::lock_guard guard(g_faultsLock);
    return g_faults.failClose;
}

// Why this thread's newest save failed; see saveFailure().
thread_local std::string t_saveFailure;

void noteSaveFailure(int error) { t_saveFailure = std::strerror(error); }

// Temporaries of the saves this process has open: a crash leaves the others behind.
std::mutex g_liveTempsLock;
std::set<std::string> g_liveTemps;

// A save's temporary is "<target>.tmp" and mkstemp's six letters or digits.
constexpr std::string_view kTempMark = ".tmp";

// The length of the target's name in a save's temporary name; 0 when the name is no temporary.
size_t targetLengthOfTemp(const std::string& name) {
    constexpr size_t kTail = kTempMark.size() + 6;
    if (name.size() <= kTail) return 0;
    const size_t target = name.size() - kTail;
    if (name.compare(target, kTempMark.size(), kTempMark) != 0) return 0;
    const bool letters = std::all_of(name.begin() + static_cast<long>(target + kTempMark.size()), name.end(),
                                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    return letters ? target : 0;
}

// Removes the temporaries in folder that interrupted saves left for the targets ownsTarget accepts
// (none of this process's live saves). One that stays is said: the next save would leave it again.
void removeStaleTemps(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& ownsTarget) {
    std::error_code ec;
    std::lock_guard guard(g_liveTempsLock);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const size_t target = targetLengthOfTemp(name);
        if (target == 0 || !ownsTarget(std::string_view(name).substr(0, target))) continue;
        std::error_code typeError;
        if (g_liveTemps.count(entry.path().string()) || !entry.is_regular_file(typeError)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError))
            Log::info("removed %s, left by an interrupted save", entry.path().c_str());
        else if (removeError)
            Log::warn("%s, left by an interrupted save, could not be removed: %s", entry.path().c_str(),
                      removeError.message().c_str());
    }
}

void removeStaleTemps(const std::filesystem::path& target) {
    const std::string targetName = target.filename().string();
    removeStaleTemps(target.parent_path(), [&targetName](std::string_view name) { return name == targetName; });
}

// What stands at a folder entry that is not a regular file (a link followed); null for a regular file.
const char* notAFile(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    switch (entry.status(ec).type()) {
        case std::filesystem::file_type::regular: return nullptr;
        case std::filesystem::file_type::directory: return "a folder";
        case std::filesystem::file_type::fifo: return "a named pipe";
        case std::filesystem::file_type::socket: return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character: return "a device";
        case std::filesystem::file_type::not_found: return "a link to nothing";
        default: return "something other than a file";
    }
}

// The host path a write may use: never the data file (the program only reads it), and the home
// folder is made when missing; folders below it are the program's to make, so a missing one fails.
std::optional<std::filesystem::path> writablePathFor(std::string_view virtualPath) {
    auto host = hostPathFor(virtualPath);
    if (!host) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::equivalent(*host, dataFile(), ec) || *host == dataFile()) {
        Log::error("%s is the data file, which is read-only", std::string(virtualPath).c_str());
        return std::nullopt;
    }
    std::filesystem::create_directories(homeFolder(), ec);
    return host;
}

// The mode a replaced file keeps; a new file gets 0666 less the umask, as open() would give it.
mode_t modeFor(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void noteCommitStep(const char* step) {
    std::function<void(const char*)> observer;
    {
        std::lock_guard guard(g_faultsLock);
        observer = g_faults.onCommitStep;
    }
    if (observer) observer(step);
}

// The rename is durable only once the folder's entry is on disk too.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    if (::fsync(fd) == 0) noteCommitStep("fsync folder");
    ::close(fd);
}

// Opens a path only when it names a regular file: the open never blocks (a named pipe planted in
// the home folder would wait for a writer for ever), and anything else is closed again at once.
int openRegular(const std::filesystem::path& host, int flags) {
    const int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::warn("%s is not a regular file; it is left alone", host.c_str());
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void setFileFaults(const FileFaults& faults) {
    std::lock_guard guard(g_faultsLock);
    g_faults = faults;
}

FileFaults fileFaults() {
    std::lock_guard guard(g_faultsLock);
    return g_faults;
}

void removeInterruptedSaves(std::string_view virtualPrefix, const std::function<bool(std::string_view)>& ownsTarget) {
    const auto host = hostPathFor(virtualPrefix);
    if (!host) return;
    const std::string prefix = host->filename().string();
    removeStaleTemps(host->parent_path(), [&](std::string_view target) {
        return target.substr(0, prefix.size()) == prefix && ownsTarget(target);
    });
}

std::string saveFailure() { return t_saveFailure; }

bool isRegularFile(std::string_view virtualPath) {
    const auto host = hostPathFor(virtualPath);
    struct stat st {};
    return host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<FolderEntry> entriesStartingWith(std::string_view virtualPrefix) {
    std::vector<FolderEntry> entries;
    const auto host = hostPathFor(virtualPrefix);
    if (!host) return entries;
    const std::string prefix = host->filename().string();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(host->parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) entries.push_back({std::move(name), notAFile(entry)});
    }
    return entries;
}

std::FILE* openForReading(std::string_view virtualPath) {
    const auto host = hostPathFor(virtualPath);
    if (!host || consumeOpenFault()) return nullptr;
    if (!(*host == dataFile())) removeStaleTemps(*host);
    const int fd = openRegular(*host, O_RDONLY);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

bool truncateFile(std::string_view virtualPath) {
    const auto host = writablePathFor(virtualPath);
    if (!host || consumeOpenFault()) return false;
    removeStaleTemps(*host);
    const int fd = openRegular(*host, O_WRONLY | O_CREAT);
    if (fd < 0) return false;
    const bool truncated = ::ftruncate(fd, 0) == 0;
    return ::close(fd) == 0 && truncated;
}

std::unique_ptr<SaveFile> SaveFile::create(std::string_view virtualPath) {
    t_saveFailure.clear();
    const auto host = writablePathFor(virtualPath);
    if (!host) {
        t_saveFailure = "not a file the program may write";
        return nullptr;
    }
    // An injected open fault stands for a folder the program may not write.
    if (consumeOpenFault()) {
        noteSaveFailure(EACCES);
        return nullptr;
    }
    // Only a regular file is replaced: a folder, named pipe or device at the name is left alone.
    struct stat st {};
    if (::stat(host->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::warn("%s is not a regular file; it is left alone", host->c_str());
        t_saveFailure = "not a regular file";
        return nullptr;
    }
    removeStaleTemps(*host);
    std::string pattern = host->string() + std::string(kTempMark) + "XXXXXX";
    std::unique_lock liveGuard(g_liveTempsLock);
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        noteSaveFailure(errno);
        return nullptr;
    }
    g_liveTemps.insert(pattern);
    liveGuard.unlock();
    std::FILE* f = ::fdopen(fd, "wb+");
    if (!f) {
        noteSaveFailure(errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    std::unique_ptr<SaveFile> save(new SaveFile());
    save->m_file = f;
    save->m_target = *host;
    save->m_temp = pattern;
    return save;
}

SaveFile::~SaveFile() { abandon(); }

size_t SaveFile::write(const void* bytes, size_t n) {
    if (!m_file || m_failed) return 0;
    const size_t allowed = takeWriteBudget(n);
    errno = 0;
    const size_t written = allowed > 0 ? std::fwrite(bytes, 1, allowed, m_file) : 0;
    if (written != n && crashExitCode() != 0) {
        std::fflush(m_file);
        ::_exit(crashExitCode());
    }
    if (written != n) {
        // A spent write budget stands for a full disk.
        noteSaveFailure(written < allowed && errno != 0 ? errno : ENOSPC);
        m_failed = true;
    }
    return written;
}

bool SaveFile::commit() {
    if (!m_file) return false;
    // Each step's errno is taken at once, before a later call can change it; an injected fault
    // stands for an I/O error.
    bool ok = !m_failed;
    const auto failed = [&ok](int error) {
        if (ok) noteSaveFailure(error);
        ok = false;
    };
    if (ok && std::fflush(m_file) != 0) failed(errno);
    if (ok && ::fchmod(::fileno(m_file), modeFor(m_target)) != 0) failed(errno);
    if (ok && fsyncFails()) failed(EIO);
    if (ok && ::fsync(::fileno(m_file)) != 0) failed(errno);
    if (ok) noteCommitStep("fsync file");
    if (std::fclose(m_file) != 0) failed(errno);
    if (closeFails()) failed(EIO);
    m_file = nullptr;
    if (ok && std::rename(m_temp.c_str(), m_target.c_str()) != 0) failed(errno);
    if (ok) {
        noteCommitStep("rename");
        syncFolder(m_target.parent_path());
        forgetTemp();
        t_saveFailure.clear();
        return true;
    }
    Log::error("save of %s failed (%s); the previous file is kept", m_target.c_str(), t_saveFailure.c_str());
    m_failed = true;
    abandon();
    return false;
}

void SaveFile::abandon() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        forgetTemp();
    }
}

void SaveFile::forgetTemp() {
    std::lock_guard guard(g_liveTempsLock);
    g_liveTemps.erase(m_temp.string());
    m_temp.clear();
}

}  // namespace platform

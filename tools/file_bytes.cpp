// readFileBytes over stdio: reads to the end, so a file that grows or shrinks meanwhile is read as
// it is at the time, never past what was read.
#include "tools/file_bytes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

bool readFileBytes(const std::filesystem::path& path, std::string& bytes, std::string& error, std::size_t maxBytes) {
    // Opened without waiting (a named pipe would block the open until a writer comes) and read only
    // when it is a regular file: a pipe or a device may never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path.string() + ": cannot open: " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = path.string() + ": not a regular file";
        return false;
    }
    const auto tooBig = [&] {
        error = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes, the most a source may hold";
        return false;
    };
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        ::close(fd);
        return tooBig();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        error = path.string() + ": cannot open: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::string result;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (n > maxBytes - result.size()) {
            std::fclose(file);
            return tooBig();
        }
        result.append(buffer, n);
    }
    const bool failed = std::ferror(file) != 0;
    const int savedErrno = errno;
    std::fclose(file);
    if (failed) {
        error = path.string() + ": cannot read: " + std::strerror(savedErrno);
        return false;
    }
    bytes = std::move(result);
    return true;
}

}  // namespace tools

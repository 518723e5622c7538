// Whole-file reads under a limit: a file whose size said it fits but whose read gives more (it grew
// between the size check and the read) is refused at the limit, not read whole, whether it passes
// the limit within one read or only over several.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "tools/file_bytes.h"

// A process's files under /proc are regular files whose size reads as 0 and whose read gives more:
// the size check passes them, as it would a file that grew after the check. Its status is about a
// kilobyte; its map of memory, with one mapping cut into thousands, some hundreds of kilobytes.
TEST(FileBytesTest, ASourceThatGrowsPastTheLimitWhileReadIsRefused) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t pages = 10000;
    void* const mapping = ::mmap(nullptr, pages * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    for (std::size_t p = 0; p < pages; p += 2)
        ASSERT_EQ(::mprotect(static_cast<char*>(mapping) + p * page, page, PROT_READ), 0);

    struct Case {
        const char* path;
        std::size_t limit;
    };
    for (const Case c : {Case{"/proc/self/status", 64}, Case{"/proc/self/maps", 200000}}) {
        SCOPED_TRACE(c.path);
        struct stat status {};
        ASSERT_EQ(::stat(c.path, &status), 0);
        ASSERT_TRUE(S_ISREG(status.st_mode));
        ASSERT_EQ(status.st_size, 0);
        std::string bytes, error;
        ASSERT_TRUE(tools::readFileBytes(c.path, bytes, error)) << error;
        ASSERT_GT(bytes.size(), c.limit);

        bytes = "kept";
        EXPECT_FALSE(tools::readFileBytes(c.path, bytes, error, c.limit));
        EXPECT_EQ(error, std::string(c.path) + ": larger than " + std::to_string(c.limit) +
                             " bytes, the most a source may hold");
        EXPECT_TRUE(bytes == "kept") << "the source's bytes taken in part";
    }
    ::munmap(mapping, pages * page);
}

// Whole-file reads under a limit: a file whose size said it fits but whose read gives more (it grew
// between the size check and the read) is refused at the limit, not read whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tools/file_bytes.h"

// A process's status file under /proc is a regular file whose size reads as 0 and whose read gives
// about a kilobyte: the size check passes it, as it would a file that grew after the check.
TEST(FileBytesTest, ASourceThatGrowsPastTheLimitWhileReadIsRefused) {
    const char* const grows = "/proc/self/status";
    struct stat status {};
    ASSERT_EQ(::stat(grows, &status), 0);
    ASSERT_TRUE(S_ISREG(status.st_mode));
    ASSERT_EQ(status.st_size, 0);
    std::string bytes, error;
    ASSERT_TRUE(tools::readFileBytes(grows, bytes, error)) << error;
    ASSERT_GT(bytes.size(), 64u);

    bytes = "kept";
    EXPECT_FALSE(tools::readFileBytes(grows, bytes, error, 64));
    EXPECT_EQ(error, "/proc/self/status: larger than 64 bytes, the most a source may hold");
    EXPECT_EQ(bytes, "kept");
}

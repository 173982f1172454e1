#include <string>

#include <gtest/gtest.h>

#include "Engine/core/RegularFile.h"
#include "support/TempDir.h"

using Engine::FileLimit;
using Engine::RegularFile;

// Files under /proc claim a size of 0 and hold text all the same: the whole
// of it is read, and its limit still holds.
TEST(RegularFile, AFileThatClaimsNoSizeIsReadToItsEndWithinItsLimit)
{
    const std::string path = "/proc/self/status";
    std::string reason;
    const auto text = RegularFile::ReadText(path, {Engine::Megabytes(1), "a status file"}, reason);
    ASSERT_TRUE(text) << reason;
    EXPECT_NE(text->find("Name:"), std::string::npos);
    EXPECT_NE(text->find("VmRSS:"), std::string::npos) << "read past the first line";

    RegularFile small(path, {16, "a status file"});
    EXPECT_TRUE(small.IsOpen()) << "its claimed size is within the limit";
    EXPECT_FALSE(small.ReadText());
    EXPECT_EQ(small.GetProblem(), RegularFile::Problem::TooLarge);
    EXPECT_EQ(small.Reason(), "it holds more than the 16 bytes a status file may hold");
}

TEST(RegularFile, ReadsAFileOfExactlyItsLimitAndRefusesOneByteMore)
{
    TestSupport::TempDir dir;
    const FileLimit limit{Engine::Megabytes(1), "a test file"};
    const std::string full(Engine::Megabytes(1), 'x');
    std::string reason;
    const auto text = RegularFile::ReadText(dir.Write("full.txt", full).string(), limit, reason);
    ASSERT_TRUE(text) << reason;
    EXPECT_EQ(*text, full);

    EXPECT_FALSE(RegularFile::ReadText(dir.Write("over.txt", full + "x").string(), limit, reason));
    EXPECT_EQ(reason, "it is 1048577 bytes, larger than the 1 MB a test file may hold");

    EXPECT_FALSE(RegularFile::ReadBytes((dir.Path() / "absent.txt").string(), limit, reason));
    EXPECT_EQ(reason, "there is no such file");
}

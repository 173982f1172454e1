#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The committed assets are what the generator writes: a change to the
// generator that is not followed by regenerating (or a hand edit of a
// generated file) shows up here, file by file.
TEST(AssetGeneratorTest, RegeneratedAssetsEqualTheCommittedOnesByteForByte)
{
    TestSupport::TempDir temp;
    const fs::path generated = temp.Path() / "assets";
    const fs::path logFile = temp.Path() / "assetgen.log";
    TestSupport::Process generator(EV_ASSETGEN_BINARY, fs::current_path(), logFile, {{generated.string()}, true, {}});
    ASSERT_TRUE(generator.Started()) << EV_ASSETGEN_BINARY;
    const std::optional<int> status = generator.Wait(std::chrono::seconds(600));
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << generator.Output();

    const fs::path committed = fs::path(EV_SOURCE_DIR) / "assets";
    std::vector<fs::path> written;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(generated))
        if (entry.is_regular_file())
            written.push_back(fs::relative(entry.path(), generated));
    ASSERT_FALSE(written.empty()) << "the generator wrote nothing";

    for (const fs::path& file : written) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(fs::is_regular_file(committed / file)) << "generated but not committed";
        const std::string expected = TestSupport::ReadFile(committed / file);
        const std::string actual = TestSupport::ReadFile(generated / file);
        EXPECT_EQ(actual.size(), expected.size());
        EXPECT_TRUE(actual == expected) << "differs from the committed file";
    }
}

} // namespace

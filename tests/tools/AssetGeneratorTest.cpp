#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the asset generator with its output folder; returns its exit status
// (-1 when it could not be started or did not exit normally). Its own lines go
// to logFile so that a failure can show them.
int RunAssetGenerator(const fs::path& outputFolder, const fs::path& logFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string output = outputFolder.string();
    char* argv[] = {const_cast<char*>(EV_ASSETGEN_BINARY), const_cast<char*>(output.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, EV_ASSETGEN_BINARY, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The committed assets are what the generator writes: a change to the
// generator that is not followed by regenerating (or a hand edit of a
// generated file) shows up here, file by file.
TEST(AssetGeneratorTest, RegeneratedAssetsEqualTheCommittedOnesByteForByte)
{
    TestSupport::TempDir temp;
    const fs::path generated = temp.Path() / "assets";
    const fs::path logFile = temp.Path() / "assetgen.log";
    ASSERT_EQ(RunAssetGenerator(generated, logFile), 0) << TestSupport::ReadFile(logFile);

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

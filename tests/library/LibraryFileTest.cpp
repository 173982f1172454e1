#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/library/LibraryFile.h"
#include "support/LogCapture.h"
#include "support/PermissionsHeld.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

size_t FilesIn(const fs::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

TEST(LibraryFile, WriteReplacesTheFileKeepingItsPermissions)
{
    TestSupport::TempDir dir;
    const fs::path path = dir.Write("Library.yaml", "old text");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    EXPECT_TRUE(Engine::LibraryFile::Write("TestLibrary", path.string(), "new text"));

    EXPECT_EQ(TestSupport::ReadFile(path), "new text");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << "no temporary file may be left behind";
}

// Saving through a link (a library kept elsewhere, linked into the project)
// writes the linked file; the link stays a link, also when it points at
// another link.
TEST(LibraryFile, WriteThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    TestSupport::TempDir dir;
    fs::create_directories(dir.Path() / "store");
    const fs::path target = dir.Write("store/Library.yaml", "old text");
    const fs::path link = dir.Path() / "Library.yaml";
    const fs::path linkToLink = dir.Path() / "Again.yaml";
    fs::create_symlink("store/Library.yaml", link);
    fs::create_symlink(link, linkToLink);

    EXPECT_TRUE(Engine::LibraryFile::Write("TestLibrary", link.string(), "new text"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TestSupport::ReadFile(target), "new text");

    EXPECT_TRUE(Engine::LibraryFile::Write("TestLibrary", linkToLink.string(), "newer text"));
    EXPECT_TRUE(fs::is_symlink(linkToLink));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TestSupport::ReadFile(target), "newer text");
    EXPECT_EQ(FilesIn(dir.Path()), 3u) << "no temporary file may be left behind";
    EXPECT_EQ(FilesIn(dir.Path() / "store"), 1u) << "no temporary file may be left behind";
}

struct FailedWrite {
    const char* Name;
    // Prepares the failure; returns the path to write.
    std::function<fs::path(const TestSupport::TempDir&)> Prepare;
    // Why, in the few words the editor's row shows.
    const char* Reason;
    size_t Bytes = 4096;
    const char* InLog = ""; // more that the error line says
};

void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.Name; }

class LibraryFileFailedWrite : public ::testing::TestWithParam<FailedWrite> {};

// Whatever goes wrong, the error is logged and the old file stays as it was.
TEST_P(LibraryFileFailedWrite, LeavesTheOldFileAsItWas)
{
    TestSupport::TempDir dir;
    const fs::path path = GetParam().Prepare(dir);
    std::error_code noFile; // a link that loops has none
    const bool existed = fs::is_regular_file(path, noFile);
    const std::string before = existed ? TestSupport::ReadFile(path) : "";
    const bool wasLink = fs::is_symlink(fs::symlink_status(path));
    const fs::path linkedTo = wasLink ? fs::read_symlink(path) : fs::path();
    const size_t filesBefore = FilesIn(dir.Path());
    std::error_code noTarget;
    const fs::file_type typeBefore = fs::status(path, noTarget).type();

    bool written = true;
    std::string reason;
    {
        TestSupport::LogCapture log;
        written = Engine::LibraryFile::Write("TestLibrary", path.string(), std::string(GetParam().Bytes, 'x'), &reason);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path.string()), std::string::npos) << log.Errors()[0];
        // One wording for every failed save, however early it failed.
        EXPECT_NE(log.Errors()[0].find("the file is left as it was"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(GetParam().InLog), std::string::npos) << log.Errors()[0];
    }
    struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_FALSE(written);
    EXPECT_EQ(reason, GetParam().Reason);
    if (existed) {
        EXPECT_EQ(TestSupport::ReadFile(path), before);
    }
    if (wasLink) {
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(path))) << "the link was replaced";
        EXPECT_EQ(fs::read_symlink(path), linkedTo);
    }
    EXPECT_EQ(FilesIn(dir.Path()), filesBefore);
    EXPECT_EQ(fs::status(path, noTarget).type(), typeBefore) << "what the path leads to was replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LibraryFileFailedWrite,
    ::testing::Values(
        // The temporary file cannot even be made (as in a read-only folder).
        FailedWrite{"FolderMissing", [](const TestSupport::TempDir& dir) { return dir.Path() / "none" / "L.yaml"; },
                    "no such folder"},
        FailedWrite{"FolderIsAFile",
                    [](const TestSupport::TempDir& dir) {
                        dir.Write("plain", "text");
                        return dir.Path() / "plain" / "L.yaml";
                    },
                    "under a file, not a folder"},
        FailedWrite{"TargetIsAFolder",
                    [](const TestSupport::TempDir& dir) {
                        fs::create_directories(dir.Path() / "L.yaml" / "inside");
                        return dir.Path() / "L.yaml";
                    },
                    "a folder"},
        // A named pipe, or a link to one, stands where the file would: a
        // rename would put a file in its place (as it would for a device).
        FailedWrite{"TargetIsANamedPipe",
                    [](const TestSupport::TempDir& dir) {
                        const fs::path path = dir.Path() / "L.yaml";
                        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
                        return path;
                    },
                    "a named pipe"},
        FailedWrite{"LinkToANamedPipe",
                    [](const TestSupport::TempDir& dir) {
                        EXPECT_EQ(mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
                        fs::create_symlink("pipe", dir.Path() / "L.yaml");
                        return dir.Path() / "L.yaml";
                    },
                    "a named pipe"},
        // Two links that name each other: there is no file to replace.
        FailedWrite{"LinksInALoop",
                    [](const TestSupport::TempDir& dir) {
                        fs::create_symlink("B.yaml", dir.Path() / "L.yaml");
                        fs::create_symlink("L.yaml", dir.Path() / "B.yaml");
                        return dir.Path() / "L.yaml";
                    },
                    "links in a loop"},
        // The disk fills up part way: only 100 bytes of the 4096 fit.
        FailedWrite{"WriteCutShort",
                    [](const TestSupport::TempDir& dir) {
                        const fs::path path = dir.Write("L.yaml", "Library: Untitled\nEntries: []\n");
                        std::signal(SIGXFSZ, SIG_IGN);
                        struct rlimit limit = {100, RLIM_INFINITY};
                        setrlimit(RLIMIT_FSIZE, &limit);
                        return path;
                    },
                    "over the file size limit"},
        // More than the library reader takes (64 MB): written, the file
        // could not be read back at the next start.
        FailedWrite{"LargerThanItsReaderTakes",
                    [](const TestSupport::TempDir& dir) { return dir.Write("L.yaml", "Library: Untitled\n"); },
                    "too large to read back", Engine::Megabytes(64) + 1,
                    "its text is 67108865 bytes, larger than the 64 MB a library file may hold"}),
    [](const ::testing::TestParamInfo<FailedWrite>& info) { return std::string(info.param.Name); });

// A file its owner made read-only is refused as a plain write to it would be,
// although the folder would let the rename through; root may write it. Run
// as root, the refusal is tried in a child that takes the user "nobody".
TEST(LibraryFile, AFileTheUserMayNotWriteIsLeftAsItWas)
{
    TestSupport::TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0); // anyone may make and rename files here
    const fs::path path = dir.Write("Library.yaml", "old text");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const auto tryWrite = [&] {
        std::string reason;
        const bool written = Engine::LibraryFile::Write("TestLibrary", path.string(), "new text", &reason);
        return written ? 1 : reason == "not permitted" && TestSupport::ReadFile(path) == "old text" ? 0 : 2;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(tryWrite(), 0);
        EXPECT_EQ(TestSupport::ReadFile(path), "old text");
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(3);
        _exit(tryWrite());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: refused for another reason, 3: could not become nobody";
    EXPECT_EQ(TestSupport::ReadFile(path), "old text");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);

    // Root may write any file, as a plain write would.
    EXPECT_TRUE(Engine::LibraryFile::Write("TestLibrary", path.string(), "new text"));
    EXPECT_EQ(TestSupport::ReadFile(path), "new text");
}

// A save over a file read in part that is refused before it writes (a file
// the user may not write, a text larger than the reader takes) leaves the
// file as it was, and an older backup of it too.
TEST(LibraryFile, ARefusedSaveOverAFileReadInPartLeavesAnOlderBackupAsItWas)
{
    const struct {
        const char* what;
        mode_t mode;
        size_t entryBytes;
        const char* reason;
    } rows[] = {
        {"a file the user may not write", 0444, 8, "not permitted"},
        {"a text larger than its reader takes", 0644, Engine::Megabytes(64), "too large to read back"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir dir;
        const std::string original = "TestLibrary: Untitled\nOdd: 1\nEntries:\n  - Entry: A\n";
        const std::string path = dir.Write("Library.yaml", original).string();
        dir.Write("Library.yaml.bak", "an older backup\n");
        TestSupport::LogCapture log;
        ASSERT_TRUE(Engine::LibraryFile::Read("TestLibrary", path, "Entries", "Entry",
                                              [](const YAML::Node&, Engine::LibraryFile::IgnoredKeys&) {}));
        ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
        std::string reason;
        {
            const TestSupport::PermissionsHeld held;
            ASSERT_TRUE(held.InForce());
            EXPECT_FALSE(Engine::LibraryFile::WriteLibrary(
                "TestLibrary", path, "Entries",
                [&](YAML::Emitter& out) { out << std::string(row.entryBytes, 'x'); }, &reason));
        }
        EXPECT_EQ(reason, row.reason);
        EXPECT_TRUE(TestSupport::ReadFile(path) == original) << "the file was replaced";
        EXPECT_EQ(TestSupport::ReadFile(path + ".bak"), "an older backup\n");
        EXPECT_EQ(log.Count("the file is left as it was"), 1) << log.Text().substr(0, 2000);
    }
}

TEST(LibraryFile, ReadingAFolderIsReported)
{
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    int entries = 0;
    EXPECT_FALSE(Engine::LibraryFile::Read("TestLibrary", dir.Path().string(), "Entries", "Entry",
                                           [&](const YAML::Node&, Engine::LibraryFile::IgnoredKeys&) { ++entries; }));
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace

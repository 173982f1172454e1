/*
 * Checks how a path is opened and read under a size limit, and how a refusal is explained. The
 * limit applies twice: to the size the file claims when it is opened, and to the bytes that turn
 * up while it is read. A refusal is a kind of problem with a reason in words, which the object
 * keeps and the static readers hand back through a string. The cases use real files, links, pipes
 * and sockets, since the answers depend on what the system reports for each.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/core/RegularFile.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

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

    // The claimed 0 bytes pass the limit of 16, so the excess shows only in ReadText, which then
    // sets the problem. The reason says "more than" because the full size is not known at that
    // point.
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
    // This is 1048576 bytes, the last size accepted. One more "x" makes the 1048577 named in the
    // reason below.
    const std::string full(Engine::Megabytes(1), 'x');
    std::string reason;
    const auto text = RegularFile::ReadText(dir.Write("full.txt", full).string(), limit, reason);
    ASSERT_TRUE(text) << reason;
    EXPECT_EQ(*text, full);

    EXPECT_FALSE(RegularFile::ReadText(dir.Write("over.txt", full + "x").string(), limit, reason));
    EXPECT_EQ(reason, "it is 1048577 bytes, larger than the 1 MB a test file may hold");

    // ReadBytes must explain a failure as ReadText does, and its reason replaces the one left in
    // the string by the call before.
    EXPECT_FALSE(RegularFile::ReadBytes((dir.Path() / "absent.txt").string(), limit, reason));
    EXPECT_EQ(reason, "there is no such file");
}

namespace {

// A socket bound to the path, closed with the object (the path stays).
class BoundSocket {
public:
    // A constructor cannot use ASSERT, so failure is kept in m_Bound for the test to check.
    // Binding is what creates the entry at the path, and snprintf cuts a path longer than sun_path
    // to fit, with its closing zero.
    explicit BoundSocket(const std::string& path) : m_Socket(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        m_Bound = m_Socket >= 0 && bind(m_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket()
    {
        // The descriptor is negative when the socket could not be made, and then there is nothing
        // to close.
        if (m_Socket >= 0)
            close(m_Socket);
    }
    // A copy would close the same descriptor a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool Bound() const { return m_Bound; }

private:
    int m_Socket;
    bool m_Bound = false;
};

} // namespace

// What the reader answers for each kind of thing that can stand at a path,
// and through a symbolic link to each, with a limit of 16 bytes. Nothing at
// the path may block it (a named pipe without a writer would).
TEST(RegularFile, AnswersEachKindOfPathInWords)
{
    namespace fs = std::filesystem;
    TestSupport::TempDir dir;
    const fs::path root = dir.Path();
    dir.Write("plain.txt", "some text");
    dir.Write("empty.txt", "");
    dir.Write("full.txt", std::string(16, 'x'));
    dir.Write("over.txt", std::string(17, 'x'));
    fs::create_directory(root / "folder");
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
    const BoundSocket socket((root / "socket").string());
    ASSERT_TRUE(socket.Bound());
    // The targets are bare names, which the system resolves from the folder holding the link, so
    // each link finds its target beside it.
    for (const char* target : {"plain.txt", "empty.txt", "folder", "pipe", "socket", "over.txt"})
        fs::create_symlink(target, root / (std::string("link-to-") + target));
    fs::create_symlink("/dev/null", root / "link-to-device");
    // Two links that lead nowhere, in different ways: the first names an entry that is never made,
    // the second names itself, so following it never ends and the system gives up.
    fs::create_symlink("nothing-here", root / "dangling");
    fs::create_symlink("loop", root / "loop");

    using Problem = RegularFile::Problem;
    struct Row {
        std::string path; // below the folder, unless absolute
        Problem problem;
        std::string reason;
        // Left out where nothing is read, and for empty files, whose text is empty as well.
        std::string text = {}; // what it reads when there is no problem
    };
    const std::string folder = "it is a folder, not a file";
    const std::string pipe = "it is a named pipe, not a file";
    const std::string device = "it is a character device, not a file";
    const std::string socketReason = "it is a socket, not a file";
    const std::string over = "it is 17 bytes, larger than the 16 bytes a test file may hold";
    // "full.txt" holds exactly 16 bytes and passes, "over.txt" holds 17 and does not.
    // "plain.txt/inside" treats a file as a folder, for which the system has an error of its own,
    // yet it must count as missing too.
    const Row rows[] = {
        {"plain.txt", Problem::None, "", "some text"},
        {"empty.txt", Problem::None, ""},
        {"full.txt", Problem::None, "", std::string(16, 'x')},
        {"over.txt", Problem::TooLarge, over},
        {"folder", Problem::NotAFile, folder},
        {"pipe", Problem::NotAFile, pipe},
        {"/dev/null", Problem::NotAFile, device},
        {"socket", Problem::NotAFile, socketReason},
        {"link-to-plain.txt", Problem::None, "", "some text"},
        {"link-to-empty.txt", Problem::None, ""},
        {"link-to-over.txt", Problem::TooLarge, over},
        {"link-to-folder", Problem::NotAFile, folder},
        {"link-to-pipe", Problem::NotAFile, pipe},
        {"link-to-device", Problem::NotAFile, device},
        {"link-to-socket", Problem::NotAFile, socketReason},
        {"dangling", Problem::Missing, "there is no such file"},
        {"missing.txt", Problem::Missing, "there is no such file"},
        {"plain.txt/inside", Problem::Missing, "there is no such file"},
        {"loop", Problem::CannotOpen, "it cannot be opened: Too many levels of symbolic links"},
    };
    const FileLimit limit{16, "a test file"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string path = row.path[0] == '/' ? row.path : (root / row.path).string();
        // A read that waits for ever on one path would otherwise hang the whole run instead of
        // failing this row.
        TestSupport::WithinTimeLimit(path, [&] {
            RegularFile file(path, limit);
            EXPECT_EQ(file.IsOpen(), row.problem == Problem::None);
            EXPECT_EQ(file.GetProblem(), row.problem);
            EXPECT_EQ(file.Reason(), row.reason);
            const std::optional<std::string> text = file.ReadText();
            // Needed beside the next check, where value_or makes a refused file look the same as
            // an empty one.
            EXPECT_EQ(text.has_value(), row.problem == Problem::None);
            EXPECT_EQ(text.value_or(""), row.text);
            EXPECT_EQ(file.Reason(), row.reason) << "reading says no more";
        });
    }
}

// Permissions hold for every user but the superuser, whom the system lets
// open any file: run as the superuser, the test cannot see the refusal.
TEST(RegularFile, AFileItMayNotReadIsRefusedWithTheSystemsReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as the superuser, who may read any file whatever its permissions";
    TestSupport::TempDir dir;
    const std::string path = dir.Write("locked.txt", "some text").string();
    // Mode 0 takes the permission from the owner too, so opening must fail although the file
    // exists, which makes the problem CannotOpen and not Missing.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    RegularFile file(path, {16, "a test file"});
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetProblem(), RegularFile::Problem::CannotOpen);
    EXPECT_EQ(file.Reason(), "it cannot be opened: Permission denied");
}

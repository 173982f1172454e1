#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// How much one kind of file may hold, and what that kind is called in the
// line that refuses a larger one ("larger than the 64 MB a library file may
// be").
struct FileLimit {
    std::uint64_t MaxBytes;
    const char* Kind; // "a library file"
};

constexpr std::uint64_t Megabytes(std::uint64_t count)
{
    return count * 1024 * 1024;
}

// What stands at a path that is not a regular file, in words, from the
// st_mode its stat gives ("it is a named pipe, not a file").
std::string NotAFileReason(unsigned int mode);
// The same in a few words, for a line of the editor ("a named pipe").
std::string NotAFileShortReason(unsigned int mode);
// Why a call on a file failed, from its errno, in a few words, for a line of
// the editor ("not found", "no room on the disk"); the log says it whole.
std::string ShortErrorReason(int error);
// "the 128 MB a scene file may hold": the limit in words.
std::string LimitInWords(const FileLimit& limit);

// A file opened for reading only when the path names a regular file (a
// symbolic link is followed to one) no larger than its limit. Anything else
// at the path (a folder, a named pipe, a device such as /dev/zero, a socket)
// is refused with the reason in words, and nothing here ever blocks: the
// path's type is looked at before it is opened, and it is opened without
// waiting for a writer and looked at again, in case it was swapped.
//
// Every reader of the engine's files goes through it, also those whose
// library opens files by itself: they take the bytes or the open descriptor.
class RegularFile {
public:
    enum class Problem {
        None,
        Missing,    // nothing at the path
        CannotOpen, // there, but it may not or cannot be opened
        NotAFile,   // a folder, a pipe, a device, a socket
        TooLarge,   // more than the limit
        CannotRead, // reading failed part way
    };

    RegularFile(const std::string& path, const FileLimit& limit);
    ~RegularFile();

    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return m_Descriptor >= 0; }
    Problem GetProblem() const { return m_Problem; }
    // Why the file is not open, or why reading it failed ("it is a named
    // pipe, not a file"); empty while all is well.
    const std::string& Reason() const { return m_Reason; }
    // The same in a few words ("a named pipe", "not found", "too large").
    const std::string& ShortReason() const { return m_ShortReason; }

    // Hands the open descriptor over to a reader that closes it itself;
    // the file is closed here afterwards. -1 when it is not open.
    int ReleaseDescriptor();

    // The whole file, read to its end (a file may claim a size of 0, as
    // those under /proc do, or grow while read); nothing when it is not open
    // or holds more than its limit, and then Reason says why.
    std::optional<std::string> ReadText();
    std::optional<std::vector<unsigned char>> ReadBytes();

    // One open and read: the whole file, or nothing with the reason (and,
    // when asked for, the reason in a few words).
    static std::optional<std::string> ReadText(const std::string& path, const FileLimit& limit,
                                               std::string& reason, std::string* shortReason = nullptr);
    static std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path, const FileLimit& limit,
                                                               std::string& reason);

private:
    template <typename Buffer>
    std::optional<Buffer> ReadAll();
    void Refuse(Problem problem, std::string reason, std::string shortReason);

    FileLimit m_Limit;
    int m_Descriptor = -1;
    std::uint64_t m_Size = 0; // as it was when opened: the first guess of what to read
    Problem m_Problem = Problem::None;
    std::string m_Reason;
    std::string m_ShortReason;
};

} // namespace Engine

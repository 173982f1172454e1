/*
 * Opens a path for reading only when it names a regular file within a size limit, and puts
 * refusals into words. The constructor checks the type, opens, checks the opened file again and
 * compares its size with the limit; a step that fails goes through Refuse and leaves the
 * descriptor at -1. An accepted descriptor is either read to its end by ReadAll, which ReadText
 * and ReadBytes share, or handed over by ReleaseDescriptor. Reading moves the file offset and
 * nothing rewinds it, so one object gives the content once.
 */
#include "Engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

std::string NotAFileShortReason(unsigned int mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string NotAFileReason(unsigned int mode)
{
    const std::string what = NotAFileShortReason(mode);
    // Only a phrase that begins with the article gets the ending: "a socket" becomes "it is a
    // socket, not a file", while "not a regular file" becomes "it is not a regular file" and does
    // not say it twice.
    return what.rfind("a ", 0) == 0 ? "it is " + what + ", not a file" : "it is " + what;
}

std::string ShortErrorReason(int error)
{
    switch (error) {
    case ENOENT:
        return "not found";
    case ENOTDIR:
        return "under a file, not a folder";
    case EISDIR:
        return "a folder";
    case EACCES:
    case EPERM:
        return "not permitted";
    case EROFS:
        return "a read-only disk";
    case ENOSPC:
    case EDQUOT:
        return "no room on the disk";
    case EFBIG:
        return "over the file size limit";
    case ELOOP:
        return "links in a loop";
    case ENAMETOOLONG:
        return "name too long";
    case EIO:
        return "a disk error";
    default:
        return std::strerror(error);
    }
}

std::string LimitInWords(const FileLimit& limit)
{
    const std::uint64_t megabyte = Megabytes(1);
    // The limit is never rounded: 134217728 bytes divides evenly and gives "128 MB", while 1500000
    // does not and gives "1500000 bytes".
    const std::string size = limit.MaxBytes % megabyte == 0 ? std::to_string(limit.MaxBytes / megabyte) + " MB"
                                                            : std::to_string(limit.MaxBytes) + " bytes";
    return "the " + size + " " + limit.Kind + " may hold";
}

RegularFile::RegularFile(const std::string& path, const FileLimit& limit) : m_Limit(limit)
{
    // Looked at before it is opened: opening a device may do something by
    // itself (a tape rewinds, a modem answers).
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Kept at once, since building the strings below may change errno.
        const int error = errno;
        // A path that runs through a plain file counts as missing too, with "not found" in place
        // of the ENOTDIR words of ShortErrorReason.
        if (error == ENOENT || error == ENOTDIR)
            Refuse(Problem::Missing, "there is no such file", "not found");
        else
            Refuse(Problem::CannotOpen, std::string("it cannot be opened: ") + std::strerror(error),
                   ShortErrorReason(error));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Refuse(Problem::NotAFile, NotAFileReason(info.st_mode), NotAFileShortReason(info.st_mode));
        return;
    }

    // Without O_NONBLOCK a named pipe put in the file's place since would
    // wait for a writer, for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        // The file was there for stat, but it may have been removed before the open, so ENOENT is
        // told apart here as well.
        Refuse(error == ENOENT ? Problem::Missing : Problem::CannotOpen,
               error == ENOENT ? std::string("there is no such file")
                               : std::string("it cannot be opened: ") + std::strerror(error),
               ShortErrorReason(error));
        return;
    }
    // fstat asks about the file that was opened, not about the path, so something else put there
    // after the first stat is noticed.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        Refuse(Problem::NotAFile, NotAFileReason(info.st_mode), NotAFileShortReason(info.st_mode));
        return;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // A file of exactly the limit is accepted.
    if (size > m_Limit.MaxBytes) {
        ::close(descriptor);
        Refuse(Problem::TooLarge, "it is " + std::to_string(size) + " bytes, larger than " + LimitInWords(m_Limit),
               "too large");
        return;
    }
    // Reads block as usual again (a regular file never waits anyway), for the
    // readers that take the descriptor over.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // Set only once every check has passed, so IsOpen is true for accepted files alone. The
    // refusals above close their local descriptor themselves, because the destructor sees -1 then.
    m_Descriptor = descriptor;
    m_Size = size;
}

RegularFile::~RegularFile()
{
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
}

void RegularFile::Refuse(Problem problem, std::string reason, std::string shortReason)
{
    m_Problem = problem;
    m_Reason = std::move(reason);
    m_ShortReason = std::move(shortReason);
}

int RegularFile::ReleaseDescriptor()
{
    const int descriptor = m_Descriptor;
    m_Descriptor = -1;
    return descriptor;
}

// The template can be defined here because it is private and its two instantiations, ReadText and
// ReadBytes, are in this file too.
template <typename Buffer>
std::optional<Buffer> RegularFile::ReadAll()
{
    if (m_Descriptor < 0)
        return std::nullopt;
    // Repeats a read that a signal interrupted. Otherwise returns the byte count, 0 at the end of
    // the file, or -1 with errno still set.
    auto readSome = [&](unsigned char* into, std::size_t room) {
        for (;;) {
            const ssize_t count = ::read(m_Descriptor, into, room);
            if (count >= 0 || errno != EINTR)
                return count;
        }
    };

    // The size it claimed first, in place; then whatever comes after it (a
    // file under /proc claims 0, a file may grow), up to the limit.
    Buffer bytes(static_cast<std::size_t>(m_Size), 0);
    std::size_t filled = 0;
    // Starts above 0 so that a claimed size of 0 skips the first loop but still enters the second.
    ssize_t count = 1;
    // One read may give less than was asked for, so it goes on until the buffer is full, the file
    // ends early or a read fails.
    while (filled < bytes.size() && count > 0) {
        count = readSome(reinterpret_cast<unsigned char*>(bytes.data()) + filled, bytes.size() - filled);
        if (count > 0)
            filled += static_cast<std::size_t>(count);
    }
    unsigned char chunk[64 * 1024];
    // Entered only with the buffer full, so even a file of just the claimed size is read once
    // more, to see its end.
    while (count > 0) {
        count = readSome(chunk, sizeof chunk);
        if (count <= 0)
            break;
        // Checked before the chunk is added, so the buffer never grows past the limit: with a
        // limit of 100 and 90 bytes held, a chunk of 20 makes 110 and is refused.
        if (filled + static_cast<std::size_t>(count) > m_Limit.MaxBytes) {
            Refuse(Problem::TooLarge, "it holds more than " + LimitInWords(m_Limit), "too large");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
        filled = bytes.size();
    }
    if (count < 0) {
        const int error = errno;
        Refuse(Problem::CannotRead, std::string("reading it failed: ") + std::strerror(error), ShortErrorReason(error));
        return std::nullopt;
    }
    // Drops the zeros left over when the file ended early: 1000 bytes claimed and 600 read leave
    // 600.
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> RegularFile::ReadText()
{
    return ReadAll<std::string>();
}

std::optional<std::vector<unsigned char>> RegularFile::ReadBytes()
{
    return ReadAll<std::vector<unsigned char>>();
}

std::optional<std::string> RegularFile::ReadText(const std::string& path, const FileLimit& limit,
                                                 std::string& reason, std::string* shortReason)
{
    // When the open is refused, ReadText returns nothing and leaves the constructor's reason in
    // place to be copied out. On success the caller's reason is overwritten with an empty string.
    RegularFile file(path, limit);
    std::optional<std::string> text = file.ReadText();
    reason = file.Reason();
    if (shortReason)
        *shortReason = file.ShortReason();
    return text;
}

std::optional<std::vector<unsigned char>> RegularFile::ReadBytes(const std::string& path, const FileLimit& limit,
                                                                 std::string& reason)
{
    RegularFile file(path, limit);
    std::optional<std::vector<unsigned char>> bytes = file.ReadBytes();
    reason = file.Reason();
    return bytes;
}

} // namespace Engine

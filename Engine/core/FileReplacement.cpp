#include "Engine/core/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"

namespace Engine {

namespace {

// The file a save must replace: a symbolic link is followed to its target (a
// link to a link too), so the rename replaces the target and the link stays.
// A link whose target does not exist yet gets it created. Empty when the links
// loop: renaming onto the last one would turn that link into a plain file.
std::filesystem::path FollowLinks(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    fs::path target = path;
    std::error_code error;
    // The system's own limit: a longer chain is taken for a loop, as open() does.
    constexpr int MaxHops = 40;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
        if (hops == MaxHops)
            return {};
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

} // namespace

namespace {

struct Refusal {
    std::string Why;
    std::string InShort;
};

// Why a text of `textBytes` may not replace `path`, before anything is
// written; `target` gets the file the links lead to.
std::optional<Refusal> Refused(const std::string& path, size_t textBytes, const FileLimit* readersLimit,
                               std::string& target)
{
    if (readersLimit && textBytes > readersLimit->MaxBytes)
        return Refusal{"its text is " + std::to_string(textBytes) + " bytes, larger than " +
                           LimitInWords(*readersLimit) + ", so it could not be read back",
                       "too large to read back"};
    target = FollowLinks(path).string();
    if (target.empty())
        return Refusal{"its symbolic links go round in a loop", "links in a loop"};
    // Only a regular file is replaced. The rename would put a plain file in
    // the place of a named pipe or a device (a link to /dev/zero, say) as
    // readily as in that of a file, and where the user may write there, a
    // device of the whole system would be gone; a folder would refuse it.
    struct stat existing {};
    if (stat(target.c_str(), &existing) != 0)
        return std::nullopt;
    if (!S_ISREG(existing.st_mode))
        return Refusal{NotAFileReason(existing.st_mode), NotAFileShortReason(existing.st_mode)};
    // The rename needs only the folder's permission; a file its owner made
    // read-only is refused here, as a plain write to it would be (root, who
    // may write any file, passes).
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        return Refusal{std::string("it may not be written: ") + std::strerror(error), ShortErrorReason(error)};
    }
    return std::nullopt;
}

bool Replace(const std::string& writer, const std::string& path, const std::string& text,
             const FileLimit* readersLimit, std::string& shortReason)
{
    const auto refuse = [&](const std::string& why, std::string inShort) {
        ENGINE_ERROR("{}: cannot write {}: {}; the file is left as it was", writer, path, why);
        shortReason = std::move(inShort);
        return false;
    };
    std::string target;
    if (const std::optional<Refusal> refusal = Refused(path, text.size(), readersLimit, target))
        return refuse(refusal->Why, refusal->InShort);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    std::string tempPath = target + ".XXXXXX";
    const int fd = mkstemp(tempPath.data());
    if (fd < 0) {
        const int error = errno;
        // The file itself need not exist; what is missing is its folder, or,
        // where the folder is there (as under /proc), a way to make a file.
        const std::filesystem::path folder = std::filesystem::path(target).parent_path();
        std::error_code noFolder;
        const bool folderThere = std::filesystem::is_directory(folder.empty() ? "." : folder, noFolder);
        return refuse(std::strerror(error), error != ENOENT ? ShortErrorReason(error)
                                            : folderThere   ? "cannot be made"
                                                            : "no such folder");
    }

    // The new file keeps the permissions of the one it replaces.
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0644;

    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    int error = 0;
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok) {
            data += written;
            left -= static_cast<size_t>(written);
        } else {
            // A write that made no progress sets no errno (what errno holds
            // is from some earlier call): the disk took nothing.
            error = written == 0 ? ENOSPC : errno;
        }
    }
    if (ok && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        return refuse(std::strerror(error), ShortErrorReason(error));
    }
    return true;
}

} // namespace

bool CanReplace(const std::string& path, size_t textBytes, const FileLimit& readersLimit, std::string* shortReason)
{
    std::string target;
    const std::optional<Refusal> refusal = Refused(path, textBytes, &readersLimit, target);
    if (shortReason)
        *shortReason = refusal ? refusal->InShort : std::string();
    return !refusal;
}

bool ReplaceFile(const std::string& writer, const std::string& path, const std::string& text)
{
    std::string unused;
    return Replace(writer, path, text, nullptr, unused);
}

bool ReplaceFile(const std::string& writer, const std::string& path, const std::string& text,
                 const FileLimit& readersLimit, std::string* shortReason)
{
    std::string reason;
    const bool replaced = Replace(writer, path, text, &readersLimit, reason);
    if (shortReason)
        *shortReason = replaced ? std::string() : reason;
    return replaced;
}

} // namespace Engine

/*
 * Finds a program in a list of folders, starts it without a shell through posix_spawn, and gathers
 * its standard output and exit status. FindProgram yields the full path that Run expects as its
 * first argument; Run does no lookup of its own. Run blocks while ReadOutput drains the pipe.
 * Either of the two may reap the child, and the `ended` flag they share keeps that to one
 * successful wait.
 */
#include "Engine/core/CommandRunner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Engine {

namespace {

// Folders usually carry the execute bit too, so access alone would accept them; stat follows
// links, so a link to a program counts.
bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Reads the child's output until it closes its end or ends itself. A helper it
// left running in the background (GTK may start one) can keep the pipe open
// long after the chooser has gone; the dialog's answer is complete by then.
std::string ReadOutput(int fd, pid_t pid, int& status, bool& ended)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so the child's end is noticed even while the pipe stays
        // open and silent.
        const int ready = poll(&readable, 1, 100);
        if (ready > 0) {
            const ssize_t count = read(fd, buffer, sizeof buffer);
            if (count > 0) {
                text.append(buffer, static_cast<size_t>(count));
                continue;
            }
            // A count of 0 means every write end is closed. An interrupted read goes on to the
            // check below and then polls again.
            if (count == 0 || errno != EINTR)
                return text;
        } else if (ready < 0 && errno != EINTR) {
            return text;
        }
        // Reached only when no data was read in this round. Success here reaps the child, so
        // status must be kept and the caller must not wait again.
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            // Take what is already written, then stop waiting for the pipe.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            // With O_NONBLOCK set, read returns -1 once the pipe is empty; without it this loop
            // would block for as long as a helper holds the pipe.
            ssize_t count;
            while ((count = read(fd, buffer, sizeof buffer)) > 0)
                text.append(buffer, static_cast<size_t>(count));
            return text;
        }
    }
}

// Closes the descriptors of the pipe and the spawn bookkeeping on every path out.
struct SpawnResources {
    int Pipe[2] = {-1, -1};
    posix_spawn_file_actions_t Actions{};
    bool HasActions = false;

    ~SpawnResources()
    {
        for (int fd : Pipe) {
            if (fd >= 0)
                close(fd);
        }
        if (HasActions)
            posix_spawn_file_actions_destroy(&Actions);
    }

    void CloseWriteEnd()
    {
        // The -1 stops the destructor from closing the same number again, which might by then
        // belong to another file.
        close(Pipe[1]);
        Pipe[1] = -1;
    }
};

} // namespace

CommandRunner::CommandRunner(std::string searchPath) : m_SearchPath(std::move(searchPath)) {}

CommandRunner::CommandRunner()
{
    const char* path = std::getenv("PATH");
    m_SearchPath = path ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::string CommandRunner::FindProgram(std::string_view name) const
{
    if (name.empty() || name.find('/') != std::string_view::npos)
        return {};
    size_t start = 0;
    // For "/a:/b" (size 5) start goes 0, 3, 6: "/a" is tried, then "/b", and 6 ends the loop.
    while (start <= m_SearchPath.size()) {
        size_t end = m_SearchPath.find(':', start);
        if (end == std::string::npos)
            end = m_SearchPath.size();
        const std::string folder = m_SearchPath.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + std::string(name);
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

CommandResult CommandRunner::Run(const std::vector<std::string>& arguments) const
{
    CommandResult result;
    if (arguments.empty()) {
        result.Error = "no program given";
        return result;
    }

    SpawnResources resources;
    if (pipe2(resources.Pipe, O_CLOEXEC) != 0) {
        result.Error = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_init(&resources.Actions);
    resources.HasActions = true;
    posix_spawn_file_actions_addopen(&resources.Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copy, so only standard output stays open.
    posix_spawn_file_actions_adddup2(&resources.Actions, resources.Pipe[1], STDOUT_FILENO);

    // The pointers borrow the strings in arguments, which outlive the spawn call; the list must
    // end in a null pointer.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, arguments[0].c_str(), &resources.Actions, nullptr, argv.data(), environ);
    // While the parent kept its own write end open, reading would never reach end of file.
    resources.CloseWriteEnd();
    if (error != 0) {
        result.Error = std::strerror(error);
        return result;
    }

    result.Launched = true;
    int status = 0;
    bool ended = false;
    result.Output = ReadOutput(resources.Pipe[0], pid, status, ended);
    // A child can close its output before it ends, so the pipe's end alone does not prove that it
    // has exited.
    while (!ended && waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.Error = std::string("waitpid: ") + std::strerror(errno);
            return result;
        }
    }
    if (WIFEXITED(status)) {
        result.ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.Error = "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return result;
}

} // namespace Engine

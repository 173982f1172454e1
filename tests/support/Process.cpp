/*
 * Builds an environment and argument list, spawns the program with its output redirected to the
 * log, then polls for its end. m_Started and m_Ended record whether there is a child left to kill
 * and reap.
 */
#include "support/Process.h"

#include <csignal>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

extern char** environ;

namespace TestSupport {

Process::Process(const std::filesystem::path& binary, const std::filesystem::path& folder,
                 const std::filesystem::path& log, const Options& options)
    : m_Log(log)
{
    std::vector<std::string> environment(options.Environment);
    // The caller's entries already stand in front, so a lookup that takes the first match, as
    // glibc's getenv does, prefers them to inherited ones. The DISPLAY filter applies to inherited
    // entries only.
    for (char** entry = environ; *entry; ++entry) {
        if (options.WithDisplay || std::string_view(*entry).rfind("DISPLAY=", 0) != 0)
            environment.emplace_back(*entry);
    }
    // These pointers refer into the strings of environment, which must not grow or change from
    // here until the spawn.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string program = binary.string();
    std::vector<std::string> arguments(options.Arguments);
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added: standard error must be duplicated after the log is
    // open, and sharing one file offset keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    m_Started = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process()
{
    // A reaped pid may be reused by the system, so a program that Wait saw end is not signalled.
    if (m_Started && !m_Ended) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
}

std::optional<int> Process::Wait(std::chrono::seconds timeout)
{
    if (!m_Started)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(m_Pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_Ended = true;
    // This is the raw wait status, to be read with WIFEXITED and the like: exit code 1 arrives as
    // 256.
    return status;
}

std::string Process::Output() const
{
    return ReadFile(m_Log);
}

} // namespace TestSupport

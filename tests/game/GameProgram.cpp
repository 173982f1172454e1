/*
 * Runs the game binary as a child process and prepares the folder it runs in. The constructor
 * starts the child at once, so PrepareRunFolder has to come first; Wait polls for its end, Output
 * reads the log, and the destructor kills and reaps a child that was not waited for to its end.
 */
#include "GameProgram.h"

#include <csignal>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace fs = std::filesystem;

extern char** environ;

namespace TestSupport {

Program::Program(const std::filesystem::path& folder, bool withDisplay, const std::vector<std::string>& extra)
    : m_Log(folder / "program.log")
{
    std::vector<std::string> environment(extra);
    for (char** entry = environ; *entry; ++entry) {
        // With a start position of 0, rfind tests for a prefix: "DISPLAY=:0" is dropped,
        // "WAYLAND_DISPLAY=" stays.
        if (withDisplay || std::string_view(*entry).rfind("DISPLAY=", 0) != 0)
            environment.emplace_back(*entry);
    }
    // These pointers lead into the strings of environment, so that vector must be complete before
    // this loop and unchanged until the spawn.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added: standard error can join the log after standard output
    // has been opened on it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(EV_GAME_BINARY), nullptr};
    m_Started = posix_spawn(&m_Pid, EV_GAME_BINARY, &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

Program::~Program()
{
    if (m_Started && !m_Ended) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
}

std::optional<int> Program::Wait(std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(m_Pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_Ended = true;
    // This is the raw wait status: an exit code of 1 arrives as 256 and needs WEXITSTATUS.
    return status;
}

std::string Program::Output() const
{
    return ReadFile(m_Log);
}

void PrepareRunFolder(const TempDir& folder, const std::string& config, const fs::path& startScene)
{
    folder.Write("config.yaml", config);
    folder.Write("assets/scenes/test.scene", ReadFile(startScene));
    const fs::path assets = fs::current_path() / "assets";
    for (const fs::directory_entry& entry : fs::directory_iterator(assets)) {
        // The scenes folder already exists here as a real one holding test.scene.
        if (entry.path().filename() != "scenes")
            fs::create_symlink(entry.path(), folder.Path() / "assets" / entry.path().filename());
    }
}

} // namespace TestSupport

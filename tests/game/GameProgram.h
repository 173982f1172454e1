#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

class TempDir;

// The game's program, started in a folder of the test's choosing with its
// standard output and error going to a file there. Killed with the object
// when it is still running.
class Program {
public:
    // extra: "NAME=value" entries added to the environment.
    Program(const std::filesystem::path& folder, bool withDisplay, const std::vector<std::string>& extra = {});
    ~Program();

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return m_Started; }
    pid_t Pid() const { return m_Pid; }

    // The wait status, or nullopt when the program is still running after the timeout.
    std::optional<int> Wait(std::chrono::seconds timeout);

    std::string Output() const;

private:
    std::filesystem::path m_Log;
    pid_t m_Pid = -1;
    bool m_Started = false;
    bool m_Ended = false;
};

// Fills a run folder for the program: the configuration, and an assets tree
// whose folders and library files link to the repository's, except that
// "scenes/test.scene", the start scene, is a copy of the given file.
void PrepareRunFolder(const TempDir& folder, const std::string& config, const std::filesystem::path& startScene);

} // namespace TestSupport

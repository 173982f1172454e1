#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

// Another program (the game, the asset generator), started in a folder of the
// test's choosing with its standard output and error going to one log file.
// Killed with the object when it is still running.
class Process {
public:
    struct Options {
        std::vector<std::string> Arguments;
        // Without it the program sees no DISPLAY.
        bool WithDisplay = true;
        // "NAME=value" entries added to the environment.
        std::vector<std::string> Environment;
    };

    Process(const std::filesystem::path& binary, const std::filesystem::path& folder,
            const std::filesystem::path& log, const Options& options);
    ~Process();

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return m_Started; }
    pid_t Pid() const { return m_Pid; }

    // The wait status, or nullopt when the program is still running after the timeout.
    std::optional<int> Wait(std::chrono::seconds timeout);

    // What the program has written so far.
    std::string Output() const;

private:
    std::filesystem::path m_Log;
    pid_t m_Pid = -1;
    bool m_Started = false;
    bool m_Ended = false;
};

} // namespace TestSupport

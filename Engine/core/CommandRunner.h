#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What a finished child process left behind.
struct CommandResult {
    // False when the program could not be started at all; Error says why.
    bool Launched = false;
    // The exit status; -1 when the process was ended by a signal.
    int ExitCode = -1;
    // Everything the process wrote to its standard output, byte for byte.
    std::string Output;
    std::string Error;
};

// Runs helper programs (the file choosers) as child processes with an argument
// vector: no shell ever sees the arguments, so paths holding quotes, blanks or
// "$(...)" reach the program unchanged. Standard input is /dev/null, standard
// output is captured and standard error goes to the game's console.
//
// The file picker reaches its choosers only through this class, so tests can
// give it another search path or a runner of their own.
class CommandRunner {
public:
    // Programs are looked up in searchPath, a colon-separated folder list.
    explicit CommandRunner(std::string searchPath);
    // Looks programs up in the PATH environment variable.
    CommandRunner();
    virtual ~CommandRunner() = default;

    // The full path of an executable regular file of that name in the search
    // path, or an empty string. Empty entries (the current folder) are skipped.
    virtual std::string FindProgram(std::string_view name) const;

    // Starts arguments[0] (a full path) with the whole vector as its argv and
    // blocks until it ends.
    virtual CommandResult Run(const std::vector<std::string>& arguments) const;

private:
    std::string m_SearchPath;
};

} // namespace Engine

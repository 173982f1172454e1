#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/Process.h"

namespace TestSupport {

// The game's program, started in a folder of the test's choosing (see
// RunFolder) with its output going to program.log there.
class Program : public Process {
public:
    // extra: "NAME=value" entries added to the environment.
    Program(const std::filesystem::path& folder, bool withDisplay, const std::vector<std::string>& extra = {})
        : Process(EV_GAME_BINARY, folder, folder / "program.log", {{}, withDisplay, extra})
    {
    }
};

} // namespace TestSupport

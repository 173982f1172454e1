#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace TestSupport {

// The game run in a folder until its start-up summary ("Not every file could
// be read at start ...") is written, then closed through its window.
struct StartupSummary {
    bool WindowShown = false;    // the window came and the summary was written
    std::optional<int> Status;   // the wait status after the close request
    std::string Output;          // everything the program wrote
    std::string Line;            // the summary line; empty when there was none

    static StartupSummary Of(const std::filesystem::path& folder);
};

} // namespace TestSupport

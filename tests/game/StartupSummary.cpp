/*
 * Runs the game in a given folder until its start-up summary appears, then closes it and keeps
 * what it printed.
 */
#include "StartupSummary.h"

#include <chrono>

#include "GameProgram.h"
#include "support/ProgramWindow.h"
#include "support/XEvents.h"

namespace TestSupport {

StartupSummary StartupSummary::Of(const std::filesystem::path& folder)
{
    using namespace std::chrono_literals;
    const std::string start = "Not every file could be read at start";
    StartupSummary summary;
    Program program(folder, true);
    XConnection x;
    if (program.Started() && x.IsOpen()) {
        const unsigned long window =
            WaitForWindow(x, program, 90s, [&] { return program.Output().find(start) != std::string::npos; });
        summary.WindowShown = window != 0;
        if (summary.WindowShown) {
            x.CloseRequest(window);
            summary.Status = program.Wait(60s);
        }
    }
    // Read after the wait, so output written while the game closes is included.
    summary.Output = program.Output();
    const size_t line = summary.Output.find(start);
    // If no newline follows, find returns npos and substr stops at the end of the output.
    if (line != std::string::npos)
        summary.Line = summary.Output.substr(line, summary.Output.find('\n', line) - line);
    return summary;
}

} // namespace TestSupport

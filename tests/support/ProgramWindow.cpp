/*
 * Polls every 50 ms until the program has a window and the optional condition holds, giving up
 * when the program ends or the deadline passes.
 */
#include "support/ProgramWindow.h"

#include <thread>

namespace TestSupport {

unsigned long WaitForWindow(XConnection& x, Process& program, std::chrono::seconds timeout,
                            const std::function<bool()>& ready)
{
    if (!x.IsOpen() || !program.Started())
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    unsigned long window = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (program.Wait(std::chrono::seconds(0)).has_value())
            return 0;
        // Once found, the window is kept, and later rounds only ask ready().
        if (!window)
            window = x.FindWindowOf(program.Pid());
        if (window && (!ready || ready()))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

} // namespace TestSupport

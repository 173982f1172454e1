#pragma once

#include <chrono>
#include <functional>

#include "support/Process.h"
#include "support/XEvents.h"

namespace TestSupport {

// Waits for the program's top-level window and, when given, until ready()
// holds as well. 0 when the program ended first or the time ran out: the
// program's output tells which.
unsigned long WaitForWindow(XConnection& x, Process& program, std::chrono::seconds timeout,
                            const std::function<bool()>& ready = {});

} // namespace TestSupport

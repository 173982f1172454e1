#pragma once

#include <functional>
#include <string>

namespace TestSupport {

// Runs `work` here (a GL context stays this thread's) and ends the whole test
// program with a failure if it has not returned within 30 s: a reader that
// waits on a pipe for ever or reads a device without end must not hang the
// run. `what` names it in the failure ("reading <what> did not return").
void WithinTimeLimit(const std::string& what, const std::function<void()>& work);

} // namespace TestSupport

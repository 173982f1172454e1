/*
 * Runs the work on the calling thread while a second thread waits on a condition variable for its
 * end, and ends the process when that wait times out.
 */
#include "support/TimeLimit.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace TestSupport {

void WithinTimeLimit(const std::string& what, const std::function<void()>& work)
{
    constexpr auto Limit = std::chrono::seconds(30);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate also covers work that ends before this wait begins: done is already true,
        // so the missed notification does no harm.
        if (!finished.wait_for(lock, Limit, [&] { return done; })) {
            std::fprintf(stderr, "FAILED: reading %s did not return within %lld s\n", what.c_str(),
                         static_cast<long long>(Limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    work();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

} // namespace TestSupport

#pragma once

#include <fstream>
#include <string>

namespace TestSupport {

// This process's resident size in kB, from /proc/self/status; 0 when it
// cannot be read.
inline long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

} // namespace TestSupport

#pragma once

#include <fstream>
#include <string>

namespace TestSupport {

// A size in kB from this process's /proc/self/status ("VmRSS:" its resident
// size), or 0 when the field is not there.
inline long ProcessStatusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == field) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

inline long ResidentKb()
{
    return ProcessStatusKb("VmRSS:");
}

} // namespace TestSupport

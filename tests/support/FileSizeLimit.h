#pragma once

#include <csignal>

#include <sys/resource.h>

namespace TestSupport {

// While it lives, the process writes no file longer than `bytes`: a write
// that would go past that fails (EFBIG), as a write to a full disk does, and
// no SIGXFSZ ends the process. Pipes and terminals are not limited, so the
// log still reaches the test's output.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        rlimit limit = m_Saved;
        limit.rlim_cur = bytes;
        m_InForce = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_Saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool InForce() const { return m_InForce; }

private:
    rlimit m_Saved{};
    bool m_InForce = false;
};

} // namespace TestSupport

#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

// While it lives, the calling thread is held to files' permissions as any
// user is, root too: root's power to write a file whatever its permissions
// (CAP_DAC_OVERRIDE) is taken out of the thread's effective set, and given
// back at the end. Only this thread is affected, so no child process is
// needed to see a file refused as one the user may not write.
class PermissionsHeld {
public:
    PermissionsHeld()
    {
        m_Header.version = _LINUX_CAPABILITY_VERSION_3;
        m_Header.pid = 0;
        if (syscall(SYS_capget, &m_Header, m_Saved) != 0)
            return;
        __user_cap_data_struct held[2] = {m_Saved[0], m_Saved[1]};
        held[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        m_InForce = syscall(SYS_capset, &m_Header, held) == 0;
    }
    ~PermissionsHeld()
    {
        if (m_InForce)
            syscall(SYS_capset, &m_Header, m_Saved);
    }
    PermissionsHeld(const PermissionsHeld&) = delete;
    PermissionsHeld& operator=(const PermissionsHeld&) = delete;

    bool InForce() const { return m_InForce; }

private:
    __user_cap_header_struct m_Header{};
    __user_cap_data_struct m_Saved[2]{};
    bool m_InForce = false;
};

} // namespace TestSupport

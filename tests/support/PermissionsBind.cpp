#include "PermissionsBind.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace {

// The raw calls on purpose: the C library's wrappers would change every thread of the process.
bool GetCapabilities(__user_cap_data_struct* pData)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, pData) == 0;
}

bool SetCapabilities(const __user_cap_data_struct* pData)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, pData) == 0;
}

constexpr __u32 kBypassMask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

PermissionsBind::PermissionsBind()
{
    if (!GetCapabilities(m_Saved)) {
        m_bHolds = false;
        return;
    }
    if ((m_Saved[0].effective & kBypassMask) == 0)
        return;
    __user_cap_data_struct dropped[_LINUX_CAPABILITY_U32S_3];
    std::memcpy(dropped, m_Saved, sizeof dropped);
    dropped[0].effective &= ~kBypassMask;
    m_bHolds = SetCapabilities(dropped);
    m_bRestore = m_bHolds;
}

PermissionsBind::~PermissionsBind()
{
    if (m_bRestore)
        SetCapabilities(m_Saved);
}

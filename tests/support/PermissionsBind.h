#pragma once
// While alive, file permissions bind the calling thread even when the tests run as root: the two
// capabilities with which root passes over them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) are left
// out of the thread's effective set and put back at the end. Tests of what the engine does with a
// file or folder it may not read or write use it, so they check the same thing as root and as any
// other user. Only the calling thread is affected: the code under test must run on it.

#include <linux/capability.h>

class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    // False when the capabilities were held and could not be dropped.
    bool Holds() const { return m_bHolds; }

private:
    bool m_bHolds = true;
    bool m_bRestore = false;
    __user_cap_data_struct m_Saved[_LINUX_CAPABILITY_U32S_3] = {};
};

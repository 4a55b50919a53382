#include "KroZFileAccessLock.h"

#include <chrono>

#include "KroZNoThrowAlloc.h"
#include "KroZThreadBase.h"

namespace {

constexpr char const* kSourcePath = "KroBasicLibs/KroY.mac/KroZFileAccessLock";

}  // namespace

int KroZFileAccessObj::AutoCloseFile()
{
    return 0;
}

KroZFileAccessElm::KroZFileAccessElm(char const* name, MPTaskID owner, KroZFileAccessObj* pObject)
    : m_Name(name), m_Owner(owner ? owner : KroZThreadBase::GetCurrentThreadID()), m_pObject(pObject)
{
}

KroZFileAccessLock::KroZFileAccessLock() : m_bLocked(false), m_nUsers(0), m_bCloseRequested(false)
{
    m_Users.SetDeleteElements(1);
}

KroZFileAccessLock::~KroZFileAccessLock() = default;

bool KroZFileAccessLock::IsCloseRequested() const
{
    return m_bCloseRequested.load(std::memory_order_acquire);
}

bool KroZFileAccessLock::AddRefIfUnlocked(KroZObjContainer<KroZFileAccessElm> const& element)
{
    KroZStBlock<KroZSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (m_bLocked)
        return false;
    Entry* pEntry = KroZNewNoThrow<Entry>(element);
    if (pEntry == nullptr)
        return false;
    m_Users.InsBottom(pEntry);
    ++m_nUsers;
    return true;
}

void KroZFileAccessLock::Release(KroZObjContainer<KroZFileAccessElm> const& element)
{
    KroZStBlock<KroZSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    KroZObjContents const* pTarget = element.GetContentsPointer();
    for (int i = 0; i < m_Users.GetNum(); ++i) {
        auto* pEntry = static_cast<Entry*>(m_Users.Get(i));
        if (pEntry->m_Value.GetContentsPointer() != pTarget)
            continue;
        delete m_Users.Del(pEntry);
        if (--m_nUsers == 0)
            m_InUse.Unlock();
        return;
    }
}

void KroZFileAccessLock::SetLocked(bool bLocked)
{
    KroZStBlock<KroZSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    m_bLocked = bLocked;
}

bool KroZFileAccessLock::IsLocked() const
{
    KroZStBlock<KroZSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_bLocked;
}

void KroZFileAccessLock::RequestClose(bool bClose)
{
    m_bCloseRequested.store(bClose, std::memory_order_release);
}

int32_t KroZFileAccessLock::GetUserCount() const
{
    KroZStBlock<KroZSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_nUsers;
}

// The waiter holds the in-use signal while it looks, so the last user's release is what lets
// its next attempt through; the count is looked at again after every wake-up.
bool KroZFileAccessLock::WaitUntilUnused(int32_t milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    m_InUse.Lock(__LINE__, kSourcePath);
    for (;;) {
        if (GetUserCount() == 0) {
            m_InUse.Unlock();
            return true;
        }
        int32_t wait = -1;
        if (milliseconds >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                m_InUse.Unlock();
                return false;
            }
            wait = int32_t(left);
        }
        m_InUse.LockWithTimeOut(wait, __LINE__, kSourcePath);
    }
}

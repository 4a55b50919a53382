#include "KroZSemaphoreXCheckUnlockMiss.h"

#include "Debugger.h"
#include "KroZDebug.h"
#include "KroZStringEx2.h"
#include "KroZThreadBase.h"

#include <cstdint>

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZSemaphoreX";

int TaskNumber(MPTaskID task)
{
    return static_cast<int>(reinterpret_cast<uintptr_t>(task));
}

// One line per ring member the caller holds; answers how many there were.
int32_t DescribeHeld(_LIST_KIND kind, KroZStringEx2& report)
{
    int32_t nFound = 0;
    for (KroZSemaphoreX* pHeld = KroZSemaphoreX::SearchLockedSemaphore(kind, nullptr); pHeld != nullptr;
         pHeld = KroZSemaphoreX::SearchLockedSemaphore(kind, pHeld)) {
        const char* pFile = pHeld->GetFileName();
        report.AppendFormat("ExLockCnt=%d TID=%d LockPos=%s(%d) ", pHeld->GetLockCnt(), TaskNumber(pHeld->GetLockTID()),
                            pFile != nullptr ? pFile : "", pHeld->GetLineNo());
        if (pHeld->GetListingName() != nullptr) {
            report += "Name=";
            report += pHeld->GetListingName();
        }
        report += "\n";
        ++nFound;
    }
    return nFound;
}

// A thread is never parked here: with m_bStopIfError it stops only in an attached debugger.
void Report(int nLine, const KroZStringEx2& message)
{
    KroZDebug::Assert(0, kSourcePath, nLine, message, 1, 0, nullptr);
    if (KroZSemaphoreXCheckUnlockMiss::m_bStopIfError)
        Debugger();
}

int MyTID()
{
    return TaskNumber(KroZThreadBase::GetCurrentThreadID());
}

} // namespace

bool KroZSemaphoreXCheckUnlockMiss::m_bCheckEnable = false;
bool KroZSemaphoreXCheckUnlockMiss::m_bStopIfError = false;

void KroZSemaphoreXCheckUnlockMiss::Check0(_LIST_KIND kind, const char* pText, int32_t val0, int32_t val1)
{
    if (!m_bCheckEnable)
        return;
    KroZStringEx2 members;
    const int32_t nFound = DescribeHeld(kind, members);
    if (nFound == 0)
        return;
    KroZStringEx2 message;
    message.Format("KroZSemaphoreXCheckUnlockMiss::Check0() : val0=%d val1=%d ", val0, val1);
    if (pText != nullptr)
        message += pText;
    message.AppendFormat(" LockedSemCnt=%d/%d MyTID=%d", nFound, KroZSemaphoreX::GetTotalListingSemaphoreCnt(kind),
                         MyTID());
    KroZDebug::TraceR("%s\n%s", static_cast<const char*>(message), static_cast<const char*>(members));
    Report(1800, message);
}

void KroZSemaphoreXCheckUnlockMiss::Check(_LIST_KIND kind, const char* pText, int32_t val0, int32_t val1)
{
    if (!m_bCheckEnable)
        return;
    int32_t nSum = 0;
    const int32_t nCount = KroZSemaphoreX::SearchLockedSemaphoreCnt(kind, &nSum);
    if (m_nLockedCnt >= 0 && (m_nLockedCnt != nCount || m_nLockedExTotalCnt != nSum)) {
        KroZStringEx2 members;
        DescribeHeld(kind, members);
        KroZStringEx2 message;
        message.Format("KroZSemaphoreXCheckUnlockMiss::Check() : val0=%d val1=%d ", val0, val1);
        if (pText != nullptr)
            message += pText;
        message.AppendFormat(" LockedSemCnt=%d->%d/%d LockedExTotalCnt=%d->%d MyTID=%d", m_nLockedCnt, nCount,
                             KroZSemaphoreX::GetTotalListingSemaphoreCnt(kind), m_nLockedExTotalCnt, nSum, MyTID());
        KroZDebug::TraceR("%s\n", static_cast<const char*>(message));
        KroZDebug::TraceR("%s\n", static_cast<const char*>(members));
        Report(1753, message);
    }
    m_nLockedCnt = nCount;
    m_nLockedExTotalCnt = nSum;
}

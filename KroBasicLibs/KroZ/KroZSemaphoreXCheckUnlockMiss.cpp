#include "KroZSemaphoreXCheckUnlockMiss.h"

#include "Debugger.h"
#include "KroZDebug.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZSemaphoreX";

void AppendFormat(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void AppendFormat(std::string& text, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0)
        text.append(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

int TaskNumber(MPTaskID task)
{
    return static_cast<int>(reinterpret_cast<uintptr_t>(task));
}

// One line per ring member the caller holds; answers how many there were.
int32_t DescribeHeld(_LIST_KIND kind, std::string& report)
{
    int32_t nFound = 0;
    for (KroZSemaphoreX* pHeld = KroZSemaphoreX::SearchLockedSemaphore(kind, nullptr); pHeld != nullptr;
         pHeld = KroZSemaphoreX::SearchLockedSemaphore(kind, pHeld)) {
        const char* pFile = pHeld->GetFileName();
        AppendFormat(report, "ExLockCnt=%d TID=%d LockPos=%s(%d) ", pHeld->GetLockCnt(),
                     TaskNumber(pHeld->GetLockTID()), pFile != nullptr ? pFile : "", pHeld->GetLineNo());
        if (pHeld->GetListingName() != nullptr) {
            report += "Name=";
            report += pHeld->GetListingName();
        }
        report += '\n';
        ++nFound;
    }
    return nFound;
}

// Reports quietly with the member lines attached; a thread is never parked here, it stops only
// in an attached debugger.
void Report(int nLine, const std::string& message, const std::string& members)
{
    KroZDebug::Assert(0, kSourcePath, nLine, message.c_str(), 1, 0, members.c_str());
    if (KroZSemaphoreXCheckUnlockMiss::m_bStopIfError)
        Debugger();
}

} // namespace

bool KroZSemaphoreXCheckUnlockMiss::m_bCheckEnable = false;
bool KroZSemaphoreXCheckUnlockMiss::m_bStopIfError = false;

void KroZSemaphoreXCheckUnlockMiss::Check0(_LIST_KIND kind, const char* pText, int32_t val0, int32_t val1)
{
    if (!m_bCheckEnable)
        return;
    std::string members;
    const int32_t nFound = DescribeHeld(kind, members);
    if (nFound == 0)
        return;
    std::string message;
    AppendFormat(message, "KroZSemaphoreXCheckUnlockMiss::Check0() : val0=%d val1=%d ", val0, val1);
    if (pText != nullptr)
        message += pText;
    AppendFormat(message, " LockedSemCnt=%d/%d MyTID=%d", nFound, KroZSemaphoreX::GetTotalListingSemaphoreCnt(kind),
                 TaskNumber(MPCurrentTaskID()));
    Report(1800, message, members);
}

void KroZSemaphoreXCheckUnlockMiss::Check(_LIST_KIND kind, const char* pText, int32_t val0, int32_t val1)
{
    if (!m_bCheckEnable)
        return;
    int32_t nSum = 0;
    const int32_t nCount = KroZSemaphoreX::SearchLockedSemaphoreCnt(kind, &nSum);
    if (m_nLockedCnt >= 0 && (m_nLockedCnt != nCount || m_nLockedExTotalCnt != nSum)) {
        std::string members;
        DescribeHeld(kind, members);
        std::string message;
        AppendFormat(message, "KroZSemaphoreXCheckUnlockMiss::Check() : val0=%d val1=%d ", val0, val1);
        if (pText != nullptr)
            message += pText;
        AppendFormat(message, " LockedSemCnt=%d->%d/%d LockedExTotalCnt=%d->%d MyTID=%d", m_nLockedCnt, nCount,
                     KroZSemaphoreX::GetTotalListingSemaphoreCnt(kind), m_nLockedExTotalCnt, nSum,
                     TaskNumber(MPCurrentTaskID()));
        Report(1753, message, members);
    }
    m_nLockedCnt = nCount;
    m_nLockedExTotalCnt = nSum;
}

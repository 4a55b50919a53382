#include "KroYTccbSection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>

#include "KroYTccb.h"
#include "KroZMemVirtualFileIO.h"

namespace {

std::atomic<KroYTccbSection::Clock> g_pClock{nullptr};

}  // namespace

KroYTccbSection::KroYTccbSection(KroZMemVirtual* pMemVirtual) : KroZTccbSection(pMemVirtual) {}

KroYTccbSection::~KroYTccbSection()
{
    delete m_pFileIO;
    m_pFileIO = nullptr;
}

KroZTccb* KroYTccbSection::NewTccb(int nTag, const char* pName)
{
    return new (std::nothrow) KroYTccb(this, nTag, pName);
}

void KroYTccbSection::BindFileIO(KroZMemVirtualFileIO* pFileIO)
{
    if (pFileIO != m_pFileIO)
        delete m_pFileIO;
    m_pFileIO = pFileIO;
}

int64_t KroYTccbSection::NowMilliseconds()
{
    if (const Clock pClock = g_pClock.load())
        return pClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void KroYTccbSection::SetClock(Clock pClock) { g_pClock.store(pClock); }

int KroYTccbSection::BlocksForBudget(int nMilliseconds, int nRate, int nCap)
{
    const int64_t n = static_cast<int64_t>(nMilliseconds) * std::min(nRate, nCap) / 1000;
    return static_cast<int>(std::clamp<int64_t>(n, 1, INT32_MAX));
}

int KroYTccbSection::LearnedRate(int nRate, int nBlocks, int64_t nStart)
{
    const int64_t elapsed = NowMilliseconds() - nStart;
    if (elapsed <= 0)
        return nRate;
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(nBlocks) * 1000 / elapsed, INT32_MAX));
}

int KroYTccbSection::FlushDirtyBlock(int nBlockCount, int nMilliseconds)
{
    if (nBlockCount >= 0 || nMilliseconds < 0)
        return FlushDirtyBlock(nBlockCount);
    if (nMilliseconds == 0)
        return 0;
    const int n = BlocksForBudget(nMilliseconds, m_nFlushRate, m_nFlushRateCap);
    const int64_t start = NowMilliseconds();
    const int written = FlushDirtyBlock(n);
    if (written <= 0)
        return written;
    FlushFileBuffers();
    m_nFlushRate = LearnedRate(m_nFlushRate, written, start);
    return written;
}

int KroYTccbSection::SwapInBlock(int nBlockCount, int nMilliseconds)
{
    if (nBlockCount >= 0 || nMilliseconds < 0)
        return SwapInBlock(nBlockCount);
    const int64_t start = NowMilliseconds();
    int total = 0;
    for (;;) {
        const int r = SwapInBlock(1);
        if (r <= 0)
            return r < 0 ? r : total;
        total += r;
        if (NowMilliseconds() - start >= nMilliseconds)
            return total;
    }
}

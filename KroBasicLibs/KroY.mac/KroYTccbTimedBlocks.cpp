#include "KroYTccbTimedBlocks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>

namespace {

std::atomic<KroYTccbTimedBlocks::Clock> g_pClock{nullptr};

}  // namespace

int64_t KroYTccbTimedBlocks::NowMilliseconds()
{
    if (const Clock pClock = g_pClock.load())
        return pClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void KroYTccbTimedBlocks::SetClock(Clock pClock) { g_pClock.store(pClock); }

int KroYTccbTimedBlocks::Flush(int nBlockCount, int nMilliseconds, const Blocks& write,
                               const std::function<void()>& sync)
{
    if (nBlockCount >= 0 || nMilliseconds < 0)
        return write(nBlockCount);
    if (nMilliseconds == 0)
        return 0;
    const int64_t asked = static_cast<int64_t>(nMilliseconds) * std::min(m_nRate, m_nRateCap) / 1000;
    const int64_t start = NowMilliseconds();
    const int written = write(static_cast<int>(std::clamp<int64_t>(asked, 1, INT_MAX)));
    if (written <= 0)
        return written;
    sync();
    const int64_t elapsed = NowMilliseconds() - start;
    if (elapsed > 0)
        m_nRate = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(written) * 1000 / elapsed, INT_MAX));
    return written;
}

int KroYTccbTimedBlocks::SwapIn(int nBlockCount, int nMilliseconds, int nStep, const Blocks& read)
{
    if (nBlockCount >= 0 || nMilliseconds < 0)
        return read(nBlockCount);
    const int64_t start = NowMilliseconds();
    int total = 0;
    for (;;) {
        const int r = read(nStep);
        if (r < 0)
            return r;
        if (r == 0)
            return total;
        total += r;
        if (NowMilliseconds() - start >= nMilliseconds)
            return total;
    }
}

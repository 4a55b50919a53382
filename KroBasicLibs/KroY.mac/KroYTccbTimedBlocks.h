#pragma once
// Writing and reading back blocks within a time budget in milliseconds. Writes ask for as many
// blocks as the speed of the last timed write allows (the learned rate, blocks per second), never
// more than the cap allows; reads re-check the clock after every step.

#include <cstdint>
#include <functional>

class KroYTccbTimedBlocks {
public:
    static constexpr int kInitialRate = 100;
    static constexpr int kInitialRateCap = 500;

    using Clock = int64_t (*)();
    // Asked for a block count (negative: all); blocks done or a negative status.
    using Blocks = std::function<int(int)>;

    // Milliseconds of a monotonic clock; tests replace it (null restores the real one).
    static int64_t NowMilliseconds();
    static void SetClock(Clock pClock);

    // A count of 0 or more, or a negative budget: one untimed write of that count. Otherwise as
    // many blocks as the budget allows at the learned rate under the cap, at least 1, then the
    // paging files' buffers flushed; the rate is learned only from a write that wrote something.
    int Flush(int nBlockCount, int nMilliseconds, const Blocks& write, const std::function<void()>& sync);
    // A count of 0 or more, or a negative budget: one untimed read. Otherwise steps of nStep
    // blocks until the budget is spent or nothing is left; the first step is always made.
    static int SwapIn(int nBlockCount, int nMilliseconds, int nStep, const Blocks& read);

    int GetRate() const { return m_nRate; }
    int GetRateCap() const { return m_nRateCap; }
    void SetRate(int nRate) { m_nRate = nRate; }
    void SetRateCap(int nCap) { m_nRateCap = nCap; }

private:
    int m_nRate = kInitialRate;
    int m_nRateCap = kInitialRateCap;
};

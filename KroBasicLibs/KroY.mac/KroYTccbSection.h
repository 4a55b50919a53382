#pragma once
// The platform's section: owns the paging file object its virtual memory borrows, makes
// platform images, and writes and reads back blocks within a time budget in milliseconds, asking
// for as many blocks as the speed of its last timed write allows, never more than a cap.

#include <cstdint>

#include "KroZTccbSection.h"

class KroZMemVirtualFileIO;

class KroYTccbSection : public KroZTccbSection {
public:
    static constexpr int kInitialRate = 100;
    static constexpr int kInitialRateCap = 500;

    using Clock = int64_t (*)();

    explicit KroYTccbSection(KroZMemVirtual* pMemVirtual);
    // Deletes the bound paging file object.
    ~KroYTccbSection() override;

    KroZTccb* NewTccb(int nTag, const char* pName) override;
    // The section owns the object from now on.
    void BindFileIO(KroZMemVirtualFileIO* pFileIO);
    KroZMemVirtualFileIO* GetFileIO() const { return m_pFileIO; }

    using KroZTccbSection::FlushDirtyBlock;
    using KroZTccbSection::SwapInBlock;
    // A count of 0 or more, or a negative budget, is the untimed operation with that count.
    int FlushDirtyBlock(int nBlockCount, int nMilliseconds);
    // Reads back one block at a time until the budget is spent; always one attempt.
    int SwapInBlock(int nBlockCount, int nMilliseconds);

    int GetFlushRate() const { return m_nFlushRate; }
    int GetFlushRateCap() const { return m_nFlushRateCap; }
    void SetFlushRate(int nRate) { m_nFlushRate = nRate; }
    void SetFlushRateCap(int nCap) { m_nFlushRateCap = nCap; }

    // Milliseconds of a monotonic clock; tests replace it (null restores the real one).
    static int64_t NowMilliseconds();
    static void SetClock(Clock pClock);

    // Blocks a budget allows at a rate under a cap: at least 1.
    static int BlocksForBudget(int nMilliseconds, int nRate, int nCap);
    // The learned rate after r blocks took the time from start to now; unchanged when no time passed.
    static int LearnedRate(int nRate, int nBlocks, int64_t nStart);

private:
    KroZMemVirtualFileIO* m_pFileIO = nullptr;  // owned
    int m_nFlushRate = kInitialRate;
    int m_nFlushRateCap = kInitialRateCap;
};

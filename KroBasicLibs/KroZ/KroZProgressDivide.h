#pragma once
// Merges two sources of progress into the one percentage a parent progress shows: the divider's
// own progress interface (handed to a sub-operation) and a second channel of counted steps the
// operation drives itself. The weight f of the second channel sets the mix. In multi-thread mode
// worker threads may call SetPos and IsCancel on the divider; those calls then touch only the
// divider's own atomic fields, never the parent, which only the controlling thread reaches.

#include <atomic>
#include <cstdint>

#include "KroZObjContainer.h"
#include "KroZProgress.h"

class KroZProgressDivide;

// A second progress interface whose positions drive the master's second channel directly.
class KroZProgressDivideSlave : public KroZProgress, public KroZObjContents {
public:
    explicit KroZProgressDivideSlave(KroZProgressDivide* pMaster = nullptr) : m_pMaster(pMaster) {}
    KroZProgressDivideSlave(const KroZProgressDivideSlave&) = delete;
    KroZProgressDivideSlave& operator=(const KroZProgressDivideSlave&) = delete;
    ~KroZProgressDivideSlave() override;

    int GetObjectType() const override { return 3; }
    bool IsCancel() override;
    void SetPos(int32_t nPos) override;
    bool IsMultiThreadSafety() const override;

private:
    friend class KroZProgressDivide;
    KroZProgressDivide* m_pMaster;
};

class KroZProgressDivide : public KroZProgress, public KroZObjContents {
public:
    KroZProgressDivide();
    KroZProgressDivide(const KroZProgressDivide&) = delete;
    KroZProgressDivide& operator=(const KroZProgressDivide&) = delete;
    // Sends nothing to the parent: a running second channel gets no final 100.
    ~KroZProgressDivide() override;

    int GetObjectType() const override { return 2; }
    bool IsCancel() override;
    // First channel.
    void SetPos(int32_t nPos) override;
    bool IsMultiThreadSafety() const override;

    // Second channel; the calls below belong to the controlling thread.
    int16_t StartProgress2(KroZProgress* pParent, int32_t nTotal);
    // -1 when the channel is not running.
    int16_t Progress2(int32_t nCount, uint8_t bRelative);
    void Idle2();
    int16_t EndProgress2();
    // Sends the merged position of the first channel and the percentage q to the parent.
    void SetPos2(int32_t nPercentage);
    // Clamped to 0 .. 1; not a number counts as 1.
    int16_t SetProgressFact2(double f);
    int16_t SetMultiThreadMode(uint8_t bOn);
    bool IsCancel2();

    KroZProgressDivideSlave* GetSlave() { return &m_Slave; }
    double GetProgressFact2() const { return m_dProgressFact2; }
    bool IsMultiThread() const { return m_bMultiThread.load(std::memory_order_relaxed); }
    int32_t GetPos2() const { return m_nPos2.load(std::memory_order_relaxed); }

private:
    void SetCancelFlag();
    void DecideMultiThread();

    std::atomic<KroZProgress*> m_pParent;
    int32_t m_nTotal2;
    int32_t m_nCount2;
    std::atomic<int32_t> m_nPos;       // first channel, written by workers in multi-thread mode
    std::atomic<int32_t> m_nPos2;
    std::atomic<int32_t> m_nLastPos;
    std::atomic<uint32_t> m_nLastTick;
    uint8_t m_bStarted2;
    std::atomic<bool> m_bMultiThread;
    uint8_t m_bMultiThreadMode;
    double m_dProgressFact2;
    std::atomic<bool> m_bCancelled;  // the cancel flag as workers read it; never cleared
    KroZProgressDivideSlave m_Slave;
};

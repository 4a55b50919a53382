#pragma once
// Progress reporting and cancellation handed down into long engine operations. The base turns
// counts into a percentage and forwards each change to SetPos; derived classes display it and
// answer IsCancel. Lock waiters only ever call IsCancel.

#include <cstdint>

class KroZProgress {
public:
    KroZProgress();
    // Ends a started, unmasked run at 100 %. Only this class's SetPos sees that final 100:
    // by the time it runs the derived part is already gone.
    virtual ~KroZProgress();

    virtual int GetObjectType() const;
    virtual bool IsCancel();
    virtual void SetPos(int32_t nPos);
    virtual int32_t GetPos() const;
    // The base keeps unguarded counters, so one thread at a time.
    virtual bool IsMultiThreadSafety() const;

    // Each returns 0, or -1 when no run is started (StartProgress always succeeds). While masked
    // (mask depth above 0) they return 0 and change nothing, so nested operations cannot restart
    // or end their caller's run.
    int16_t StartProgress(int32_t nTotalCount);
    int16_t Progress(int32_t nCount, uint8_t bRelative);
    int16_t ModifyProgress(int32_t nTotalCount, uint8_t bRelative);
    int16_t EndProgress();

    // Mask answers the previous depth, Unmask the new one.
    int32_t Mask();
    int32_t Unmask();

    int32_t GetTotalCount() const { return m_nTotalCount; }
    int32_t GetCount() const { return m_nCount; }
    // A masked object takes no positions but still answers cancellation.
    int32_t GetMaskCount() const { return m_nMaskCount; }

protected:
    int32_t m_nTotalCount;
    int32_t m_nCount;
    int32_t m_nPos;            // last percentage handed to SetPos
    uint8_t m_bStarted;
    int32_t m_nMaskCount;
    uint8_t m_bCancel;         // set by derived classes only

private:
    // Percentage of the count against the total: 0 for a total of 0, else 1 .. 99 while running.
    static int32_t Percentage(int32_t nCount, int32_t nTotalCount);
    void ReportPercentage();
    void Finish();
};

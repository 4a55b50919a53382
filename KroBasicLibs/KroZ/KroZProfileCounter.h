#pragma once
// A named pass counter for tuning loops: runs are counted with the number of passes each needed
// (0 to 63, anything else out of range). Counters that have counted something stand in one
// class-wide list, so that their results can be reported together as tab-separated tables with
// percentages, into a string or a storage. Counting happens only while profiling is switched on.

#include <atomic>
#include <cstdint>

#include "KroZList.h"
#include "KroZSemaphoreX.h"

class KroZStorage;
class KroZStringEx2;

class KroZProfileCounter : public KroZListElement {
public:
    static constexpr int kPassSlots = 64;

    explicit KroZProfileCounter(const char* pName = nullptr);
    KroZProfileCounter(const KroZProfileCounter&) = delete;
    KroZProfileCounter& operator=(const KroZProfileCounter&) = delete;
    // A counter that counted leaves m_List; then its lock is marked destroyed. Nothing is reported.
    ~KroZProfileCounter() override;

    static void SetProfile(uint8_t bOn) { m_bProfile = bOn; }
    // Counts one run while profiling is on; the first run registers the counter in m_List.
    void AddCount();
    // Counts the pass number of a run while profiling is on.
    void AddPass(int pass);
    // Replaces the text with this counter's table.
    void Report(KroZStringEx2* pOut);

    // The tables of every registered counter that counted, one after another; their number, or
    // -1 for a null text.
    static int AllReport(KroZStringEx2* pOut);
    // 1 when some registered counter counted, else 0.
    static int16_t IsExistAllReport();
    // Writes a heading line and all tables; the number of tables, -1 for a null storage or when
    // the tables cannot be written.
    static int WriteReport(KroZStorage* pStorage);

    const char* GetName() const { return m_pName; }
    uint32_t GetTotal() const { return m_nTotal; }

    static std::atomic<uint8_t> m_bProfile;
    // Registered counters in registration order; the list does not own them.
    static KroZListPtrMT<KroZProfileCounter> m_List;

protected:
    // The total read under the counter's lock, for readers on other threads.
    uint32_t LockedTotal();

    const char* m_pName;
    KroZSemaphoreX m_Lock;  // guards the counts
    uint32_t m_nTotal;
    uint32_t m_nOutOfRange;
    uint32_t m_nPass[kPassSlots];
};

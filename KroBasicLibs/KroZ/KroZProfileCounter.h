#pragma once
// A named pass counter for tuning loops. Counters that have counted something stand in one
// class-wide list, so that their results can be reported together; the report and the pass
// histogram's readers stand with the profiling tools.

#include <atomic>
#include <cstdint>

#include "KroZList.h"
#include "KroZSemaphoreX.h"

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

    const char* GetName() const { return m_pName; }
    uint32_t GetTotal() const { return m_nTotal; }

    static std::atomic<uint8_t> m_bProfile;
    // Registered counters in registration order; the list does not own them.
    static KroZListPtrMT<KroZProfileCounter> m_List;

protected:
    const char* m_pName;
    KroZSemaphoreX m_Lock;  // guards the counts
    uint32_t m_nTotal;
    uint32_t m_nOutOfRange;
    uint32_t m_nPass[kPassSlots];
};

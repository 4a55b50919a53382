#pragma once
// The shared holder of one pixel-depth conversion: copies of a layer element share it by
// reference count until one of them asks to change the conversion and gets a private holder.
// The count is atomic because holders may live on different threads; a holder's conversion
// itself is used by one thread at a time.

#include <atomic>
#include <cstdint>

#include "KroZStatus.h"

class KroZTccbConvertBase;

class KroZTccbConvertElement {
public:
    // Count 1, holding a Dup of the conversion (none when it is null or cannot be copied).
    explicit KroZTccbConvertElement(const KroZTccbConvertBase* pConvert);
    ~KroZTccbConvertElement();
    KroZTccbConvertElement(const KroZTccbConvertElement&) = delete;
    KroZTccbConvertElement& operator=(const KroZTccbConvertElement&) = delete;

    // As the constructor, on an existing element; the conversion held before is freed.
    void Init(const KroZTccbConvertBase* pConvert);
    // Another reference to this element.
    KroZTccbConvertElement* Dup();
    const KroZTccbConvertBase* GetConvertForReference() const { return m_pConvert; }
    int32_t GetCount() const { return m_nCount.load(); }

    // A conversion the caller may change: the held one when *ppElement is the only reference,
    // else a private copy in a new element that replaces *ppElement. Null when there is no
    // conversion, the count is below 1 or the copy cannot be made.
    static KroZTccbConvertBase* GetConvertForModify(KroZTccbConvertElement** ppElement);
    // Drops one reference; the last one destroys element and conversion. -1 when the count is
    // already below 1.
    static KROZSTATUS Delete(KroZTccbConvertElement* pElement);

private:
    std::atomic<int32_t> m_nCount{1};
    KroZTccbConvertBase* m_pConvert = nullptr;  // owned
};

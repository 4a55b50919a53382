#pragma once
// The ordering hook of section sorting: a section may carry one compare element, and a file
// object that sorts its sections orders them by their elements. Callers derive their own element
// with a Compare of their own; the base element compares everything as equal.
//
// Elements are shared between copies of a section (reference counted), never changed once
// attached, so they need no lock of their own.

#include <cstdint>

#include "KroZObjContainer.h"

class KroZIniFileIOSection;

class KroZIniFileIOCompareElm : public KroZObjContents {
public:
    KroZIniFileIOCompareElm() = default;
    explicit KroZIniFileIOCompareElm(int32_t data) : m_nData(data) {}
    ~KroZIniFileIOCompareElm() override = default;

    // A new element with the same content; null when memory is short.
    virtual KroZIniFileIOCompareElm* Dup() const;
    // Negative when this element sorts before the other, 0 when equal, positive after.
    virtual int Compare(KroZIniFileIOCompareElm const& other) const;

    int32_t m_nData = 0;
};

// The parameter record of KroZIniFileIO::SortSection; the base sort reads nothing from it.
struct KroZIniFileIOSortParam {
    int32_t m_nReserved = 0;
};

// One section as the section sort sees it: where it stood before sorting, and the section.
struct _SORTELM4QSORT {
    int32_t m_nIndex;
    KroZIniFileIOSection* m_pSection;
};

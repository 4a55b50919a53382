#pragma once
// Named byte regions of a file in ascending order of their start offsets, for a layout dump
// of the file. The map only records and orders: lengths, gaps and overlaps are not examined.
// It is filled and read by one thread; the list's lock guards each single access.

#include <cstdint>

#include "KroZList.h"
#include "KroZString.h"

struct KroZMapAnalizeElement {
    int32_t m_nOffset;
    int32_t m_nLength;
    KroZString m_Name;  // empty when no name was given
};

class KroZMapAnalize : public KroZListTemplate<KroZMapAnalizeElement> {
public:
    // Inserts before the first region that starts later, so equal starts keep the order in which
    // they were added. Returns 0.
    int16_t AddMap(int nOffset, int nLength, const char* pName);
    // Removes the first region starting at the offset whose length matches (a negative length
    // matches any). 0, or -1 when none matches.
    int16_t DelMap(int nOffset, int nLength);
};

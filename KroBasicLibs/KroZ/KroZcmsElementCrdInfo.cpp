#include "KroZcmsElementCrdInfo.h"

using CrdInfo = KroZcmsProfile::KroZcmsElementCrdInfo;

CrdInfo::KroZcmsElementCrdInfo(uint8_t* pData, uint32_t size)
{
    if (pData == nullptr || size < 28) {
        return;
    }
    Adopt(pData, size);
    uint64_t entry = 8;
    for (int i = -1; i < kIntents; ++i) {
        uint64_t const count = ReadU32(entry);
        if (!Inside(entry, 4 + count)) {
            return;
        }
        if (i < 0) {
            m_pProductName = reinterpret_cast<char const*>(At(entry + 4, 0));
        } else {
            m_pNames[i] = At(entry, 4);
        }
        entry += 4 + count;
    }
}

uint8_t const* CrdInfo::Name(uint32_t intent) const
{
    return intent < kIntents ? m_pNames[intent] : nullptr;
}

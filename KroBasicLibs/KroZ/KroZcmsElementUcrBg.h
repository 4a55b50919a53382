#pragma once
// ucrbgType: u at 8 and u UCR entries from 12, b at 12 + 2u and b black-generation entries from
// 16 + 2u, then a zero-terminated description at 16 + 2u + 2b. The counts come from the data:
// entries and the description that do not lie inside the block read as 0 and null.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementUcrBg : public KroZcmsProfile::KroZcmsElement {
public:
    // Takes the block when it is longer than 16 bytes.
    KroZcmsElementUcrBg(uint8_t* pData, uint32_t size);

    uint32_t GetUcrNum() const { return _GetUcrNum(); }
    uint32_t GetBgNum() const { return _GetBgNum(); }
    uint32_t _GetUcrNum() const { return ReadU32(8); }
    uint32_t _GetBgNum() const { return ReadU32(12 + 2 * uint64_t{_GetUcrNum()}); }
    uint16_t GetUcr(uint32_t index) const;
    uint16_t GetBg(uint32_t index) const;
    // Null when it does not end with a zero inside the block.
    char const* GetDescription() const;
};

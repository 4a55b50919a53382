#pragma once
// screeningType: screening flag at 8, channel count at 12, then one 12-byte record per channel
// (frequency, angle, spot shape) from 16.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementScreening : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr uint32_t kRecordBytes = 12;

    // Takes the block when it is longer than 28 bytes.
    KroZcmsElementScreening(uint8_t* pData, uint32_t size);

    uint8_t const* data() const { return At(8, 0); }
    uint32_t ScreeningFlag() const { return ReadU32(8); }
    uint32_t Channels() const { return _Channels(); }
    uint32_t _Channels() const { return ReadU32(12); }
    // The channel's record; null at or beyond the channel count or past the block.
    uint8_t const* ScreeningData(uint32_t index) const;
};

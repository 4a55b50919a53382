#include "KroZcmsElementScreening.h"

using Screening = KroZcmsProfile::KroZcmsElementScreening;

Screening::KroZcmsElementScreening(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size > 28) {
        Adopt(pData, size);
    }
}

uint8_t const* Screening::ScreeningData(uint32_t index) const
{
    return index < Channels() ? At(16 + uint64_t{kRecordBytes} * index, kRecordBytes) : nullptr;
}

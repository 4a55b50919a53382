#include "KroZcmsElementUcrBg.h"

#include <cstring>

using UcrBg = KroZcmsProfile::KroZcmsElementUcrBg;

UcrBg::KroZcmsElementUcrBg(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size > 16) {
        Adopt(pData, size);
    }
}

uint16_t UcrBg::GetUcr(uint32_t index) const
{
    return index < GetUcrNum() ? ReadU16(12 + 2 * uint64_t{index}) : 0;
}

uint16_t UcrBg::GetBg(uint32_t index) const
{
    return index < GetBgNum() ? ReadU16(16 + 2 * uint64_t{GetUcrNum()} + 2 * uint64_t{index}) : 0;
}

char const* UcrBg::GetDescription() const
{
    uint64_t const offset = 16 + 2 * uint64_t{GetUcrNum()} + 2 * uint64_t{GetBgNum()};
    if (!Inside(offset, 1)) {
        return nullptr;
    }
    uint64_t const length = GetSize() - offset;
    uint8_t const* const text = At(offset, length);
    return std::memchr(text, 0, length) != nullptr ? reinterpret_cast<char const*>(text) : nullptr;
}

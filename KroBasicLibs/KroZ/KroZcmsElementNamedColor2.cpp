#include "KroZcmsElementNamedColor2.h"

#include <cstring>

using NamedColor2 = KroZcmsProfile::KroZcmsElementNamedColor2;

NamedColor2::KroZcmsElementNamedColor2(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size > 88) {
        Adopt(pData, size);
    }
}

char const* NamedColor2::Name(uint64_t offset) const
{
    uint8_t const* const name = At(offset, kNameBytes);
    if (name == nullptr || std::memchr(name, 0, kNameBytes) == nullptr) {
        return "";
    }
    return reinterpret_cast<char const*>(name);
}

uint8_t const* NamedColor2::topOf(uint32_t index) const
{
    // Record sizes are at most 38 + 2 x (2^32 - 1) and indices below 2^32: no 64-bit overflow.
    return index < GetCount() ? At(RecordOffset(index), RecordBytes()) : nullptr;
}

char const* NamedColor2::ColorName(uint32_t index) const
{
    return topOf(index) != nullptr ? Name(RecordOffset(index)) : "";
}

uint16_t NamedColor2::PCSCoords(uint32_t index, uint32_t coordinate) const
{
    if (coordinate >= 3 || topOf(index) == nullptr) {
        return 0;
    }
    return ReadU16(RecordOffset(index) + kNameBytes + 2 * coordinate);
}

uint16_t NamedColor2::DeviceCoords(uint32_t index, uint32_t coordinate) const
{
    if (coordinate >= GetDeviceCoordinates() || topOf(index) == nullptr) {
        return 0;
    }
    return ReadU16(RecordOffset(index) + kNameBytes + 6 + 2 * uint64_t{coordinate});
}

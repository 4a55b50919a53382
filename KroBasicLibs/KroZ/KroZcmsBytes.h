#pragma once
// A bounded view of ICC tag bytes: big-endian reads that answer 0 outside the view and writes that
// do nothing there. Offsets are 64-bit, so offsets computed from counts in the data cannot wrap.

#include <cstddef>
#include <cstdint>

#include "ByteReader.h"
#include "KroZEndian.h"

struct KroZcmsBytes {
    uint8_t* data = nullptr;
    std::size_t size = 0;

    bool Inside(uint64_t offset, uint64_t count) const
    {
        return data != nullptr && offset <= size && count <= size - offset;
    }
    uint8_t* At(uint64_t offset, uint64_t count) const { return Inside(offset, count) ? data + offset : nullptr; }

    uint8_t ReadU8(uint64_t offset) const
    {
        uint8_t value = 0;
        return Reader(offset).GetU8(&value) == KROZ_OK ? value : 0;
    }
    uint16_t ReadU16(uint64_t offset) const
    {
        uint16_t value = 0;
        return Reader(offset).GetU16BE(&value) == KROZ_OK ? value : 0;
    }
    uint32_t ReadU32(uint64_t offset) const
    {
        uint32_t value = 0;
        return Reader(offset).GetU32BE(&value) == KROZ_OK ? value : 0;
    }
    void WriteU8(uint64_t offset, uint8_t value) const
    {
        if (uint8_t* const p = At(offset, 1))
            *p = value;
    }
    void WriteU16(uint64_t offset, uint16_t value) const
    {
        if (uint8_t* const p = At(offset, 2))
            KroZEndianBig::Set(p, static_cast<unsigned short>(value));
    }
    void WriteU32(uint64_t offset, uint32_t value) const
    {
        if (uint8_t* const p = At(offset, 4))
            KroZEndianBig::Set(p, static_cast<unsigned int>(value));
    }

private:
    // A reader placed at offset, or an empty one when the offset lies past the view.
    ByteReader Reader(uint64_t offset) const
    {
        ByteReader reader(data, size);
        if (offset > size || reader.Seek(static_cast<std::size_t>(offset)) != KROZ_OK)
            return ByteReader();
        return reader;
    }
};

#pragma once
// Small helpers the fuzz targets share: a cursor over the input that hands out the leading bytes
// a target uses to pick its options, and the rest as bytes or as zero-terminated text.
#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInput {
public:
    FuzzInput(uint8_t const* data, size_t size) : m_pData(data), m_nSize(size) {}

    // The next byte, or 0 once the input is used up.
    uint8_t TakeByte()
    {
        if (m_nSize == 0)
            return 0;
        --m_nSize;
        return *m_pData++;
    }
    // A big-endian value of the next four bytes (missing bytes count as 0).
    uint32_t TakeU32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | TakeByte();
        return value;
    }
    uint8_t const* Data() const { return m_pData; }
    size_t Size() const { return m_nSize; }
    // The rest as text; an embedded zero ends it for the parsers that take C texts.
    std::string Text() const { return std::string(reinterpret_cast<char const*>(m_pData), m_nSize); }

private:
    uint8_t const* m_pData;
    size_t m_nSize;
};

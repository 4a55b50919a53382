#pragma once
// A container file in growable memory with one session open, written and read back through the
// same container, for the records that areas and mappings keep inside sessions. Positions and
// bytes count from the first byte of the session's data.

#include "KroZFileFormat.h"
#include "KroZStorageMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class AreaFormatSession {
public:
    static constexpr uint32_t kType = 10;

    explicit AreaFormatSession(uint32_t subType = 0) : m_Format(m_Memory)
    {
        EXPECT_EQ(0, m_Format.Create(nullptr));
        EXPECT_EQ(0, m_Format.BeginSession(kType, subType));
        EXPECT_EQ(0, m_Format.GetFilePointer(&m_DataStart));
    }

    KroZFileFormat* File() { return &m_Format; }
    KroZFileFormat_Storage& Format() { return m_Format; }
    KroZStorageMemoryWrite& Memory() { return m_Memory; }

    uint32_t Pos()
    {
        uint32_t position = 0;
        EXPECT_EQ(0, m_Format.GetFilePointer(&position));
        return position - m_DataStart;
    }
    void Seek(uint32_t position) { EXPECT_EQ(0, m_Format.SetFilePointer(m_DataStart + position)); }
    std::vector<uint8_t> Bytes() const
    {
        const uint8_t* p = m_Memory.GetPointer();
        return std::vector<uint8_t>(p + m_DataStart, p + m_Memory.GetLength());
    }
    template <class T> void Put(const T& value) { EXPECT_EQ(0, m_Format.Write(&value, sizeof value)); }
    template <class T> void PutAt(uint32_t position, const T& value)
    {
        Seek(position);
        Put(value);
    }

private:
    KroZStorageMemoryWrite m_Memory;
    KroZFileFormat_Storage m_Format;
    uint32_t m_DataStart = 0;
};

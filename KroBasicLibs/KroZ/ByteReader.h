#pragma once
// The one way the engine reads bytes that came from outside (files, segments, resource blocks):
// a cursor over a span it does not own. Every read is checked against what remains and answers a
// status; a read that does not fit answers KROZ_ERR_OUT_OF_RANGE and changes nothing, neither
// the cursor nor the value asked for. Nothing ever reads past the span, so a parser built on it
// needs no pointer arithmetic of its own.
//
// A reader is a small value (pointer, size, cursor): copy it to try a parse and keep the copy
// only when the parse succeeds. It is used by one thread at a time; the bytes must outlive it.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "KroZStatus.h"

class ByteReader {
public:
    enum class ByteOrder { Little, Big };

    // An empty span.
    ByteReader() = default;
    // size bytes at data; a null data is the empty span whatever the size.
    ByteReader(void const* data, std::size_t size)
        : m_pData(static_cast<uint8_t const*>(data)), m_nSize(data != nullptr ? size : 0)
    {
    }

    std::size_t Size() const { return m_nSize; }
    std::size_t Position() const { return m_nPosition; }
    std::size_t Remaining() const { return m_nSize - m_nPosition; }
    bool AtEnd() const { return m_nPosition == m_nSize; }

    // Moves the cursor to a position within the span; the end itself is a valid position.
    [[nodiscard]] int16_t Seek(std::size_t position);
    [[nodiscard]] int16_t Skip(std::size_t count);
    // The next count bytes as a reader of their own (its positions start at 0); the cursor moves
    // past them. A nested block can never reach beyond the block that holds it.
    [[nodiscard]] int16_t Sub(std::size_t count, ByteReader* pSub);
    // The next count bytes in place, without copying; the cursor moves past them.
    [[nodiscard]] int16_t Take(std::size_t count, uint8_t const** ppBytes);
    // Copies the next count bytes out.
    [[nodiscard]] int16_t GetBytes(void* pDest, std::size_t count);

    [[nodiscard]] int16_t PeekU8(uint8_t* pValue) const
    {
        if (m_nPosition >= m_nSize)
            return KROZ_ERR_OUT_OF_RANGE;
        *pValue = m_pData[m_nPosition];
        return KROZ_OK;
    }
    [[nodiscard]] int16_t GetU8(uint8_t* pValue)
    {
        if (m_nPosition >= m_nSize)
            return KROZ_ERR_OUT_OF_RANGE;
        *pValue = m_pData[m_nPosition++];
        return KROZ_OK;
    }
    [[nodiscard]] int16_t GetU16LE(uint16_t* pValue) { return Get(ByteOrder::Little, pValue); }
    [[nodiscard]] int16_t GetU16BE(uint16_t* pValue) { return Get(ByteOrder::Big, pValue); }
    [[nodiscard]] int16_t GetU32LE(uint32_t* pValue) { return Get(ByteOrder::Little, pValue); }
    [[nodiscard]] int16_t GetU32BE(uint32_t* pValue) { return Get(ByteOrder::Big, pValue); }
    [[nodiscard]] int16_t GetU64LE(uint64_t* pValue) { return Get(ByteOrder::Little, pValue); }
    [[nodiscard]] int16_t GetU64BE(uint64_t* pValue) { return Get(ByteOrder::Big, pValue); }
    // For formats that name their byte order in the file (TIFF's "II" and "MM").
    [[nodiscard]] int16_t GetU16(ByteOrder order, uint16_t* pValue) { return Get(order, pValue); }
    [[nodiscard]] int16_t GetU32(ByteOrder order, uint32_t* pValue) { return Get(order, pValue); }
    [[nodiscard]] int16_t GetU64(ByteOrder order, uint64_t* pValue) { return Get(order, pValue); }

private:
    template <class T>
    int16_t Get(ByteOrder order, T* pValue)
    {
        if (Remaining() < sizeof(T))
            return KROZ_ERR_OUT_OF_RANGE;
        T value;
        std::memcpy(&value, m_pData + m_nPosition, sizeof(T));
        if ((order == ByteOrder::Big) != (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__))
            value = Swapped(value);
        *pValue = value;
        m_nPosition += sizeof(T);
        return KROZ_OK;
    }
    static uint16_t Swapped(uint16_t v) { return __builtin_bswap16(v); }
    static uint32_t Swapped(uint32_t v) { return __builtin_bswap32(v); }
    static uint64_t Swapped(uint64_t v) { return __builtin_bswap64(v); }

    uint8_t const* m_pData = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nPosition = 0;  // never above m_nSize
};

#include "ByteReader.h"

int16_t ByteReader::Seek(std::size_t position)
{
    if (position > m_nSize)
        return KROZ_ERR_OUT_OF_RANGE;
    m_nPosition = position;
    return KROZ_OK;
}

int16_t ByteReader::Skip(std::size_t count)
{
    // Compared with what remains, so no count can wrap the cursor round.
    if (count > Remaining())
        return KROZ_ERR_OUT_OF_RANGE;
    m_nPosition += count;
    return KROZ_OK;
}

int16_t ByteReader::Sub(std::size_t count, ByteReader* pSub)
{
    uint8_t const* bytes = nullptr;
    int16_t const status = Take(count, &bytes);
    if (status == KROZ_OK)
        *pSub = ByteReader(bytes, count);
    return status;
}

int16_t ByteReader::Take(std::size_t count, uint8_t const** ppBytes)
{
    if (count > Remaining())
        return KROZ_ERR_OUT_OF_RANGE;
    *ppBytes = m_pData + m_nPosition;
    m_nPosition += count;
    return KROZ_OK;
}

int16_t ByteReader::GetBytes(void* pDest, std::size_t count)
{
    uint8_t const* bytes = nullptr;
    int16_t const status = Take(count, &bytes);
    if (status == KROZ_OK && count > 0)
        std::memcpy(pDest, bytes, count);
    return status;
}

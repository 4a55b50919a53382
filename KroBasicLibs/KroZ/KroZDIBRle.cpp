#include "KroZDIB.h"

#include <algorithm>
#include <cstring>

#include "KroZDIBInternal.h"

using namespace KroZDIBInternal;

namespace {

// Writes the pixels of an RLE stream into bottom-up rows; positions outside the rows are dropped.
class RleRows {
public:
    RleRows(uint8_t* rows, uint32_t lineBytes, int64_t rowCount, bool rle4)
        : m_Rows(rows), m_LineBytes(lineBytes), m_RowCount(rowCount), m_Rle4(rle4)
    {
    }

    void Put(int64_t x, int64_t row, uint8_t value) const
    {
        const int64_t offset = m_Rle4 ? x / 2 : x;
        if (x < 0 || row < 0 || row >= m_RowCount || offset >= static_cast<int64_t>(m_LineBytes))
            return;
        uint8_t* p = m_Rows + static_cast<size_t>(row) * m_LineBytes + static_cast<size_t>(offset);
        if (!m_Rle4)
            *p = value;
        else if (x % 2 == 0)
            *p = static_cast<uint8_t>(value << 4);
        else
            *p = static_cast<uint8_t>((*p & 0xF0) | (value & 0x0F));
    }

private:
    uint8_t* m_Rows;
    uint32_t m_LineBytes;
    int64_t m_RowCount;
    bool m_Rle4;
};

}  // namespace

int KroZDIB::DecodeRLE(const tagKRO_WBITMAPINFOHEADER* pSource, size_t nSourceBytes, tagKRO_WBITMAPINFOHEADER* pDest,
                       size_t nDestBytes, const uint8_t* pData, size_t nDataBytes)
{
    if (pSource == nullptr || pDest == nullptr || nSourceBytes < kHeaderBytes || pSource->biHeight < 0 ||
        !IsRLECompression(pSource))
        return 0;
    const tagKRO_WBITMAPINFOHEADER source = *pSource;
    const bool rle4 = source.biCompression == COMPRESSION_RLE4;
    if (source.biBitCount != (rle4 ? 4 : 8))
        return 0;
    const uint32_t required = CalcDecodeBufferSize(&source);
    const int maxPalette = CalcPaletteNum(source.biBitCount);
    if (required == 0 || nDestBytes < required || source.biClrUsed > static_cast<uint32_t>(maxPalette))
        return 0;
    const uint32_t paletteNum = source.biClrUsed == 0 ? static_cast<uint32_t>(maxPalette) : source.biClrUsed;
    const size_t paletteBytes = 4u * paletteNum;
    if (nSourceBytes < kHeaderBytes + paletteBytes)
        return 0;
    const uint8_t* sourceBytes = reinterpret_cast<const uint8_t*>(pSource);
    if (pData == nullptr) {
        pData = sourceBytes + kHeaderBytes + paletteBytes;
        nDataBytes = nSourceBytes - kHeaderBytes - paletteBytes;
    }
    const uint32_t lineBytes = CalcLineBytes(source.biWidth, source.biBitCount);
    const int64_t rowCount = source.biHeight;

    uint8_t* destBytes = reinterpret_cast<uint8_t*>(pDest);
    std::memmove(destBytes + kHeaderBytes, sourceBytes + kHeaderBytes, paletteBytes);
    tagKRO_WBITMAPINFOHEADER dest = source;
    dest.biCompression = COMPRESSION_RGB;
    dest.biSizeImage = static_cast<uint32_t>(lineBytes * static_cast<uint64_t>(rowCount));
    std::memcpy(destBytes, &dest, sizeof dest);
    const RleRows rows(destBytes + kHeaderBytes + paletteBytes, lineBytes, rowCount, rle4);

    int64_t x = 0;
    int64_t row = 0;
    size_t at = 0;
    while (nDataBytes - at >= 2) {
        const uint8_t count = pData[at];
        const uint8_t value = pData[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                rows.Put(x + i, row, rle4 ? static_cast<uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            x += count;
        } else if (value == 0) {
            x = 0;
            if (++row >= rowCount)
                return 1;
        } else if (value == 1) {
            return 1;
        } else if (value == 2) {
            if (nDataBytes - at < 2)
                return 0;
            x += pData[at];
            row += pData[at + 1];
            at += 2;
        } else {
            const size_t bytes = rle4 ? (value + 1u) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (nDataBytes - at < bytes)
                return 0;
            for (int i = 0; i < value; ++i) {
                const uint8_t b = pData[at + (rle4 ? i / 2 : i)];
                rows.Put(x + i, row, rle4 ? static_cast<uint8_t>(i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            x += value;
            at += std::min(padded, nDataBytes - at);
        }
    }
    return 0;
}

uint32_t KroZDIB::CalcDecodeBufferSize(const tagKRO_WBITMAPINFOHEADER* pHeader)
{
    if (!IsRLECompression(pHeader) || pHeader->biHeight < 0 || (pHeader->biBitCount != 4 && pHeader->biBitCount != 8))
        return 0;
    const int maxPalette = CalcPaletteNum(pHeader->biBitCount);
    if (pHeader->biClrUsed > static_cast<uint32_t>(maxPalette))
        return 0;
    const uint64_t paletteNum = pHeader->biClrUsed == 0 ? static_cast<uint64_t>(maxPalette) : pHeader->biClrUsed;
    uint64_t line = 0;
    uint64_t image = 0;
    if (!PlanRows(pHeader->biWidth, pHeader->biHeight, pHeader->biBitCount, &line, &image))
        return 0;
    const uint64_t size = kHeaderBytes + 4 * paletteNum + image;
    return size > kMax32 ? 0 : static_cast<uint32_t>(size);
}

int KroZDIB::EncodeRLE(const tagKRO_WBITMAPINFOHEADER*, const void*, tagKRO_WBITMAPINFOHEADER*, void*, uint32_t*)
{
    return 0;
}

#include "KroZDIB.h"

#include <algorithm>
#include <cstring>

#include "ByteReader.h"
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

namespace {

// The palette count of an RLE header, or 0 for a header RLE cannot have.
uint32_t RlePaletteNum(const tagKRO_WBITMAPINFOHEADER& h)
{
    if (!KroZDIB::IsRLECompression(&h) || h.biBitCount != (h.biCompression == KroZDIB::COMPRESSION_RLE4 ? 4 : 8))
        return 0;
    const uint32_t maxPalette = static_cast<uint32_t>(KroZDIB::CalcPaletteNum(h.biBitCount));
    if (h.biClrUsed > maxPalette)
        return 0;
    return h.biClrUsed == 0 ? maxPalette : h.biClrUsed;
}

// Header, palette and expanded rows; 0 for an empty or top-down bitmap or a size above the limit.
uint64_t DecodedBytes(const tagKRO_WBITMAPINFOHEADER& h, uint64_t limit)
{
    const uint32_t paletteNum = RlePaletteNum(h);
    uint64_t line = 0;
    uint64_t image = 0;
    if (paletteNum == 0 || h.biWidth <= 0 || h.biHeight <= 0 ||
        !PlanRows(h.biWidth, h.biHeight, h.biBitCount, &line, &image))
        return 0;
    const uint64_t size = kHeaderBytes + 4ull * paletteNum + image;
    return size > std::min(limit, kMax32) ? 0 : size;
}

// Pixel i of a run: a 4-bit pixel is the next nibble of its byte, high first.
uint8_t Pixel(uint8_t byte, int i, bool rle4)
{
    return rle4 ? static_cast<uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
}

}  // namespace

int KroZDIB::DecodeRLE(const tagKRO_WBITMAPINFOHEADER* pSource, size_t nSourceBytes, tagKRO_WBITMAPINFOHEADER* pDest,
                       size_t nDestBytes, const uint8_t* pData, size_t nDataBytes)
{
    if (pSource == nullptr || pDest == nullptr)
        return 0;
    ByteReader sourceIn(pSource, nSourceBytes);
    tagKRO_WBITMAPINFOHEADER source{};
    if (ReadInfoHeader(sourceIn, &source) != KROZ_OK)
        return 0;
    // The destination the caller allocated is the only limit here.
    const uint64_t required = DecodedBytes(source, kMax32);
    if (required == 0 || nDestBytes < required)
        return 0;
    const bool rle4 = source.biCompression == COMPRESSION_RLE4;
    const size_t paletteBytes = 4u * RlePaletteNum(source);
    const uint8_t* palette = nullptr;
    if (sourceIn.Take(paletteBytes, &palette) != KROZ_OK)
        return 0;
    ByteReader data = pData != nullptr ? ByteReader(pData, nDataBytes) : sourceIn;
    const uint32_t lineBytes = CalcLineBytes(source.biWidth, source.biBitCount);
    const int64_t rowCount = source.biHeight;

    uint8_t* destBytes = reinterpret_cast<uint8_t*>(pDest);
    // The source palette may lie in the destination block.
    std::memmove(destBytes + kHeaderBytes, palette, paletteBytes);
    tagKRO_WBITMAPINFOHEADER dest = source;
    dest.biCompression = COMPRESSION_RGB;
    dest.biSizeImage = static_cast<uint32_t>(lineBytes * static_cast<uint64_t>(rowCount));
    std::memcpy(destBytes, &dest, sizeof dest);
    const RleRows rows(destBytes + kHeaderBytes + paletteBytes, lineBytes, rowCount, rle4);

    int64_t x = 0;
    int64_t row = 0;
    uint8_t count = 0;
    uint8_t value = 0;
    // A lone byte at the end is no code: the data ended early.
    while (data.Remaining() >= 2 && data.GetU8(&count) == KROZ_OK && data.GetU8(&value) == KROZ_OK) {
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                rows.Put(x + i, row, Pixel(value, i, rle4));
            x += count;
        } else if (value == 0) {
            x = 0;
            if (++row >= rowCount)
                return 1;
        } else if (value == 1) {
            return 1;
        } else if (value == 2) {
            uint8_t dx = 0;
            uint8_t dy = 0;
            if (data.GetU8(&dx) != KROZ_OK || data.GetU8(&dy) != KROZ_OK)
                return 0;
            x += dx;
            row += dy;
        } else {
            const size_t bytes = rle4 ? (value + 1u) / 2 : value;
            const uint8_t* run = nullptr;
            if (data.Take(bytes, &run) != KROZ_OK)
                return 0;
            for (int i = 0; i < value; ++i)
                rows.Put(x + i, row, Pixel(run[rle4 ? i / 2 : i], i, rle4));
            x += value;
            // Runs are padded to whole 16-bit words; the pad of the last run may be missing.
            if (bytes % 2 != 0 && !data.AtEnd())
                (void)data.Skip(1);
        }
    }
    return 0;
}

uint32_t KroZDIB::CalcDecodeBufferSize(const tagKRO_WBITMAPINFOHEADER* pHeader, uint64_t nLimitBytes)
{
    return pHeader != nullptr ? static_cast<uint32_t>(DecodedBytes(*pHeader, nLimitBytes)) : 0;
}

int KroZDIB::EncodeRLE(const tagKRO_WBITMAPINFOHEADER*, const void*, tagKRO_WBITMAPINFOHEADER*, void*, uint32_t*)
{
    return 0;
}

int16_t KroZDIB::ReadInfoHeader(ByteReader& in, tagKRO_WBITMAPINFOHEADER* h)
{
    uint32_t size = 0, width = 0, height = 0, compression = 0, sizeImage = 0, xPels = 0, yPels = 0, clrUsed = 0,
             clrImportant = 0;
    uint16_t planes = 0, bitCount = 0;
    if (in.GetU32LE(&size) != KROZ_OK || in.GetU32LE(&width) != KROZ_OK || in.GetU32LE(&height) != KROZ_OK ||
        in.GetU16LE(&planes) != KROZ_OK || in.GetU16LE(&bitCount) != KROZ_OK ||
        in.GetU32LE(&compression) != KROZ_OK || in.GetU32LE(&sizeImage) != KROZ_OK ||
        in.GetU32LE(&xPels) != KROZ_OK || in.GetU32LE(&yPels) != KROZ_OK || in.GetU32LE(&clrUsed) != KROZ_OK ||
        in.GetU32LE(&clrImportant) != KROZ_OK)
        return KROZ_ERR_FAILED;
    *h = tagKRO_WBITMAPINFOHEADER{size,      static_cast<int32_t>(width), static_cast<int32_t>(height),
                                  planes,    bitCount,                    compression,
                                  sizeImage, static_cast<int32_t>(xPels), static_cast<int32_t>(yPels),
                                  clrUsed,   clrImportant};
    return KROZ_OK;
}

#include "KroBGBitMapInfoHeader.h"

#include <cstdlib>
#include <limits>

#include "ByteReader.h"
#include "KroZDIB.h"

namespace {

void Write32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Write16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

bool FitsInt(int64_t v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

void KroBGBitMapInfoHeader::Set(const void* pBytes)
{
    ByteReader in(pBytes, kFileBytes);
    tagKRO_WBITMAPINFOHEADER h{};
    (void)KroZDIB::ReadInfoHeader(in, &h);
    biSize = h.biSize;
    biWidth = h.biWidth;
    biHeight = h.biHeight;
    biPlanes = h.biPlanes;
    biBitCount = h.biBitCount;
    biCompression = h.biCompression;
    biSizeImage = h.biSizeImage;
    biXPelsPerMeter = h.biXPelsPerMeter;
    biYPelsPerMeter = h.biYPelsPerMeter;
    biClrUsed = h.biClrUsed;
    biClrImportant = h.biClrImportant;
}

void KroBGBitMapInfoHeader::Get(void* pBytes) const
{
    uint8_t* p = static_cast<uint8_t*>(pBytes);
    Write32(p, biSize);
    Write32(p + 4, static_cast<uint32_t>(biWidth));
    Write32(p + 8, static_cast<uint32_t>(biHeight));
    Write16(p + 12, biPlanes);
    Write16(p + 14, biBitCount);
    Write32(p + 16, biCompression);
    Write32(p + 20, biSizeImage);
    Write32(p + 24, static_cast<uint32_t>(biXPelsPerMeter));
    Write32(p + 28, static_cast<uint32_t>(biYPelsPerMeter));
    Write32(p + 32, biClrUsed);
    Write32(p + 36, biClrImportant);
}

int64_t KroBGBitMapInfoHeader::GetHeight() const
{
    return std::llabs(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(biHeight))));
}

uint32_t KroBGBitMapInfoHeader::GetSizeImage() const
{
    if (!FitsInt(biWidth) || !FitsInt(biHeight))
        return 0;
    return CalcSizeImage(static_cast<int>(biWidth), static_cast<int>(biHeight), biBitCount);
}

uint32_t KroBGBitMapInfoHeader::GetWidthBytes() const
{
    return FitsInt(biWidth) ? CalcWidthBytes(static_cast<int>(biWidth), biBitCount) : 0;
}

void KroBGBitMapInfoHeader::InitParam(int nWidth, int nHeight, int nBitCount)
{
    biSize = kFileBytes;
    biWidth = std::llabs(static_cast<int64_t>(nWidth));
    biHeight = nHeight;
    biPlanes = 1;
    biBitCount = static_cast<uint16_t>(nBitCount);
    biCompression = nBitCount == 16 || nBitCount == 32 ? KroZDIB::COMPRESSION_BITFIELDS : KroZDIB::COMPRESSION_RGB;
    biSizeImage = FitsInt(biWidth) ? CalcSizeImage(static_cast<int>(biWidth), nHeight, nBitCount) : 0;
    biXPelsPerMeter = 3779;  // 96 dots per inch, truncated
    biYPelsPerMeter = 3779;
    biClrUsed = 0;
    biClrImportant = 0;
}

uint32_t KroBGBitMapInfoHeader::CalcHeaderSize(int nBitCount, int nPaletteNum)
{
    return kFileBytes + KroZDIB::CalcMaskBytes(nBitCount) + KroZDIB::CalcPaletteBytes(nPaletteNum);
}

uint32_t KroBGBitMapInfoHeader::CalcSizeImage(int nWidth, int nHeight, int nBitCount)
{
    return KroZDIB::CalcImageBytes(nWidth, nHeight, nBitCount);
}

uint32_t KroBGBitMapInfoHeader::CalcWidthBytes(int nWidth, int nBitCount)
{
    return KroZDIB::CalcLineBytes(nWidth, nBitCount);
}

#include "CBitmap.h"

#include "KroZNoThrowAlloc.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Bytes for |height| rows of |width| whole-byte pixels padded to 4 bytes; false on overflow.
bool PixelBytes(int64_t width, int64_t height, unsigned bitsPerPixel, int64_t& rowBytes, size_t& total)
{
    const uint64_t bytesPerPixel = (uint64_t(bitsPerPixel) + 7) / 8;
    const uint64_t row = ((uint64_t(std::llabs(width)) * bytesPerPixel) + 3) & ~uint64_t(3);
    const uint64_t rows = uint64_t(std::llabs(height));
    if (rows != 0 && row > std::numeric_limits<size_t>::max() / rows)
        return false;
    rowBytes = int64_t(row);
    total = size_t(row * rows);
    return true;
}

} // namespace

CBitmap::CBitmap() : m_Bitmap{0, 0, 0, 0, 0, 0, nullptr}
{
    m_hSelf = this;
}

CBitmap::~CBitmap() = default;

bool CBitmap::CreateBitmap(int width, int height, unsigned int planes, unsigned int bitsPerPixel, void const*)
{
    // The record changes only with the memory: a record describing more rows or wider rows than
    // the pixels it points at would let its users write past them.
    tagBITMAP record{0, width, height, 0, uint16_t(planes), uint16_t(bitsPerPixel), nullptr};
    size_t total = 0;
    if (!PixelBytes(width, height, record.bmBitsPixel, record.bmWidthBytes, total))
        return false;
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[total]);
    if (!pixels)
        return false;
    m_Pixels = std::move(pixels);
    record.bmBits = m_Pixels.get();
    m_Bitmap = record;
    return true;
}

bool CBitmap::CreateBitmapIndirect(tagBITMAP* pBitmap)
{
    if (!pBitmap)
        return false;
    return CreateBitmap(int(int32_t(pBitmap->bmWidth)), int(int32_t(pBitmap->bmHeight)), pBitmap->bmPlanes,
                        pBitmap->bmBitsPixel, nullptr);
}

bool CBitmap::GetInfo(tagBITMAP** ppBitmap)
{
    if (ppBitmap)
        *ppBitmap = &m_Bitmap;
    return true;
}

CBitmap* CBitmap::FromHandle(CBitmap* pHandle)
{
    if (!pHandle)
        return nullptr;
    CBitmap* pBitmap = KroZNewNoThrow<CBitmap>();
    if (!pBitmap)
        return nullptr;
    pBitmap->CreateBitmapIndirect(&pHandle->m_Bitmap);
    return pBitmap;
}

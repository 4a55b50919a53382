#include "KroZRegion2D.h"

#include "KroZNoThrowAlloc.h"
#include "KroZStorageFile.h"
#include "KroZStorageTools.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

bool KroZRegion2D::MaskBit(int64_t column, int64_t row) const
{
    if (column < 0 || column >= m_nWidth || row < 0 || row >= m_nHeight || m_nStride < 0)
        return false;
    const int64_t byte = row * m_nStride + column / 8;
    if (byte >= m_Mask.GetCount())
        return false;
    return ((m_Mask.m_pBuffer[byte] >> (column % 8)) & 1) != 0;
}

bool KroZRegion2D::Contains(int x, int y) const
{
    return MaskBit(static_cast<int64_t>(x) + m_nOriginX, static_cast<int64_t>(y) + m_nOriginY);
}

bool KroZRegion2D::IsEqualTo(const KroZRegion2D& other) const
{
    if (m_nWidth != other.m_nWidth || m_nHeight != other.m_nHeight || m_nOriginX != other.m_nOriginX ||
        m_nOriginY != other.m_nOriginY || m_nStride != other.m_nStride)
        return false;
    const int32_t length = m_Mask.GetCount();
    if (length != other.m_Mask.GetCount())
        return false;
    return length == 0 || std::memcmp(m_Mask.m_pBuffer, other.m_Mask.m_pBuffer, static_cast<size_t>(length)) == 0;
}

int16_t KroZRegion2D::CopyFrom(const KroZRegion2D& other)
{
    const int32_t length = other.m_Mask.GetCount();
    if (length == 0 || &other == this)
        return 0;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nOriginX = other.m_nOriginX;
    m_nOriginY = other.m_nOriginY;
    m_nStride = other.m_nStride;
    m_Mask.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    uint8_t* mask = m_Mask.NewFunc(length, 1);
    if (mask == nullptr)
        return -1;
    std::memcpy(mask, other.m_Mask.m_pBuffer, static_cast<size_t>(length));
    return 0;
}

namespace {

// Creates (replacing) the storage's file, writes through write and closes it; failure is
// answered with the given status, and the file is closed on every path.
template <class Write>
int16_t WriteNewFile(KroZStorageFile* storage, int16_t failure, Write write)
{
    if (storage->CreateOpen(KroZFile::EOpenPerm_WriteNew) != 0)
        return failure;
    const bool written = write();
    if (storage->Close() != 0 || !written)
        return failure;
    return 0;
}

} // namespace

int16_t KroZRegion2D::OutputAsRGB(const KroZFileSpecify4html& sizeFile, const KroZFileSpecify4html& imageFile,
                                  uint8_t flip) const
{
    std::unique_ptr<KroZStorageFile> sizeStorage(KroZNewNoThrow<KroZStorageFile>(sizeFile));
    std::unique_ptr<KroZStorageFile> imageStorage(KroZNewNoThrow<KroZStorageFile>(imageFile));
    if (!sizeStorage || !imageStorage)
        return -1;

    char line[64];
    std::snprintf(line, sizeof line, "%d %d 0 0", m_nWidth, m_nHeight);
    int16_t status = WriteNewFile(sizeStorage.get(), -2, [&] {
        return KroZStorageTools::WriteStringWithEOL(sizeStorage.get(), line) == 0;
    });
    if (status != 0)
        return status;

    // The image is written in one transfer, whose count is 32-bit.
    if (m_nWidth < 0 || m_nHeight < 0)
        return -3;
    const size_t width = static_cast<size_t>(m_nWidth);
    const size_t height = static_cast<size_t>(m_nHeight);
    if (width != 0 && height > static_cast<size_t>(std::numeric_limits<int32_t>::max()) / 3 / width)
        return -3;
    const size_t bytes = width * height * 3;
    std::unique_ptr<uint8_t[]> image;
    if (bytes > 0) {
        image.reset(KroZNewArrayNoThrow<uint8_t>(bytes));
        if (!image)
            return -3;
    }
    for (size_t i = 0; i < height; ++i) {
        const size_t outRow = flip ? height - 1 - i : i;
        for (size_t j = 0; j < width; ++j) {
            uint8_t* p = image.get() + 3 * (outRow * width + j);
            const bool set = MaskBit(static_cast<int64_t>(j), static_cast<int64_t>(i));
            const bool axis = static_cast<int64_t>(j) == m_nOriginX || static_cast<int64_t>(i) == m_nOriginY;
            p[0] = set || axis ? 255 : 0;
            p[1] = set ? 255 : 0;
            p[2] = set ? 255 : 0;
        }
    }
    return WriteNewFile(imageStorage.get(), -3, [&] {
        return bytes == 0 ||
               KroZStorageTools::WriteStorage(imageStorage.get(), image.get(), static_cast<int32_t>(bytes)) == 0;
    });
}

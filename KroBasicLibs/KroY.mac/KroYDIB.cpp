#include "KroYDIB.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "CBitmap.h"
#include "CDC.h"
#include "CoreGraphics.h"

namespace {

constexpr unsigned kRGBColours = 0;
constexpr unsigned kCopyRaster = 0xCC0020;

bool FitsInt(int64_t value)
{
    return value > -int64_t(std::numeric_limits<int>::max()) && value <= std::numeric_limits<int>::max();
}

} // namespace

int DIBBytesPerPixel(const BITMAPINFO* info, unsigned usage)
{
    if (!info || usage != kRGBColours || info->bmiHeader.biCompression != 0)
        return 0;
    switch (info->bmiHeader.biBitCount) {
    case 0:
    case 32:
        return 4;
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    default:
        return 0;
    }
}

CBitmap* CreateDIBSection(CDC*, const BITMAPINFO* info, unsigned usage, void** bits, void*, unsigned)
{
    const int bytesPerPixel = DIBBytesPerPixel(info, usage);
    if (bytesPerPixel == 0)
        return nullptr;
    const int64_t width = info->bmiHeader.biWidth;
    const int64_t height = info->bmiHeader.biHeight;
    if (!FitsInt(width) || !FitsInt(height))
        return nullptr;
    std::unique_ptr<CBitmap> bitmap(new (std::nothrow) CBitmap());
    if (!bitmap || !bitmap->CreateBitmap(int(width < 0 ? -width : width), int(height < 0 ? -height : height), 1,
                                         unsigned(bytesPerPixel * 8), nullptr))
        return nullptr;
    if (bits)
        *bits = bitmap->GetBaseAddress();
    return bitmap.release();
}

int StretchDIBits(CDC* dc, int x, int y, int width, int height, int, int, int, int, const void* bits,
                  const BITMAPINFO* info, unsigned usage, unsigned rasterOperation)
{
    if (!dc || !dc->m_pCGContext || dc->m_BoundsRect.right == dc->m_BoundsRect.left ||
        dc->m_BoundsRect.bottom == dc->m_BoundsRect.top)
        return -1;
    if (!bits || !info || usage != kRGBColours || rasterOperation != kCopyRaster)
        return -1;
    const unsigned depth = info->bmiHeader.biBitCount;
    const int64_t imageWidth = info->bmiHeader.biWidth;
    const int64_t imageHeight = info->bmiHeader.biHeight;
    if ((depth != 24 && depth != 32) || imageWidth <= 0 || imageHeight <= 0 || !FitsInt(imageWidth) ||
        !FitsInt(imageHeight))
        return -1;
    const size_t rowBytes = size_t(imageWidth) * (depth / 8);
    if (size_t(imageHeight) > std::numeric_limits<size_t>::max() / rowBytes)
        return -1;
    const CGBitmapInfo layout =
        depth == 32 ? kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Big : kCGImageAlphaNone;

    CGColorSpaceRef made = dc->m_pColorSpace ? nullptr : CGColorSpaceCreateDeviceRGB();
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bits, rowBytes * size_t(imageHeight), nullptr);
    CGImageRef image = CGImageCreate(size_t(imageWidth), size_t(imageHeight), 8, depth, rowBytes,
                                     dc->m_pColorSpace ? dc->m_pColorSpace : made, layout, provider, nullptr, false,
                                     kCGRenderingIntentDefault);
    if (image)
        CGContextDrawImage(dc->m_pCGContext, CGRectMake(x, y, width + 0.6, height + 0.6), image);
    CGImageRelease(image);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(made);
    return image ? 0 : -1;
}

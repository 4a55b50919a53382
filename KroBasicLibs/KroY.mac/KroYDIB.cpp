#include "KroYDIB.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "CBitmap.h"

namespace {

constexpr unsigned kRGBColours = 0;
constexpr unsigned kCopyRaster = 0xCC0020;

std::atomic<DIBDrawer> g_Drawer{nullptr};

bool FitsInt(int64_t value)
{
    return value > -int64_t(std::numeric_limits<int>::max()) && value <= std::numeric_limits<int>::max();
}

} // namespace

void SetDIBDrawer(DIBDrawer drawer)
{
    g_Drawer = drawer;
}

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
    const DIBDrawer drawer = g_Drawer.load();
    if (!dc || !bits || !info || !drawer || usage != kRGBColours || rasterOperation != kCopyRaster)
        return -1;
    const unsigned depth = info->bmiHeader.biBitCount;
    if (depth != 24 && depth != 32)
        return -1;
    return drawer(dc, x, y, width, height, bits, info);
}

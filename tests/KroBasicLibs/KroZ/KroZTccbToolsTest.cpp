#include "KroZTccbTools.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "KroZPixel.h"

namespace {

// Pixel values that name their position, so a shifted copy shows.
std::vector<uint32_t> Numbered(int width, int height, uint32_t base)
{
    std::vector<uint32_t> v(size_t(width) * size_t(height));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = base + uint32_t(i);
    return v;
}

// Every source pixel of the rectangle lands at its own offset from the destination position,
// wherever both buffers hold it.
template <typename Pixel>
std::vector<Pixel> Reference(const std::vector<Pixel>& src, KroZPoint srcSize, KroZRect rect, std::vector<Pixel> dst,
                             KroZPoint dstSize, KroZPoint pos)
{
    // Only pixels the source holds can move, so the walk may start at the source's edges.
    for (int64_t y = std::max<int64_t>(rect.top, 0); y < std::min<int64_t>(rect.bottom, srcSize.y); ++y) {
        for (int64_t x = std::max<int64_t>(rect.left, 0); x < std::min<int64_t>(rect.right, srcSize.x); ++x) {
            const int64_t dx = int64_t{pos.x} + x - rect.left, dy = int64_t{pos.y} + y - rect.top;
            if (dx < 0 || dy < 0 || dx >= dstSize.x || dy >= dstSize.y)
                continue;
            dst[size_t(dy * dstSize.x + dx)] = src[size_t(y * srcSize.x + x)];
        }
    }
    return dst;
}

struct BlitCase {
    const char* name;
    KroZPoint srcSize;
    KroZRect rect;
    KroZPoint dstSize;
    KroZPoint pos;
};

const BlitCase kCases[] = {
    {"inside both", {8, 6}, {1, 1, 4, 3}, {10, 10}, {2, 3}},
    {"whole source", {8, 6}, {0, 0, 8, 6}, {8, 6}, {0, 0}},
    {"source rectangle outside the source", {8, 6}, {9, 0, 12, 3}, {10, 10}, {0, 0}},
    {"source rectangle past the right edge", {8, 6}, {5, 1, 12, 3}, {10, 10}, {1, 1}},
    {"source rectangle starting left of the source", {8, 6}, {-3, -2, 3, 2}, {10, 10}, {4, 4}},
    {"destination span past right and bottom", {8, 6}, {0, 0, 8, 6}, {10, 10}, {6, 7}},
    {"negative destination position", {8, 6}, {1, 1, 7, 5}, {10, 10}, {-2, -3}},
    {"both cut on the left", {8, 6}, {-1, 0, 5, 6}, {4, 4}, {-2, -1}},
    {"destination position past the buffer", {8, 6}, {0, 0, 8, 6}, {10, 10}, {10, 0}},
    {"empty rectangle", {8, 6}, {3, 3, 3, 5}, {10, 10}, {0, 0}},
    {"empty destination", {8, 6}, {0, 0, 8, 6}, {0, 10}, {0, 0}},
    {"positions near the integer limits", {8, 6}, {-2147483647, 0, 4, 2}, {10, 10}, {2147483600, 0}},
};

TEST(KroZTccbTools, BlockBitBltMatchesAPerPixelCopy)
{
    for (const BlitCase& c : kCases) {
        const std::vector<uint32_t> src = Numbered(c.srcSize.x, c.srcSize.y, 0x1000);
        std::vector<uint32_t> dst(size_t(c.dstSize.x) * size_t(std::max(c.dstSize.y, 0)), 0xDEADBEEF);
        const std::vector<uint32_t> expected = Reference(src, c.srcSize, c.rect, dst, c.dstSize, c.pos);
        KroZTccbTools::BlockBitBlt(src.data(), c.srcSize, c.rect, dst.data(), c.dstSize, c.pos);
        EXPECT_EQ(expected, dst) << c.name;
    }
}

TEST(KroZTccbTools, BlockBitBlt64MovesWholeEightBytePixels)
{
    for (const BlitCase& c : kCases) {
        std::vector<_KROZPIXEL64> src(size_t(c.srcSize.x) * size_t(c.srcSize.y));
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = {uint16_t(i), uint16_t(i + 1000), uint16_t(i + 2000), uint16_t(65535 - i)};
        std::vector<_KROZPIXEL64> dst(size_t(c.dstSize.x) * size_t(std::max(c.dstSize.y, 0)), {1, 2, 3, 4});
        const std::vector<_KROZPIXEL64> expected = Reference(src, c.srcSize, c.rect, dst, c.dstSize, c.pos);
        KroZTccbTools::BlockBitBlt64(src.data(), c.srcSize, c.rect, dst.data(), c.dstSize, c.pos);
        ASSERT_EQ(expected.size(), dst.size());
        EXPECT_TRUE(dst.empty() || std::memcmp(expected.data(), dst.data(), dst.size() * sizeof(_KROZPIXEL64)) == 0)
            << c.name;
    }
}

TEST(KroZTccbTools, BlockBitBltExBlendsColourByTheSourceAlpha)
{
    // Source row: alpha 0, 128 and 255 over a grey destination; then white over white.
    const std::vector<_KROZPIXEL32> src = {{200, 100, 0, 0}, {200, 100, 0, 128}, {200, 100, 0, 255},
                                           {255, 255, 255, 77}};
    std::vector<_KROZPIXEL32> dst = {{50, 50, 50, 9}, {50, 50, 50, 9}, {50, 50, 50, 9}, {255, 255, 255, 9}};
    EXPECT_EQ(0, KroZTccbTools::BlockBitBltEx(src.data(), {4, 1}, {0, 0, 4, 1}, dst.data(), {4, 1}, {0, 0}, nullptr));
    const uint8_t expected[4][4] = {
        {50, 50, 50, 9},
        {(200 * 128 + 50 * 127) / 255, (100 * 128 + 50 * 127) / 255, 50 * 127 / 255, 9},
        {200, 100, 0, 9},
        {255, 255, 255, 9},
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, std::memcmp(expected[i], &dst[size_t(i)], 4)) << i;

    // Clipped like the copy: only the overlap is touched.
    std::vector<_KROZPIXEL32> small = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    KroZTccbTools::BlockBitBltEx(src.data(), {4, 1}, {1, 0, 4, 1}, small.data(), {2, 1}, {-1, 0}, nullptr);
    EXPECT_EQ(200, small[0].b) << "source x 2";
    EXPECT_EQ((255 * 77 + 1 * 178) / 255, small[1].b) << "source x 3";
}

}  // namespace

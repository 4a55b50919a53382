#include "KroZRegion2D.h"

#include "PlatformFileTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A width x height region with the given origin and stride and the given mask bits set.
KroZRegion2D MakeRegion(int width, int height, int originX, int originY, int stride,
                        const std::vector<std::pair<int, int>>& bits)
{
    KroZRegion2D region;
    region.m_nWidth = width;
    region.m_nHeight = height;
    region.m_nOriginX = originX;
    region.m_nOriginY = originY;
    region.m_nStride = stride;
    uint8_t* mask = region.m_Mask.NewFunc(stride * height, 1);
    std::fill(mask, mask + stride * height, 0);
    for (auto [column, row] : bits)
        mask[row * stride + column / 8] |= static_cast<uint8_t>(1u << (column % 8));
    return region;
}

KroZRegion2D ChromaPlane() { return MakeRegion(256, 256, 128, 128, 32, {{128, 128}, {0, 0}}); }

} // namespace

TEST(KroZRegion2D, ContainsReadsTheMaskBitOfThePoint)
{
    const KroZRegion2D region = ChromaPlane();
    EXPECT_TRUE(region.Contains(0, 0));
    EXPECT_FALSE(region.Contains(1, 0));
    EXPECT_FALSE(region.Contains(0, 1));
    EXPECT_TRUE(region.Contains(-128, -128));  // byte 0, bit 0
    EXPECT_FALSE(region.Contains(127, 127));
}

// Points outside the rectangle, or beyond a mask shorter than its geometry, are not contained.
TEST(KroZRegion2D, ContainsStaysInsideTheMask)
{
    const KroZRegion2D region = MakeRegion(8, 2, 0, 0, 1, {{0, 0}, {0, 1}});
    EXPECT_TRUE(region.Contains(0, 1));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{8, 0}, {-1, 0}, {0, 2}, {0, -1}, {-8, 1}, {2147483647, 0},
                                                        {-2147483647 - 1, -2147483647 - 1}})
        EXPECT_FALSE(region.Contains(x, y)) << x << "," << y;
    KroZRegion2D shortMask = MakeRegion(8, 2, 0, 0, 1, {{0, 0}});
    shortMask.m_nHeight = 100;
    EXPECT_FALSE(shortMask.Contains(0, 50));
    const KroZRegion2D empty;
    EXPECT_FALSE(empty.Contains(0, 0));
}

TEST(KroZRegion2D, EqualityAndCopy)
{
    const KroZRegion2D region = ChromaPlane();
    KroZRegion2D copy;
    ASSERT_EQ(copy.CopyFrom(region), 0);
    EXPECT_TRUE(copy.IsEqualTo(region));
    EXPECT_TRUE(copy.Contains(0, 0));
    EXPECT_NE(copy.m_Mask.m_pBuffer, region.m_Mask.m_pBuffer);

    KroZRegion2D otherStride = ChromaPlane();
    otherStride.m_nStride = 33;
    EXPECT_FALSE(otherStride.IsEqualTo(region));
    KroZRegion2D otherBit = MakeRegion(256, 256, 128, 128, 32, {{128, 128}});
    EXPECT_FALSE(otherBit.IsEqualTo(region));
    EXPECT_TRUE(KroZRegion2D().IsEqualTo(KroZRegion2D()));

    // Copying from an empty region changes nothing, geometry included.
    ASSERT_EQ(copy.CopyFrom(KroZRegion2D()), 0);
    EXPECT_TRUE(copy.IsEqualTo(region));
    ASSERT_EQ(copy.CopyFrom(copy), 0);
    EXPECT_TRUE(copy.IsEqualTo(region));
}

TEST(KroZRegion2D, OutputAsRGBOfATwoByOneRegion)
{
    PlatformFileTempTree tree;
    const KroZRegion2D region = MakeRegion(2, 1, 0, 0, 1, {{1, 0}});
    const KroZFileSpecify4html sizeFile(tree.Path("size.txt").c_str());
    const KroZFileSpecify4html imageFile(tree.Path("image.rgb").c_str());
    tree.WriteFile("image.rgb", "an older, longer file that must be replaced");
    ASSERT_EQ(region.OutputAsRGB(sizeFile, imageFile, 0), 0);
    EXPECT_EQ(tree.ReadFile("size.txt"), "2 1 0 0\n");
    EXPECT_EQ(tree.ReadFile("image.rgb"), std::string("\xFF\x00\x00\xFF\xFF\xFF", 6));
}

TEST(KroZRegion2D, OutputAsRGBFlipsAndDrawsTheAxes)
{
    PlatformFileTempTree tree;
    // 3 x 2, origin (1, 0): column 1 and row 0 are the axes; mask bit (2, 1) set.
    const KroZRegion2D region = MakeRegion(3, 2, 1, 0, 1, {{2, 1}});
    const KroZFileSpecify4html sizeFile(tree.Path("size.txt").c_str());
    const KroZFileSpecify4html imageFile(tree.Path("image.rgb").c_str());
    const std::string row0("\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00", 9);
    const std::string row1("\x00\x00\x00\xFF\x00\x00\xFF\xFF\xFF", 9);
    ASSERT_EQ(region.OutputAsRGB(sizeFile, imageFile, 0), 0);
    EXPECT_EQ(tree.ReadFile("image.rgb"), row0 + row1);
    ASSERT_EQ(region.OutputAsRGB(sizeFile, imageFile, 1), 0);
    EXPECT_EQ(tree.ReadFile("image.rgb"), row1 + row0);
    EXPECT_EQ(tree.ReadFile("size.txt"), "3 2 0 0\n");
}

TEST(KroZRegion2D, OutputAsRGBFailures)
{
    PlatformFileTempTree tree;
    const KroZRegion2D region = MakeRegion(2, 1, 0, 0, 1, {{1, 0}});
    const KroZFileSpecify4html goodSize(tree.Path("size.txt").c_str());
    const KroZFileSpecify4html goodImage(tree.Path("image.rgb").c_str());
    const KroZFileSpecify4html missingFolder(tree.Path("no/such/folder/file").c_str());
    EXPECT_EQ(region.OutputAsRGB(missingFolder, goodImage, 0), -2);
    EXPECT_FALSE(tree.Exists("image.rgb"));
    EXPECT_EQ(region.OutputAsRGB(goodSize, missingFolder, 0), -3);
    EXPECT_EQ(tree.ReadFile("size.txt"), "2 1 0 0\n");

    // A size whose bytes cannot be counted or written in one transfer.
    KroZRegion2D huge = MakeRegion(2, 1, 0, 0, 1, {});
    huge.m_nWidth = 2147483647;
    huge.m_nHeight = 2147483647;
    EXPECT_EQ(huge.OutputAsRGB(goodSize, goodImage, 0), -3);
    EXPECT_EQ(tree.ReadFile("size.txt"), "2147483647 2147483647 0 0\n");
    huge.m_nWidth = -1;
    EXPECT_EQ(huge.OutputAsRGB(goodSize, goodImage, 0), -3);
}

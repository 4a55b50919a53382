#include "KroYWinTypes.h"

#include <cstddef>
#include <gtest/gtest.h>

TEST(KroYWinTypes, RecordLayouts)
{
    EXPECT_EQ(sizeof(tagSIZE), 8u);
    EXPECT_EQ(sizeof(tagRECT), 32u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biWidth), 4u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biPlanes), 20u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biXPelsPerMeter), 32u);
    EXPECT_EQ(offsetof(BITMAPINFO, bmiColors), 56u);
}

TEST(KroYWinTypes, CSizeFromPackedValues)
{
    struct Case {
        unsigned long packed;
        int cx;
        int cy;
    };
    const Case cases[] = {
        {0x00020003ul, 2, 3},
        {0xFFFF0001ul, -1, 1},
        {0x0001FFFEul, 1, -2},
        {0x123400050006ul, 5, 6},  // only the low 32 bits count
    };
    for (const Case& c : cases) {
        const CSize size(c.packed);
        EXPECT_EQ(size.cx, c.cx) << std::hex << c.packed;
        EXPECT_EQ(size.cy, c.cy) << std::hex << c.packed;
    }
}

TEST(KroYWinTypes, CSizeArithmetic)
{
    CSize size(3, 4);
    EXPECT_TRUE(size == CSize(3, 4));
    EXPECT_TRUE(size != CSize(3, 5));
    EXPECT_TRUE(size + CSize(1, 1) == CSize(4, 5));
    EXPECT_TRUE(size - CSize(1, 6) == CSize(2, -2));
    EXPECT_TRUE(-size == CSize(-3, -4));
    size += CSize(10, 20);
    EXPECT_TRUE(size == CSize(13, 24));
    size -= CSize(3, 4);
    EXPECT_TRUE(size == CSize(10, 20));
    const CPoint sum = size + tagPOINT{1, 2};
    const CPoint difference = size - tagPOINT{1, 2};
    EXPECT_EQ(sum.x, 11);
    EXPECT_EQ(sum.y, 22);
    EXPECT_EQ(difference.x, 9);
    EXPECT_EQ(difference.y, 18);
    EXPECT_TRUE(CSize(tagPOINT{7, 8}) == CSize(7, 8));
    EXPECT_TRUE(CSize() == CSize(0, 0));
}

#include "CBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "CFont.h"
#include "CPalette.h"

namespace {

TEST(CBitmap, RowBytesAndRecord)
{
    struct Case {
        int width, height;
        unsigned bits;
        int64_t rowBytes;
    };
    const Case cases[] = {
        {10, 5, 24, 32}, {10, 5, 1, 12}, {10, 5, 4, 12}, {10, 5, 32, 40}, {3, 2, 16, 8},
        {-10, 5, 24, 32}, {10, -20, 8, 12}, {0, 0, 24, 0}, {1, 1, 48, 8},
    };
    for (const Case& c : cases) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(c.width, c.height, 1, c.bits, nullptr));
        tagBITMAP* info = nullptr;
        EXPECT_TRUE(bitmap.GetInfo(&info));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->bmType, 0);
        EXPECT_EQ(info->bmWidth, c.width);
        EXPECT_EQ(info->bmHeight, c.height);
        EXPECT_EQ(info->bmWidthBytes, c.rowBytes) << c.width << "x" << c.bits;
        EXPECT_EQ(info->bmPlanes, 1);
        EXPECT_EQ(info->bmBitsPixel, c.bits);
        EXPECT_EQ(info->bmBits, bitmap.GetBaseAddress());
        ASSERT_NE(bitmap.GetBaseAddress(), nullptr);
        // Every row of the memory is there (AddressSanitizer checks the extent).
        const int rows = c.height < 0 ? -c.height : c.height;
        if (rows != 0 && c.rowBytes != 0)
            std::memset(bitmap.GetBaseAddress(), 0xA5, size_t(rows) * size_t(c.rowBytes));
    }
}

TEST(CBitmap, HandlesAreTheObjects)
{
    CBitmap bitmap;
    CPalette palette;
    CFont font;
    EXPECT_EQ(bitmap.m_hSelf, &bitmap);
    EXPECT_EQ(palette.m_hSelf, &palette);
    EXPECT_EQ(font.m_hSelf, &font);
    EXPECT_EQ(bitmap.GetBaseAddress(), nullptr);
    EXPECT_FALSE(palette.CreatePalette(nullptr));
    EXPECT_TRUE(font.CreateFontIndirect(nullptr));
    EXPECT_EQ(font.GetLogFont(nullptr), 0);
}

TEST(CBitmap, IndirectCreationAndFromHandle)
{
    tagBITMAP request{7, 0x100000000LL + 4, -3, 999, 1, 24, nullptr};  // only the low 32 bits count
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmapIndirect(&request));
    tagBITMAP* info = nullptr;
    bitmap.GetInfo(&info);
    EXPECT_EQ(info->bmWidth, 4);
    EXPECT_EQ(info->bmHeight, -3);
    EXPECT_EQ(info->bmWidthBytes, 12);
    EXPECT_EQ(info->bmType, 0);
    EXPECT_FALSE(bitmap.CreateBitmapIndirect(nullptr));

    EXPECT_EQ(CBitmap::FromHandle(nullptr), nullptr);
    std::unique_ptr<CBitmap> copy(CBitmap::FromHandle(&bitmap));
    ASSERT_NE(copy, nullptr);
    tagBITMAP* copyInfo = nullptr;
    copy->GetInfo(&copyInfo);
    EXPECT_EQ(copyInfo->bmWidth, 4);
    EXPECT_EQ(copyInfo->bmHeight, -3);
    EXPECT_EQ(copyInfo->bmBitsPixel, 24);
    EXPECT_NE(copy->GetBaseAddress(), nullptr);
    EXPECT_NE(copy->GetBaseAddress(), bitmap.GetBaseAddress());
}

TEST(CBitmap, ImpossibleSizesFailAndKeepTheEarlierBitmap)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 3, 1, 8, nullptr));
    void* earlier = bitmap.GetBaseAddress();
    EXPECT_FALSE(bitmap.CreateBitmap(INT_MAX, INT_MIN, 4, 65535, nullptr));
    EXPECT_EQ(bitmap.GetBaseAddress(), earlier);
    // The record still describes the memory it points at, not the refused request.
    tagBITMAP* info = nullptr;
    ASSERT_TRUE(bitmap.GetInfo(&info));
    EXPECT_EQ(info->bmWidth, 2);
    EXPECT_EQ(info->bmHeight, 3);
    EXPECT_EQ(info->bmWidthBytes, 4);
    EXPECT_EQ(info->bmPlanes, 1);
    EXPECT_EQ(info->bmBitsPixel, 8);
}

} // namespace

#include "KroMBitmapContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

bool EveryPixelIs(const KroMBitmapContext& c, const uint8_t (&bytes)[4])
{
    for (int32_t i = 0; i < c.m_nWidth * c.m_nHeight; ++i)
        if (std::memcmp(c.m_PixelBuffer.m_pBuffer + 4 * i, bytes, 4) != 0)
            return false;
    return true;
}

} // namespace

TEST(KroMBitmapContextTest, FillRecordsLandUnchangedInTheEngineLayout)
{
    const _KROZPIXEL32 fill = {10, 20, 30, 40};
    std::unique_ptr<KroMBitmapContext> c(KroMBitmapContext::CreateBitmapContext(3, 2, &fill, nullptr));
    ASSERT_TRUE(c);
    ASSERT_NE(c->m_pCGContext, nullptr);
    EXPECT_EQ(c->m_nWidth, 3);
    EXPECT_EQ(c->m_nHeight, 2);
    EXPECT_TRUE(EveryPixelIs(*c, {10, 20, 30, 40}));
    // The context draws into the same bytes, top row first: y-up row 1 is memory row 0.
    CGContextSetRGBFillColor(c->m_pCGContext, 1.0, 0.0, 0.0, 1.0);
    CGContextFillRect(c->m_pCGContext, CGRectMake(0, 1, 1, 1));
    CGContextFlush(c->m_pCGContext);
    const uint8_t red[4] = {0, 0, 255, 255};
    EXPECT_EQ(std::memcmp(c->m_PixelBuffer.m_pBuffer, red, 4), 0);
    EXPECT_EQ(std::memcmp(c->m_PixelBuffer.m_pBuffer + 12, &fill, 4), 0);
}

TEST(KroMBitmapContextTest, RefusedSizesLeaveNoPixelsNorContext)
{
    struct Case {
        int32_t width, height;
    };
    for (const Case& s : {Case{0, 10}, Case{10, 0}, Case{-1, 10}, Case{10, -5}, Case{40000, 40000},
                          Case{32768, 1}, Case{32767, 32767}}) {
        KroMBitmapContext c;
        EXPECT_EQ(c.Init(s.width, s.height, nullptr), -1) << s.width << "x" << s.height;
        EXPECT_EQ(c.m_PixelBuffer.m_pBuffer, nullptr);
        EXPECT_EQ(c.m_pCGContext, nullptr);
        EXPECT_EQ(c.m_nWidth, s.width);
        EXPECT_EQ(c.m_nHeight, s.height);
        EXPECT_EQ(KroMBitmapContext::CreateBitmapContext(s.width, s.height, nullptr, nullptr), nullptr);
    }
}

TEST(KroMBitmapContextTest, CopiesCarryPixelsAndNeverAContext)
{
    const _KROZPIXEL32 fill = {1, 2, 3, 4};
    std::unique_ptr<KroMBitmapContext> full(KroMBitmapContext::CreateBitmapContext(4, 5, &fill, nullptr));
    ASSERT_TRUE(full);

    KroMBitmapContext copy(*full);
    EXPECT_EQ(copy.m_pCGContext, nullptr);
    EXPECT_EQ(copy.m_nWidth, 4);
    EXPECT_EQ(copy.m_nHeight, 5);
    EXPECT_NE(copy.m_PixelBuffer.m_pBuffer, full->m_PixelBuffer.m_pBuffer);
    EXPECT_TRUE(EveryPixelIs(copy, {1, 2, 3, 4}));

    KroMBitmapContext assigned;
    ASSERT_EQ(assigned.Init(2, 2, nullptr), 0);
    assigned = *full;
    EXPECT_EQ(assigned.m_pCGContext, nullptr);
    EXPECT_TRUE(EveryPixelIs(assigned, {1, 2, 3, 4}));

    // Assigning itself drops the context but keeps the pixels.
    *full = *full;
    EXPECT_EQ(full->m_pCGContext, nullptr);
    EXPECT_EQ(full->m_nWidth, 4);
    EXPECT_TRUE(EveryPixelIs(*full, {1, 2, 3, 4}));

    // An empty object assigned releases the context and the pixels.
    std::unique_ptr<KroMBitmapContext> other(KroMBitmapContext::CreateBitmapContext(3, 3, &fill, nullptr));
    *other = KroMBitmapContext();
    EXPECT_EQ(other->m_pCGContext, nullptr);
    EXPECT_EQ(other->m_PixelBuffer.m_pBuffer, nullptr);
    EXPECT_EQ(other->m_nWidth, 0);
    EXPECT_EQ(other->m_nHeight, 0);
}

TEST(KroMBitmapContextTest, SecondInitReplacesContextAndPixels)
{
    KroMBitmapContext c;
    ASSERT_EQ(c.Init(8, 8, nullptr), 0);
    ASSERT_EQ(c.Init(3, 2, nullptr), 0);
    EXPECT_EQ(c.m_PixelBuffer.m_BufferSize, 3 * 4 * 2);
    EXPECT_EQ(CGBitmapContextGetWidth(c.m_pCGContext), 3u);
    EXPECT_EQ(CGBitmapContextGetData(c.m_pCGContext), c.m_PixelBuffer.m_pBuffer);
    EXPECT_EQ(c.Init(0, 2, nullptr), -1);
    EXPECT_EQ(c.m_pCGContext, nullptr);
}

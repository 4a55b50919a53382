#include "KroMCGTextDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CDC.h"
#include "KroMBitmapContext.h"
#include "PinnedFonts.h"

class KroMCGTextDrawerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PinDejaVuFonts(); }
    void SetUp() override { m_previous = KroMCGTextDrawer::Install(); }
    void TearDown() override { KroYBase::SetTextDrawer(m_previous); }

    KroYBaseTextDrawer* m_previous = nullptr;
};

TEST_F(KroMCGTextDrawerTest, WidthsAreTheFacesAdvancesAtTheHeight)
{
    const int expected = int(std::trunc(SumOfAdvances("DejaVuSans.ttf", U"0123", 20.0)));
    EXPECT_EQ(KroYBase::GetTextWidth(nullptr, KroZString("0123"), 20, KroZString("DejaVu Sans")), expected);
    // An unknown face measures in the system face.
    EXPECT_EQ(KroYBase::GetTextWidth(nullptr, KroZString("0123"), 20, KroZString("No Such Face")), expected);
    EXPECT_EQ(KroYBase::GetTextWidth(nullptr, KroZString("0123"), 0, KroZString("DejaVu Sans")), -1);
}

TEST_F(KroMCGTextDrawerTest, TextHangsFromItsPointUpRightInEitherSpace)
{
    for (bool flipped : {false, true}) {
        const _KROZPIXEL32 clear = {0, 0, 0, 0};
        std::unique_ptr<KroMBitmapContext> bitmap(KroMBitmapContext::CreateBitmapContext(60, 40, &clear, nullptr));
        CGContextRef context = bitmap->m_pCGContext;
        if (flipped) {
            CGContextTranslateCTM(context, 0, 40);
            CGContextScaleCTM(context, 1, -1);
        }
        CDC dc(nullptr, context, nullptr);
        // y 30 from the bottom is y 10 from the top.
        KroYBase::StringOut(&dc, 5, flipped ? 10 : 30, "0", 0x0000FF, 12, 400, 1, "DejaVu Sans", 0, -1);
        CGContextFlush(context);
        int top = 40, bottom = -1, left = 60;
        for (int row = 0; row < 40; ++row) {
            for (int x = 0; x < 60; ++x) {
                const uint8_t* p = bitmap->m_PixelBuffer.m_pBuffer + (row * 60 + x) * 4;
                if (p[3] < 128)
                    continue;
                EXPECT_EQ(p[0], 0);
                EXPECT_EQ(p[1], 0);
                top = std::min(top, row), bottom = std::max(bottom, row), left = std::min(left, x);
            }
        }
        // Upright: a "0" is taller than wide and starts right of the point, below the top.
        EXPECT_GE(top, 10) << flipped;
        // The baseline is the ascent (12) below the top.
        EXPECT_LE(bottom, 10 + 12) << flipped;
        EXPECT_GE(bottom, 10 + 10) << flipped;
        EXPECT_GT(bottom - top, 6) << flipped;
        EXPECT_GE(left, 5) << flipped;
    }
}

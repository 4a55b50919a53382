#include "IconServices.h"

#include <gtest/gtest.h>

#include <string>

#include "TestData.h"

TEST(IconServicesTest, PngFilesBecomeIconsAndOtherBytesDoNot)
{
    IconRef icon = nullptr;
    const char notPng[] = "\x89PNG\r\n\x1a\n but then nothing";
    EXPECT_EQ(GetIconRefFromPNGData(notPng, sizeof notPng, &icon), paramErr);
    EXPECT_EQ(icon, nullptr);
    // A header asking for 30000 x 30000 pixels is refused before they are allocated.
    const unsigned char huge[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetIconRefFromPNGData(huge, sizeof huge, &icon), paramErr);
    EXPECT_EQ(GetIconRefFromPNGFile("/nonexistent/icon.png", &icon), fnfErr);
    if (!TestDataPresent({"basn3p08.png"}))
        GTEST_SKIP();
    ASSERT_EQ(GetIconRefFromPNGFile(TestDataPath("basn3p08.png").c_str(), &icon), noErr);
    CGContextRef context = CGBitmapContextCreate(nullptr, 8, 8, 8, 0, nullptr, kCGBitmapNativeARGB32);
    const CGRect rect = CGRectMake(0, 0, 8, 8);
    EXPECT_EQ(PlotIconRefInContext(context, &rect, kAlignNone, kTransformNone, nullptr, kPlotIconRefNormalFlags, icon),
              noErr);
    EXPECT_EQ(PlotIconRefInContext(context, &rect, 1, kTransformNone, nullptr, 0, icon), paramErr);
    CGContextRelease(context);
    EXPECT_EQ(ReleaseIconRef(icon), noErr);
}

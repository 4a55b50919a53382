#include "KroZTccbConvertBase.h"

#include <gtest/gtest.h>

#include "KroZColorConvert.h"
#include "KroZTccbToolsTestSupport.h"

using namespace toolstest;
using tccbtest::Store;

TEST(KroZTccbConvert64to32, TargetDefaultColourAndConversion)
{
    Store store(8 << 20, kBlockBytes);
    const uint8_t grey[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    KroZTccb* src = store.New(8, grey, 8);
    KroZTccbConvert64to32 conversion;
    KroZTccb* target = conversion.CreateTccbTarget(src);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetPixelBytes(), 4);
    EXPECT_EQ(At(*target, 3, 3), Word(0, 0, 0, 255)) << "opaque black without a colour conversion";
    KroZRect done(1, 1, 1, 1);
    EXPECT_EQ(conversion.ConvertTccb(target, src, KroZRect(0, 0, 2, 2), &done), -1);

    const KroZColorConvert convert = GammaScale();
    ASSERT_EQ(conversion.SetConvert(&convert), 0);
    KroZTccb* zero = store.New(8);
    KroZTccb* converted = conversion.CreateTccbTarget(zero);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(At(*converted, 100, 100), Word(convert.ConvertTo32(_KROZPIXEL64{0, 0, 0, 0})));

    FillWide(*zero, KroZRect(0, 0, 2, 2));
    ASSERT_EQ(conversion.ConvertTccb(converted, zero, KroZRect(1, 1, 2, 2), &done), 0);
    EXPECT_TRUE(SameRect(done, KroZRect(0, 0, 32, 32)));
    EXPECT_EQ(At(*converted, 1, 1), Word(convert.ConvertTo32(Wide(1, 1))));
    EXPECT_EQ(conversion.WriteTo(nullptr), -1);
    EXPECT_EQ(conversion.ReadFrom(nullptr), -1);
}

TEST(KroZTccbConvert64to32, BaseCopiesAndReportsTheRectangle)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* src = store.New(4);
    Write(*src, KroZRect(0, 0, 40, 40), Numbered(KroZRect(0, 0, 40, 40)));
    KroZTccbConvertBase base;
    KroZTccb* target = base.CreateTccbTarget(src);
    ASSERT_NE(target, nullptr);
    KroZRect done;
    ASSERT_EQ(base.ConvertTccb(target, src, KroZRect(3, 4, 35, 9), &done), 0);
    EXPECT_TRUE(SameRect(done, KroZRect(3, 4, 35, 9)));
    EXPECT_EQ(Read(*target, KroZRect(3, 4, 35, 9)), Numbered(KroZRect(3, 4, 35, 9)));
    EXPECT_EQ(At(*target, 2, 4), 0u);
}

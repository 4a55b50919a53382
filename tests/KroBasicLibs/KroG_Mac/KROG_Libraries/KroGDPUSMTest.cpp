#include "KroGDPUSM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"

namespace {

constexpr double kDefaultThreshold = 0.00392156862745098;

TEST(KroGDPUSMTest, NewValueHoldsTheDefaults)
{
    KroGDPUSM usm;
    EXPECT_EQ(usm.m_bValid, 1);
    EXPECT_TRUE(usm.m_strTitle.IsEmpty());
    EXPECT_EQ(usm.m_Fact, 0);
    EXPECT_EQ(usm.m_Radius, 0.6);
    EXPECT_NEAR(usm.m_Threshold, kDefaultThreshold, 1e-17);
}

TEST(KroGDPUSMTest, BareSectionReadJudgesEachKey)
{
    struct Case {
        const char* factor;
        const char* radius;
        const char* threshold;
        int fact;
        double rad;
        double thr;
    } const cases[] = {
        {"-1", "0.1", "2", 0, 0.6, kDefaultThreshold},
        {"501", "5", "1", 0, 5.0, 1.0},
        {"500", "0.2", "0", 500, 0.2, 0.0},
        {nullptr, "1.5", nullptr, 0, 1.5, kDefaultThreshold},
        {"abc", "nan", "-0.5", 0, 0.6, kDefaultThreshold},
    };
    for (Case const& c : cases) {
        KroZIniFileIOSection section;
        if (c.factor)
            section.SetItem("FACTOR", c.factor, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        if (c.radius)
            section.SetItem("RADIUS", c.radius, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        if (c.threshold)
            section.SetItem("THRESHOLD", c.threshold, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        KroGDPUSM usm;
        usm.m_bValid = 0;
        EXPECT_EQ(usm.Read(&section), 0);
        EXPECT_EQ(usm.m_bValid, 1);
        EXPECT_EQ(usm.m_Fact, c.fact) << c.factor;
        EXPECT_DOUBLE_EQ(usm.m_Radius, c.rad) << c.radius;
        EXPECT_DOUBLE_EQ(usm.m_Threshold, c.thr) << c.threshold;
    }
}

TEST(KroGDPUSMTest, NamedFormsRoundTripAndReportAMissingSection)
{
    KroGDPUSM usm;
    usm.m_Fact = 120;
    usm.m_Radius = 1.25;
    usm.m_Threshold = 10.0 / 255.0;
    KroZIniFileIO io;
    ASSERT_EQ(usm.Write(&io, "USM_FOR_PRINTING"), 0);
    KroZString text;
    ASSERT_EQ(io.SearchItem("USM_FOR_PRINTING", "FACTOR", &text, nullptr, nullptr), 0);
    EXPECT_STREQ(text, "120");
    ASSERT_EQ(io.SearchItem("USM_FOR_PRINTING", "RADIUS", &text, nullptr, nullptr), 0);
    EXPECT_STREQ(text, "1.25");
    io.SetItem("USM_FOR_PRINTING", "Title", "Fine");

    KroGDPUSM back;
    EXPECT_EQ(back.Read(&io, "usm_for_printing"), 0);
    EXPECT_EQ(back, usm);
    EXPECT_STREQ(back.m_strTitle, "Fine");

    KroGDPUSM missing;
    missing.m_Fact = 7;
    EXPECT_EQ(missing.Read(&io, "USM_FOR_BATCH_DEVELOPING"), -25002);
    EXPECT_EQ(missing.m_bValid, 0);
    EXPECT_EQ(missing.m_Fact, 7);

    // A value without values writes no section, but its bare form still writes the keys.
    KroZIniFileIO empty;
    EXPECT_EQ(missing.Write(&empty, "USM_FOR_BATCH_DEVELOPING"), 0);
    EXPECT_EQ(empty.GetSectionNum(), 0);
    KroZIniFileIOSection bare;
    EXPECT_EQ(missing.Write(bare), 0);
    EXPECT_EQ(bare.GetItemNum(), 3);
}

TEST(KroGDPUSMTest, EqualityUsesTheToleranceAndIgnoresTheTitle)
{
    KroGDPUSM a;
    KroGDPUSM b;
    b.m_strTitle = "other";
    b.m_Radius = 0.6 * (1 + 1e-12);
    EXPECT_EQ(a, b);
    b.m_Radius = 0.6 * (1 + 1e-8);
    EXPECT_NE(a, b);
    b = a;
    b.m_bValid = 0;
    EXPECT_NE(a, b);
}

TEST(KroGDPUSMTest, UserInterfaceRules)
{
    KroGDPUSM usm;
    struct Case {
        int fact;
        double radius;
        int threshold;
        int expectFact;
        double expectRadius;
        int expectThreshold;
    } const cases[] = {
        {500, 5.0, 255, 500, 5.0, 255},
        {0, 0.2, 0, 0, 0.2, 0},
        {-1, 0.19, -1, 0, 0.2, 0},
        {501, 5.01, 256, 0, 0.2, 0},
        {10, std::numeric_limits<double>::quiet_NaN(), 128, 10, 0.2, 128},
    };
    for (Case const& c : cases) {
        KroGDPUSM::SetUsmFact(&usm, c.fact);
        KroGDPUSM::SetUsmRadius(&usm, c.radius);
        KroGDPUSM::SetUsmThreshold(&usm, c.threshold);
        EXPECT_EQ(KroGDPUSM::GetUsmFact(&usm), c.expectFact);
        EXPECT_EQ(KroGDPUSM::GetUsmRadius(&usm), c.expectRadius);
        EXPECT_EQ(KroGDPUSM::GetUsmThreshold(&usm), c.expectThreshold);
    }
    usm.m_Threshold = 0.5;
    EXPECT_EQ(KroGDPUSM::GetUsmThreshold(&usm), 128);
    usm.m_Threshold = 1e300;
    EXPECT_EQ(KroGDPUSM::GetUsmThreshold(&usm), std::numeric_limits<int>::max());
    usm.m_Threshold = -1e300;
    EXPECT_EQ(KroGDPUSM::GetUsmThreshold(&usm), std::numeric_limits<int>::min());
}

}  // namespace

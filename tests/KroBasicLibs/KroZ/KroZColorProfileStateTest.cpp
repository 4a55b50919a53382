// Settings of the develop colour profile: defaults, stage setters and what they invalidate.

#include <gtest/gtest.h>

#include <cmath>

#include "ColorVectorTestSupport.h"
#include "CurveTestSupport.h"
#include "KroZColorProfile.h"

namespace {

// Input (B, G, R) through the combined linear matrix, as the pipeline applies it.
_KROZVECTOR3 ApplyLinear(const KroZColorProfile& p, const _KROZVECTOR3& in)
{
    return RowTimes(in, p.m_ConvertMatrix);
}

void ExpectVec(const _KROZVECTOR3& got, const _KROZVECTOR3& want, double tolerance)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got.v[c], want.v[c], tolerance) << "channel " << c;
}

void ExpectMatrix(const _KROZMATRIX3& got, const _KROZMATRIX3& want)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(got.v[i].v[j], want.v[i].v[j]) << i << "," << j;
}

const _KROZMATRIX3 kSingular = {{{{1, 2, 3}}, {{2, 4, 6}}, {{0, 1, 0}}}};
const _KROZMATRIX3 kScale2 = {{{{2, 0, 0}}, {{0, 2, 0}}, {{0, 0, 2}}}};

}  // namespace

TEST(KroZColorProfileState, NewProfileDefaults)
{
    const KroZColorProfile p;
    for (unsigned char flag : {p.m_bLinear, p.m_bNonLinear, p.m_bAfterNonLinear0, p.m_bAfterTone, p.m_bAfterGamma,
                               p.m_bAfterNonLinear1, p.m_bAvgToneMode, p.m_bFrontMatrix, p.m_bAfterMatrix,
                               p.m_bFirstTransform, p.m_bFirstOffset, p.m_bFinalMatrix, p.m_bFinalDither})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(p.m_PointxMax, 255.0);
    EXPECT_EQ(p.m_Gamma, 1.0);
    EXPECT_EQ(p.m_AfterExponent, 1.0);
    EXPECT_EQ(p.m_bToe, 1);
    EXPECT_EQ(p.m_nOverSampling, 1);
    EXPECT_EQ(p.m_nOutputMax, -1);
    EXPECT_EQ(p.m_ColorLimitLuminanceFact, -1);
    EXPECT_EQ(p.m_ColorLimitHighest, 2147483647);
    EXPECT_FALSE(p.IsCacheValid());
}

TEST(KroZColorProfileState, LinearStageSetters)
{
    KroZColorProfile p;
    ASSERT_EQ(p.SetLinearColorBalance(2, 1, 1.5, 1, 1), 0);
    const double k = 10.0 / 13.5;
    ExpectVec(p.m_LinearGain, Vec(1.5 * k, k, 2 * k), 1e-12);
    EXPECT_EQ(p.m_bLinear, 1);

    const double r2 = 2.0;
    const double b15 = 1.5;
    const double g1 = 1.0;
    const double g2 = 2.0;
    ASSERT_EQ(p.SetLinear(&KroZMatrix3::m_unit, &r2, &b15, &g1), 0);
    ASSERT_EQ(p.SetLinear(nullptr, nullptr, nullptr, &g2), 0);
    ExpectVec(p.m_LinearGain, Vec(3, 2, 4), 1e-12);
    double ratioR = 0;
    double ratioB = 0;
    double green = 0;
    p.GetLinear(nullptr, &ratioR, &ratioB, &green);
    EXPECT_DOUBLE_EQ(ratioR, 2.0);
    EXPECT_DOUBLE_EQ(ratioB, 1.5);
    EXPECT_DOUBLE_EQ(green, 2.0);

    ASSERT_EQ(p.SetLinearExposureBias(1), 0);
    ExpectVec(p.m_LinearGain, Vec(2, 2, 2), 1e-12);
    ExpectMatrix(p.m_LinearMatrix, KroZMatrix3::m_unit);
    EXPECT_EQ(p.m_bLinear, 1);

    ASSERT_EQ(p.SetLinearHueRotate(0), 0);
    EXPECT_EQ(p.m_bLinear, 0);
    ASSERT_EQ(p.SetLinearHueRotate(120), 0);
    ExpectVec(ApplyLinear(p, Vec(1, 0, 0)), Vec(0, 0, 1), 1e-12);
    ExpectVec(ApplyLinear(p, Vec(5, 5, 5)), Vec(5, 5, 5), 1e-12);

    const KroZMatrix3 before = p.m_LinearMatrix;
    const _KROZVECTOR3 zero = Vec(0, 0, 0);
    EXPECT_EQ(p.SetLinearMono(&zero), -1);
    ExpectMatrix(p.m_LinearMatrix, before);

    ASSERT_EQ(p.SetLinearSepia(), 0);
    ExpectVec(ApplyLinear(p, Vec(100, 100, 100)), Vec(100 * 168 / 432.0, 100 * 438 / 432.0, 100 * 690 / 432.0), 1e-9);
    // A zero tint sum fails after the mono step, which stays in place.
    EXPECT_EQ(p.SetLinearSepia(nullptr, &zero), -1);
    ExpectVec(ApplyLinear(p, Vec(10, 20, 30)), Vec(22, 22, 22), 1e-9);
}

TEST(KroZColorProfileState, GammaAndAfterGamma)
{
    KroZColorProfile p;
    ASSERT_EQ(p.SetAfterGamma(1.0 + 1e-12), 0);
    EXPECT_EQ(p.GetAfterGamma(), 1.0);
    EXPECT_EQ(p.m_bAfterGamma, 0);
    ASSERT_EQ(p.SetAfterGamma(1.5), 0);
    EXPECT_EQ(p.m_bAfterGamma, 1);
    EXPECT_EQ(p.SetAfterGamma(-0.5), -1);
    EXPECT_EQ(p.SetAfterGamma(std::nan("")), -1);
    EXPECT_EQ(p.GetAfterGamma(), 1.5);

    ASSERT_EQ(p.ResetAfterGamma(), 0);
    ASSERT_EQ(p.SetGamma(2.2), 0);
    EXPECT_NEAR(p.m_AfterExponent, 1 / 2.2, 1e-15);
    ASSERT_EQ(p.SetAfterGamma(1.1), 0);
    EXPECT_NEAR(p.m_AfterExponent, 0.5, 1e-15);
}

TEST(KroZColorProfileState, PointxMaxAndEnvironmentReachTheNonlinearSets)
{
    KroZColorProfile p;
    KroZColorNonlinear set;
    const Points knee = {{0, 0}, {100, 50}, {200, 255}};
    ASSERT_EQ(set.SetPoint(knee.data(), 3, nullptr, 0, nullptr, 0), 0);
    ASSERT_EQ(p.SetEnvironment(2.2, 4095.0, nullptr, 80.0, 2.0, 0.5, 1.5), 0);
    p.SetNonLinear(&set);
    p.SetAfterTone(&set);
    KroZColorNonlinear got;
    p.GetNonLinear(&got);
    EXPECT_EQ(got.m_RangePercent, 80.0);
    EXPECT_EQ(got.m_FullScale, 4095.0);
    EXPECT_EQ(got.m_RedMultiplier, 2.0);
    EXPECT_EQ(got.m_BlueMultiplier, 0.5);
    EXPECT_EQ(got.m_CommonMultiplier, 1.5);
    EXPECT_EQ(p.m_bNonLinear, 1);
    p.GetAfterTone(&got);
    EXPECT_EQ(got.m_RangePercent, 100.0);
    EXPECT_EQ(got.m_FullScale, 1.0);

    // The same maximum again keeps the tables but still reaches the sets.
    ASSERT_EQ(p.MakeUpConvertCacheInternal(nullptr, 0), 0);
    p.m_NonLinear.m_FullScale = 1.0;
    ASSERT_EQ(p.SetPointxMax(4095.0), 0);
    EXPECT_TRUE(p.IsCacheValid());
    EXPECT_EQ(p.m_NonLinear.m_FullScale, 4095.0);
    ASSERT_EQ(p.SetPointxMax(1023.0), 0);
    EXPECT_FALSE(p.IsCacheValid());
    EXPECT_EQ(p.m_AfterNonLinear1.m_FullScale, 1023.0);

    p.SetNonLinear(nullptr);
    EXPECT_EQ(p.m_bNonLinear, 0);
    EXPECT_EQ(p.m_NonLinear.m_Curve[0].GetPointNum(), 0);
}

TEST(KroZColorProfileState, MatrixSetters)
{
    KroZColorProfile p;
    EXPECT_EQ(p.SetFrontAfterMatrix(&kSingular, nullptr), -10101);
    EXPECT_EQ(p.m_bFrontMatrix, 0);
    ExpectMatrix(p.GetFrontMatrix(), KroZMatrix3::m_unit);
    ExpectMatrix(p.GetAfterMatrix(), KroZMatrix3::m_unit);

    ASSERT_EQ(p.SetFrontAfterMatrix(&kScale2, nullptr), 0);
    EXPECT_EQ(p.m_bFrontMatrix, 1);
    EXPECT_EQ(p.m_bAfterMatrix, 1);
    EXPECT_DOUBLE_EQ(p.GetAfterMatrix().v[1].v[1], 0.5);
    ASSERT_EQ(p.SetFrontAfterMatrix(nullptr, nullptr), 0);
    EXPECT_EQ(p.m_bFrontMatrix + p.m_bAfterMatrix, 0);

    const _KROZVECTOR3 zero = Vec(0, 0, 0);
    ASSERT_EQ(p.SetFirstTransform(&KroZMatrix3::m_unit, &zero), 0);
    EXPECT_EQ(p.m_bFirstTransform, 0);
    EXPECT_EQ(p.m_bFirstOffset, 0);
    const _KROZVECTOR3 offset = Vec(0.01, 0, 0);
    ASSERT_EQ(p.SetFirstTransform(&kScale2, &offset), 0);
    EXPECT_EQ(p.m_bFirstTransform, 1);
    EXPECT_EQ(p.m_bFirstOffset, 1);
}

TEST(KroZColorProfileState, CopiesTakeSettingsButNotTables)
{
    KroZColorProfile p;
    p.SetEnvironment(2.2, 4095.0, nullptr, 100.0, 1.0, 1.0, 1.0);
    p.SetLinearWhiteBalance(2.0, 1.5);
    p.m_nOutputMax = 255;
    ASSERT_EQ(p.MakeUpConvertCacheInternal(nullptr, 0), 0);

    const KroZColorProfile copy(p);
    EXPECT_FALSE(copy.IsCacheValid());
    EXPECT_EQ(copy.m_nOutputMax, 255);
    ExpectVec(copy.m_LinearGain, p.m_LinearGain, 0);
    ASSERT_EQ(copy.MakeUpConvertCacheInternal(nullptr, 0), 0);
    EXPECT_NE(copy.m_AfterTbl[0].m_pBuffer, p.m_AfterTbl[0].m_pBuffer);

    KroZColorProfile assigned;
    ASSERT_EQ(assigned.MakeUpConvertCacheInternal(nullptr, 0), 0);
    assigned = p;
    EXPECT_FALSE(assigned.IsCacheValid());
    EXPECT_EQ(assigned.m_PointxMax, 4095.0);
    EXPECT_NEAR(assigned.m_AfterExponent, 1 / 2.2, 1e-15);

    assigned.Init();
    EXPECT_EQ(assigned.m_PointxMax, 255.0);
    EXPECT_EQ(assigned.m_bLinear, 0);
    EXPECT_EQ(assigned.m_nOutputMax, -1);

    p.DisposeCache();
    EXPECT_FALSE(p.IsCacheValid());
    EXPECT_EQ(p.m_AfterTbl[0].m_pBuffer, nullptr);
}

TEST(KroZColorProfileState, SumAppliesTheOtherLinearStageFirst)
{
    KroZColorProfile first;
    first.SetLinearWhiteBalance(2.0, 0.5);
    KroZColorProfile second;
    second.SetLinearHueRotate(120);
    const KroZColorProfile sum = second + first;
    // Red doubled first, then rotated into green.
    ExpectVec(ApplyLinear(sum, Vec(0, 0, 1)), ApplyLinear(second, ApplyLinear(first, Vec(0, 0, 1))), 1e-12);
    ExpectVec(ApplyLinear(sum, Vec(0, 0, 1)), Vec(0, 2, 0), 1e-12);
    ExpectVec(sum.m_LinearGain, Vec(1, 1, 1), 0);
}

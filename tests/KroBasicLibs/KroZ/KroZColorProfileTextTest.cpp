// The profile's text form: linear stage and nonlinear curves.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CurveTestSupport.h"
#include "KroZColorProfile.h"
#include "KroZStorageMemory.h"

namespace {

std::string Write(const KroZColorProfile& p)
{
    KroZStorageMemoryWrite storage;
    EXPECT_EQ(p.WriteToTextFile(&storage), 0);
    return std::string(reinterpret_cast<const char*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

KROZSTATUS Read(KroZColorProfile& p, const std::string& text)
{
    KroZStorageMemBrowse storage(text.data(), static_cast<uint32_t>(text.size()));
    return p.ReadFromTextFile(&storage);
}

// Accepts the first `okWrites` writes, then fails every one with -10006.
class FailingStorage : public KroZStorageMemoryWrite {
public:
    explicit FailingStorage(int okWrites) : m_nLeft(okWrites) {}
    int16_t Write(void const* pSrc, int32_t& count) override
    {
        if (m_nLeft-- > 0)
            return KroZStorageMemoryWrite::Write(pSrc, count);
        count = 0;
        return -10006;
    }

private:
    int m_nLeft;
};

const char kUnitText[] = "Balance R:G:B=    1.000000,     1.000000,     1.000000\r\n"
                         "MatrixR R:G:B=    1.000000,     0.000000,     0.000000\r\n"
                         "MatrixG R:G:B=    0.000000,     1.000000,     0.000000\r\n"
                         "MatrixB R:G:B=    0.000000,     0.000000,     1.000000\r\n"
                         "NonLinearR=\t0\r\n"
                         "NonLinearG=\t0\r\n"
                         "NonLinearB=\t0\r\n";

}  // namespace

TEST(KroZColorProfileText, UnitProfileText)
{
    EXPECT_EQ(Write(KroZColorProfile()), kUnitText);
}

TEST(KroZColorProfileText, RoundTripToSixDecimals)
{
    KroZColorProfile p;
    p.SetEnvironment(2.2, 4095, nullptr, 100, 1, 1, 1);
    const _KROZMATRIX3 m = {{{{0.9123456, 0.1, -0.0123}}, {{0.05, 1.2345678, 0.2}}, {{-0.3, 0.0333333, 1.1}}}};
    const double ratioR = 1.8765432;
    const double ratioB = 1.3;
    const double green = 0.7;
    p.SetLinear(&m, &ratioR, &ratioB, &green);
    KroZColorNonlinear set;
    set.m_Curve[0] = Curve({{0, 0}, {0.3, 0.2512345}, {1, 1}}, 1);
    set.m_Curve[2] = Curve({{0, 0.01}, {1, 0.99}}, 1);
    p.SetNonLinear(&set);

    KroZColorProfile back;
    back.SetEnvironment(2.2, 4095, nullptr, 100, 1, 1, 1);
    ASSERT_EQ(Read(back, Write(p)), 0);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back.m_LinearMatrix.v[i].v[j], m.v[i].v[j], 5e-7) << i << "," << j;
        EXPECT_NEAR(back.m_LinearGain.v[i], p.m_LinearGain.v[i], 5e-7) << i;
        EXPECT_NEAR(back.m_ConvertMatrix.v[i].v[i], p.m_ConvertMatrix.v[i].v[i], 1e-5) << i;
        ASSERT_EQ(back.m_NonLinear.m_Curve[i].GetPointNum(), set.m_Curve[i].GetPointNum()) << i;
        for (int k = 0; k < set.m_Curve[i].GetPointNum(); ++k)
            EXPECT_NEAR(back.m_NonLinear.m_Curve[i].GetPoints()[k].y, set.m_Curve[i].GetPoints()[k].y, 5e-7);
    }
    EXPECT_EQ(back.m_bNonLinear, 1);
    EXPECT_EQ(back.m_bLinear, 1);
    EXPECT_EQ(back.m_NonLinear.m_FullScale, 4095.0);
}

TEST(KroZColorProfileText, KeysInAnyOrderAndCase)
{
    const std::string text = "matrixg r:g:b=9 9 9\r\n"
                             "BALANCE R:G:B=2,\t1 ,3\r\n"
                             "MatrixG R:G:B=0\t1\t0\r\n"
                             "MatrixB R:G:B=0.5 0 0.5\r\n"
                             "matrixr r:g:b=1, 0, 0\r\n"
                             "NonLinearR=\t2\r\n0\t0\r\n1\t0.5\r\nNonLinearG=\t0\r\nNonLinearB=\t0\r\n";
    KroZColorProfile p;
    ASSERT_EQ(Read(p, text), 0);
    EXPECT_EQ(p.m_LinearGain.v[2], 2.0);
    EXPECT_EQ(p.m_LinearGain.v[0], 3.0);
    // MatrixB lists the blue output's red, green and blue coefficients.
    EXPECT_EQ(p.m_LinearMatrix.v[2].v[0], 0.5);
    EXPECT_EQ(p.m_LinearMatrix.v[0].v[0], 0.5);
    EXPECT_EQ(p.m_LinearMatrix.v[2].v[2], 1.0);
    EXPECT_EQ(p.m_LinearMatrix.v[1].v[2], 0.0);
    // The repeated green line overwrote the first one.
    EXPECT_EQ(p.m_LinearMatrix.v[1].v[1], 1.0);
    EXPECT_EQ(p.m_LinearMatrix.v[2].v[1], 0.0);
    EXPECT_EQ(p.m_NonLinear.m_Curve[2].GetPointNum(), 2);
}

TEST(KroZColorProfileText, RefusedTextsLeaveTheProfileUnchanged)
{
    const std::string unit = kUnitText;
    const std::string curves = unit.substr(unit.find("NonLinearR"));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"comment first", "# saved profile\r\n" + unit},
        {"missing key", unit.substr(unit.find("MatrixR"))},
        {"two numbers", "Balance R:G:B=1, 2\r\n" + unit.substr(unit.find("MatrixR"))},
        {"curve key missing", unit.substr(0, unit.find("NonLinearR")) + curves.substr(curves.find("NonLinearG"))},
        {"point line short", unit.substr(0, unit.find("NonLinearR")) + "NonLinearR=\t2\r\n0\t0\r\n1\r\n"},
        {"end of text in the curves", unit.substr(0, unit.find("NonLinearB"))},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        KroZColorProfile p;
        p.SetLinearWhiteBalance(2.0, 0.5);
        const std::string before = Write(p);
        EXPECT_EQ(Read(p, c.text), -1) << c.name;
        EXPECT_EQ(Write(p), before) << c.name;
    }
}

TEST(KroZColorProfileText, WriteFailuresAreReported)
{
    KroZColorProfile p;
    for (int okWrites : {0, 2, 4, 5}) {
        FailingStorage storage(okWrites);
        EXPECT_EQ(p.WriteToTextFile(&storage), -10006) << okWrites;
    }
    EXPECT_EQ(p.WriteToTextFile(nullptr), -1);
}

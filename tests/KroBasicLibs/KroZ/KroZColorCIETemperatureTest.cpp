#include "KroZColorCIE.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

class KroZColorCIETemperature : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(KroZColorCIE::Init(), 0); }
};

_KROZVECTOR2 Row(int i) { return {KroZColorCIE::m_BlackBodyTbl[i][1], KroZColorCIE::m_BlackBodyTbl[i][2]}; }

// The calls a caller may make before the tables exist all fail.
bool AllFailBeforeInit()
{
    _KROZVECTOR2 uv{};
    double mired = 0.0;
    double duv = 0.0;
    double kelvin = 0.0;
    return !KroZColorCIE::m_bInit.load() && KroZColorCIE::Mired2uv(&uv, 100.0, 0.0) == -1 &&
           KroZColorCIE::uv2Mired(&mired, {0.2, 0.3}, &duv) == -1 &&
           KroZColorCIE::xy2Kelvin(&kelvin, {0.3127, 0.3290}, &duv) == -1 &&
           KroZColorCIE::CalcDeltaBlackBodyDaylight(&duv, 6500.0) == -1 &&
           KroZColorCIE::Str2KelvinDBB(&kelvin, &duv, "D65") == -1 && KroZColorCIE::Init() == 0 &&
           KroZColorCIE::Mired2uv(&uv, 100.0, 0.0) == 0;
}

// Parses under a comma-decimal locale for the calling thread; false when none is installed.
class CommaLocale {
public:
    CommaLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            m_locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            if (m_locale != static_cast<locale_t>(nullptr))
                break;
        }
        if (m_locale != static_cast<locale_t>(nullptr))
            m_previous = uselocale(m_locale);
    }
    ~CommaLocale()
    {
        if (m_locale != static_cast<locale_t>(nullptr)) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    bool Active() const { return m_locale != static_cast<locale_t>(nullptr); }

private:
    locale_t m_locale = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

} // namespace

// Run in a fresh process: the tables of this one are built by the fixture.
TEST(KroZColorCIETemperatureDeathTest, EverythingOnTheLocusFailsBeforeInit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(AllFailBeforeInit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(KroZColorCIE, KelvinMiredAndMDUnits)
{
    double v = 7.0;
    EXPECT_EQ(KroZColorCIE::Kelvin2Mired(&v, 5000.0), 0);
    EXPECT_EQ(v, 200.0);
    EXPECT_EQ(KroZColorCIE::Mired2Kelvin(&v, 250.0), 0);
    EXPECT_EQ(v, 4000.0);
    for (double bad : {0.0, -1.0, std::nan("")}) {
        v = 7.0;
        EXPECT_EQ(KroZColorCIE::Kelvin2Mired(&v, bad), -1);
        EXPECT_EQ(KroZColorCIE::Mired2Kelvin(&v, bad), -1);
        EXPECT_EQ(v, 7.0);
    }
    _KROZVECTOR2 md;
    ASSERT_EQ(KroZColorCIE::Mired2MD(&md, 200.0, 0.01), 0);
    EXPECT_DOUBLE_EQ(md.x, 200.0 * 0.219590162);
    EXPECT_DOUBLE_EQ(md.y, 0.01 * 662.3207097);
    EXPECT_EQ(KroZColorCIE::Mired2MD(nullptr, 200.0, 0.01), -1);
    double mired = 0.0, duv = 0.0, kelvin = 0.0;
    EXPECT_EQ(KroZColorCIE::MD2Mired(&mired, md, &duv), 0);
    EXPECT_NEAR(mired, 200.0, 1e-7);
    EXPECT_NEAR(duv, 0.01, 1e-10);
    EXPECT_EQ(KroZColorCIE::MD2Mired(nullptr, md, nullptr), 0);
    ASSERT_EQ(KroZColorCIE::Kelvin2MD(&md, 5000.0, 0.01), 0);
    EXPECT_EQ(KroZColorCIE::MD2Kelvin(&kelvin, md, &duv), 0);
    EXPECT_NEAR(kelvin, 5000.0, 1e-6);
    EXPECT_EQ(KroZColorCIE::Kelvin2MD(&md, 0.0, 0.01), -1);
    EXPECT_EQ(KroZColorCIE::Kelvin2MD(nullptr, 5000.0, 0.01), -1);
    // The distance is written before the mired is tested.
    duv = 7.0;
    kelvin = 7.0;
    EXPECT_EQ(KroZColorCIE::MD2Kelvin(&kelvin, {0.0, 1.0}, &duv), -1);
    EXPECT_EQ(kelvin, 7.0);
    EXPECT_DOUBLE_EQ(duv, 0.0015098425662289088);
    _KROZVECTOR2 uv;
    ASSERT_EQ(KroZColorCIE::uv2MDUV(&md, {0.2, 0.3}), 0);
    ASSERT_EQ(KroZColorCIE::MDUV2uv(&uv, md), 0);
    EXPECT_NEAR(uv.x, 0.2, 1e-10);
    EXPECT_NEAR(uv.y, 0.3, 1e-10);
    EXPECT_EQ(KroZColorCIE::uv2MDUV(nullptr, uv), -1);
    EXPECT_EQ(KroZColorCIE::MDUV2uv(nullptr, uv), -1);
}

TEST_F(KroZColorCIETemperature, TableEndsAndInitIsIdempotent)
{
    EXPECT_EQ(KroZColorCIE::m_BlackBodyTbl[64][0], 640.0);
    EXPECT_LT(KroZColorCIE::m_BlackBodyTbl[65][0], 0.0);
    EXPECT_EQ(KroZColorCIE::m_CrossingPoint.GetCount(), 64);
    EXPECT_EQ(KroZColorCIE::Init(), 0);
    EXPECT_EQ(KroZColorCIE::m_CrossingPoint.GetCount(), 64);
    // Every crossing point lies on both isotemperature lines, below the locus.
    for (int k = 0; k < 64; ++k) {
        const _KROZVECTOR2 c = KroZColorCIE::m_CrossingPoint.m_pBuffer[k];
        for (int row : {k, k + 1}) {
            const double t = KroZColorCIE::m_BlackBodyTbl[row][3];
            const _KROZVECTOR2 p = Row(row);
            EXPECT_NEAR((c.y - p.y) * t, c.x - p.x, 1e-9) << k;
            EXPECT_LT(c.y, p.y) << k;
        }
    }
}

TEST_F(KroZColorCIETemperature, Mired2uvOnTheTableAndAtItsEnds)
{
    struct Case {
        double mired;
        int16_t status;
        _KROZVECTOR2 expected;
    };
    const _KROZVECTOR2 mid{(Row(0).x + Row(1).x) / 2, (Row(0).y + Row(1).y) / 2};
    const Case cases[] = {
        {0.0, 0, Row(0)}, {5.0, 0, mid}, {150.0, 0, Row(15)}, {640.0, 0, Row(64)},
        {640.0001, -1, {}}, {-0.0001, -1, {}}, {NAN, -1, {}},
    };
    for (const Case& c : cases) {
        _KROZVECTOR2 uv{9.0, 9.0};
        EXPECT_EQ(KroZColorCIE::Mired2uv(&uv, c.mired, 0.0), c.status) << c.mired;
        if (c.status == 0) {
            EXPECT_NEAR(uv.x, c.expected.x, 1e-12) << c.mired;
            EXPECT_NEAR(uv.y, c.expected.y, 1e-12) << c.mired;
        } else {
            EXPECT_EQ(uv.x, 9.0);
        }
    }
    // A positive distance moves towards green, up in the diagram, and lands that far away.
    _KROZVECTOR2 onLocus, green;
    ASSERT_EQ(KroZColorCIE::Mired2uv(&onLocus, 153.8, 0.0), 0);
    ASSERT_EQ(KroZColorCIE::Mired2uv(&green, 153.8, 0.01), 0);
    EXPECT_GT(green.y, onLocus.y);
    EXPECT_NEAR(std::hypot(green.x - onLocus.x, green.y - onLocus.y), 0.01, 1e-12);
}

TEST_F(KroZColorCIETemperature, uv2MiredInvertsMired2uvOverAGrid)
{
    for (double mired = 0.0; mired <= 640.0; mired += 7.3) {
        for (double duv : {-0.03, -0.01, -0.002, 0.0, 0.003, 0.01, 0.03}) {
            _KROZVECTOR2 uv;
            ASSERT_EQ(KroZColorCIE::Mired2uv(&uv, mired, duv), 0);
            double m = -1.0, d = -1.0;
            ASSERT_EQ(KroZColorCIE::uv2Mired(&m, uv, &d), 0) << mired << " " << duv;
            EXPECT_NEAR(m, mired, 1e-6) << duv;
            EXPECT_NEAR(d, duv, 1e-9) << mired;
        }
    }
    double m = 0.0, d = 0.0;
    _KROZVECTOR2 uv;
    ASSERT_EQ(KroZColorCIE::Mired2uv(&uv, 153.8, 0.005), 0);
    ASSERT_EQ(KroZColorCIE::uv2Mired(&m, uv, &d), 0);
    EXPECT_NEAR(m, 153.8, 1e-9);
    EXPECT_NEAR(d, 0.005, 1e-12);
    // Far beyond the table's temperatures no segment takes the point.
    EXPECT_EQ(KroZColorCIE::uv2Mired(&m, {0.6, 0.35}, &d), -1);
    EXPECT_EQ(KroZColorCIE::uv2Mired(nullptr, Row(10), nullptr), 0);
}

TEST_F(KroZColorCIETemperature, IlluminantTemperatures)
{
    double kelvin = 0.0, duv = 0.0;
    ASSERT_EQ(KroZColorCIE::xy2Kelvin(&kelvin, {0.3127, 0.3290}, &duv), 0);
    EXPECT_NEAR(kelvin, 6506.0, 2.0);
    EXPECT_NEAR(duv, 0.0032, 0.0001);
    ASSERT_EQ(KroZColorCIE::xy2Kelvin(&kelvin, {0.4476, 0.4074}, &duv), 0);
    EXPECT_NEAR(kelvin, 2855.0, 2.0);
    EXPECT_NEAR(duv, 0.0, 0.0002);
    // Without a kelvin output the status of the search is all.
    EXPECT_EQ(KroZColorCIE::xy2Kelvin(nullptr, {0.3127, 0.3290}, &duv), 0);
    EXPECT_EQ(KroZColorCIE::xy2Kelvin(&kelvin, {1.5, 0.0}, &duv), -1);
    // The hottest row is 0 mired: the distance is written, the kelvin refused.
    duv = 7.0;
    kelvin = 7.0;
    EXPECT_EQ(KroZColorCIE::uv2Kelvin(&kelvin, Row(0), &duv), -1);
    EXPECT_EQ(kelvin, 7.0);
    EXPECT_NEAR(duv, 0.0, 1e-12);
    _KROZVECTOR2 xy;
    ASSERT_EQ(KroZColorCIE::Kelvin2xy(&xy, 6500.0, 0.0), 0);
    ASSERT_EQ(KroZColorCIE::xy2Mired(&kelvin, xy, &duv), 0);
    EXPECT_NEAR(kelvin, 1e6 / 6500.0, 1e-9);
    EXPECT_EQ(KroZColorCIE::Kelvin2uv(&xy, 0.0, 0.0), -1);
    EXPECT_EQ(KroZColorCIE::Kelvin2xy(&xy, -5.0, 0.0), -1);
}

TEST_F(KroZColorCIETemperature, DaylightRange)
{
    struct Case {
        double kelvin;
        int16_t xyStatus;
        int16_t deltaStatus;
    };
    const Case cases[] = {{2999.0, -1, 0}, {3000.0, 0, 0}, {7000.0, 0, 0}, {25000.0, 0, 0}, {25001.0, -1, -1}};
    for (const Case& c : cases) {
        _KROZVECTOR2 xy{9.0, 9.0};
        double delta = 9.0;
        EXPECT_EQ(KroZColorCIE::CalcxyDaylight(&xy, c.kelvin), c.xyStatus) << c.kelvin;
        EXPECT_EQ(KroZColorCIE::CalcDeltaBlackBodyDaylight(&delta, c.kelvin), c.deltaStatus) << c.kelvin;
        if (c.kelvin < 3000.0) {
            EXPECT_EQ(delta, 0.0);
        }
    }
    // 7000 K takes the high-temperature coefficients.
    _KROZVECTOR2 xy;
    ASSERT_EQ(KroZColorCIE::CalcxyDaylight(&xy, 7000.0), 0);
    const double a = 1000.0 / 7000.0;
    const double x = -2.0064 * a * a * a + 1.9018 * a * a + 0.24748 * a + 0.23704;
    EXPECT_NEAR(xy.x, x, 1e-15);
    EXPECT_NEAR(xy.y, -3.0 * x * x + 2.87 * x - 0.275, 1e-15);
    double delta = 0.0;
    ASSERT_EQ(KroZColorCIE::CalcDeltaBlackBodyDaylight(&delta, 6500.0), 0);
    EXPECT_NEAR(delta, 0.003, 0.0005);
    EXPECT_EQ(KroZColorCIE::CalcxyDaylight(&xy, NAN), -1);
}

TEST(KroZColorCIE, WDGFConversions)
{
    double t = 9.0, g = 9.0;
    EXPECT_EQ(KroZColorCIE::CalcuvDelta2WDGF(&t, &g, {0.0, 0.01}), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(g, 0.0);
    for (_KROZVECTOR2 bad : {_KROZVECTOR2{0.001, 0.0}, _KROZVECTOR2{-0.2, 0.0}, _KROZVECTOR2{-0.127390511496727, 0.0},
                             _KROZVECTOR2{NAN, 0.0}}) {
        t = 9.0;
        EXPECT_EQ(KroZColorCIE::CalcuvDelta2WDGF(&t, &g, bad), -1) << bad.x;
        EXPECT_EQ(t, 9.0);
    }
    EXPECT_EQ(KroZColorCIE::CalcuvDelta2WDGF(nullptr, &g, {-0.01, 0.0}), -1);
    const _KROZVECTOR2 offset{-0.02, 0.003};
    ASSERT_EQ(KroZColorCIE::CalcuvDelta2WDGF(&t, &g, offset), 0);
    EXPECT_GT(t, 0.0);
    _KROZVECTOR2 back;
    ASSERT_EQ(KroZColorCIE::CalcWDGF2uvDelta(&back, t, g), 0);
    EXPECT_NEAR(back.x, offset.x, 1e-14);
    EXPECT_NEAR(back.y, offset.y, 1e-14);
    EXPECT_EQ(KroZColorCIE::CalcWDGF2uvDelta(nullptr, t, g), -1);
    // T = 0 is no offset.
    ASSERT_EQ(KroZColorCIE::CalcWDGF2uvDelta(&back, 0.0, 1.5), 0);
    EXPECT_NEAR(back.x, 0.0, 1e-15);
    EXPECT_EQ(back.y, 0.0);

    const _KROZVECTOR2 reference{0.3127, 0.3290};
    _KROZVECTOR2 xy;
    ASSERT_EQ(KroZColorCIE::CalcWDGF2xy(&xy, reference, 500.0, 1.3), 0);
    ASSERT_EQ(KroZColorCIE::Calcxy2WDGF(&t, &g, xy, reference), 0);
    EXPECT_NEAR(t, 500.0, 1e-8);
    EXPECT_NEAR(g, 1.3, 1e-8);
    EXPECT_EQ(KroZColorCIE::Calcxy2WDGF(&t, &g, xy, {1.5, 0.0}), -1);
    EXPECT_EQ(KroZColorCIE::Calcxy2WDGF(&t, &g, {1.5, 0.0}, reference), -1);
    EXPECT_EQ(KroZColorCIE::CalcWDGF2xy(&xy, {1.5, 0.0}, 500.0, 1.0), -1);
}

TEST_F(KroZColorCIETemperature, DaylightFit)
{
    // Near the locus the point's own temperature and distance describe it.
    _KROZVECTOR2 uv;
    ASSERT_EQ(KroZColorCIE::Kelvin2uv(&uv, 6500.0, 0.005), 0);
    double t = 9.0, g = 9.0, kelvin = 0.0, duv = 0.0;
    ASSERT_EQ(KroZColorCIE::Calcuv2DaylightWDGF(&t, &g, &kelvin, &duv, uv, 100), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_NEAR(kelvin, 6500.0, 1e-6);
    EXPECT_NEAR(duv, 0.005, 1e-10);

    // A hot point needs the search; what it finds leads back to the point.
    ASSERT_EQ(KroZColorCIE::Kelvin2uv(&uv, 12000.0, 0.0), 0);
    ASSERT_EQ(KroZColorCIE::Calcuv2DaylightWDGF(&t, &g, &kelvin, &duv, uv, 100), 0);
    EXPECT_GT(t, 0.0);
    EXPECT_LE(t, 3000.0);
    EXPECT_GE(g, -2.0);
    EXPECT_LE(g, 2.0);
    _KROZVECTOR2 reference, referenceXy, xy;
    ASSERT_EQ(KroZColorCIE::Kelvin2uv(&reference, kelvin, duv), 0);
    ASSERT_EQ(KroZColorCIE::uv2xy(&referenceXy, reference), 0);
    ASSERT_EQ(KroZColorCIE::CalcWDGF2xy(&xy, referenceXy, t, g), 0);
    _KROZVECTOR2 found;
    ASSERT_EQ(KroZColorCIE::xy2uv(&found, xy), 0);
    EXPECT_NEAR(found.x, uv.x, 1e-12);
    EXPECT_NEAR(found.y, uv.y, 1e-12);

    _KROZVECTOR2 uvXy;
    ASSERT_EQ(KroZColorCIE::uv2xy(&uvXy, uv), 0);
    double t2 = 0.0;
    ASSERT_EQ(KroZColorCIE::Calcxy2DaylightWDGF(&t2, nullptr, nullptr, nullptr, uvXy, 100), 0);
    EXPECT_NEAR(t2, t, 1e-6);
    // With no steps allowed the search gives up and writes nothing.
    t = 9.0;
    EXPECT_EQ(KroZColorCIE::Calcuv2DaylightWDGF(&t, &g, &kelvin, &duv, uv, 0), -1);
    EXPECT_EQ(t, 9.0);
    EXPECT_EQ(KroZColorCIE::Calcxy2DaylightWDGF(&t, &g, &kelvin, &duv, {1.5, 0.0}, 100), -1);
}

namespace {

struct TextCase {
    const char* text;
    int16_t status;
    double kelvin;     // 0: an illuminant's temperature, checked below
    double duv;        // NAN: the daylight distance at that kelvin
    int illuminant;    // -1 for none
};

const TextCase kTextCases[] = {
    {"d65", 0, 0.0, 0.0, KroZColorCIE::ILLUMINANT_D65},
    {"D5000", 0, 0.0, 0.0, KroZColorCIE::ILLUMINANT_D50},
    {"b", 0, 0.0, 0.0, KroZColorCIE::ILLUMINANT_B},
    {"A", 0, 0.0, 0.0, KroZColorCIE::ILLUMINANT_A},
    {"c", 0, 0.0, 0.0, KroZColorCIE::ILLUMINANT_C},
    {"D75x", 0, 0.0, 0.0, KroZColorCIE::ILLUMINANT_D75},
    {"B:5000", 0, 5000.0, 0.0, -1},
    {"5200K0.003", 0, 5200.0, 0.003, -1},
    {"5200KK-0.002", 0, 5200.0, -0.002, -1},
    {"5200k0.003", 0, 5200.0, 0.0, -1},
    {"5200.5", 0, 5200.5, 0.0, -1},
    {"D:6500", 0, 6500.0, NAN, -1},
    {"d:6500K0.001", 0, 6500.0, 0.001, -1},
    {"D:2800", 0, 2800.0, 0.0, -1},
    {"D:30000", -1, 0.0, 0.0, -1},
    {"", -1, 0.0, 0.0, -1},
    {"K", -1, 0.0, 0.0, -1},
    {"nan", -1, 0.0, 0.0, -1},
    {"inf", -1, 0.0, 0.0, -1},
    {"5200Knan", -1, 0.0, 0.0, -1},
    {"D:", -1, 0.0, 0.0, -1},
};

void CheckTextCases()
{
    for (const TextCase& c : kTextCases) {
        double kelvin = 7.0, duv = 7.0;
        ASSERT_EQ(KroZColorCIE::Str2KelvinDBB(&kelvin, &duv, c.text), c.status) << c.text;
        if (c.status != 0) {
            EXPECT_EQ(kelvin, 7.0) << c.text;
            EXPECT_EQ(duv, 7.0) << c.text;
            continue;
        }
        double expectedKelvin = c.kelvin;
        double expectedDuv = c.duv;
        if (c.illuminant >= 0) {
            _KROZVECTOR2 xy;
            ASSERT_EQ(KroZColorCIE::GetxyStandardIlluminant(&xy, static_cast<KroZColorCIE::_STANDARD_ILLUMINANT>(c.illuminant)), 0);
            ASSERT_EQ(KroZColorCIE::xy2Kelvin(&expectedKelvin, xy, &expectedDuv), 0);
        } else if (std::isnan(c.duv)) {
            ASSERT_EQ(KroZColorCIE::CalcDeltaBlackBodyDaylight(&expectedDuv, c.kelvin), 0);
            EXPECT_NEAR(expectedDuv, 0.003, 0.0005);
        }
        EXPECT_NEAR(kelvin, expectedKelvin, 1e-9 * expectedKelvin) << c.text;
        EXPECT_NEAR(duv, expectedDuv, 1e-12) << c.text;
    }
}

} // namespace

TEST_F(KroZColorCIETemperature, LightSourceTexts)
{
    CheckTextCases();
    double kelvin = 0.0, duv = 0.0;
    EXPECT_EQ(KroZColorCIE::Str2KelvinDBB(nullptr, &duv, "A"), -1);
    EXPECT_EQ(KroZColorCIE::Str2KelvinDBB(&kelvin, nullptr, "A"), -1);
    EXPECT_EQ(KroZColorCIE::Str2KelvinDBB(&kelvin, &duv, nullptr), -1);
}

// Numbers stay in the C locale: "5200,5" is 5200 under a comma-decimal locale too.
TEST_F(KroZColorCIETemperature, LightSourceTextsUnderACommaDecimalLocale)
{
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    CheckTextCases();
    double kelvin = 0.0, duv = 0.0;
    ASSERT_EQ(KroZColorCIE::Str2KelvinDBB(&kelvin, &duv, "5200,5"), 0);
    EXPECT_EQ(kelvin, 5200.0);
    EXPECT_EQ(duv, 0.0);
}

// The one-time tables and caches of the colour classes under concurrent first use. Each case
// runs in a fresh process (death-test machinery) so that the first use really is the first.
#include "ColorCIESpaceTable.h"
#include "KroZColorCIE.h"
#include "KroZColorYCC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

// Runs body on kThreads threads released together; true when every thread answered true.
template <class Body>
bool RunTogether(Body body)
{
    std::atomic<int> ready{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            if (!body(t))
                ok.store(false);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return ok.load();
}

bool SameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

bool InitTogether()
{
    return RunTogether([](int) {
        if (KroZColorCIE::Init() != 0)
            return false;
        // Whoever returns first already sees complete tables.
        double mired = 0.0, duv = 0.0;
        _KROZVECTOR2 uv;
        return KroZColorCIE::Mired2uv(&uv, 153.8, 0.005) == 0 && KroZColorCIE::uv2Mired(&mired, uv, &duv) == 0 &&
               std::abs(mired - 153.8) < 1e-9 && KroZColorCIE::m_CrossingPoint.GetCount() == 64;
    });
}

bool GettersAndAdaptationTogether()
{
    const auto& spaces = kColorCIESpaceGetters;
    const _KROZVECTOR2 white{0.3127, 0.3290};
    KroZMatrix3 expected[6][2];
    for (int s = 0; s < 6; ++s) {
        for (unsigned char n = 0; n < 2; ++n) {
            const ColorCIESpaceGetter& space = spaces[s];
            if ((space.inverse ? KroZColorCIE::CalcXYZ2vRGBMatrix(&expected[s][n], space.primaries, white, n)
                               : KroZColorCIE::CalcvRGB2XYZMatrix(&expected[s][n], space.primaries, white, n)) != 0)
                return false;
        }
    }
    KroZMatrix3 expectedCross;
    if (KroZColorCIE::CalcColorMatrix(&expectedCross, KroZColorCIE::m_V3sRGB, white, KroZColorCIE::m_V3KRORGB, white) !=
        0)
        return false;

    const _KROZVECTOR3 whiteA{{1.0985, 1.0, 0.3558}};
    const _KROZVECTOR3 whiteD65{{0.9505, 1.0, 1.0891}};
    const _KROZVECTOR3 colour{{0.3, 0.4, 0.5}};
    _KROZVECTOR3 toA, toD65;
    if (KroZColorCIE::CalcColorAdaptation(&toA, colour, whiteA, whiteD65) != 0 ||
        KroZColorCIE::CalcColorAdaptation(&toD65, colour, whiteD65, whiteA) != 0)
        return false;

    return RunTogether([&](int t) {
        for (int round = 0; round < 200; ++round) {
            const int s = (t + round) % 6;
            const unsigned char n = static_cast<unsigned char>((t + round) & 1);
            const KroZMatrix3 m = spaces[s].getter(n);
            if (!SameBits(&m, &expected[s][n], sizeof m))
                return false;
            const KroZMatrix3 cross = KroZColorCIE::GetsRGB2KRORGB();
            if (!SameBits(&cross, &expectedCross, sizeof cross))
                return false;
            // Alternating whites make every call rebuild the shared cache.
            _KROZVECTOR3 out;
            const bool forward = ((t + round) & 1) == 0;
            if (KroZColorCIE::CalcColorAdaptation(&out, colour, forward ? whiteA : whiteD65,
                                                  forward ? whiteD65 : whiteA) != 0 ||
                !SameBits(&out, forward ? &toA : &toD65, sizeof out))
                return false;
            _KROZVECTOR3 d50;
            if (KroZColorCIE::XYZD65toXYZD50(&d50, colour) != 0 || KroZColorCIE::XYZD50toXYZD65(&out, d50) != 0)
                return false;
        }
        return true;
    });
}

bool YccInitTogether()
{
    return RunTogether([](int) {
        return KroZColorYCC::Init() == 0 && KroZColorYCC::m_rgb2ycc[1][2] == 512 &&
               KroZColorYCC::m_ycc2rgb[2][1] == 1815 && KroZColorYCC::m_matrix_ycc2rgb.At(0, 2) == 1.402;
    });
}

} // namespace

TEST(KroZColorCIEThreadDeathTest, InitFromSeveralThreadsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(InitTogether() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(KroZColorCIEThreadDeathTest, GettersAndAdaptationOnEightThreads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(GettersAndAdaptationTogether() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(KroZColorCIEThreadDeathTest, YccInitFromSeveralThreadsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(YccInitTogether() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// In this process too, whatever ran before.
TEST(KroZColorCIEThread, GettersAndAdaptationOnEightThreads)
{
    EXPECT_TRUE(GettersAndAdaptationTogether());
    EXPECT_TRUE(InitTogether());
    EXPECT_TRUE(YccInitTogether());
}

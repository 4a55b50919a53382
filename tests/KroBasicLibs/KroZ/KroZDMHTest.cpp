#include "KroZDMH.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<_KROZPIXEL32>;

Bytes Encoded(Pixels const& pixels, bool alphaOnly = false)
{
    Bytes out(4 * pixels.size() + 1);
    const unsigned int n = alphaOnly ? KroZDMH::EncodeAlpha(pixels.data(), out.data(), int(pixels.size()))
                                     : KroZDMH::Encode(pixels.data(), out.data(), int(pixels.size()));
    out.resize(n);
    return out;
}

// Flag 1, then per channel its first value and codes written out as '0'/'1' texts, packed most
// significant bit first and padded to a whole byte.
Bytes Coded(std::vector<std::pair<uint8_t, std::string>> const& channels)
{
    Bytes out{1};
    for (auto const& [first, bits] : channels) {
        out.push_back(first);
        for (size_t i = 0; i < bits.size(); ++i) {
            if (i % 8 == 0)
                out.push_back(0);
            if (bits[i] == '1')
                out.back() |= uint8_t(0x80 >> (i % 8));
        }
    }
    return out;
}

Pixels Alphas(std::vector<uint8_t> const& alphas)
{
    Pixels pixels;
    for (uint8_t a : alphas)
        pixels.push_back({0, 0, 0, a});
    return pixels;
}

Pixels Random(size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    Pixels pixels(count);
    for (auto& p : pixels)
        p = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    return pixels;
}

bool Same(_KROZPIXEL32 const& a, _KROZPIXEL32 const& b)
{
    return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a;
}

constexpr const char* kCode0 = "011";
constexpr const char* kCode1 = "1001";
constexpr const char* kCode2 = "0001";
constexpr const char* kEscape = "0011010110";

TEST(KroZDMH, CodesKnownPixelsByteExact)
{
    const Pixels four = {{10, 20, 30, 255}, {10, 20, 31, 255}, {10, 20, 32, 255}, {10, 20, 33, 255}};
    EXPECT_EQ(Bytes({0x01, 0x1E, 0x99, 0x90, 0x14, 0x6D, 0x80, 0x0A, 0x6D, 0x80, 0xFF, 0x6D, 0x80}), Encoded(four));
    EXPECT_EQ(Bytes({0x01, 0xFF, 0x6D, 0x80}), Encoded(four, true));

    const Bytes zeros = Encoded(Pixels(20, _KROZPIXEL32{0, 0, 0, 0}));
    Bytes expected{0x01};
    for (int c = 0; c < 4; ++c)
        expected.insert(expected.end(), {0x00, 0x66, 0xB2, 0x4C});
    EXPECT_EQ(expected, zeros);
    Pixels back(20, _KROZPIXEL32{9, 9, 9, 9});
    EXPECT_EQ(17, KroZDMH::Decode(back.data(), zeros.data(), zeros.size(), 20));
    for (auto const& p : back)
        EXPECT_TRUE(Same(p, {0, 0, 0, 0}));

    const Pixels one = {{1, 2, 3, 4}};
    EXPECT_EQ(Bytes({0, 1, 2, 3, 4}), Encoded(one));
    EXPECT_EQ(Bytes({0, 4}), Encoded(one, true));
}

TEST(KroZDMH, RunsNeedEightRepeatsAndStopAt263)
{
    // A difference of 1 that continues for 8 more pixels is one code, the escape and the code
    // of 0; for 7 more it is eight single codes. The last pixel is never part of a run.
    std::vector<uint8_t> eight = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13};
    EXPECT_EQ(Coded({{0, std::string(kCode1) + kEscape + kCode0 + kCode2 + kCode2}}), Encoded(Alphas(eight), true));
    std::vector<uint8_t> seven = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12};
    std::string bits;
    for (int i = 0; i < 8; ++i)
        bits += kCode1;
    EXPECT_EQ(Coded({{0, bits + kCode2 + kCode2}}), Encoded(Alphas(seven), true));

    // 300 equal values: a run of 263 (escape, code of 255), then one of 33 (code of 25).
    const std::string flat = std::string(kCode0) + kEscape + "1010" + kCode0 + kEscape + "111000100" + kCode0;
    EXPECT_EQ(Coded({{7, flat}}), Encoded(Alphas(std::vector<uint8_t>(300, 7)), true));
}

TEST(KroZDMH, IncompressibleDataIsStoredRaw)
{
    const Pixels pixels = Random(64, 1);
    const Bytes coded = Encoded(pixels);
    ASSERT_EQ(257u, coded.size());
    EXPECT_EQ(0, coded[0]);
    Pixels back(64);
    EXPECT_EQ(257, KroZDMH::Decode(back.data(), coded.data(), coded.size(), 64));
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(Same(pixels[i], back[i])) << i;
}

TEST(KroZDMH, RoundTripsAndAlphaLeavesColour)
{
    struct Case {
        const char* name;
        Pixels pixels;
    };
    std::vector<Case> cases = {{"random", Random(1000, 2)}, {"two", Random(2, 3)}, {"three", Random(3, 4)}};
    cases.push_back({"flat", Pixels(16384, _KROZPIXEL32{200, 100, 50, 255})});
    Pixels gradient(16384);
    for (size_t i = 0; i < gradient.size(); ++i)
        gradient[i] = {uint8_t(i), uint8_t(i / 7), uint8_t(255 - i / 64), uint8_t(i % 300 < 290 ? 255 : i)};
    cases.push_back({"gradient", gradient});
    Pixels runs(600);
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i] = {uint8_t(i < 270 ? 0 : i), uint8_t(i * 3), uint8_t(i % 9 == 0), 0};
    cases.push_back({"runs", runs});

    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = int(c.pixels.size());
        const Bytes coded = Encoded(c.pixels);
        ASSERT_LE(coded.size(), 4 * c.pixels.size() + 1);
        Pixels back(c.pixels.size());
        ASSERT_EQ(int(coded.size()), KroZDMH::Decode(back.data(), coded.data(), coded.size(), count));
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Same(c.pixels[i], back[i])) << i;

        const Bytes alpha = Encoded(c.pixels, true);
        Pixels colour(c.pixels.size(), _KROZPIXEL32{1, 2, 3, 0});
        ASSERT_EQ(int(alpha.size()), KroZDMH::DecodeAlpha(colour.data(), alpha.data(), alpha.size(), count));
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Same(colour[i], {1, 2, 3, c.pixels[i].a})) << i;
    }
}

TEST(KroZDMH, CorruptDataNeverMatchesItsLength)
{
    // Exact-size buffers, so a read or write past them trips the address sanitizer.
    const Pixels pixels = Pixels(40, _KROZPIXEL32{5, 6, 7, 8});
    for (bool alphaOnly : {false, true}) {
        const Bytes coded = Encoded(pixels, alphaOnly);
        ASSERT_EQ(1, coded[0]);
        for (size_t length = 0; length < coded.size(); ++length) {
            Bytes cut(coded.begin(), coded.begin() + length);
            Pixels out(pixels.size());
            const int consumed = alphaOnly ? KroZDMH::DecodeAlpha(out.data(), cut.data(), cut.size(), 40)
                                           : KroZDMH::Decode(out.data(), cut.data(), cut.size(), 40);
            EXPECT_EQ(-1, consumed) << length;
        }
    }

    struct Case {
        const char* name;
        Bytes data;
        int count;
    };
    const Case bad[] = {
        {"run past the last pixel", Coded({{0, std::string(kEscape) + kCode0}}), 4},
        {"escape as run length", Coded({{0, std::string(kEscape) + kEscape}}), 40},
        {"unknown flag", {2, 0, 0, 0, 0}, 1},
        {"raw form too short", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
        {"no data", {}, 1},
    };
    for (auto const& c : bad) {
        Pixels out(size_t(c.count));
        EXPECT_EQ(-1, KroZDMH::Decode(out.data(), c.data.data(), c.data.size(), c.count)) << c.name;
        EXPECT_EQ(-1, KroZDMH::DecodeAlpha(out.data(), c.data.data(), c.data.size(), c.count)) << c.name;
    }
}

}  // namespace

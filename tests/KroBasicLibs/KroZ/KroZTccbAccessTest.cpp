#include "KroZTccbAccess.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Pixel = _KROZPIXEL32;

bool Same(const Pixel& a, const Pixel& b) { return std::memcmp(&a, &b, 4) == 0; }

constexpr uint32_t kAll = 0xFFFFFFFF;

} // namespace

TEST(KroZTccbAccess, EqualSourceAndFilteredStayEqualForEveryMask)
{
    for (uint8_t level : {uint8_t{255}, uint8_t{0}}) {
        const Pixel same{level, level, level, level};
        for (int strength = 0; strength < 256; ++strength) {
            for (int m = 0; m < 256; ++m) {
                const auto v = static_cast<uint8_t>(m);
                const Pixel mask{v, v, v, static_cast<uint8_t>(strength)};
                ASSERT_TRUE(Same(KroZTccbAccess::FilterMaskBlend(same, same, mask, kAll), same))
                    << int(level) << " strength " << strength << " level " << m;
            }
        }
    }
}

TEST(KroZTccbAccess, FullWeightGivesTheFilteredPixel)
{
    const Pixel full{255, 255, 255, 255};
    for (int s = 0; s < 256; ++s) {
        for (int f = 0; f < 256; ++f) {
            const Pixel src{static_cast<uint8_t>(s), static_cast<uint8_t>(s), static_cast<uint8_t>(255 - s),
                            static_cast<uint8_t>(s)};
            const Pixel filtered{static_cast<uint8_t>(f), static_cast<uint8_t>(255 - f), static_cast<uint8_t>(f),
                                 static_cast<uint8_t>(f)};
            ASSERT_TRUE(Same(KroZTccbAccess::FilterMaskBlend(filtered, src, full, kAll), filtered)) << s << "," << f;
        }
    }
}

TEST(KroZTccbAccess, WeightsAndEffect)
{
    const Pixel src{100, 100, 100, 100};
    const Pixel filtered{200, 200, 200, 200};
    struct Case {
        const char* name;
        Pixel mask;
        uint32_t channels;
        Pixel want;
        int effective;
    };
    const Case cases[] = {
        {"strength 0", {255, 255, 255, 0}, kAll, {100, 100, 100, 100}, 0},
        {"level 1 at full strength: weight 1", {1, 1, 1, 255}, 0x00FFFFFF, {100, 100, 100, 100}, 1},
        {"level 1 at strength 254: weight 0", {1, 1, 1, 254}, 0x00FFFFFF, {100, 100, 100, 100}, 0},
        {"one level per channel", {255, 128, 0, 255}, 0x00FFFFFF, {200, 150, 100, 100}, 1},
        {"half strength", {255, 255, 255, 128}, kAll, {150, 150, 150, 150}, 1},
        {"alpha only, whatever the levels", {0, 0, 0, 128}, 0xFF000000, {100, 100, 100, 150}, 1},
        {"one channel taking part", {255, 255, 255, 255}, 0x0000FF00, {100, 200, 100, 100}, 1},
        {"no channel taking part", {255, 255, 255, 255}, 0, {100, 100, 100, 100}, 0},
    };
    for (const Case& c : cases) {
        const Pixel out = KroZTccbAccess::FilterMaskBlend(filtered, src, c.mask, c.channels);
        EXPECT_TRUE(Same(out, c.want)) << c.name << ": " << int(out.b) << "," << int(out.g) << "," << int(out.r) << ","
                                       << int(out.a);
        EXPECT_EQ(KroZTccbAccess::IsEffectiveMaskBlend(c.mask, c.channels), c.effective) << c.name;
    }
    // Weight 1 moves a channel by (f - s) / 255 of the way: visible only for a far target.
    const Pixel black{0, 0, 0, 0};
    const Pixel white{255, 255, 255, 255};
    EXPECT_EQ(KroZTccbAccess::FilterMaskBlend(white, black, Pixel{1, 1, 1, 255}, 0x00FFFFFF).b, 1);
}

TEST(KroZTccbAccess, RunForm)
{
    const std::vector<Pixel> filtered{{200, 200, 200, 200}, {10, 20, 30, 40}};
    const std::vector<Pixel> mask{{255, 255, 255, 128}, {255, 255, 255, 255}};
    std::vector<Pixel> run{{100, 100, 100, 100}, {1, 2, 3, 4}};
    EXPECT_EQ(KroZTccbAccess::FilterMaskBlend(filtered.data(), run.data(), mask.data(), 2, kAll), 1);
    EXPECT_TRUE(Same(run[0], Pixel{150, 150, 150, 150}));
    EXPECT_TRUE(Same(run[1], filtered[1]));

    // Without a mask run, or without pixels, nothing is written.
    std::vector<Pixel> untouched{{1, 2, 3, 4}};
    EXPECT_EQ(KroZTccbAccess::FilterMaskBlend(filtered.data(), untouched.data(), nullptr, 1, kAll), 0);
    EXPECT_EQ(KroZTccbAccess::FilterMaskBlend(filtered.data(), untouched.data(), mask.data(), 0, kAll), 0);
    EXPECT_EQ(KroZTccbAccess::FilterMaskBlend(nullptr, untouched.data(), mask.data(), 1, kAll), 0);
    EXPECT_TRUE(Same(untouched[0], Pixel{1, 2, 3, 4}));
}

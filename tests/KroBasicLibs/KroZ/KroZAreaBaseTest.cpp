#include "KroZAreaBase.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(KroZAreaBase, CalcPixelVectors)
{
    struct Case {
        int samples[6];
        int frac;
        int want;
        bool sixteen;
    };
    const Case cases[] = {
        {{0, 0, 0, 128, 128, 128}, 0, 0, false},
        {{0, 0, 0, 128, 128, 128}, 256, 27, false},
        {{0, 0, 0, 128, 128, 128}, 512, 63, false},
        {{0, 0, 0, 128, 128, 128}, 768, 100, false},
        {{0, 0, 0, 128, 128, 128}, 1023, 127, false},
        {{0, 255, 0, 0, 0, 0}, 512, 0, false},  // -30 before the clamp
        {{9, 9, 9, 9, 9, 9}, 700, 9, false},
        {{0, 0, 0, 4095, 4095, 4095}, 256, 883, true},
        {{0, 0, 0, 4095, 4095, 4095}, 512, 2046, true},
        {{0, 0, 0, 4095, 4095, 4095}, 1023, 4074, true},
    };
    KroZAreaBase area;
    for (const Case& c : cases) {
        int samples[6];
        std::copy(c.samples, c.samples + 6, samples);
        const int got = c.sixteen ? area.CalcPixel16(samples, c.frac) : area.CalcPixel(samples, c.frac);
        EXPECT_EQ(got, c.want) << samples[1] << "," << samples[3] << " at " << c.frac;
    }
    int undershoot[6] = {0, 255, 0, 0, 0, 0};
    area.CalcPixel(undershoot, 512);
    EXPECT_EQ(area.m_RealZoom.Evaluate(64), -30);
    EXPECT_EQ(area.m_RealZoom.m_bAllocated, 1);
}

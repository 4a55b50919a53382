#include "KroZSSE2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "KroZBase.h"

namespace {

uint32_t Lane(const __m128i& v, int lane)
{
    uint32_t lanes[4];
    std::memcpy(lanes, &v, sizeof lanes);
    return lanes[lane];
}

bool AllZero()
{
    const __m128i* all[] = {&KroZSSE2::m_x32u0x00000001, &KroZSSE2::m_x32uINT32UMAX, &KroZSSE2::m_mask0101,
                            &KroZSSE2::m_0000FFFF_0000FFFF_0000FFFF_0000FFFF};
    for (const __m128i* v : all) {
        for (int lane = 0; lane < 4; ++lane) {
            if (Lane(*v, lane) != 0)
                return false;
        }
    }
    return true;
}

// A fresh process, so that no other test has run the start-up yet.
TEST(KroZSSE2DeathTest, ConstantsAreZeroUntilStartUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool zeroBefore = AllZero();
            KroZBase::Init();
            std::exit(zeroBefore && Lane(KroZSSE2::m_mask0101, 0) == 0xFFFFFFFFu ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(KroZSSE2Test, ConstantLanes)
{
    ASSERT_EQ(KroZSSE2::Init(), 0);
    struct Row {
        const __m128i* v;
        uint32_t lane3, lane2, lane1, lane0;
    };
    const Row rows[] = {
        {&KroZSSE2::m_zero, 0, 0, 0, 0},
        {&KroZSSE2::m_x32u0x00000002, 2, 2, 2, 2},
        {&KroZSSE2::m_x32uINT16UMAX, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
        {&KroZSSE2::m_mask0010, 0, 0, 0xFFFFFFFF, 0},
        {&KroZSSE2::m_mask0011, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF},
        {&KroZSSE2::m_mask0101, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF},
        {&KroZSSE2::m_mask1010, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0},
        {&KroZSSE2::m_00000000_00000000_00000000_00008000, 0, 0, 0, 0x8000},
        {&KroZSSE2::m_00000000_00000000_0000FFFF_00000000, 0, 0, 0xFFFF, 0},
        {&KroZSSE2::m_00000000_0000FFFF_00000000_00000000, 0, 0xFFFF, 0, 0},
        {&KroZSSE2::m_00000000_0000FFFF_0000FFFF_0000FFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Lane(*r.v, 3), r.lane3);
        EXPECT_EQ(Lane(*r.v, 2), r.lane2);
        EXPECT_EQ(Lane(*r.v, 1), r.lane1);
        EXPECT_EQ(Lane(*r.v, 0), r.lane0);
    }
}

TEST(KroZSSE2Test, FormatStringXMMPrintsLanesFromTheTop)
{
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    __m128i v;
    std::memcpy(&v, bytes, sizeof v);
    const KroZString byDefault = KroZSSE2::FormatStringXMM(v, nullptr);
    EXPECT_STREQ(byDefault, "|0f0e|0d0c|0b0a|0908|0706|0504|0302|0100|");
    const KroZString decimal = KroZSSE2::FormatStringXMM(v, "%u %u %u %u %u %u %u %u");
    EXPECT_STREQ(decimal, "3854 3340 2826 2312 1798 1284 770 256");
}

}  // namespace

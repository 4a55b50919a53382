#include "KroZTccbTools.h"

#include <gtest/gtest.h>
#include <thread>

#include "KroZMapping2.h"
#include "KroZTccbToolsTestSupport.h"

using namespace toolstest;
using tccbtest::Store;

// Threads writing block rows of one image that share no block, each by another operation, with
// the source read by all of them at once.
TEST(KroZTccbToolsConcurrency, OperationsOnDisjointBlockRowsOfOneImage)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* src = store.New(4);
    KroZTccb* dst = store.New(4);
    const KroZRect world(0, 0, 96, 128);
    Write(*src, world, Numbered(world));
    KroZMapping2 zoom2;
    ASSERT_EQ(zoom2.SetMapping(2.0, KroZPoint(0, 0)), 0);
    const uint32_t fill = Word(4, 5, 6, 7);
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        EXPECT_EQ(KroZTccbTools::BlockTransfer(src, KroZRect(0, 0, 96, 32), dst, KroZPoint(0, 0), nullptr), 0);
    });
    threads.emplace_back([&] {
        EXPECT_EQ(KroZTccbTools::StretchTransferEx(src, dst, KroZRect(0, 32, 96, 64), &zoom2,
                                                   KroZTccbTools::ALPHABLEND_COPY, KroZTccbTools::ZOOMQUALITY_0,
                                                   nullptr, nullptr),
                  0);
    });
    threads.emplace_back([&] { EXPECT_EQ(KroZTccbTools::FillArea(dst, KroZRect(0, 64, 96, 96), &fill), 0); });
    threads.emplace_back([&] {
        for (int y = 96; y < 128; ++y)
            EXPECT_EQ(KroZTccbTools::DrawHorizontalLine_HS(dst, KroZPoint(0, y), 96, KroZPixel32(1, 1, 1, 1)), 0);
    });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(Read(*dst, KroZRect(0, 0, 96, 32)), Numbered(KroZRect(0, 0, 96, 32)));
    EXPECT_EQ(At(*dst, 95, 63), At(*src, 47, 31));
    EXPECT_EQ(Read(*dst, KroZRect(0, 64, 96, 96)), Pixels(96 * 32, fill));
    EXPECT_EQ(Read(*dst, KroZRect(0, 96, 96, 128)), Pixels(96 * 32, Word(1, 1, 1, 1)));
    EXPECT_TRUE(SameRect(dst->GetValidRect(), world));
}

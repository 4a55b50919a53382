// Many threads on one tiled image whose blocks are all shared: writers of disjoint rows of the
// same blocks, duplicators, readers, and the section's dispose request.

#include <atomic>
#include <barrier>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "KroZTccbPixelsIO.h"
#include "KroZTccbTestSupport.h"

using tccbtest::ExpectCountsExact;
using tccbtest::Store;
using IO = KroZTccbPixelsIO;

namespace {

constexpr int kWriters = 16;
constexpr int kRowsEach = 8;
constexpr int kWidth = 512;  // four blocks of 128 x 128 four-byte pixels
constexpr int kHeight = kWriters * kRowsEach;

uint8_t Value(int round, int x, int y) { return static_cast<uint8_t>(round * 31 + x * 7 + y * 13); }

std::vector<uint8_t> ReadAll(KroZTccb& t)
{
    std::vector<uint8_t> all(static_cast<size_t>(kWidth) * kHeight * 4);
    const _KROZRECT r{0, 0, kWidth, kHeight};
    IO io;
    EXPECT_EQ(io.BeginAccess(&t, static_cast<IO::_ORIENTATION>(1), 0, &r, 1), 0);
    for (int y = 0; y < kHeight; ++y)
        EXPECT_EQ(io.GetPixels(all.data() + static_cast<size_t>(y) * kWidth * 4), 0);
    io.EndAccess(nullptr);
    return all;
}

std::vector<uint8_t> Row(int round, int y)
{
    std::vector<uint8_t> row(kWidth * 4);
    for (int x = 0; x < kWidth; ++x)
        std::memset(&row[x * 4], Value(round, x, y), 4);
    return row;
}

// Every writer holds its locks until all have them, so each position is copied once and shared
// by all its writers; the old blocks stay with the duplicates.
void WriteRows(KroZTccb& t, int round, int writer, std::barrier<>& allLocked)
{
    const int top = writer * kRowsEach;
    if (writer % 2 == 0) {
        const _KROZRECT r{0, top, kWidth, top + kRowsEach};
        IO io;
        ASSERT_EQ(io.BeginAccess(&t, static_cast<IO::_ORIENTATION>(1), 1, &r, 1), 0);
        ASSERT_EQ(io.SetPixels(Row(round, top).data()), 0);
        allLocked.arrive_and_wait();
        for (int y = top + 1; y < top + kRowsEach; ++y)
            ASSERT_EQ(io.SetPixels(Row(round, y).data()), 0);
        io.EndAccess(nullptr);
        return;
    }
    KroZTccbPixelBlock blocks[kWidth / 128];
    for (int c = 0; c < kWidth / 128; ++c)
        ASSERT_EQ(t.LockPixelBlockForModify(&blocks[c], c, 0, 0), 0);
    allLocked.arrive_and_wait();
    for (int c = 0; c < kWidth / 128; ++c) {
        for (int y = top; y < top + kRowsEach; ++y)
            std::memcpy(static_cast<uint8_t*>(blocks[c].m_pBytes) + y * 128 * 4, Row(round, y).data() + c * 128 * 4,
                        128 * 4);
        ASSERT_EQ(t.UnlockPixelBlock(&blocks[c], 1), 0);
    }
}

} // namespace

TEST(KroZTccbConcurrency, WritersOfSharedBlocksLoseNoRow)
{
    Store store(64 << 20);
    KroZTccb* image = store.New(4);
    for (int y = 0; y < kHeight; ++y) {
        IO io;
        ASSERT_EQ(io.BeginAccess(image, 0, y, kWidth, static_cast<IO::_ORIENTATION>(1), 1, 0), 0);
        ASSERT_EQ(io.SetPixels(Row(0, y).data()), 0);
        io.EndAccess(nullptr);
    }
    for (int round = 1; round <= 3; ++round) {
        KroZTccb* before = image->DupTccb(-1, 0, nullptr);
        const std::vector<uint8_t> old = ReadAll(*before);
        std::barrier<> allLocked(kWriters);
        std::atomic<int> writing{kWriters};
        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w)
            threads.emplace_back([&, w] {
                WriteRows(*image, round, w, allLocked);
                --writing;
            });
        for (int d = 0; d < 3; ++d)
            threads.emplace_back([&] {
                do {
                    KroZTccb* dup = image->DupTccb(-1, 0, nullptr);
                    ASSERT_NE(dup, nullptr);
                    const std::vector<uint8_t> first = ReadAll(*dup);
                    ReadAll(*image);
                    EXPECT_TRUE(ReadAll(*dup) == first);
                    EXPECT_EQ(dup->DisposeMySelf(), 0);
                } while (writing > 0);
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_TRUE(ReadAll(*before) == old);
        const std::vector<uint8_t> now = ReadAll(*image);
        for (int y = 0; y < kHeight; ++y)
            EXPECT_TRUE(std::equal(now.begin() + y * kWidth * 4, now.begin() + (y + 1) * kWidth * 4,
                                   Row(round, y).begin()))
                << "round " << round << " row " << y;
        ExpectCountsExact(store);
        EXPECT_EQ(before->DisposeMySelf(), 0);
    }
    ExpectCountsExact(store);
}

namespace {

KROZSTATUS RefuseAfterLooking(void*, KroZTccb* pTccb)
{
    pTccb->GetPixelBlockStatus(0, 0);
    return 1;
}

} // namespace

TEST(KroZTccbConcurrency, DisposeRequestPassesOverABusyImage)
{
    Store store;
    KroZTccb* temporary = store.New(4);
    temporary->SetDisposeRequestFunc(RefuseAfterLooking, nullptr);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i) {
            KroZTccb* dup = temporary->DupTccb(-1, 0, nullptr);
            ASSERT_NE(dup, nullptr);
            dup->DisposeMySelf();
        }
        done = true;
    });
    int asked = 0;
    while (!done) {
        EXPECT_EQ(store.m_pSection->RequestDisposeTccb(), 1);
        ++asked;
    }
    worker.join();
    EXPECT_GT(asked, 0);
    ExpectCountsExact(store);
}

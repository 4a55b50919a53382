#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "KroZTccbSequential.h"
#include "KroZTccbTestSupport.h"

using tccbtest::Store;

namespace {

// Answers how many pixels of the area did not read the red level the caller stored in its
// first pixel's green byte.
KROZSTATUS CountForeignPixels(KroZDecolor*, KroZTccb::DecolorOperation, const KroZTccbDecolorAccess& access)
{
    int r = 0, g = 0, b = 0;
    access.Read(access, 0, 0, &r, &g, &b);
    const int own = g;
    int foreign = 0;
    for (int y = 0; y < access.nHeight; ++y) {
        for (int x = 0; x < access.nWidth; ++x) {
            access.Read(access, x, y, &r, &g, &b);
            foreign += r != own ? 1 : 0;
        }
    }
    return static_cast<KROZSTATUS>(foreign);
}

} // namespace

// Palette reductions of different images at once each see only their own image.
TEST(KroZTccbPixelAccessConcurrency, PaletteReductionsKeepTheirOwnState)
{
    Store store;
    constexpr int kThreads = 8;
    std::vector<KroZTccb*> images;
    for (int i = 0; i < kThreads; ++i) {
        const uint8_t colour[4] = {0, static_cast<uint8_t>(10 * i), static_cast<uint8_t>(10 * i), 255};
        images.push_back(store.New(4, colour, 4));
        images.back()->UpdateValidRect(0, 0, 24, 24);
    }
    KroZTccb::SetDecolorFunc(CountForeignPixels);
    std::atomic<int> foreign{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (int n = 0; n < 10; ++n)
                foreign += images[i]->DecolorScan(nullptr, 0, 0, 24, 24);
        });
    }
    for (auto& t : threads)
        t.join();
    KroZTccb::SetDecolorFunc(nullptr);
    EXPECT_EQ(foreign.load(), 0);
}

// Writers of disjoint block rows of one image and a reader of a third part run at once.
TEST(KroZTccbPixelAccessConcurrency, SequentialWritersOfDisjointBlockRows)
{
    Store store;
    KroZTccb* t = store.New(4);
    const int w = t->GetBlockWidth(), h = t->GetBlockHeight();
    constexpr int kThreads = 6;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const _KROZRECT r{-w, i * h, 2 * w + 5, (i + 1) * h};
            const std::vector<uint32_t> line(static_cast<size_t>(r.right - r.left), 0x01010101u * (i + 1));
            for (int round = 0; round < 3; ++round) {
                KroZTccbSequential* access = t->BeginSequentialAccess(r, 1, 0, round % 2, 17, nullptr, nullptr);
                for (int y = r.top; y < r.bottom; ++y)
                    failures += access->SetLine(line.data()) != 0 ? 1 : 0;
                failures += t->EndSequentialAccess(access) != 0 ? 1 : 0;
            }
        });
    }
    threads.emplace_back([&] {
        std::vector<uint32_t> buffer(static_cast<size_t>(w) * h);
        const KroZRect r(0, -h, w, 0);
        for (int round = 0; round < 50; ++round)
            failures += t->GetPixel(r, KroZRect(0, 0, w, h), buffer.data(), KroZPoint(w, h)) != 0 ? 1 : 0;
    });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    for (int i = 0; i < kThreads; ++i) {
        uint32_t v = 0;
        ASSERT_EQ(t->GetPixel(2 * w + 4, i * h + 7, &v), 0);
        EXPECT_EQ(v, 0x01010101u * (i + 1));
    }
    const _KROZRECT valid = t->GetValidRect();
    EXPECT_TRUE(valid.left == -w && valid.top == 0 && valid.right == 2 * w + 5 && valid.bottom == kThreads * h);
    tccbtest::ExpectCountsExact(store);
}

#include "KroZRectList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <random>
#include <thread>
#include <vector>

// Found by argument-dependent lookup, as the record lives in the global namespace; internal
// linkage keeps them out of other suites.
static bool operator==(const _KROZRECT& a, const _KROZRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

[[maybe_unused]] static void PrintTo(const _KROZRECT& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr int kSide = 48;

// The region as a raster: the oracle every list operation is checked against.
struct Raster {
    std::vector<uint8_t> px = std::vector<uint8_t>(kSide * kSide, 0);

    void Fill(const _KROZRECT& r, uint8_t v)
    {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kSide); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kSide); ++x)
                px[y * kSide + x] = v;
    }
    bool Covers(const _KROZRECT& r) const
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!px[y * kSide + x])
                    return false;
        return true;
    }
    bool operator==(const Raster& o) const { return px == o.px; }
};

// The list's rectangles painted one by one; false when two of them overlap.
bool Paint(const KroZRectList& list, Raster* out)
{
    Raster r;
    for (int i = 0; i < list.GetNum(); ++i) {
        const _KROZRECT t = list.Get(i);
        for (int y = t.top; y < t.bottom; ++y)
            for (int x = t.left; x < t.right; ++x) {
                if (r.px[y * kSide + x])
                    return false;
                r.px[y * kSide + x] = 1;
            }
    }
    *out = r;
    return true;
}

bool NoEmpties(const KroZRectList& list)
{
    for (int i = 0; i < list.GetNum(); ++i)
        if (KroZRectIsEmpty(list.Get(i)))
            return false;
    return true;
}

_KROZRECT RandomRect(std::mt19937& rng)
{
    std::uniform_int_distribution<int> c(0, kSide);
    int l = c(rng), r = c(rng), t = c(rng), b = c(rng);
    // Mostly well-formed, now and then empty or inverted.
    if (rng() % 8 != 0) {
        if (l > r)
            std::swap(l, r);
        if (t > b)
            std::swap(t, b);
    }
    return {l, t, r, b};
}

std::vector<_KROZRECT> Rects(const KroZRectList& list)
{
    std::vector<_KROZRECT> v;
    for (int i = 0; i < list.GetNum(); ++i)
        v.push_back(list.Get(i));
    return v;
}

using Rs = std::vector<_KROZRECT>;

TEST(KroZRectList, AddAndExcludeAgainstARaster)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 300; ++round) {
        KroZRectList list;
        Raster oracle;
        for (int step = 0; step < 12; ++step) {
            const _KROZRECT r = RandomRect(rng);
            const bool add = rng() % 3 != 0;
            if (add) {
                list.AddRect(r);
                if (!KroZRectIsEmpty(r))
                    oracle.Fill(r, 1);
            } else {
                list.ExcludeRect(r);
                if (!KroZRectIsEmpty(r))
                    oracle.Fill(r, 0);
            }
            Raster painted;
            ASSERT_TRUE(Paint(list, &painted)) << "overlap after round " << round << " step " << step;
            ASSERT_TRUE(painted == oracle) << "round " << round << " step " << step;
            ASSERT_TRUE(NoEmpties(list));
        }
    }
}

TEST(KroZRectList, IntersectionsAgainstARaster)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        KroZRectList a, b;
        Raster ra, rb;
        for (int i = 0; i < 6; ++i) {
            const _KROZRECT r = RandomRect(rng), s = RandomRect(rng);
            a.AddRect(r);
            b.AddRect(s);
        }
        Paint(a, &ra);
        Paint(b, &rb);

        KroZRectList byList(a);
        byList &= b;
        Raster painted, expected;
        for (size_t i = 0; i < expected.px.size(); ++i)
            expected.px[i] = ra.px[i] & rb.px[i];
        ASSERT_TRUE(Paint(byList, &painted)) << round;
        ASSERT_TRUE(painted == expected) << round;

        const _KROZRECT c = RandomRect(rng);
        KroZRectList byRect(a);
        byRect &= c;
        Raster clip;
        if (!KroZRectIsEmpty(c))
            clip.Fill(c, 1);
        for (size_t i = 0; i < expected.px.size(); ++i)
            expected.px[i] = ra.px[i] & clip.px[i];
        ASSERT_TRUE(Paint(byRect, &painted)) << round;
        ASSERT_TRUE(painted == expected) << round;
        ASSERT_TRUE(NoEmpties(byRect));
    }
}

TEST(KroZRectList, UniteCoversExactlyTheUnionWithoutOverlaps)
{
    std::mt19937 rng(31337);
    for (int round = 0; round < 400; ++round) {
        KroZRectList src;
        Raster oracle;
        const int n = 1 + static_cast<int>(rng() % 14);
        for (int i = 0; i < n; ++i) {
            const _KROZRECT r = RandomRect(rng);
            src.InsBottom(r);
            if (!KroZRectIsEmpty(r))
                oracle.Fill(r, 1);
        }
        KroZRectList dst(_KROZRECT{1, 1, 2, 2});
        ASSERT_EQ(KroZRectList::Unite(&dst, src), 0);
        Raster painted;
        ASSERT_TRUE(Paint(dst, &painted)) << round;
        ASSERT_TRUE(painted == oracle) << round;
        ASSERT_TRUE(NoEmpties(dst));

        // Uniting a list into itself reads it before replacing it.
        KroZRectList self(src);
        ASSERT_EQ(KroZRectList::Unite(&self, self), 0);
        ASSERT_TRUE(Paint(self, &painted)) << round;
        ASSERT_TRUE(painted == oracle) << round;

        for (int q = 0; q < 8; ++q) {
            const _KROZRECT r = RandomRect(rng);
            const bool inside = KroZRectIsEmpty(r) || oracle.Covers(r);
            ASSERT_EQ(KroZRectList::IsInsideRect(src, r), inside) << round;
        }

        const _KROZRECT largest = KroZRectList::CalcInsideRect(src);
        if (!KroZRectIsEmpty(largest)) {
            ASSERT_TRUE(oracle.Covers(largest)) << round;
            for (const _KROZRECT& piece : Rects(dst))
                ASSERT_LE(int64_t(piece.right - piece.left) * (piece.bottom - piece.top),
                          int64_t(largest.right - largest.left) * (largest.bottom - largest.top));
        }
    }
    EXPECT_EQ(KroZRectList::Unite(nullptr, KroZRectList()), -1);
}

TEST(KroZRectList, UniteMergesNeighbours)
{
    KroZRectList src;
    src.InsBottom({0, 0, 10, 10});
    src.InsBottom({10, 0, 20, 10});
    KroZRectList dst;
    ASSERT_EQ(KroZRectList::Unite(&dst, src), 0);
    EXPECT_EQ(Rects(dst), (Rs{{0, 0, 20, 10}}));

    // A 4 x 4 grid of unit cells unites into one rectangle.
    KroZRectList grid;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            grid.InsBottom({x, y, x + 1, y + 1});
    ASSERT_EQ(KroZRectList::Unite(&dst, grid), 0);
    EXPECT_EQ(Rects(dst), (Rs{{0, 0, 4, 4}}));

    KroZRectList empties;
    empties.InsBottom({5, 5, 5, 9});
    empties.InsBottom({3, 3, 1, 1});
    ASSERT_EQ(KroZRectList::Unite(&dst, empties), 0);
    EXPECT_EQ(dst.GetNum(), 0);
    ASSERT_EQ(KroZRectList::Unite(&dst, KroZRectList()), 0);
    EXPECT_EQ(dst.GetNum(), 0);
}

TEST(KroZRectList, UniteCountsAreasWithoutOverflow)
{
    // Two halves of a box 2^32 - 1 wide: their area products exceed 32 and 64-bit signed ranges
    // only in wider arithmetic, so a narrow area sum would merge or refuse wrongly.
    KroZRectList src;
    src.InsBottom({INT_MIN, INT_MIN, 0, INT_MAX});
    src.InsBottom({0, INT_MIN, INT_MAX, INT_MAX});
    KroZRectList dst;
    ASSERT_EQ(KroZRectList::Unite(&dst, src), 0);
    EXPECT_EQ(Rects(dst), (Rs{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}}));
    EXPECT_EQ(KroZRectList::CalcInsideRect(src), (_KROZRECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}));

    // Three pieces that do not tile their box must not merge, whatever their sizes.
    KroZRectList gap;
    gap.InsBottom({INT_MIN, 0, -1, 1});
    gap.InsBottom({0, 0, INT_MAX, 1});
    ASSERT_EQ(KroZRectList::Unite(&dst, gap), 0);
    EXPECT_EQ(dst.GetNum(), 2);
}

TEST(KroZRectList, ClippingSpansTheWholeCoordinateRange)
{
    // Widths of 2^32 - 1 do not fit 32 bits: the clip must keep the piece, not lose it to a
    // wrapped width.
    const _KROZRECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    KroZRectList list(all);
    list &= all;
    EXPECT_EQ(Rects(list), (Rs{all}));
    list &= _KROZRECT{-5, INT_MIN, INT_MAX, 7};
    EXPECT_EQ(Rects(list), (Rs{{-5, INT_MIN, INT_MAX, 7}}));
}

TEST(KroZRectList, ExcludeKeepsThePieceOrder)
{
    KroZRectList list(_KROZRECT{0, 0, 10, 10});
    list.ExcludeRect({2, 3, 5, 7});
    EXPECT_EQ(Rects(list), (Rs{{0, 0, 10, 3}, {0, 3, 2, 7}, {5, 3, 10, 7}, {0, 7, 10, 10}}));

    KroZRectList edge(_KROZRECT{0, 0, 10, 10});
    edge.ExcludeRect({10, 0, 20, 10});
    edge.ExcludeRect({4, 4, 4, 8});
    EXPECT_EQ(Rects(edge), (Rs{{0, 0, 10, 10}}));
    edge.ExcludeRect({-1, -1, 11, 11});
    EXPECT_EQ(edge.GetNum(), 0);

    KroZRectList withEmpty;
    withEmpty.InsBottom({3, 3, 3, 3});
    withEmpty.InsBottom({0, 0, 4, 4});
    withEmpty.ExcludeRect({0, 0, 2, 4});
    EXPECT_EQ(Rects(withEmpty), (Rs{{3, 3, 3, 3}, {2, 0, 4, 4}}));
}

TEST(KroZRectList, AddAppendsOnlyTheUncoveredParts)
{
    KroZRectList list(_KROZRECT{0, 0, 10, 10});
    list.AddRect({5, 5, 15, 15});
    EXPECT_EQ(Rects(list), (Rs{{0, 0, 10, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}));
    list.AddRect({1, 1, 9, 9});
    list.AddRect({20, 20, 20, 30});
    EXPECT_EQ(list.GetNum(), 3);

    KroZRectList other;
    other.InsBottom({0, 0, 20, 1});
    list.AddRect(other);
    EXPECT_EQ(list.GetNum(), 4);
    EXPECT_EQ(list.Get(3), (_KROZRECT{10, 0, 20, 1}));
    list.ExcludeRect(other);
    EXPECT_EQ(list.Get(0), (_KROZRECT{0, 1, 10, 10}));
    list.ExcludeRect(list);
    EXPECT_EQ(list.GetNum(), 0);
}

TEST(KroZRectList, BasicsAndBoundingRectangle)
{
    KroZRectList list;
    EXPECT_EQ(list.DelTop(), (_KROZRECT{0, 0, 0, 0}));
    EXPECT_EQ(list.Get(0), (_KROZRECT{0, 0, 0, 0}));
    EXPECT_EQ(KroZRectList(_KROZRECT{4, 4, 2, 8}).GetNum(), 0);
    EXPECT_EQ(KroZRectList::CalcIncludeRect(list), (_KROZRECT{0, 0, 0, 0}));

    list.InsBottom({8, 8, 8, 8});
    EXPECT_EQ(KroZRectList::CalcIncludeRect(list), (_KROZRECT{8, 8, 8, 8}));
    list.InsBottom({10, 10, 12, 12});
    EXPECT_EQ(KroZRectList::CalcIncludeRect(list), (_KROZRECT{8, 8, 12, 12}));
    EXPECT_TRUE(KroZRectList::IsInsideRect(list, {10, 10, 12, 11}));
    EXPECT_TRUE(KroZRectList::IsInsideRect(KroZRectList(), {5, 5, 5, 5}));
    EXPECT_FALSE(KroZRectList::IsInsideRect(KroZRectList(), {5, 5, 6, 6}));

    KroZRectList copy(list);
    KroZRectList assigned;
    assigned = list;
    EXPECT_EQ(Rects(copy), Rects(list));
    EXPECT_EQ(Rects(assigned), Rects(list));

    KroZRectList joined(_KROZRECT{0, 0, 1, 1});
    joined.JoinFrom(&copy);
    EXPECT_EQ(copy.GetNum(), 0);
    EXPECT_EQ(Rects(joined), (Rs{{0, 0, 1, 1}, {8, 8, 8, 8}, {10, 10, 12, 12}}));
    EXPECT_EQ(joined.DelTop(), (_KROZRECT{0, 0, 1, 1}));
    joined.DelAll();
    EXPECT_EQ(joined.GetNum(), 0);
}

TEST(KroZRectList, PoolKeepsAtMostItsCapAndIsReused)
{
    {
        KroZRectList big;
        for (int i = 0; i < KroZRectList::ms_nFreeListMax + 500; ++i)
            big.InsBottom({i, 0, i + 1, 1});
    }
    EXPECT_EQ(KroZRectList::GetFreeListNum(), KroZRectList::ms_nFreeListMax);
    {
        KroZRectList few;
        for (int i = 0; i < 10; ++i)
            few.InsBottom({0, 0, 1, 1});
        EXPECT_EQ(KroZRectList::GetFreeListNum(), KroZRectList::ms_nFreeListMax - 10);
        KroZRectListElement* elem = few.AllocElem({1, 2, 3, 4});
        EXPECT_EQ(elem->m_Rect.right, 3);
        few.FreeElem(elem);
        few.FreeElem(nullptr);
    }
    EXPECT_EQ(KroZRectList::GetFreeListNum(), KroZRectList::ms_nFreeListMax);
}

TEST(KroZRectList, ListsOnSeveralThreadsShareThePool)
{
    std::atomic<int> ready{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([t, &ready, &failed] {
            ready.fetch_add(1);
            while (ready.load() < 6) {
            }
            std::mt19937 rng(static_cast<unsigned>(t));
            for (int round = 0; round < 100; ++round) {
                KroZRectList list;
                Raster oracle;
                for (int i = 0; i < 10; ++i) {
                    const _KROZRECT r = RandomRect(rng);
                    list.AddRect(r);
                    if (!KroZRectIsEmpty(r))
                        oracle.Fill(r, 1);
                }
                KroZRectList united;
                KroZRectList::Unite(&united, list);
                Raster painted;
                if (!Paint(united, &painted) || !(painted == oracle))
                    failed.store(true);
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(failed.load());
    EXPECT_LE(KroZRectList::GetFreeListNum(), KroZRectList::ms_nFreeListMax);
}

} // namespace

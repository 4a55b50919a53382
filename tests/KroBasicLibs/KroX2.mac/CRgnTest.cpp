#include "CRgn.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <memory>
#include <random>

namespace {

bool Same(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

tagRECT Box(const CRgn& region)
{
    tagRECT r = {-9, -9, -9, -9};
    region.GetRgnBox(&r);
    return r;
}

// The pixels of a 64x64 grid a region is checked against, set by hand.
constexpr int kGrid = 64;
using Pixels = std::bitset<kGrid * kGrid>;

Pixels Fill(int l, int t, int r, int b)
{
    Pixels p;
    for (int y = std::max(t, 0); y < std::min(b, kGrid); ++y)
        for (int x = std::max(l, 0); x < std::min(r, kGrid); ++x)
            p.set(size_t(y * kGrid + x));
    return p;
}

// The region's pixels as PtInRegion sees them; none may lie outside the grid here.
Pixels Probe(const CRgn& region)
{
    Pixels p;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            if (region.PtInRegion(x, y))
                p.set(size_t(y * kGrid + x));
    return p;
}

tagRECT ModelBox(const Pixels& p)
{
    if (p.none())
        return {0, 0, 0, 0};
    tagRECT box = {kGrid, kGrid, 0, 0};
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            if (p.test(size_t(y * kGrid + x))) {
                box.left = std::min<int64_t>(box.left, x), box.right = std::max<int64_t>(box.right, x + 1);
                box.top = std::min<int64_t>(box.top, y), box.bottom = std::max<int64_t>(box.bottom, y + 1);
            }
    return box;
}

int ModelKind(const Pixels& p)
{
    if (p.none())
        return 1;
    const tagRECT b = ModelBox(p);
    return Fill(int(b.left), int(b.top), int(b.right), int(b.bottom)) == p ? 2 : 3;
}

} // namespace

TEST(CRgnTest, ANewRegionIsEmptyAndDescribesItself)
{
    CRgn region;
    EXPECT_EQ(region.m_hSelf, &region);
    EXPECT_EQ(region.GetRegionStatus(), 1);
    EXPECT_EQ(region.GetRgnBox(nullptr), 1);
    EXPECT_TRUE(Same(Box(region), {0, 0, 0, 0}));
    EXPECT_EQ(region.GetRegionData(nullptr, 0), 80);

    unsigned char record[81];
    std::memset(record, 0xEE, sizeof(record));
    EXPECT_EQ(region.GetRegionData(reinterpret_cast<_RGNDATA*>(record), 79), 0);
    EXPECT_EQ(record[0], 0xEE);
    EXPECT_EQ(region.GetRegionData(reinterpret_cast<_RGNDATA*>(record), 80), 1);
    unsigned char expected[81] = {48, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 32};
    expected[80] = 0xEE;
    EXPECT_EQ(std::memcmp(record, expected, sizeof(record)), 0);
    EXPECT_EQ(region.PtInRegion(0, 0), 0);
    const tagRECT any = {-100, -100, 100, 100};
    EXPECT_EQ(region.RectInRgn(&any), 0);
    EXPECT_EQ(region.OffsetRgn(5, 5), 1);
    EXPECT_EQ(region.m_pShape, nullptr);
}

TEST(CRgnTest, RegionDataHoldTheBoundingBoxByteForByte)
{
    CRgn region;
    ASSERT_EQ(region.CreateRectRgn(10, 20, 0, 5), 1);
    EXPECT_EQ(region.GetRgnBox(nullptr), 2);
    EXPECT_TRUE(Same(Box(region), {0, 5, 10, 20}));
    unsigned char record[80];
    ASSERT_EQ(region.GetRegionData(reinterpret_cast<_RGNDATA*>(record), 80), 2);
    const unsigned char expected[80] = {
        48, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 32, 0, 0, 0,  // header size, type, count, buffer size
        0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0,    // bounds left, top
        10, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0,  // bounds right, bottom
        0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0,    // the rectangle
        10, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(record, expected, 80), 0);

    // Negative edges are widened with their sign.
    ASSERT_EQ(region.CreateRectRgn(-3, -4, -1, -2), 1);
    ASSERT_EQ(region.GetRegionData(reinterpret_cast<_RGNDATA*>(record), 80), 2);
    int64_t left;
    std::memcpy(&left, record + 48, 8);
    EXPECT_EQ(left, -3);

    // Two rectangles apart: complex, described by their common bounds.
    CRgn a, b;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(20, 0, 30, 10);
    EXPECT_EQ(region.CombineRgn(&a, &b, 2), 3);
    ASSERT_EQ(region.GetRegionData(reinterpret_cast<_RGNDATA*>(record), 80), 2);
    const auto* data = reinterpret_cast<const _RGNDATA*>(record);
    EXPECT_EQ(data->rdh.nCount, 1u);
    EXPECT_TRUE(Same(data->rdh.rcBound, {0, 0, 30, 10}));
}

TEST(CRgnTest, CombinationEdgeCases)
{
    CRgn r, none, a;
    r.CreateRectRgn(0, 0, 10, 10);
    a.CreateRectRgn(5, 5, 15, 15);
    for (int mode : {0, 6, -1}) {
        EXPECT_EQ(r.CombineRgn(&r, &a, mode), 0);
        EXPECT_TRUE(Same(Box(r), {0, 0, 10, 10}));
    }
    // Intersection with a source without a shape empties the region.
    EXPECT_EQ(r.CombineRgn(&r, &none, 1), 1);
    EXPECT_EQ(r.m_pShape, nullptr);

    // A union with one source missing holds its own copy of the other.
    {
        auto other = std::make_unique<CRgn>();
        other->CreateRectRgn(1, 2, 3, 4);
        EXPECT_EQ(r.CombineRgn(&none, other.get(), 2), 2);
        EXPECT_NE(r.m_pShape, other->m_pShape);
    }
    EXPECT_TRUE(Same(Box(r), {1, 2, 3, 4}));

    EXPECT_EQ(r.CopyRgn(&none), 1);
    std::unique_ptr<CRgn> dup(none.DupRgn());
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->m_pShape, nullptr);

    r.CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(r.OffsetRgn(5, -3), 2);
    EXPECT_TRUE(Same(Box(r), {5, -3, 15, 7}));
    // A move past the coordinate limit fails and changes nothing.
    EXPECT_EQ(r.OffsetRgn(0x7FFFFFF0, 0), 0);
    EXPECT_TRUE(Same(Box(r), {5, -3, 15, 7}));

    const tagRECT near = {14, 6, 20, 20}, far = {1000, 1000, 1001, 1001}, corner = {5, -3, 5, -3};
    EXPECT_EQ(r.RectInRgn(&near), 1);
    EXPECT_EQ(r.RectInRgn(&far), 0);
    EXPECT_EQ(r.RectInRgn(&corner), 1); // an empty rectangle on a pixel of the region

    const tagRECT triangle = {0, 0, 1, 1};
    tagPOINT points[3] = {{0, 0}, {5, 0}, {0, 5}};
    EXPECT_EQ(r.CreatePolygonRgn(points, 3, 1), 0);
    int counts[1] = {3};
    EXPECT_EQ(r.CreatePolyPolygonRgn(points, counts, 1, 1), 0);
    EXPECT_EQ(r.CreateRectRgnIndirect(nullptr), 0);
    EXPECT_TRUE(Same(Box(r), {5, -3, 15, 7}));
    EXPECT_EQ(r.SetRectRgn(&triangle), 1);
    EXPECT_TRUE(Same(Box(r), {0, 0, 1, 1}));
    // Edges beyond the shapes' range cannot be made.
    EXPECT_EQ(r.CreateRectRgn(INT32_MIN, 0, INT32_MAX, 1), 0);
    EXPECT_TRUE(Same(Box(r), {0, 0, 1, 1}));
}

TEST(CRgnTest, EqualityLooksBothWays)
{
    CRgn none1, none2, emptied, small, large, same;
    EXPECT_EQ(none1.EqualRgn(&none2), 1);
    emptied.CreateRectRgn(3, 3, 3, 9); // a rectangle without width: an empty shape
    EXPECT_EQ(none1.EqualRgn(&emptied), 1);
    EXPECT_EQ(emptied.EqualRgn(&none1), 1);
    small.CreateRectRgn(2, 2, 4, 4);
    large.CreateRectRgn(0, 0, 10, 10);
    same.CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(none1.EqualRgn(&small), 0);
    EXPECT_EQ(small.EqualRgn(&none1), 0);
    EXPECT_EQ(small.EqualRgn(&large), 0);
    EXPECT_EQ(large.EqualRgn(&small), 0);
    EXPECT_EQ(large.EqualRgn(&same), 1);
    EXPECT_EQ(large.EqualRgn(&large), 1);
}

TEST(CRgnTest, ShapesAreCopiedAndAdopted)
{
    CRgn r;
    EXPECT_EQ(r.CreateCopyShape(), nullptr);
    r.CreateRectRgn(0, 0, 4, 4);
    HIShapeRef copy = r.CreateCopyShape();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, r.m_pShape);
    CRgn other;
    other.Adopt(copy);
    EXPECT_EQ(other.m_pShape, copy);
    EXPECT_EQ(other.EqualRgn(&r), 1);
    other.Adopt(nullptr);
    EXPECT_EQ(other.GetRegionStatus(), 1);
    r.DeleteObject();
    EXPECT_EQ(r.m_pShape, nullptr);
}

// Random regions on a 64x64 grid against a pixel model: every mode, moves, hit tests, bounds,
// kinds and equality.
TEST(CRgnTest, AgreesWithAPixelModel)
{
    std::mt19937 random(20261218);
    auto coordinate = [&] { return int(random() % (kGrid + 1)); };
    // A region of one to three random rectangles (some of them empty), with its pixels.
    auto make = [&](CRgn& region, Pixels& pixels) {
        region.DeleteObject();
        pixels.reset();
        const int count = 1 + int(random() % 3);
        for (int i = 0; i < count; ++i) {
            const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
            CRgn piece;
            ASSERT_EQ(piece.CreateRectRgn(x1, y1, x2, y2), 1);
            ASSERT_NE(region.CombineRgn(&region, &piece, 2), 0);
            pixels |= Fill(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        }
    };
    auto check = [&](const CRgn& region, const Pixels& pixels, const char* what, int round) {
        EXPECT_EQ(Probe(region), pixels) << what << " in round " << round;
        EXPECT_TRUE(Same(Box(region), ModelBox(pixels))) << what << " in round " << round;
        EXPECT_EQ(region.GetRegionStatus(), ModelKind(pixels)) << what << " in round " << round;
    };

    for (int round = 0; round < 200; ++round) {
        CRgn a, b, result;
        Pixels pa, pb;
        make(a, pa);
        make(b, pb);
        const Pixels expected[] = {pa & pb, pa | pb, pa ^ pb, pa & ~pb, pa};
        for (int mode = 1; mode <= 5; ++mode) {
            ASSERT_NE(result.CombineRgn(&a, &b, mode), 0);
            check(result, expected[mode - 1], "mode", round);
            CRgn model;
            ASSERT_NE(model.CombineRgn(&a, &b, mode), 0);
            EXPECT_EQ(result.EqualRgn(&model), 1);
        }
        // In place, this region as the first source.
        CRgn inPlace;
        inPlace.CopyRgn(&a);
        ASSERT_NE(inPlace.CombineRgn(&inPlace, &b, 4), 0);
        check(inPlace, pa & ~pb, "in place", round);

        EXPECT_EQ(a.EqualRgn(&b), pa == pb ? 1 : 0);
        result.CombineRgn(&a, &b, 2);
        EXPECT_EQ(a.EqualRgn(&result), pa == (pa | pb) ? 1 : 0) << round;

        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        const tagRECT probe = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        const Pixels area = Fill(int(probe.left), int(probe.top), int(probe.right), int(probe.bottom));
        const bool corner = probe.left < kGrid && probe.top < kGrid && pa.test(size_t(probe.top * kGrid + probe.left));
        EXPECT_EQ(a.RectInRgn(&probe), (pa & area).any() || corner ? 1 : 0) << round;

        // A move within the grid: the model moves its pixels.
        const tagRECT box = ModelBox(pa);
        if (pa.any()) {
            const int dx = int(random() % (kGrid - box.right + box.left + 1)) - int(box.left);
            const int dy = int(random() % (kGrid - box.bottom + box.top + 1)) - int(box.top);
            Pixels moved;
            for (int y = 0; y < kGrid; ++y)
                for (int x = 0; x < kGrid; ++x)
                    if (pa.test(size_t(y * kGrid + x)))
                        moved.set(size_t((y + dy) * kGrid + x + dx));
            ASSERT_NE(a.OffsetRgn(dx, dy), 0);
            check(a, moved, "move", round);
        }
    }
}

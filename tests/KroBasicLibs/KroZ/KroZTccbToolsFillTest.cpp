#include "KroZTccbTools.h"

#include <gtest/gtest.h>

#include "KroZArea.h"
#include "KroZPolygon2.h"
#include "KroZTccbToolsTestSupport.h"

using namespace toolstest;
using tccbtest::Store;

namespace {

const KroZPixel32 kInk(10, 20, 30, 255);

KroZPolygon2 Polygon(std::initializer_list<_KROZVECTOR2> points)
{
    KroZPolygon2 p;
    for (const _KROZVECTOR2& v : points)
        p.InsBottom(v);
    return p;
}

KroZArea AreaOf(double l, double t, double r, double b)
{
    KroZArea a;
    KroZRectW w;
    w.left = l;
    w.top = t;
    w.right = r;
    w.bottom = b;
    a.SetValidRect(w);
    return a;
}

} // namespace

TEST(KroZTccbToolsFill, RectangleFillOfAnyPixelSize)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    const uint32_t v = Word(1, 2, 3, 4);
    EXPECT_EQ(KroZTccbTools::FillArea(t, KroZRect(5, 5, 5, 9), &v), 0);
    EXPECT_EQ(t->GetValidRect().left, KroZTccb::kEmptyLeftTop);
    ASSERT_EQ(KroZTccbTools::FillArea(t, KroZRect(-3, 30, 40, 34), &v), 0);
    EXPECT_EQ(Changed(*t, KroZRect(-5, 28, 45, 36)).size(), 43u * 4u);
    EXPECT_EQ(At(*t, -3, 33), v);

    // Whole blocks of one colour end up sharing one block.
    ASSERT_EQ(KroZTccbTools::FillArea(t, KroZRect(0, 64, 96, 96), &v), 0);
    EXPECT_GE(t->GetBlockNumber(0, 2), 0);
    EXPECT_EQ(t->GetBlockNumber(1, 2), t->GetBlockNumber(0, 2));
    EXPECT_EQ(t->GetBlockNumber(2, 2), t->GetBlockNumber(0, 2));
    EXPECT_EQ(Read(*t, KroZRect(0, 64, 96, 96)), Pixels(96 * 32, v));

    KroZTccb* three = store.New(3);
    const uint8_t rgb[3] = {7, 8, 9};
    ASSERT_EQ(KroZTccbTools::FillArea(three, KroZRect(0, 0, 50, 2), rgb), 0);
    uint8_t p[3];
    ASSERT_EQ(three->GetPixel(49, 1, p), 0);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 3), std::vector<uint8_t>(rgb, rgb + 3));
}

TEST(KroZTccbToolsFill, AreaInsideSetsColourAlphaOrBoth)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    const KroZRect world(0, 0, 200, 150);
    Write(*t, world, Pixels(200 * 150, Word(5, 5, 5, 9)));
    const KroZArea area = AreaOf(0, 0, 160, 120);
    const uint8_t colour[3] = {10, 20, 30};
    const uint8_t opaque = 255;
    ASSERT_EQ(KroZTccbTools::FillArea(t, &area, nullptr, colour, &opaque, nullptr, 1, nullptr, 0), 0);
    EXPECT_EQ(Changed(*t, world, Word(5, 5, 5, 9)).size(), 160u * 120u);
    EXPECT_EQ(At(*t, 159, 119), Word(10, 20, 30, 255));

    const uint8_t half = 128;
    const KroZArea corner = AreaOf(180, 140, 190, 145);
    ASSERT_EQ(KroZTccbTools::FillArea(t, &corner, nullptr, nullptr, &half, nullptr, 1, nullptr, 0), 0);
    EXPECT_EQ(At(*t, 185, 142), Word(5, 5, 5, 128)) << "alpha only keeps the colour";

    const KroZRect away(300, 300, 310, 310);
    EXPECT_EQ(KroZTccbTools::FillArea(t, &area, nullptr, colour, &opaque, &away, 1, nullptr, 0), 0);
    EXPECT_EQ(t->GetBlockNumber(9, 9), -1);

    KroZTccb* eight = store.New(8);
    EXPECT_EQ(KroZTccbTools::FillArea(eight, &area, nullptr, colour, &opaque, nullptr, 1, nullptr, 0),
              KROZ_ERR_TCCB_PIXEL_BYTES);
}

TEST(KroZTccbToolsFill, AreaOutsideFillsValidRectExceptTheArea)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    const KroZRect world(0, 0, 60, 50);
    Write(*t, world, Pixels(60 * 50, Word(5, 5, 5, 9)));
    // Area values are twice the image coordinates, shifted by 4.
    KroZMapping2 m;
    ASSERT_EQ(m.SetMapping(2.0, KroZPoint(4, 4)), 0);
    const KroZArea area = AreaOf(24, 44, 64, 84);  // image (10, 20) - (30, 40)
    const uint8_t alpha = 0;
    ASSERT_EQ(KroZTccbTools::FillArea(t, &area, &m, nullptr, &alpha, nullptr, 0, nullptr, 0), 0);
    Points expected;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            if (!(x >= 10 && x < 30 && y >= 20 && y < 40))
                expected.emplace(x, y);
    EXPECT_EQ(At(*t, 60, 10), 0u) << "the valid rectangle bounds the fill";
    EXPECT_EQ(At(*t, 10, 50), 0u);
    EXPECT_EQ(Changed(*t, world, Word(5, 5, 5, 9)), expected);
    EXPECT_EQ(At(*t, 0, 0), Word(5, 5, 5, 0));

    CancelAfter cancel(0);
    EXPECT_EQ(KroZTccbTools::FillArea(t, &area, &m, nullptr, &alpha, nullptr, 0, &cancel, 0), 0);
}

TEST(KroZTccbToolsFill, TriangleRows)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    ASSERT_EQ(KroZTccbTools::FillPolygon(t, Polygon({{0, 0}, {10, 0}, {0, 10}}), kInk, 0), 0);
    for (int y = 1; y <= 9; ++y) {
        Points expected;
        for (int x = 0; x <= 10 - y; ++x)
            expected.emplace(x, y);
        EXPECT_EQ(Changed(*t, KroZRect(-3, y, 15, y + 1)), expected) << "row " << y;
    }
    EXPECT_TRUE(Changed(*t, KroZRect(-3, 10, 15, 12)).empty()) << "row 10 is not scanned";
    EXPECT_EQ(KroZTccbTools::FillPolygon(t, Polygon({{0, 0}, {10, 0}}), kInk, 0), -1);
    EXPECT_EQ(KroZTccbTools::FillPolygon(store.New(8), Polygon({{0, 0}, {10, 0}, {0, 10}}), kInk, 0),
              KROZ_ERR_TCCB_PIXEL_BYTES);
}

TEST(KroZTccbToolsFill, SmoothedEdgesBlendByCoverage)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    const uint32_t old = Word(100, 50, 0, 255);
    Write(*t, KroZRect(0, 0, 20, 12), Pixels(20 * 12, old));
    ASSERT_EQ(KroZTccbTools::FillPolygon(t, Polygon({{4.5, 2}, {10, 2}, {10, 8}, {4.5, 8}}), kInk, 1), 0);
    for (int y = 3; y <= 7; ++y) {
        EXPECT_EQ(At(*t, 4, y), Word(55, 35, 15, 255)) << "column 4 at weight 128, row " << y;
        for (int x = 5; x <= 10; ++x)
            EXPECT_EQ(At(*t, x, y), Word(kInk)) << x << "," << y;
        EXPECT_EQ(At(*t, 11, y), old) << "column 11 has weight 0, row " << y;
    }
    EXPECT_EQ(store.m_pSection->GetTccbNum(), 1) << "the reference copy goes back";
}

TEST(KroZTccbToolsFill, FastRunAcrossThreeBlocks)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    Write(*t, KroZRect(0, 0, 96, 2), Pixels(96 * 2, Word(1, 1, 1, 1)));
    ASSERT_EQ(KroZTccbTools::DrawHorizontalLine_HS(t, KroZPoint(20, 1), 50, kInk), 0);
    Points expected;
    for (int x = 20; x < 70; ++x)
        expected.emplace(x, 1);
    EXPECT_EQ(Changed(*t, KroZRect(0, 0, 96, 2), Word(1, 1, 1, 1)), expected);

    KroZTccb* fresh = store.New(4);
    ASSERT_EQ(KroZTccbTools::DrawHorizontalLine_HS(fresh, KroZPoint(-40, -3), 3, kInk), 0);
    EXPECT_TRUE(SameRect(fresh->GetValidRect(), KroZRect(-40, -3, -37, -2)));
    EXPECT_EQ(KroZTccbTools::DrawHorizontalLine_HS(store.New(8), KroZPoint(0, 0), 3, kInk), KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(KroZTccbTools::DrawHorizontalLine_HS(nullptr, KroZPoint(0, 0), 3, kInk), -1);
}

namespace {

// An area that answers its outline by crossings: columns 2 to 6 on every line.
class CrossingArea : public KroZArea {
public:
    bool IsNeedCalcCross() const override { return true; }
    int CalcCrossPoint(double, double* out, int max) const override
    {
        if (max < 2)
            return -1;
        out[0] = 2;
        out[1] = 6;
        return 2;
    }
};

} // namespace

TEST(KroZTccbToolsFill, AreasThatAnswerCrossingsFillBetweenThem)
{
    for (const unsigned char inside : {1, 0}) {
        Store store(8 << 20, kBlockBytes);
        KroZTccb* t = store.New(4);
        const uint32_t old = Word(5, 5, 5, 9);
        Write(*t, KroZRect(0, 0, 10, 3), Pixels(30, old));
        CrossingArea area;
        KroZRectW bounds;
        bounds.left = 0;
        bounds.top = 0;
        bounds.right = 10;
        bounds.bottom = 3;
        area.SetValidRect(bounds);
        const uint8_t colour[3] = {1, 2, 3};
        ASSERT_EQ(KroZTccbTools::FillArea(t, &area, nullptr, colour, nullptr, nullptr, inside, nullptr, 0), 0);
        Points expected;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 10; ++x)
                if ((x >= 2 && x < 6) == (inside != 0))
                    expected.emplace(x, y);
        EXPECT_EQ(Changed(*t, KroZRect(0, 0, 10, 3), old), expected) << (inside ? "inside" : "outside");
        EXPECT_EQ(At(*t, inside ? 2 : 0, 1), Word(1, 2, 3, 9)) << "alpha kept";
    }
}

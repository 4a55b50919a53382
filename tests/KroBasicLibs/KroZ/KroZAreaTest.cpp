#include "KroZArea.h"

#include "NumericsMemorySession.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

struct CountingArea : KroZArea {
    int notified = 0;
    void onSetMapping() override { ++notified; }
};

TEST(KroZArea, CodesAndCrossings)
{
    KroZArea a;
    EXPECT_EQ(a.ClassID(), 0x4152455Au);
    EXPECT_EQ(a.Kind(), 0x41524541u);
    EXPECT_FALSE(a.IsNeedCalcCross());
    a.SetValidRect(KroZRectW(10, 20, 30, 40));
    double out[2] = {0, 0};
    EXPECT_EQ(a.CalcCrossPoint(20, out, 2), 2);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 30);
    EXPECT_EQ(a.CalcCrossPoint(40, out, 2), 2);
    EXPECT_EQ(a.CalcCrossPoint(41, out, 2), 0);
    EXPECT_EQ(a.CalcCrossPoint(std::numeric_limits<double>::quiet_NaN(), out, 2), 0);
    EXPECT_EQ(a.CalcCrossPoint(30, out, 1), -1);
}

TEST(KroZArea, ValidRectThroughBothMappings)
{
    KroZArea a;
    a.SetValidRect(KroZRectW(10, 20, 30, 40));
    KroZMapping2 own;
    own.SetMapping(2.0, KroZPoint(5, 6));
    a.SetMapping(own);
    KroZRectW r = a.GetValidRect();
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.bottom, 86);
    KroZMapping2 outer;
    outer.SetMapping(0.5, KroZPoint(10, 0));
    a.SetMapPtr(&outer);
    r = a.GetValidRect();
    EXPECT_EQ(r.left, 5);   // (10 - 10) / 0.5 * 2 + 5
    EXPECT_EQ(r.top, 86);   // (20 - 0) / 0.5 * 2 + 6

    // Copies drop the mapping pointer, and so does a remake.
    const KroZArea copy(a);
    EXPECT_EQ(copy.GetMapPtr(), nullptr);
    std::unique_ptr<KroZArea> dup(a.Dup());
    EXPECT_EQ(dup->GetMapPtr(), nullptr);
    EXPECT_TRUE(*dup == a);
    a.RemakeOnTCCB(0);
    EXPECT_EQ(a.GetMapPtr(), &outer);
    a.RemakeOnTCCB(1);
    EXPECT_EQ(a.GetMapPtr(), nullptr);
}

TEST(KroZArea, EqualityUsesTheIntegerForms)
{
    KroZArea a, b;
    a.SetValidRect(KroZRectW(1, 2, 3, 4));
    b.SetValidRect(KroZRectW(1, 2, 3, 4));
    KroZMapping2 m;
    m.SetMapping(1.0, _KROZVECTOR2{0.2, 0});
    b.SetMapping(m);
    EXPECT_TRUE(a == b);
    m.SetMapping(1.0, _KROZVECTOR2{0.7, 0});
    b.SetMapping(m);
    EXPECT_TRUE(a != b);
    KroZArea c;
    c.SetValidRect(KroZRectW(1, 2, 3, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(c == c);
}

TEST(KroZArea, MappingCompositionAndRelativeMappings)
{
    CountingArea a;
    KroZMapping2 own;
    own.SetMapping(2.0, _KROZVECTOR2{3, 4});
    a.SetMapping(own);
    EXPECT_EQ(a.notified, 1);
    a.SetMapping(own);
    EXPECT_EQ(a.notified, 1);

    KroZMapping2 outer;
    outer.SetMapping(3.0, _KROZVECTOR2{1, 1});
    const KroZMapping2 composed = a.GetMapping(&outer);
    EXPECT_EQ(composed.m_ZoomX, 6.0);
    EXPECT_EQ(composed.m_OffsetX, 10.0);

    KroZMapping2 base;
    base.SetMapping(0.5, _KROZVECTOR2{1, 2});
    a.SetMapping(own, &base);
    EXPECT_EQ(a.m_Mapping.m_ZoomX, 4.0);
    EXPECT_EQ(a.m_Mapping.m_OffsetX, 4.0);
    EXPECT_EQ(a.m_Mapping.m_OffsetY, 4.0);

    // A relative zoom that is not a positive number gives the identity.
    KroZMapping2 broken;
    broken.m_ZoomX = std::numeric_limits<double>::quiet_NaN();
    a.SetMapping(own, &broken);
    EXPECT_EQ(a.m_Mapping.m_ZoomX, 1.0);
    EXPECT_EQ(a.m_Mapping.m_nOffsetX, 0);
}

TEST(KroZArea, RecordRoundTrips)
{
    KroZArea a;
    a.SetValidRect(KroZRectW(1.5, 2, 30, 40));
    KroZMapping2 m;
    m.SetMapping(0.25, _KROZVECTOR2{8, 9});
    a.SetMapping(m);

    NumericsMemorySession s;
    ASSERT_EQ(a.WriteTo(&s, 1), 0);
    EXPECT_EQ(s.bytes.size(), 8u + 32 + 40);
    uint32_t length;
    std::memcpy(&length, s.bytes.data() + 4, 4);
    EXPECT_EQ(length, 80u);
    s.Put<uint32_t>(0xABCD);

    CountingArea back;
    back.m_pLink = &back;
    s.pos = 0;
    ASSERT_EQ(back.ReadFrom(&s, 1), 0);
    EXPECT_EQ(back.m_pLink, nullptr);
    EXPECT_EQ(back.notified, 1);
    EXPECT_EQ(back.m_nMappingPresent, 1);
    EXPECT_TRUE(back == a);
    EXPECT_EQ(back.m_ValidRect.left, 1.5);
    EXPECT_EQ(s.pos, 80u);

    // Without the header only the 40 bytes of the body.
    NumericsMemorySession bare;
    ASSERT_EQ(a.WriteTo(&bare, 0), 0);
    EXPECT_EQ(bare.bytes.size(), 40u);
    bare.pos = 0;
    KroZArea plain;
    ASSERT_EQ(plain.ReadFrom(&bare, 0), 0);
    EXPECT_EQ(plain.m_ValidRect.bottom, 40);

    // A stored length shorter than what was read is refused.
    std::memcpy(s.bytes.data() + 4, "\x10\0\0\0", 4);
    s.pos = 0;
    EXPECT_EQ(back.ReadFrom(&s, 1), KROZ_ERR_RECORD_FORMAT);
}

} // namespace

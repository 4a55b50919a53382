#include "KroZTccb.h"

#include <gtest/gtest.h>
#include <vector>

#include "KroZTccbTestSupport.h"

using tccbtest::ExpectCountsExact;
using tccbtest::ReadPixel;
using tccbtest::Store;
using tccbtest::WritePixel;

TEST(KroZTccb, GeometryByPixelBytes)
{
    struct Case {
        int p, w, h;
    };
    const Case cases[] = {{1, 256, 256}, {2, 256, 128}, {3, 256, 85}, {4, 128, 128},
                          {5, 128, 102}, {6, 128, 85},  {7, 128, 73}, {8, 128, 64}};
    Store store;
    for (const Case& c : cases) {
        KroZTccb* t = store.New(c.p);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetBlockWidth(), c.w) << "p=" << c.p;
        EXPECT_EQ(t->GetBlockHeight(), c.h) << "p=" << c.p;
        EXPECT_EQ(KroZTccb::CalcBlockWidth(65536, c.p), c.w);
    }
}

TEST(KroZTccb, FreshImageIsEmptyAndReadsDefault)
{
    Store store;
    const uint8_t colour[4] = {1, 2, 3, 4};
    KroZTccb* t = store.New(4, colour, 4);
    const _KROZRECT v = t->GetValidRect();
    EXPECT_EQ(v.left, 2147483647);
    EXPECT_EQ(v.top, 2147483647);
    EXPECT_EQ(v.right, -2147483647 - 1);
    EXPECT_EQ(v.bottom, -2147483647 - 1);
    EXPECT_EQ(t->GetRowNum(), 0);
    EXPECT_EQ(ReadPixel(*t, -1, -1), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(ReadPixel(*t, 5000, -7000), (std::vector<uint8_t>{1, 2, 3, 4}));
    t->UpdateValidRect(7, -3);
    const _KROZRECT p = t->GetValidRect();
    EXPECT_EQ(p.left, 7);
    EXPECT_EQ(p.top, -3);
    EXPECT_EQ(p.right, 8);
    EXPECT_EQ(p.bottom, -2);
}

TEST(KroZTccb, DefaultPatternRepeatsByBytes)
{
    Store store;
    const uint8_t pattern[3] = {10, 20, 30};
    struct Case {
        const uint8_t* pattern;
        int bytes;
    };
    for (const Case c : {Case{pattern, 3}, Case{nullptr, 3}, Case{pattern, 0}}) {
        KroZTccb* t = store.New(4, c.pattern, c.bytes);
        KroZTccbPixelBlock b;
        ASSERT_EQ(t->LockPixelBlockForReference(&b, INT32_MIN, INT32_MIN), 0);
        const auto* bytes = static_cast<const uint8_t*>(b.m_pBytes);
        bool bAll = true;
        for (int i = 0; i < 65536; ++i)
            bAll &= bytes[i] == (c.pattern != nullptr && c.bytes > 0 ? pattern[i % 3] : 0);
        EXPECT_TRUE(bAll);
        // 21845 whole patterns and the first byte of one more.
        if (c.pattern != nullptr && c.bytes > 0) {
            EXPECT_EQ(bytes[65535], 10);
        }
        EXPECT_EQ(t->UnlockPixelBlock(&b, 0), 0);
    }
}

TEST(KroZTccb, BlockRectangleInside)
{
    Store store;
    KroZTccb* t = store.New(4);
    struct Case {
        _KROZRECT in, out;
    };
    const Case cases[] = {{{0, 0, 127, 127}, {0, 0, 0, 0}},
                          {{-128, -128, 128, 128}, {-1, -1, 1, 1}},
                          {{1, 1, 300, 300}, {1, 1, 2, 2}},
                          {{-129, -1, -1, 256}, {-1, 0, -1, 2}}};
    for (const Case& c : cases) {
        const _KROZRECT r = t->CalcBlockAddressInsideRect(c.in);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST(KroZTccb, AlphaStatus)
{
    Store store;
    std::vector<uint8_t> clear(65536, 0), opaque(65536, 0);
    for (int i = 3; i < 65536; i += 4)
        opaque[i] = 255;
    EXPECT_TRUE(KroZTccb::CheckBlockAlphaMin(0, 5, clear.data()));
    EXPECT_TRUE(KroZTccb::CheckBlockAlphaMin(128, 128, clear.data()));
    EXPECT_TRUE(KroZTccb::CheckBlockAlphaMax(128, 128, opaque.data()));
    EXPECT_FALSE(KroZTccb::CheckBlockAlphaMax(128, 128, clear.data()));

    KroZTccb* t = store.New(4);
    for (int p : {1, 2, 6, 8})
        EXPECT_EQ(store.New(p)->GetPixelBlockStatus(0, 0), 0);
    EXPECT_EQ(t->GetPixelBlockStatus(3, 3), 2);
    WritePixel(*t, 0, 0, {0, 0, 0, 255});
    EXPECT_EQ(t->GetPixelBlockStatus(0, 0), 1);
    EXPECT_EQ(t->GetPixelBlockStatus(_KROZRECT{0, 0, 2, 1}), 1);
    EXPECT_EQ(t->GetPixelBlockStatus(_KROZRECT{1, 0, 3, 2}), 2);
    EXPECT_EQ(t->GetPixelBlockStatus(_KROZRECT{1, 0, 1, 2}), 0);
    // A status computed while a writer holds the block is not kept: the writer's change shows.
    WritePixel(*t, 1, 0, {0, 0, 0, 0});
    KroZTccbPixelBlock w;
    ASSERT_EQ(t->LockPixelBlockForModify(&w, 0, 0, 0), 0);
    EXPECT_EQ(t->GetPixelBlockStatus(0, 0), 1);
    static_cast<uint8_t*>(w.m_pBytes)[3] = 0;
    EXPECT_EQ(store.VM().GetContentStatus(w.m_nBlockNumber), 0);
    ASSERT_EQ(t->UnlockPixelBlock(&w, 1), 0);
    EXPECT_EQ(t->GetPixelBlockStatus(0, 0), 2);
}

TEST(KroZTccb, ProtocolEdges)
{
    Store store;
    KroZTccb* t = store.New(4);
    KroZTccbPixelBlock b;
    EXPECT_EQ(t->UnlockPixelBlock(&b, 0), -10408);
    EXPECT_EQ(t->LockPixelBlockForModify(&b, INT32_MIN, INT32_MIN, 0), -1);
    const int def = t->GetDefaultBlock();
    const int before = store.ShareCount(def);
    ASSERT_EQ(t->LockPixelBlockForModify(&b, 4, 4, 0), 0);
    ASSERT_EQ(t->UnlockPixelBlock(&b, 0), 0);
    EXPECT_EQ(t->GetBlockNumber(4, 4), -1);
    EXPECT_EQ(store.ShareCount(def), before);
    EXPECT_EQ(t->GetRowNum(), 0);
}

TEST(KroZTccb, TableGrowsInEveryDirection)
{
    Store store;
    KroZTccb* t = store.New(1);
    const int positions[][2] = {{0, 0}, {0, -2}, {-3, 0}, {2, 3}, {-1, -2}};
    for (const auto& p : positions)
        WritePixel(*t, p[0] * 256, p[1] * 256, {static_cast<uint8_t>(p[0] + 10)});
    EXPECT_EQ(t->GetFirstRow(), -2);
    EXPECT_EQ(t->GetRowNum(), 6);
    const KroZTccbBlockLine* row0 = t->GetLine(0);
    EXPECT_EQ(row0->m_nFirstColumn, -3);
    EXPECT_EQ(row0->m_nColumnNum, 4);
    EXPECT_EQ(row0->m_pBlock[1], -1);
    EXPECT_EQ(t->GetLine(-1)->m_nColumnNum, 0);
    for (const auto& p : positions)
        EXPECT_EQ(ReadPixel(*t, p[0] * 256, p[1] * 256)[0], p[0] + 10);
    ExpectCountsExact(store);
}

TEST(KroZTccb, CopyOnWriteLeavesTheOtherImage)
{
    Store store;
    KroZTccb* a = store.New(4);
    WritePixel(*a, 5, 5, {1, 1, 1, 1});
    const int shared = a->GetBlockNumber(0, 0);
    KroZTccb* b = a->DupTccb(-1, 0, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBlockNumber(0, 0), shared);
    EXPECT_EQ(store.ShareCount(shared), 2);
    WritePixel(*b, 5, 5, {9, 9, 9, 9});
    EXPECT_NE(b->GetBlockNumber(0, 0), shared);
    EXPECT_EQ(store.ShareCount(shared), 1);
    EXPECT_EQ(ReadPixel(*a, 5, 5), (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(ReadPixel(*b, 5, 5), (std::vector<uint8_t>{9, 9, 9, 9}));
    ExpectCountsExact(store);
}

// The copy-on-write fault: two overlapping modify locks of one shared position each got a copy
// and the later unlock entered its copy over the other's rows.
TEST(KroZTccb, OverlappingModifyLocksShareOneCopy)
{
    Store store;
    KroZTccb* a = store.New(1);
    WritePixel(*a, 0, 0, {1});
    KroZTccb* keep = a->DupTccb(-1, 0, nullptr);
    const int shared = a->GetBlockNumber(0, 0);
    KroZTccbPixelBlock p1, p2;
    ASSERT_EQ(a->LockPixelBlockForModify(&p1, 0, 0, 0), 0);
    ASSERT_EQ(a->LockPixelBlockForModify(&p2, 0, 0, 0), 0);
    EXPECT_EQ(p1.m_pBytes, p2.m_pBytes);
    static_cast<uint8_t*>(p1.m_pBytes)[0] = 7;
    static_cast<uint8_t*>(p2.m_pBytes)[256] = 8;
    ASSERT_EQ(a->UnlockPixelBlock(&p1, 1), 0);
    EXPECT_EQ(a->GetBlockNumber(0, 0), shared);  // entered only when the last lock goes
    ASSERT_EQ(a->UnlockPixelBlock(&p2, 0), 0);
    EXPECT_NE(a->GetBlockNumber(0, 0), shared);
    EXPECT_EQ(ReadPixel(*a, 0, 0)[0], 7);
    EXPECT_EQ(ReadPixel(*a, 0, 1)[0], 8);
    EXPECT_EQ(ReadPixel(*keep, 0, 0)[0], 1);
    ExpectCountsExact(store);

    // Unchanged by all: the copy is dropped and the block stays shared.
    KroZTccb* b = a->DupTccb(-1, 0, nullptr);
    ASSERT_EQ(b->LockPixelBlockForModify(&p1, 0, 0, 0), 0);
    ASSERT_EQ(b->LockPixelBlockForModify(&p2, 0, 0, 1), 0);
    ASSERT_EQ(b->UnlockPixelBlock(&p2, 0), 0);
    ASSERT_EQ(b->UnlockPixelBlock(&p1, 0), 0);
    EXPECT_EQ(b->GetBlockNumber(0, 0), a->GetBlockNumber(0, 0));
    ExpectCountsExact(store);
}

TEST(KroZTccb, DuplicateOfABlockWrittenInPlaceNeverChanges)
{
    Store store;
    KroZTccb* a = store.New(1);
    WritePixel(*a, 0, 0, {1});
    KroZTccbPixelBlock p;
    ASSERT_EQ(a->LockPixelBlockForModify(&p, 0, 0, 0), 0);
    KroZTccb* snap = a->DupTccb(-1, 0, nullptr);
    static_cast<uint8_t*>(p.m_pBytes)[0] = 2;
    ASSERT_EQ(a->UnlockPixelBlock(&p, 1), 0);
    EXPECT_EQ(ReadPixel(*snap, 0, 0)[0], 1);
    EXPECT_EQ(ReadPixel(*a, 0, 0)[0], 2);
    ExpectCountsExact(store);
}

TEST(KroZTccb, DupWithRectangle)
{
    Store store;
    const uint8_t grey = 50;
    KroZTccb* a = store.New(1, &grey, 1);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; x += 37)
            WritePixel(*a, x, y, {200});
    a->UpdateValidRect(0, 0, 256, 256);
    // Missing the valid rectangle: no blocks, empty rectangle, shared default.
    KroZTccb* none = store.m_pSection->DupTccb(_KROZRECT{300, 300, 400, 400}, a, 1, -1, 0, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetRowNum(), 0);
    EXPECT_EQ(none->GetValidRect().left, 2147483647);
    EXPECT_EQ(none->GetDefaultBlock(), a->GetDefaultBlock());
    // Inside one block with clearing: the outside reads the default, the source is unchanged.
    KroZTccb* part = store.m_pSection->DupTccb(_KROZRECT{10, 20, 120, 60}, a, 1, -1, 0, nullptr);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetValidRect().left, 10);
    EXPECT_EQ(part->GetValidRect().bottom, 60);
    EXPECT_EQ(ReadPixel(*part, 37, 30)[0], 200);
    EXPECT_EQ(ReadPixel(*part, 0, 30)[0], 50);
    EXPECT_EQ(ReadPixel(*part, 37, 19)[0], 50);
    EXPECT_EQ(ReadPixel(*part, 148, 30)[0], 50);
    EXPECT_EQ(ReadPixel(*part, 37, 60)[0], 50);
    EXPECT_EQ(ReadPixel(*a, 0, 19)[0], 200);
    // Without clearing the border block is shared whole.
    KroZTccb* whole = a->DupTccb(_KROZRECT{10, 20, 120, 60}, -1, 0, nullptr);
    EXPECT_EQ(whole->GetBlockNumber(0, 0), a->GetBlockNumber(0, 0));
    EXPECT_EQ(ReadPixel(*whole, 0, 0)[0], 200);
    KroZTccb* compatible = a->CreateCompatibleTccb(-1, 0, nullptr);
    EXPECT_EQ(compatible->GetRowNum(), 0);
    EXPECT_EQ(compatible->GetPixelBytes(), 1);
    EXPECT_EQ(ReadPixel(*compatible, 0, 0)[0], 50);
    ExpectCountsExact(store);
}

TEST(KroZTccb, SharedDefaultSurvivesDisposal)
{
    Store store;
    const uint8_t colour[4] = {9, 8, 7, 6};
    KroZTccb* a = store.New(4, colour, 4);
    KroZTccb* b = store.m_pSection->CreateTccb(4, nullptr, 0, -1, 1, nullptr, a->GetDefaultBlock());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->DisposeMySelf(), 0);
    EXPECT_EQ(ReadPixel(*b, 3, 3), (std::vector<uint8_t>{9, 8, 7, 6}));
    ExpectCountsExact(store);
}

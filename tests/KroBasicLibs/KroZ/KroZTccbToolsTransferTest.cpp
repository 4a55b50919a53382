#include "KroZTccbTools.h"

#include <gtest/gtest.h>
#include <random>

#include "KroZColorBlend.h"
#include "KroZMapping2.h"
#include "KroZTccbToolsTestSupport.h"

using namespace toolstest;
using tccbtest::Store;

namespace {

const KroZRect kWorld(0, 0, 100, 90);

// Copies a rectangle of a flat snapshot of kWorld within itself, clipped to kWorld.
Pixels CopyInSnapshot(Pixels p, const KroZRect& src, const KroZPoint& to)
{
    const Pixels before = p;
    for (int y = src.top; y < src.bottom; ++y) {
        for (int x = src.left; x < src.right; ++x) {
            const int dx = to.x + x - src.left, dy = to.y + y - src.top;
            if (dx >= 0 && dx < kWorld.right && dy >= 0 && dy < kWorld.bottom)
                p[static_cast<size_t>(dy * kWorld.right + dx)] = before[static_cast<size_t>(y * kWorld.right + x)];
        }
    }
    return p;
}

using SameImageCopy = KROZSTATUS (*)(KroZTccb*, const KroZRect&, const KroZPoint&);

KROZSTATUS ByBlocks(KroZTccb* t, const KroZRect& r, const KroZPoint& p) { return KroZTccbTools::BlockTransfer(t, r, t, p, nullptr); }
KROZSTATUS ByRuns(KroZTccb* t, const KroZRect& r, const KroZPoint& p) { return KroZTccbTools::BlockXFer(t, r, p, nullptr); }

} // namespace

// Overlapping copies within one image read the pixels as they were before the copy began.
TEST(KroZTccbToolsTransfer, OverlappingSameImageCopiesEqualCopiesFromSnapshot)
{
    std::mt19937 random(25);
    for (const SameImageCopy copy : {&ByBlocks, &ByRuns}) {
        Store store(8 << 20, kBlockBytes);
        KroZTccb* t = store.New(4);
        Write(*t, kWorld, Numbered(kWorld));
        Pixels expected = Read(*t, kWorld);
        for (int i = 0; i < 12; ++i) {
            std::uniform_int_distribution<int> pos(0, 60), size(1, 40), shift(-12, 12);
            const int l = pos(random), tp = pos(random);
            const KroZRect src(l, tp, std::min(l + size(random), 100), std::min(tp + size(random), 90));
            const KroZPoint to(std::max(0, src.left + shift(random)), std::max(0, src.top + shift(random)));
            ASSERT_EQ(copy(t, src, to), 0);
            expected = CopyInSnapshot(expected, src, to);
            ASSERT_EQ(Read(*t, kWorld), expected) << "copy " << i;
        }
        EXPECT_EQ(store.m_pSection->GetTccbNum(), 1) << "the duplicate goes back to the section";
    }
}

TEST(KroZTccbToolsTransfer, BlockTransferCopiesDefaultColourWhereSourceHasNoBlock)
{
    Store store(8 << 20, kBlockBytes);
    const uint8_t grey[4] = {9, 8, 7, 6};
    KroZTccb* src = store.New(4, grey, 4);
    KroZTccb* dst = store.New(4);
    Write(*src, KroZRect(40, 0, 50, 10), Numbered(KroZRect(40, 0, 50, 10)));
    ASSERT_EQ(KroZTccbTools::BlockTransfer(src, KroZRect(30, 0, 45, 3), dst, KroZPoint(100, 200), nullptr), 0);
    EXPECT_EQ(At(*dst, 100, 200), Word(9, 8, 7, 6));
    EXPECT_EQ(At(*dst, 109, 202), Word(9, 8, 7, 6));
    EXPECT_EQ(At(*dst, 110, 201), Word(40, 1, 7, 255));
    EXPECT_EQ(At(*dst, 115, 200), 0u) << "beside the destination rectangle";
    EXPECT_TRUE(SameRect(dst->GetValidRect(), KroZRect(100, 200, 115, 203)));
}

TEST(KroZTccbToolsTransfer, BlockTransferCancelledAtFirstBlockStillGrowsValidRect)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* src = store.New(4);
    KroZTccb* dst = store.New(4);
    Write(*src, KroZRect(0, 0, 70, 40), Numbered(KroZRect(0, 0, 70, 40)));
    CancelAfter cancel(0);
    EXPECT_EQ(KroZTccbTools::BlockTransfer(src, KroZRect(0, 0, 70, 40), dst, KroZPoint(5, 5), &cancel), 1);
    EXPECT_TRUE(SameRect(dst->GetValidRect(), KroZRect(5, 5, 75, 45)));
    EXPECT_EQ(At(*dst, 5, 5), 0u);

    CancelAfter later(2);
    EXPECT_EQ(KroZTccbTools::BlockTransfer(src, KroZRect(0, 0, 70, 40), dst, KroZPoint(0, 0), &later), 1);
    EXPECT_EQ(At(*dst, 0, 0), Word(0, 0, 7, 255)) << "blocks copied before the cancel stay";
    EXPECT_EQ(At(*dst, 69, 0), 0u);
}

TEST(KroZTccbToolsTransfer, BlockTransferReportsBlockThatCannotBeLocked)
{
    // Eight blocks of real memory, all held by reference locks of one image, leave none for
    // the destination's private copy.
    Store store(8 * kBlockBytes, kBlockBytes);
    KroZTccb* held = store.New(4);
    KroZTccb* src = store.New(4);
    KroZTccb* dst = store.New(4);
    Write(*src, KroZRect(0, 0, 4, 4), Numbered(KroZRect(0, 0, 4, 4)));
    std::vector<KroZTccbPixelBlock> locks;
    for (int c = 0;; ++c) {
        KroZTccbPixelBlock b;
        if (held->LockPixelBlockForModify(&b, c, 0, 1) != 0)
            break;
        locks.push_back(b);
        ASSERT_LT(c, 64);
    }
    const KROZSTATUS status = KroZTccbTools::BlockTransfer(src, KroZRect(0, 0, 4, 4), dst, KroZPoint(0, 0), nullptr);
    EXPECT_EQ(status, KROZ_ERR_TCCB_LOCK_NO_MEMORY);
    EXPECT_TRUE(SameRect(dst->GetValidRect(), KroZRect(0, 0, 4, 4)));
    for (KroZTccbPixelBlock& b : locks)
        held->UnlockPixelBlock(&b, 0);
    EXPECT_EQ(KroZTccbTools::BlockTransfer(src, KroZRect(0, 0, 4, 4), dst, KroZPoint(0, 0), nullptr), 0);
    EXPECT_EQ(Read(*dst, KroZRect(0, 0, 4, 4)), Numbered(KroZRect(0, 0, 4, 4)));
}

TEST(KroZTccbToolsTransfer, PixelSizeMismatches)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* four = store.New(4);
    KroZTccb* eight = store.New(8);
    Write(*four, KroZRect(0, 0, 4, 4), Numbered(KroZRect(0, 0, 4, 4)));
    EXPECT_EQ(KroZTccbTools::BlockXFer(four, KroZRect(0, 0, 4, 4), KroZPoint(0, 0), eight), -1);
    EXPECT_EQ(KroZTccbTools::BlockXFer(eight, KroZRect(0, 0, 4, 4), KroZPoint(0, 0), four), -1);
    EXPECT_EQ(KroZTccbTools::BlockXFer(nullptr, KroZRect(0, 0, 4, 4), KroZPoint(0, 0), four), -1);
    EXPECT_EQ(KroZTccbTools::BlockTransfer(four, KroZRect(0, 0, 4, 4), eight, KroZPoint(0, 0), nullptr),
              KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(KroZTccbTools::BlockTransferEx(four, KroZRect(0, 0, 4, 4), eight, KroZPoint(0, 0),
                                             KroZTccbTools::ALPHABLEND_COPY, KroZTccbTools::ZOOMQUALITY_0, nullptr),
              KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(eight->GetBlockNumber(0, 0), -1);
    EXPECT_EQ(eight->GetValidRect().left, KroZTccb::kEmptyLeftTop) << "nothing changes";
}

struct BlendCase {
    const char* name;
    KroZTccbTools::_ALPHABLEND_METHOD method;
    uint32_t src, dst, expected;
};

// Composites divide exactly: equal colours stay equal.
TEST(KroZTccbToolsTransfer, BlockTransferExBlendsByMethod)
{
    const BlendCase cases[] = {
        {"copy", KroZTccbTools::ALPHABLEND_COPY, Word(1, 2, 3, 4), Word(9, 9, 9, 9), Word(1, 2, 3, 4)},
        {"blend keeps alpha 0", KroZTccbTools::ALPHABLEND_BLEND, Word(255, 0, 100, 51), Word(0, 255, 100, 0),
         Word(51, 204, 100, 0)},
        {"composite over alpha 0 copies", KroZTccbTools::ALPHABLEND_COMPOSITE, Word(10, 20, 30, 40),
         Word(200, 200, 200, 0), Word(10, 20, 30, 40)},
        {"composite 128 over 128", KroZTccbTools::ALPHABLEND_COMPOSITE, Word(200, 200, 200, 128),
         Word(200, 200, 200, 128), Word(200, 200, 200, 191)},
        {"composite of white stays white", KroZTccbTools::ALPHABLEND_COMPOSITE, Word(255, 255, 255, 77),
         Word(255, 255, 255, 201), Word(255, 255, 255, 217)},
        {"composite alpha 0 leaves", KroZTccbTools::ALPHABLEND_COMPOSITE, Word(1, 2, 3, 0), Word(9, 9, 9, 9),
         Word(9, 9, 9, 9)},
    };
    for (const BlendCase& c : cases) {
        Store store(8 << 20, kBlockBytes);
        KroZTccb* src = store.New(4);
        KroZTccb* dst = store.New(4);
        Write(*src, KroZRect(3, 3, 5, 4), {c.src, c.src});
        Write(*dst, KroZRect(40, 40, 42, 41), {c.dst, c.dst});
        ASSERT_EQ(KroZTccbTools::BlockTransferEx(src, KroZRect(3, 3, 5, 4), dst, KroZPoint(40, 40), c.method,
                                                 KroZTccbTools::ZOOMQUALITY_0, nullptr),
                  0);
        EXPECT_EQ(Read(*dst, KroZRect(40, 40, 42, 41)), Pixels({c.expected, c.expected})) << c.name;
    }
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    EXPECT_EQ(KroZTccbTools::BlockTransferEx(t, KroZRect(5, 5, 5, 9), t, KroZPoint(0, 0),
                                             KroZTccbTools::ALPHABLEND_COPY, KroZTccbTools::ZOOMQUALITY_0, nullptr),
              0);
    EXPECT_EQ(t->GetValidRect().left, KroZTccb::kEmptyLeftTop);
}

namespace {

struct StretchCase {
    const char* name;
    double zoom;
    KroZPoint offset;
    KroZRect dst;
    std::vector<std::pair<KroZPoint, KroZPoint>> samples;  // destination pixel, source pixel
};

KroZMapping2 Mapping(double zoom, const KroZPoint& offset)
{
    KroZMapping2 m;
    EXPECT_EQ(m.SetMapping(zoom, offset), 0);
    return m;
}

} // namespace

TEST(KroZTccbToolsStretch, EachDestinationPixelTakesItsSourcePixel)
{
    const StretchCase cases[] = {
        {"zoom 2", 2.0, {0, 0}, {0, 0, 80, 60}, {{{0, 0}, {0, 0}}, {{1, 1}, {0, 0}}, {{2, 0}, {1, 0}}, {{3, 5}, {1, 2}}, {{79, 59}, {39, 29}}}},
        {"zoom 0.5", 0.5, {0, 0}, {0, 0, 50, 40}, {{{0, 0}, {0, 0}}, {{1, 3}, {2, 6}}, {{49, 39}, {98, 78}}}},
        {"zoom 0.55", 0.55, {0, 0}, {0, 0, 50, 40}, {{{33, 33}, {60, 60}}, {{1, 0}, {1, 0}}}},
        {"offset", 1.0, {10, 5}, {10, 5, 60, 50}, {{{10, 5}, {0, 0}}, {{59, 49}, {49, 44}}, {{33, 20}, {23, 15}}}},
    };
    for (const StretchCase& c : cases) {
        Store store(8 << 20, kBlockBytes);
        KroZTccb* src = store.New(4);
        KroZTccb* dst = store.New(4);
        Write(*src, KroZRect(0, 0, 100, 90), Numbered(KroZRect(0, 0, 100, 90)));
        const KroZMapping2 m = Mapping(c.zoom, c.offset);
        ASSERT_EQ(KroZTccbTools::StretchTransferEx(src, dst, c.dst, &m, KroZTccbTools::ALPHABLEND_COPY,
                                                   KroZTccbTools::ZOOMQUALITY_0, nullptr, nullptr),
                  0)
            << c.name;
        for (const auto& [d, s] : c.samples)
            EXPECT_EQ(At(*dst, d.x, d.y), At(*src, s.x, s.y)) << c.name << " at " << d.x << "," << d.y;
        EXPECT_TRUE(SameRect(dst->GetValidRect(), c.dst)) << c.name;
    }
}

TEST(KroZTccbToolsStretch, AlphaMultiplyChangesOnlyAlpha)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* src = store.New(4);
    KroZTccb* dst = store.New(4);
    Write(*src, KroZRect(0, 0, 3, 1), {Word(0, 0, 0, 255), Word(0, 0, 0, 0), Word(0, 0, 0, 128)});
    Write(*dst, KroZRect(0, 0, 3, 1), {Word(1, 2, 3, 200), Word(1, 2, 3, 200), Word(1, 2, 3, 200)});
    ASSERT_EQ(KroZTccbTools::StretchTransferEx(src, dst, KroZRect(0, 0, 3, 1), nullptr,
                                               KroZTccbTools::ALPHABLEND_ALPHA_MULTIPLY, KroZTccbTools::ZOOMQUALITY_0,
                                               nullptr, nullptr),
              0);
    EXPECT_EQ(Read(*dst, KroZRect(0, 0, 3, 1)), Pixels({Word(1, 2, 3, 200), Word(1, 2, 3, 0), Word(1, 2, 3, 100)}));
}

// With a colour blend every destination pixel is the blend of its sampled source pixel over it,
// also for a null mapping, which gets no 1:1 shortcut.
TEST(KroZTccbToolsStretch, ColourBlendOfSampledPixels)
{
    KroZColorBlend blend;
    ASSERT_EQ(blend.Init(0x1001), 1);
    ASSERT_EQ(blend.InitAlphaLUT(200), 1);
    const KroZMapping2 zoom2 = Mapping(2.0, KroZPoint(0, 0));
    for (const KroZMapping2* mapping : {&zoom2, static_cast<const KroZMapping2*>(nullptr)}) {
        Store store(8 << 20, kBlockBytes);
        KroZTccb* src = store.New(4);
        KroZTccb* dst = store.New(4);
        Pixels half = Numbered(KroZRect(0, 0, 40, 40));
        for (uint32_t& p : half)
            p = (p & 0x00FFFFFF) | 0x80000000;
        Write(*src, KroZRect(0, 0, 40, 40), half);
        const Pixels before(40 * 40, Word(90, 60, 30, 200));
        Write(*dst, KroZRect(0, 0, 40, 40), before);
        ASSERT_EQ(KroZTccbTools::StretchTransferEx(src, dst, KroZRect(0, 0, 40, 40), mapping,
                                                   KroZTccbTools::ALPHABLEND_BLEND, KroZTccbTools::ZOOMQUALITY_0,
                                                   &blend, nullptr),
                  0);
        const int step = mapping != nullptr ? 2 : 1;
        Pixels expected(40 * 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                _KROZPIXEL32 s, d;
                const uint32_t sw = half[static_cast<size_t>(y / step * 40 + x / step)];
                std::memcpy(&s, &sw, 4);
                std::memcpy(&d, &before[0], 4);
                blend.BlendWithAlpha(&s, &d, 1);
                expected[static_cast<size_t>(y * 40 + x)] = Word(d);
            }
        }
        ASSERT_NE(expected, before) << "the blend changes pixels";
        EXPECT_EQ(Read(*dst, KroZRect(0, 0, 40, 40)), expected) << (mapping != nullptr ? "zoom 2" : "no mapping");
    }
}

TEST(KroZTccbToolsStretch, CancelAndFailuresStillGrowValidRect)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* src = store.New(4);
    KroZTccb* dst = store.New(4);
    KroZTccb* eight = store.New(8);
    const KroZMapping2 m = Mapping(2.0, KroZPoint(0, 0));
    CancelAfter cancel(3);
    EXPECT_EQ(KroZTccbTools::StretchTransferEx(src, dst, KroZRect(0, 0, 20, 20), &m, KroZTccbTools::ALPHABLEND_COPY,
                                               KroZTccbTools::ZOOMQUALITY_0, nullptr, &cancel),
              1);
    EXPECT_TRUE(SameRect(dst->GetValidRect(), KroZRect(0, 0, 20, 20)));
    EXPECT_EQ(KroZTccbTools::StretchTransferEx(src, eight, KroZRect(0, 0, 20, 20), &m, KroZTccbTools::ALPHABLEND_COPY,
                                               KroZTccbTools::ZOOMQUALITY_0, nullptr, nullptr),
              KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(eight->GetValidRect().left, KroZTccb::kEmptyLeftTop);
    EXPECT_EQ(KroZTccbTools::StretchTransferEx(src, dst, KroZRect(5, 5, 5, 9), &m, KroZTccbTools::ALPHABLEND_COPY,
                                               KroZTccbTools::ZOOMQUALITY_0, nullptr, nullptr),
              0);
}

#include "KroZTccbSequential.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "KroZTccbTestSupport.h"

using tccbtest::ReadPixel;
using tccbtest::Store;
using tccbtest::WritePixel;

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kZero(4, 0);

// Writes the rectangle line by line, every pixel (x, y) given the bytes (x, y, 1, 2).
KROZSTATUS WriteLines(KroZTccb& t, const _KROZRECT& r, int lines, unsigned char bNoWholeBlock = 0)
{
    KroZTccbSequential* access = t.BeginSequentialAccess(r, 1, 0, bNoWholeBlock, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    if (access == nullptr)
        return KROZ_ERR_TCCB_NO_ACCESS;
    Bytes line(static_cast<size_t>(r.right - r.left) * 4);
    for (int i = 0; i < lines; ++i) {
        for (int x = r.left; x < r.right; ++x) {
            const uint8_t v[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(r.top + i), 1, 2};
            std::memcpy(&line[static_cast<size_t>(x - r.left) * 4], v, 4);
        }
        if (const KROZSTATUS status = access->SetLine(line.data()); status != KROZ_OK) {
            t.EndSequentialAccess(access);
            return status;
        }
    }
    return t.EndSequentialAccess(access);
}

Bytes Written(int x, int y) { return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1, 2}; }

} // namespace

TEST(KroZTccbSequential, SmallRectangleTouchesOnlyItsPixels)
{
    Store store;
    KroZTccb* t = store.New(4);
    ASSERT_EQ(WriteLines(*t, {10, 10, 20, 20}, 10), 0);
    for (int y = 8; y < 22; ++y) {
        for (int x = 8; x < 22; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            ASSERT_EQ(ReadPixel(*t, x, y), inside ? Written(x, y) : kZero) << x << "," << y;
        }
    }
    EXPECT_EQ(t->GetBlockNumber(1, 0), -1);
    EXPECT_EQ(t->GetBlockNumber(0, 1), -1);
    const _KROZRECT v = t->GetValidRect();
    EXPECT_TRUE(v.left == 10 && v.top == 10 && v.right == 20 && v.bottom == 20);
}

TEST(KroZTccbSequential, NegativeLeftEdgeStartsInBlockColumnMinusOne)
{
    Store store;
    KroZTccb* t = store.New(4);
    const int w = t->GetBlockWidth();
    ASSERT_EQ(WriteLines(*t, {-5, 0, 3, 2}, 2), 0);
    EXPECT_GE(t->GetBlockNumber(-1, 0), 0);
    EXPECT_EQ(ReadPixel(*t, -5, 1), Written(-5, 1));
    EXPECT_EQ(ReadPixel(*t, -6, 1), kZero);
    EXPECT_EQ(ReadPixel(*t, 2, 0), Written(2, 0));
    EXPECT_EQ(ReadPixel(*t, w - 1, 0), kZero);

    // Read back through the same geometry.
    KroZTccbSequential* read = t->BeginSequentialAccess({-5, 0, 3, 2}, 0, 0, 0, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    ASSERT_NE(read, nullptr);
    for (int y = 0; y < 2; ++y) {
        const auto* line = static_cast<const uint8_t*>(read->GetLine());
        ASSERT_NE(line, nullptr);
        for (int x = -5; x < 3; ++x)
            EXPECT_EQ(Bytes(line + (x + 5) * 4, line + (x + 6) * 4), Written(x, y));
    }
    EXPECT_EQ(t->EndSequentialAccess(read), 0);
}

TEST(KroZTccbSequential, BlockRowsAreWrittenWhenTheNextRowBegins)
{
    Store store;
    KroZTccb* t = store.New(4);
    const int h = t->GetBlockHeight();
    ASSERT_EQ(h, 128);
    const _KROZRECT r{0, 0, 8, 300};
    KroZTccbSequential* access = t->BeginSequentialAccess(r, 1, 0, 0, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    ASSERT_NE(access, nullptr);
    Bytes line(8 * 4, 0x5A);
    for (int y = 0; y < 300; ++y) {
        ASSERT_EQ(access->SetLine(line.data()), 0);
        // Line y arrived: the block rows above it are in the image, its own is still buffered.
        if (y == 127 || y == 128 || y == 256) {
            EXPECT_EQ(t->GetBlockNumber(0, 0) >= 0, y >= 128) << y;
            EXPECT_EQ(t->GetBlockNumber(0, 1) >= 0, y >= 256) << y;
            EXPECT_EQ(t->GetBlockNumber(0, 2), -1) << y;
        }
    }
    EXPECT_EQ(t->EndSequentialAccess(access), 0);
    EXPECT_EQ(ReadPixel(*t, 7, 299), Bytes(4, 0x5A));
    EXPECT_EQ(ReadPixel(*t, 7, 300), kZero);
}

TEST(KroZTccbSequential, WrongDirectionAndEmptyRectangles)
{
    Store store;
    KroZTccb* t = store.New(4);
    EXPECT_EQ(t->BeginSequentialAccess({0, 0, 0, 10}, 1, 0, 0, 17, nullptr, nullptr), nullptr);
    EXPECT_EQ(t->BeginSequentialAccess({0, 5, 10, 5}, 0, 0, 0, 17, nullptr, nullptr), nullptr);
    KroZTccbSequential* write = t->BeginSequentialAccess({0, 0, 4, 4}, 1, 0, 0, 17, nullptr, nullptr);
    KroZTccbSequential* read = t->BeginSequentialAccess({0, 0, 4, 4}, 0, 0, 0, 17, nullptr, nullptr);
    ASSERT_TRUE(write != nullptr && read != nullptr);
    EXPECT_EQ(write->GetLine(), nullptr);
    const uint8_t line[16] = {};
    EXPECT_EQ(read->SetLine(line), KROZ_ERR_TCCB_READ_ACCESS);
    EXPECT_EQ(read->SkipLine(3), 3);
    EXPECT_EQ(read->SkipLine(3), 1);
    EXPECT_EQ(t->EndSequentialAccess(write), 0);
    EXPECT_EQ(t->EndSequentialAccess(read), 0);
    EXPECT_EQ(t->EndSequentialAccess(nullptr), 0);
}

TEST(KroZTccbSequential, FillCodesNeedNoSourceLines)
{
    Store store;
    const uint8_t fill[4] = {1, 2, 3, 4};
    struct Case {
        uint32_t code;
        Bytes want;
    };
    for (const Case& c : {Case{68, {1, 2, 3, 4}}, Case{4, {1, 2, 3, 9}}, Case{64, {9, 9, 9, 4}}}) {
        KroZTccb* t = store.New(4);
        WritePixel(*t, 2, 2, {9, 9, 9, 9});
        KroZTccbSequential* access = t->BeginSequentialAccess({1, 1, 200, 4}, 1, 0, 1, c.code, fill, nullptr);
        ASSERT_NE(access, nullptr);
        for (int y = 0; y < 3; ++y)
            ASSERT_EQ(access->SetLine(nullptr), 0);
        ASSERT_EQ(t->EndSequentialAccess(access), 0);
        EXPECT_EQ(ReadPixel(*t, 2, 2), c.want) << c.code;
        EXPECT_EQ(ReadPixel(*t, 199, 3), c.code == 68 ? c.want : (c.code == 4 ? Bytes{1, 2, 3, 0} : Bytes{0, 0, 0, 4}));
        EXPECT_EQ(ReadPixel(*t, 200, 3), kZero);
        EXPECT_EQ(ReadPixel(*t, 2, 4), kZero);
    }
}

TEST(KroZTccbSequential, UnchangedContentStaysShared)
{
    Store store;
    KroZTccb* t = store.New(4);
    const _KROZRECT whole{0, 0, t->GetBlockWidth(), t->GetBlockHeight()};
    ASSERT_EQ(WriteLines(*t, whole, whole.bottom), 0);
    KroZTccb* dup = t->DupTccb(-1, 0, nullptr);
    ASSERT_NE(dup, nullptr);
    const int shared = t->GetBlockNumber(0, 0);
    ASSERT_EQ(dup->GetBlockNumber(0, 0), shared);

    // Comparing writes of the same content leave the block shared ...
    ASSERT_EQ(WriteLines(*dup, whole, whole.bottom, 1), 0);
    EXPECT_EQ(dup->GetBlockNumber(0, 0), shared);
    // ... the whole-block shortcut replaces it without looking.
    ASSERT_EQ(WriteLines(*dup, whole, whole.bottom, 0), 0);
    EXPECT_NE(dup->GetBlockNumber(0, 0), shared);
    EXPECT_EQ(ReadPixel(*dup, 5, 6), Written(5, 6));
    tccbtest::ExpectCountsExact(store);
}

TEST(KroZTccbSequential, OptimisingWritersShareEqualBlocks)
{
    for (unsigned char mode : {0, 1, 2}) {
        Store store;
        KroZTccb* t = store.New(4);
        const int w = t->GetBlockWidth(), h = t->GetBlockHeight();
        // Two block rows of equal blocks: the first is optimised as the second begins, the second
        // at the end.
        KroZTccbSequential* access = t->BeginSequentialAccess({0, 0, 3 * w, 2 * h}, 1, mode, 0, 17, nullptr, nullptr);
        ASSERT_NE(access, nullptr);
        const std::vector<uint32_t> line(static_cast<size_t>(3 * w), 0x80402010u);
        for (int y = 0; y < 2 * h; ++y)
            ASSERT_EQ(access->SetLine(line.data()), 0);
        ASSERT_EQ(t->EndSequentialAccess(access), 0);
        const int first = t->GetBlockNumber(0, 0);
        for (auto [c, r] : {std::pair{1, 0}, {2, 0}, {0, 1}, {2, 1}})
            EXPECT_EQ(t->GetBlockNumber(c, r) == first, mode != 0) << int(mode) << ": " << c << "," << r;
        EXPECT_EQ(ReadPixel(*t, 3 * w - 1, 2 * h - 1), Bytes({0x10, 0x20, 0x40, 0x80}));
        tccbtest::ExpectCountsExact(store);
    }
}

TEST(KroZTccbSequential, WholeBlocksOfOddPixelSizesHaveZeroTails)
{
    // 3- and 6-byte pixels leave bytes past the last row of a block; a block written whole
    // without its old content must not carry stale bytes there.
    for (int p : {3, 6}) {
        // Every block of a four-block pool held stale bytes before the write picks one up.
        Store store(4 * 65536);
        const Bytes stale(static_cast<size_t>(p), 0xCD);
        std::vector<KroZTccb*> staleImages;
        for (int i = 0; i < 4; ++i)
            staleImages.push_back(store.New(p, stale.data(), p));
        for (KroZTccb* s : staleImages)
            ASSERT_EQ(s->DisposeMySelf(), 0);
        KroZTccb* t = store.New(p);
        const int w = t->GetBlockWidth(), h = t->GetBlockHeight();
        const size_t used = static_cast<size_t>(w) * h * p;
        ASSERT_LT(used, 65536u);
        KroZTccbSequential* access = t->BeginSequentialAccess({0, 0, w, h}, 1, 0, 0, 17, nullptr, nullptr);
        ASSERT_NE(access, nullptr);
        const Bytes line(static_cast<size_t>(w) * p, 0x11);
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(access->SetLine(line.data()), 0);
        ASSERT_EQ(t->EndSequentialAccess(access), 0);
        KroZTccbPixelBlock block;
        ASSERT_EQ(t->LockPixelBlockForReference(&block, 0, 0), 0);
        const auto* bytes = static_cast<const uint8_t*>(block.m_pBytes);
        EXPECT_EQ(bytes[used - 1], 0x11);
        EXPECT_EQ(std::count(bytes + used, bytes + 65536, 0), static_cast<long>(65536 - used)) << p;
        t->UnlockPixelBlock(&block, 0);
    }
}

TEST(KroZTccbSequential, FailedWriteBackIsReported)
{
    // A virtual memory of four blocks: the default-colour block and three more. A block row of
    // eight blocks cannot be written back.
    Store store(8 * 65536, 65536, 4 * 65536);
    KroZTccb* t = store.New(4);
    ASSERT_NE(t, nullptr);
    const _KROZRECT wide{0, 0, 8 * t->GetBlockWidth(), 4};
    EXPECT_LT(WriteLines(*t, wide, 4, 1), 0);

    // The same from SetLine when the next block row begins.
    Store other(8 * 65536, 65536, 4 * 65536);
    KroZTccb* u = other.New(4);
    ASSERT_NE(u, nullptr);
    KroZTccbSequential* access = u->BeginSequentialAccess({0, 0, wide.right, 200}, 1, 0, 1, 17, nullptr, nullptr);
    ASSERT_NE(access, nullptr);
    const Bytes line(static_cast<size_t>(wide.right) * 4, 7);
    KROZSTATUS status = KROZ_OK;
    for (int y = 0; y < 200 && status == KROZ_OK; ++y)
        status = access->SetLine(line.data());
    EXPECT_LT(status, 0);
    u->EndSequentialAccess(access);
}

// Random rectangles written and read line by line against a flat model of the image, with a
// real-memory pool of four blocks so that blocks page out and back in.
TEST(KroZTccbSequential, RandomRectanglesMatchAFlatImage)
{
    Store store(4 * 65536);
    KroZTccb* t = store.New(4);
    const int x0 = -300, y0 = -200, W = 900, H = 600;
    std::vector<uint32_t> model(static_cast<size_t>(W) * H, 0);
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const uint32_t codes[] = {17, 17, 1, 16, 68};
    for (int round = 0; round < 40; ++round) {
        const int rw = pick(1, 400), rh = pick(1, 400);
        const _KROZRECT r{x0 + pick(0, W - rw), y0 + pick(0, H - rh), 0, 0};
        const _KROZRECT rect{r.left, r.top, r.left + rw, r.top + rh};
        auto at = [&](int x, int y) -> uint32_t& {
            return model[static_cast<size_t>(y - y0) * W + (x - x0)];
        };
        if (round % 2 == 0) {
            const uint32_t code = codes[pick(0, 4)];
            const uint32_t fill = rng();
            KroZTccbSequential* access =
                t->BeginSequentialAccess(rect, 1, 0, static_cast<unsigned char>(pick(0, 1)), code, &fill, nullptr);
            ASSERT_NE(access, nullptr);
            std::vector<uint32_t> line(static_cast<size_t>(rw));
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = 0; x < rw; ++x) {
                    line[x] = rng();
                    uint32_t& m = at(rect.left + x, y);
                    m = code == 17 ? line[x]
                        : code == 1 ? (m & 0xFF000000) | (line[x] & 0x00FFFFFF)
                        : code == 16 ? (m & 0x00FFFFFF) | (line[x] & 0xFF000000)
                                     : fill;
                }
                ASSERT_EQ(access->SetLine(code == 68 ? nullptr : line.data()), 0);
            }
            ASSERT_EQ(t->EndSequentialAccess(access), 0);
        } else {
            KroZTccbSequential* access = t->BeginSequentialAccess(rect, 0, 0, 0, 17, nullptr, nullptr);
            ASSERT_NE(access, nullptr);
            for (int y = rect.top; y < rect.bottom; ++y) {
                const auto* line = static_cast<const uint32_t*>(access->GetLine());
                ASSERT_NE(line, nullptr);
                for (int x = 0; x < rw; ++x)
                    ASSERT_EQ(line[x], at(rect.left + x, y)) << "round " << round << " at " << x << "," << y;
            }
            ASSERT_EQ(t->EndSequentialAccess(access), 0);
        }
    }
    tccbtest::ExpectCountsExact(store);
}

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "KroZColorBlend.h"
#include "KroZLine2D.h"
#include "KroZPixel.h"
#include "KroZStorage.h"
#include "KroZTccbGetPixel.h"
#include "KroZTccbTestSupport.h"

using tccbtest::FloorDiv;
using tccbtest::OffsetOf;
using tccbtest::ReadPixel;
using tccbtest::Store;
using tccbtest::WritePixel;

namespace {

using Pixel = _KROZPIXEL32;
using Bytes = std::vector<uint8_t>;

Bytes Px(uint8_t b, uint8_t g, uint8_t r, uint8_t a) { return {b, g, r, a}; }

unsigned char Transfer(std::vector<Pixel>& dst, const std::vector<Pixel>& src, uint32_t code,
                       const void* fill = nullptr, KroZColorBlend* blend = nullptr)
{
    return KroZTccb::TransferPixelBlock(dst.data(), src.data(), static_cast<int>(dst.size()), code, 4, fill, blend);
}

bool Same(const Pixel& a, const Pixel& b) { return std::memcmp(&a, &b, 4) == 0; }

// Holds every reference lock the virtual memory allows on one block, so that the next lock of it fails.
class SaturatedBlock {
public:
    SaturatedBlock(KroZTccb& t, int32_t column, int32_t row) : m_Tccb(t)
    {
        for (;;) {
            KroZTccbPixelBlock b;
            if (t.LockPixelBlockForReference(&b, column, row) != 0)
                break;
            m_Held.push_back(b);
        }
    }
    ~SaturatedBlock()
    {
        for (auto& b : m_Held)
            m_Tccb.UnlockPixelBlock(&b, 0);
    }

private:
    KroZTccb& m_Tccb;
    std::vector<KroZTccbPixelBlock> m_Held;
};

int LockCount(const Store& s, int k) { return s.VM().GetHandle(k)->m_nLockCount; }

} // namespace

// ---- pixel-run transfer ----

// Equal colours blended by any pair of alphas stay exactly those colours.
TEST(KroZTccbPixelAccess, BlendCodesKeepWhiteAndBlackOverAllAlphaPairs)
{
    KroZColorBlend blend;
    ASSERT_EQ(blend.Init(0x1002), 1);
    ASSERT_EQ(blend.InitAlphaLUT(255), 1);
    for (uint32_t code : {2u, 51u, 85u}) {
        for (uint8_t level : {uint8_t{255}, uint8_t{0}}) {
            std::vector<Pixel> src(256 * 256), dst(256 * 256);
            for (int a = 0; a < 256; ++a) {
                for (int e = 0; e < 256; ++e) {
                    src[a * 256 + e] = {level, level, level, static_cast<uint8_t>(a)};
                    dst[a * 256 + e] = {level, level, level, static_cast<uint8_t>(e)};
                }
            }
            EXPECT_EQ(Transfer(dst, src, code, nullptr, &blend), 1);
            for (size_t i = 0; i < dst.size(); ++i) {
                ASSERT_TRUE(dst[i].b == level && dst[i].g == level && dst[i].r == level)
                    << "code " << code << " level " << int(level) << " a " << i / 256 << " e " << i % 256;
            }
        }
    }
}

TEST(KroZTccbPixelAccess, TransferCodes)
{
    const Pixel fill{1, 2, 3, 4};
    struct Case {
        const char* name;
        uint32_t code;
        Pixel src, dst;
        Pixel want;
        unsigned char changed;
    };
    const Case cases[] = {
        {"copy of an equal pixel", 17, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, 0},
        {"copy", 17, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 4}, 1},
        {"unknown code copies", 1234, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 4}, 1},
        {"colour copy keeps alpha", 1, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 9}, 1},
        {"colour copy of equal colours", 1, {9, 9, 9, 4}, {9, 9, 9, 9}, {9, 9, 9, 9}, 0},
        {"alpha copy", 16, {1, 2, 3, 4}, {9, 9, 9, 9}, {9, 9, 9, 4}, 1},
        {"alpha copy of an equal alpha", 16, {1, 2, 3, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, 0},
        {"colour blend by source alpha", 2, {255, 0, 100, 128}, {0, 255, 200, 7}, {128, 127, 149, 7}, 1},
        {"over: transparent source", 51, {1, 2, 3, 0}, {9, 9, 9, 9}, {9, 9, 9, 9}, 1},
        {"over: opaque source", 51, {1, 2, 3, 255}, {9, 9, 9, 9}, {1, 2, 3, 255}, 1},
        {"over: transparent destination", 51, {1, 2, 3, 128}, {9, 9, 9, 0}, {1, 2, 3, 128}, 1},
        {"over: opaque destination", 51, {255, 0, 100, 128}, {0, 255, 200, 255}, {128, 127, 149, 255}, 1},
        {"over: both half", 51, {200, 0, 255, 128}, {100, 255, 255, 128}, {166, 84, 255, 191}, 1},
        {"alpha multiply", 96, {1, 2, 3, 128}, {9, 9, 9, 200}, {9, 9, 9, 100}, 1},
        {"alpha multiply by opaque", 96, {1, 2, 3, 255}, {9, 9, 9, 200}, {9, 9, 9, 200}, 0},
        {"colour fill", 4, {0, 0, 0, 0}, {9, 9, 9, 9}, {1, 2, 3, 9}, 1},
        {"alpha fill", 64, {0, 0, 0, 0}, {9, 9, 9, 9}, {9, 9, 9, 4}, 1},
        {"pixel fill", 68, {0, 0, 0, 0}, {9, 9, 9, 9}, {1, 2, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Pixel> src{c.src}, dst{c.dst};
        EXPECT_EQ(Transfer(dst, src, c.code, &fill), c.changed) << c.name;
        EXPECT_TRUE(Same(dst[0], c.want)) << c.name << ": " << int(dst[0].b) << "," << int(dst[0].g) << ","
                                          << int(dst[0].r) << "," << int(dst[0].a);
    }
}

TEST(KroZTccbPixelAccess, CopyStartsAtTheFirstDifference)
{
    // Pixels before the first difference are not written: a destination equal there but for
    // a byte the mask ignores keeps that byte.
    std::vector<Pixel> src{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    std::vector<Pixel> dst{{1, 1, 1, 9}, {0, 0, 0, 0}, {3, 3, 3, 3}};
    EXPECT_EQ(Transfer(dst, src, 1), 1);
    EXPECT_EQ(dst[0].a, 9);
    EXPECT_TRUE(Same(dst[1], Pixel{2, 2, 2, 0}));

    // Without a fill pixel the fills use (0, 0, 0, 0).
    std::vector<Pixel> one{{9, 9, 9, 9}};
    EXPECT_EQ(Transfer(one, one, 68), 1);
    EXPECT_TRUE(Same(one[0], Pixel{0, 0, 0, 0}));
}

TEST(KroZTccbPixelAccess, EmptyRunsAndOtherPixelSizes)
{
    for (uint32_t code : {1u, 16u, 17u, 96u})
        EXPECT_EQ(KroZTccb::TransferPixelBlock(nullptr, nullptr, 0, code, 4, nullptr, nullptr), 0) << code;
    for (uint32_t code : {2u, 4u, 51u, 64u, 68u, 85u})
        EXPECT_EQ(KroZTccb::TransferPixelBlock(nullptr, nullptr, 0, code, 4, nullptr, nullptr), 1) << code;

    // Six-byte pixels: the special codes leave the run alone, everything else copies bytes.
    const uint8_t fill[4] = {1, 2, 3, 4};
    uint8_t src[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (uint32_t code : {68u, 51u, 2u}) {
        uint8_t dst[12] = {};
        EXPECT_EQ(KroZTccb::TransferPixelBlock(dst, src, 2, code, 6, fill, nullptr), 0) << code;
        EXPECT_EQ(std::count(dst, dst + 12, 0), 12) << code;
    }
    uint8_t dst[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    EXPECT_EQ(KroZTccb::TransferPixelBlock(dst, src, 2, 17, 6, nullptr, nullptr), 1);
    EXPECT_EQ(std::memcmp(dst, src, 12), 0);
    EXPECT_EQ(KroZTccb::TransferPixelBlock(dst, src, 2, 17, 6, nullptr, nullptr), 0);
}

// ---- single pixels and point lists ----

TEST(KroZTccbPixelAccess, UnwrittenPixelsReadTheDefaultPattern)
{
    Store store;
    const uint8_t pattern[3] = {10, 20, 30};
    KroZTccb* t = store.New(4, pattern, 3);
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {-7, -300}, {1000, 77}}) {
        uint8_t out[4];
        ASSERT_EQ(t->GetPixel(x, y, out), 0);
        const size_t offset = OffsetOf(*t, x, y);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], pattern[(offset + i) % 3]) << x << "," << y;
    }
}

TEST(KroZTccbPixelAccess, SetPixelWritesOnlyWhatDiffers)
{
    Store store;
    const uint8_t grey[4] = {7, 7, 7, 7};
    KroZTccb* t = store.New(4, grey, 4);

    // Writing what is there keeps the position without a block of its own, yet grows the rectangle.
    ASSERT_EQ(t->SetPixel(-3, 5, grey), 0);
    EXPECT_EQ(t->GetBlockNumber(-1, 0), -1);
    _KROZRECT v = t->GetValidRect();
    EXPECT_TRUE(v.left == -3 && v.top == 5 && v.right == -2 && v.bottom == 6);

    const Bytes red = Px(0, 0, 255, 255);
    ASSERT_EQ(t->SetPixel(-3, 5, red.data()), 0);
    EXPECT_GE(t->GetBlockNumber(-1, 0), 0);
    EXPECT_EQ(ReadPixel(*t, -3, 5), red);
    EXPECT_EQ(ReadPixel(*t, -2, 5), Bytes(grey, grey + 4));

    // A duplicate shares the block until a write really changes it.
    KroZTccb* dup = t->DupTccb(-1, 0, nullptr);
    ASSERT_NE(dup, nullptr);
    ASSERT_EQ(dup->SetPixel(-3, 5, red.data()), 0);
    EXPECT_EQ(dup->GetBlockNumber(-1, 0), t->GetBlockNumber(-1, 0));
    tccbtest::ExpectCountsExact(store);
}

TEST(KroZTccbPixelAccess, PointListsTryEveryPointAndAnswerTheFirstFailure)
{
    Store store;
    KroZTccb* t = store.New(4);
    const _KROZPOINT points[3] = {{1, 1}, {500, 500}, {2, 1}};
    const Bytes values = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    ASSERT_EQ(t->SetPixel(points, 3, values.data()), 0);
    Bytes out(12);
    ASSERT_EQ(t->GetPixel(points, 3, out.data()), 0);
    EXPECT_EQ(out, values);

    // Point (600, 600) reads the default-colour block, which takes no further lock.
    const _KROZPOINT withFailure[3] = {{1, 1}, {600, 600}, {2, 1}};
    SaturatedBlock saturated(*t, KroZTccb::kDefaultBlockPosition, KroZTccb::kDefaultBlockPosition);
    Bytes partial(12, 0xEE);
    EXPECT_EQ(t->GetPixel(withFailure, 3, partial.data()), KROZ_ERR_TCCB_LOCK_NO_MEMORY);
    EXPECT_EQ(Bytes(partial.begin(), partial.begin() + 4), Bytes(4, 1));
    EXPECT_EQ(Bytes(partial.begin() + 8, partial.end()), Bytes(4, 3));
}

// ---- rectangles ----

TEST(KroZTccbPixelAccess, RectangleErrors)
{
    Store store;
    KroZTccb* four = store.New(4);
    KroZTccb* six = store.New(6);
    KroZTccb* three = store.New(3);
    std::vector<uint8_t> buffer(16 * 16 * 8);
    const KroZPoint size(16, 16);
    EXPECT_EQ(four->GetPixel(KroZRect(0, 0, 10, 10), KroZRect(0, 0, 10, 11), buffer.data(), size), KROZ_ERR_TCCB_RECT_SIZE);
    EXPECT_EQ(four->SetPixel(KroZRect(0, 0, 10, 10), KroZRect(0, 0, 11, 10), buffer.data(), size), KROZ_ERR_TCCB_RECT_SIZE);
    EXPECT_EQ(six->GetPixel(KroZRect(0, 0, 10, 10), KroZRect(0, 0, 10, 10), buffer.data(), size), KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(three->SetPixel(KroZRect(0, 0, 2, 2), KroZRect(0, 0, 2, 2), buffer.data(), size), KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(three->GetBlockNumber(0, 0), -1);
    EXPECT_EQ(three->GetValidRect().right, KroZTccb::kEmptyRightBottom);
}

TEST(KroZTccbPixelAccess, WholeBlockWriteFromAShortBufferKeepsTheRest)
{
    // The image rectangle covers block (0, 0) exactly but the buffer holds only its left half:
    // the other half must keep its content rather than lose it to a write without the old bytes.
    // A duplicate shares the block, so the write gets a fresh copy.
    Store store;
    KroZTccb* t = store.New(4);
    const Bytes old = Px(5, 6, 7, 8);
    WritePixel(*t, 100, 50, old);
    ASSERT_NE(t->DupTccb(-1, 0, nullptr), nullptr);
    const int w = t->GetBlockWidth(), h = t->GetBlockHeight();
    std::vector<uint32_t> buffer(static_cast<size_t>(w / 2) * h, 0x11223344);
    ASSERT_EQ(t->SetPixel(KroZRect(0, 0, w, h), KroZRect(0, 0, w, h), buffer.data(), KroZPoint(w / 2, h)), 0);
    EXPECT_EQ(ReadPixel(*t, 100, 50), old);
    EXPECT_EQ(ReadPixel(*t, 3, 9), Px(0x44, 0x33, 0x22, 0x11));
}

// Random rectangles written and read against a flat model of the image, with a real-memory pool
// of four blocks so that blocks page out and back in between the calls.
TEST(KroZTccbPixelAccess, RandomRectanglesMatchAFlatImage)
{
    for (int pixelBytes : {4, 8}) {
        Store store(4 * 65536);
        std::vector<uint8_t> pattern(static_cast<size_t>(pixelBytes));
        for (int i = 0; i < pixelBytes; ++i)
            pattern[i] = static_cast<uint8_t>(0xA0 + i);
        KroZTccb* t = store.New(pixelBytes, pattern.data(), pixelBytes);
        ASSERT_NE(t, nullptr);
        const size_t p = static_cast<size_t>(pixelBytes);
        const int x0 = -300, y0 = -200, W = 900, H = 600;
        std::vector<uint8_t> model(static_cast<size_t>(W) * H * p);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (size_t i = 0; i < p; ++i)
                    model[(static_cast<size_t>(y) * W + x) * p + i] = pattern[(OffsetOf(*t, x + x0, y + y0) + i) % p];

        std::mt19937 rng(pixelBytes);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int round = 0; round < 60; ++round) {
            const int side = pixelBytes == 8 && round % 2 == 0 ? 60 : 300;
            const int rw = pick(1, side), rh = pick(1, side);
            const KroZRect image(x0 + pick(0, W - rw), y0 + pick(0, H - rh), 0, 0);
            const KroZRect rect(image.left, image.top, image.left + rw, image.top + rh);
            // The buffer rectangle may stick out of the buffer on any side.
            const KroZPoint size(pick(rw / 2 + 1, rw + 40), pick(rh / 2 + 1, rh + 40));
            const int bl = pick(-20, size.x - 1), bt = pick(-20, size.y - 1);
            const KroZRect inBuffer(bl, bt, bl + rw, bt + rh);
            std::vector<uint8_t> buffer(static_cast<size_t>(size.x) * size.y * p);
            const bool write = round % 2 == 0;
            if (write) {
                for (auto& b : buffer)
                    b = static_cast<uint8_t>(rng());
                if (pixelBytes == 4) {
                    ASSERT_EQ(t->SetPixel(rect, inBuffer, buffer.data(), size), 0);
                } else {
                    // Rectangles are written as 4-byte pixels only; the 8-byte image is
                    // written pixel by pixel where the buffer holds the rectangle.
                    for (int y = 0; y < rh; ++y) {
                        for (int x = 0; x < rw; ++x) {
                            if (bl + x >= 0 && bt + y >= 0 && bl + x < size.x && bt + y < size.y) {
                                ASSERT_EQ(t->SetPixel(rect.left + x, rect.top + y,
                                                      &buffer[(static_cast<size_t>(bt + y) * size.x + bl + x) * p]),
                                          0);
                            }
                        }
                    }
                }
            } else {
                std::fill(buffer.begin(), buffer.end(), 0xEE);
                ASSERT_EQ(t->GetPixel(rect, inBuffer, buffer.data(), size), 0);
            }
            for (int y = 0; y < rh; ++y) {
                for (int x = 0; x < rw; ++x) {
                    const int bx = bl + x, by = bt + y;
                    uint8_t* m = &model[(static_cast<size_t>(rect.top - y0 + y) * W + (rect.left - x0 + x)) * p];
                    if (bx < 0 || by < 0 || bx >= size.x || by >= size.y)
                        continue;
                    uint8_t* b = &buffer[(static_cast<size_t>(by) * size.x + bx) * p];
                    if (write)
                        std::memcpy(m, b, p);
                    else
                        ASSERT_EQ(std::memcmp(m, b, p), 0) << "round " << round << " at " << x << "," << y;
                }
            }
            if (!write) {
                // Buffer pixels outside the buffer rectangle are never touched.
                for (int y = 0; y < size.y; ++y) {
                    for (int x = 0; x < size.x; ++x) {
                        if (x < bl || x >= bl + rw || y < bt || y >= bt + rh) {
                            ASSERT_EQ(buffer[(static_cast<size_t>(y) * size.x + x) * p], 0xEE);
                        }
                    }
                }
            }
        }
        tccbtest::ExpectCountsExact(store);
    }
}

// ---- antialiased strokes ----

namespace {

struct Stroke {
    Store store;
    KroZTccb* t;
    KroZLine2D line;
    Stroke(const Bytes& background, _KROZVECTOR2 a, _KROZVECTOR2 b)
    {
        t = store.New(4, background.data(), 4);
        line.SetPoints(a, b);
    }
};

} // namespace

TEST(KroZTccbPixelAccess, StrokeWidthDecidesTheSquare)
{
    const Bytes blue = Px(255, 0, 0, 255);
    {
        Stroke s(Px(0, 0, 0, 0), {-10, 5}, {20, 5});
        ASSERT_EQ(s.t->SetPixelWithAntialiasing(KroZPoint(5, 5), s.line, blue.data(), 0.5, nullptr), 0);
        EXPECT_EQ(s.t->GetValidRect().right, KroZTccb::kEmptyRightBottom);
        EXPECT_EQ(s.t->GetBlockNumber(0, 0), -1);
    }
    {
        // Width 1: only the 3 x 3 square is looked at, and of it the pixels the stroke covers.
        Stroke s(Px(0, 0, 0, 0), {-10, 5}, {20, 5});
        ASSERT_EQ(s.t->SetPixelWithAntialiasing(KroZPoint(5, 5), s.line, blue.data(), 1.0, nullptr), 0);
        const _KROZRECT v = s.t->GetValidRect();
        EXPECT_TRUE(v.left == 4 && v.top == 5 && v.right == 7 && v.bottom == 6);
        for (int x = 2; x <= 8; ++x)
            EXPECT_EQ(ReadPixel(*s.t, x, 5), x >= 4 && x <= 6 ? blue : Px(0, 0, 0, 0)) << x;
        EXPECT_EQ(ReadPixel(*s.t, 5, 4), Px(0, 0, 0, 0));
    }
}

TEST(KroZTccbPixelAccess, StrokeEdgesBlendAndAreNotPaintedTwice)
{
    // Width 2 along y = 5 ending at x = 5: the rows beside the line lie on the stroke's edge
    // (half covered), the pixel past the end half again.
    const Bytes red = Px(0, 0, 255, 255);
    Stroke s(Px(255, 255, 255, 255), {-10, 5}, {5, 5});
    ASSERT_EQ(s.t->SetPixelWithAntialiasing(KroZPoint(5, 5), s.line, red.data(), 2.0, nullptr), 0);
    EXPECT_EQ(ReadPixel(*s.t, 5, 5), red);
    EXPECT_EQ(ReadPixel(*s.t, 5, 4), Px(128, 128, 255, 255));  // alpha 127 over white
    EXPECT_EQ(ReadPixel(*s.t, 6, 5), Px(192, 192, 255, 255));  // alpha 63
    EXPECT_EQ(ReadPixel(*s.t, 7, 5), Px(255, 255, 255, 255));

    // A step whose previous centre is its own centre paints nothing again.
    const KroZPoint same(5, 5);
    ASSERT_EQ(s.t->SetPixelWithAntialiasing(KroZPoint(5, 5), s.line, red.data(), 2.0, &same), 0);
    EXPECT_EQ(ReadPixel(*s.t, 5, 4), Px(128, 128, 255, 255));

    // The next step along paints only the column the previous one did not reach.
    const KroZPoint previous(5, 5);
    ASSERT_EQ(s.t->SetPixelWithAntialiasing(KroZPoint(4, 5), s.line, red.data(), 2.0, &previous), 0);
    EXPECT_EQ(ReadPixel(*s.t, 4, 4), Px(128, 128, 255, 255));
    EXPECT_EQ(ReadPixel(*s.t, 3, 4), Px(128, 128, 255, 255));

    // Over a transparent pixel the colour is taken with the covered alpha.
    Stroke clear(Px(0, 0, 0, 0), {-10, 5}, {20, 5});
    ASSERT_EQ(clear.t->SetPixelWithAntialiasing(KroZPoint(5, 5), clear.line, red.data(), 2.0, nullptr), 0);
    EXPECT_EQ(ReadPixel(*clear.t, 5, 6), Px(0, 0, 255, 127));
}

// ---- cached reader ----

TEST(KroZTccbPixelAccess, CachedReaderLocksOncePerBlock)
{
    Store store;
    KroZTccb* t = store.New(4);
    const int w = t->GetBlockWidth();
    WritePixel(*t, 3, 3, Px(1, 2, 3, 4));
    WritePixel(*t, w + 3, 3, Px(5, 6, 7, 8));
    const int first = t->GetBlockNumber(0, 0), second = t->GetBlockNumber(1, 0);
    {
        KroZTccbGetPixel reader(t);
        uint8_t out[4];
        ASSERT_EQ(reader.GetPixel(3, 3, out), 0);
        EXPECT_EQ(Bytes(out, out + 4), Px(1, 2, 3, 4));
        ASSERT_EQ(reader.GetPixel(4, 3, out), 0);
        EXPECT_EQ(LockCount(store, first), 1);
        ASSERT_EQ(reader.GetPixel(w + 3, 3, out), 0);
        EXPECT_EQ(Bytes(out, out + 4), Px(5, 6, 7, 8));
        EXPECT_EQ(LockCount(store, first), 0);
        EXPECT_EQ(LockCount(store, second), 1);

        // A failing lock copies nothing and holds nothing.
        SaturatedBlock saturated(*t, KroZTccb::kDefaultBlockPosition, KroZTccb::kDefaultBlockPosition);
        uint8_t untouched[4] = {9, 9, 9, 9};
        EXPECT_EQ(reader.GetPixel(-1000, 0, untouched), KROZ_ERR_TCCB_LOCK_NO_MEMORY);
        EXPECT_EQ(Bytes(untouched, untouched + 4), Bytes(4, 9));
        EXPECT_EQ(LockCount(store, second), 0);
    }
    EXPECT_EQ(LockCount(store, first), 0);
    EXPECT_EQ(LockCount(store, second), 0);
}

// ---- palette reduction ----

namespace {

struct DecolorRecord {
    KroZTccbDecolorAccess access{};
    KroZTccb::DecolorOperation operation{};
    std::vector<int> weights;
    std::vector<int> reds;
};
DecolorRecord g_decolor;

KROZSTATUS RecordDecolor(KroZDecolor*, KroZTccb::DecolorOperation operation, const KroZTccbDecolorAccess& access)
{
    g_decolor = DecolorRecord();
    g_decolor.access = access;
    g_decolor.operation = operation;
    for (int x = 0; x < access.nWidth; ++x) {
        int r = 0, g = 0, b = 0;
        g_decolor.weights.push_back(access.Read(access, x, 0, &r, &g, &b));
        g_decolor.reds.push_back(r);
        if (access.pDst != nullptr && access.Write(access, x, 0, 40 + x) != 0)
            return -10805;
    }
    return 0;
}

} // namespace

TEST(KroZTccbPixelAccess, PaletteReductionBridge)
{
    Store store;
    KroZTccb* t = store.New(4);
    KroZTccb* indices = store.New(1);
    KroZTccb* grey = store.New(1);
    KroZDecolor* const decolor = nullptr;  // only handed through to the reducer
    WritePixel(*t, 0, 0, Px(1, 2, 30, 0));
    WritePixel(*t, 1, 0, Px(1, 2, 31, 255));
    t->UpdateValidRect(0, 0, 4, 2);

    KroZTccb::SetDecolorFunc(nullptr);
    EXPECT_EQ(t->DecolorScan(decolor, 0, 0, 4, 2), KROZ_ERR_NOT_OFFERED);
    EXPECT_EQ(grey->DecolorScan(decolor, 0, 0, 4, 2), KROZ_ERR_DECOLOR_CHANNELS);
    EXPECT_EQ(t->DecolorScanHist(decolor, 4, 0, 1, 1), KROZ_ERR_DECOLOR_START);
    EXPECT_EQ(t->DecolorScanHist(decolor, 0, -1, 1, 1), KROZ_ERR_DECOLOR_START);

    KroZTccb::SetDecolorFunc(RecordDecolor);
    ASSERT_EQ(t->DecolorScan(decolor, 0, 0, 10, 10), 0);
    EXPECT_EQ(g_decolor.operation, KroZTccb::DECOLOR_SCAN);
    EXPECT_EQ(g_decolor.access.nWidth, 4);
    EXPECT_EQ(g_decolor.access.nHeight, 2);
    EXPECT_EQ(g_decolor.weights, (std::vector<int>{7, 0x7FFF, 7, 7}));
    EXPECT_EQ(g_decolor.reds, (std::vector<int>{30, 31, 0, 0}));
    ASSERT_EQ(t->DecolorScan2(decolor, 1, 0, 10, 10), 0);
    EXPECT_EQ(g_decolor.weights, (std::vector<int>{7, 0x7FFF, 0x7FFF}));

    ASSERT_EQ(t->Decolor2(decolor, indices, 1, 1, 2, 1), 0);
    EXPECT_EQ(g_decolor.operation, KroZTccb::DECOLOR_MAP);
    EXPECT_EQ(ReadPixel(*indices, 1, 1), Bytes{40});
    EXPECT_EQ(ReadPixel(*indices, 2, 1), Bytes{41});
    EXPECT_EQ(t->Decolor(decolor, t, 0, 0, 1, 1), KROZ_ERR_INVALID_ARG);
    KroZTccb::SetDecolorFunc(nullptr);
}

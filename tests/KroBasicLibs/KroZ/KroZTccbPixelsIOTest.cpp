#include "KroZTccbPixelsIO.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CodecsTestData.h"
#include "KroZTccbTestSupport.h"
#include "PngTestSupport.h"
#include "TestData.h"

using tccbtest::ExpectCountsExact;
using tccbtest::ReadPixel;
using tccbtest::Store;
using tccbtest::WritePixel;
using IO = KroZTccbPixelsIO;
using Orientation = KroZTccbPixelsIO::_ORIENTATION;

namespace {

Orientation O(int o) { return static_cast<Orientation>(o); }

// The stored rows written through the orientation, then read back upright.
std::vector<uint8_t> WriteOriented(Store& store, const Png& png, int o)
{
    KroZTccb* t = store.New(png.pixelBytes);
    const _KROZRECT stored{0, 0, png.width, png.height};
    const _KROZRECT shown = IO::ConvertRect(stored, O(o), IO::CONVERT_METHOD_TO_ORIGIN);
    IO io;
    EXPECT_EQ(io.BeginAccess(t, O(o), 1, &shown, 1), 0);
    const size_t rowBytes = static_cast<size_t>(png.width) * png.pixelBytes;
    for (int y = 0; y < png.height; ++y)
        EXPECT_EQ(io.SetPixels(png.bytes.data() + y * rowBytes), 0);
    io.EndAccess(nullptr);
    std::vector<uint8_t> out(png.bytes.size());
    EXPECT_EQ(io.BeginAccess(t, O(1), 0, &shown, 1), 0);
    const size_t outRow = static_cast<size_t>(shown.right) * png.pixelBytes;
    for (int y = 0; y < shown.bottom; ++y)
        EXPECT_EQ(io.GetPixels(out.data() + y * outRow), 0);
    io.EndAccess(nullptr);
    return out;
}

} // namespace

TEST(KroZTccbPixelsIO, ConvertRect)
{
    struct Case {
        _KROZRECT in;
        int o;
        IO::_CONVERT_METHOD method;
        _KROZRECT out;
    };
    const Case cases[] = {
        {{10, 20, 13, 22}, 6, IO::CONVERT_METHOD_KEEP_PLACE, {10, 20, 12, 23}},
        {{10, 20, 13, 22}, 6, IO::CONVERT_METHOD_TO_ORIGIN, {0, 0, 2, 3}},
        {{10, 20, 13, 22}, 3, IO::CONVERT_METHOD_TO_ORIGIN, {0, 0, 3, 2}},
        {{-5, -5, 5, 0}, 1, IO::CONVERT_METHOD_KEEP_PLACE, {-5, -5, 5, 0}},
        {{-5, -5, 5, 0}, 8, IO::CONVERT_METHOD_KEEP_PLACE, {-5, -5, 0, 5}},
    };
    for (const Case& c : cases) {
        const _KROZRECT r = IO::ConvertRect(c.in, O(c.o), c.method);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST(KroZTccbPixelsIO, OrientationSixOverThreeByTwo)
{
    Store store;
    KroZTccb* t = store.New(1);
    const _KROZRECT r{0, 0, 3, 2};
    IO io;
    ASSERT_EQ(io.BeginAccess(t, O(6), 1, &r, 1), 0);
    EXPECT_EQ(io.GetRunLength(), 2);
    const uint8_t runs[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (const auto& run : runs)
        ASSERT_EQ(io.SetPixels(run), 0);
    _KROZRECT touched;
    EXPECT_EQ(io.EndAccess(&touched), 0);
    EXPECT_EQ(touched.right, 3);
    EXPECT_EQ(touched.bottom, 2);
    const int expected[2][3] = {{5, 3, 1}, {6, 4, 2}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(ReadPixel(*t, x, y)[0], expected[y][x]) << x << "," << y;
    // Read back with 6: the runs as written; with 8: turned a half turn.
    uint8_t got[2];
    ASSERT_EQ(io.BeginAccess(t, O(6), 0, &r, 1), 0);
    for (const auto& run : runs) {
        ASSERT_EQ(io.GetPixels(got), 0);
        EXPECT_EQ(got[0], run[0]);
        EXPECT_EQ(got[1], run[1]);
    }
    ASSERT_EQ(io.BeginAccess(t, O(8), 0, &r, 1), 0);
    for (int i = 2; i >= 0; --i) {
        ASSERT_EQ(io.GetPixels(got), 0);
        EXPECT_EQ(got[0], runs[i][1]);
        EXPECT_EQ(got[1], runs[i][0]);
    }
    EXPECT_EQ(io.EndAccess(&touched), 0);
    EXPECT_EQ(touched.right - touched.left, 0);
}

TEST(KroZTccbPixelsIO, RunsAcrossBlocksAndNegativeCoordinates)
{
    Store store;
    KroZTccb* t = store.New(4);
    std::vector<uint8_t> run(300 * 4);
    for (size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<uint8_t>(i * 7);
    IO io;
    ASSERT_EQ(io.BeginAccess(t, -150, -1, 300, O(1), 1, 0), 0);
    ASSERT_EQ(io.SetPixels(run.data()), 0);
    io.EndAccess(nullptr);
    EXPECT_GE(t->GetBlockNumber(-2, -1), 0);
    EXPECT_GE(t->GetBlockNumber(1, -1), 0);
    EXPECT_EQ(ReadPixel(*t, -1, -1), std::vector<uint8_t>(run.begin() + 149 * 4, run.begin() + 150 * 4));
    const _KROZRECT v = t->GetValidRect();
    EXPECT_EQ(v.left, -150);
    EXPECT_EQ(v.right, 150);
    // A run ending exactly at its block's end takes one block; reading what was never written
    // gives the default colour.
    KroZTccb* u = store.New(4);
    ASSERT_EQ(io.BeginAccess(u, 0, 5, 128, O(1), 1, 0), 0);
    ASSERT_EQ(io.SetPixels(run.data()), 0);
    io.EndAccess(nullptr);
    EXPECT_EQ(u->GetLine(0)->m_nColumnNum, 1);
    std::vector<uint8_t> back(300 * 4, 0xEE);
    ASSERT_EQ(io.BeginAccess(u, 100, 5, 300, O(2), 0, 0), 0);
    ASSERT_EQ(io.GetPixels(back.data()), 0);
    io.EndAccess(nullptr);
    for (int i = 0; i < 300; ++i) {
        const int x = 100 - i;
        const bool bWritten = x >= 0 && x < 128;
        EXPECT_EQ(back[i * 4], bWritten ? run[x * 4] : 0) << i;
    }
}

TEST(KroZTccbPixelsIO, NullRunsErrorsAndEmptyEnds)
{
    Store store;
    KroZTccb* t = store.New(1);
    KroZTccb* wide = store.New(4);
    IO io;
    const _KROZRECT r{0, 0, 10, 2};
    EXPECT_EQ(io.BeginAccess(nullptr, O(1), 1, &r, 1), -1);
    EXPECT_EQ(io.BeginAccess(t, O(9), 1, &r, 1), -1);
    EXPECT_EQ(io.BeginAccess(t, 0, 0, 0, O(1), 1, 1), -1);
    const _KROZRECT empty{5, 5, 5, 9};
    EXPECT_EQ(io.BeginAccess(t, O(1), 1, &empty, 1), -1);
    EXPECT_EQ(io.SetPixels(nullptr), -1);
    EXPECT_EQ(IO::TransferImage(wide, t, O(1), &r, IO::CONVERT_METHOD_KEEP_PLACE, 0), -1);
    // Writing without runs leaves everything as it was.
    _KROZRECT touched{1, 1, 1, 1};
    ASSERT_EQ(io.BeginAccess(t, O(1), 1, &r, 1), 0);
    EXPECT_EQ(io.GetPixels(nullptr), -1);
    io.EndAccess(&touched);
    EXPECT_EQ(touched.right, 0);
    EXPECT_EQ(t->GetValidRect().left, 2147483647);
    // A null source touches and locks, copying nothing; the block is not changed.
    ASSERT_EQ(io.BeginAccess(t, O(1), 1, &r, 1), 0);
    ASSERT_EQ(io.SetPixels(nullptr), 0);
    io.EndAccess(&touched);
    EXPECT_EQ(touched.right, 10);
    EXPECT_EQ(touched.bottom, 1);
    EXPECT_EQ(t->GetBlockNumber(0, 0), -1);
    EXPECT_EQ(t->GetValidRect().right, 10);
}

TEST(KroZTccbPixelsIO, EndCommitsOnlyWrittenBlocksAndCompletesNoCopyOnes)
{
    Store store;
    KroZTccb* a = store.New(1);
    for (int y = 0; y < 256; ++y)
        WritePixel(*a, 3, y, {static_cast<uint8_t>(y)});
    for (int y = 0; y < 256; ++y)
        WritePixel(*a, 259, y, {77});
    KroZTccb* b = a->DupTccb(-1, 0, nullptr);
    const int first = a->GetBlockNumber(0, 0), second = a->GetBlockNumber(1, 0);
    // Two whole blocks promised, only the top 10 rows of the first written.
    const _KROZRECT r{0, 0, 512, 256};
    IO io;
    ASSERT_EQ(io.BeginAccess(b, O(1), 1, &r, 1), 0);
    std::vector<uint8_t> row(512, 200);
    for (int y = 0; y < 10; ++y)
        ASSERT_EQ(io.SetPixels(row.data()), 0);
    io.EndAccess(nullptr);
    EXPECT_NE(b->GetBlockNumber(0, 0), first);
    EXPECT_NE(b->GetBlockNumber(1, 0), second);  // written by the runs crossing it
    for (int y = 0; y < 256; ++y) {
        EXPECT_EQ(ReadPixel(*b, 3, y)[0], y < 10 ? 200 : y) << y;
        EXPECT_EQ(ReadPixel(*b, 259, y)[0], y < 10 ? 200 : 77) << y;
    }
    // A block locked by the access but never written stays shared.
    KroZTccb* c = a->DupTccb(-1, 0, nullptr);
    ASSERT_EQ(io.BeginAccess(c, 0, 0, 512, O(1), 1, 1), 0);
    ASSERT_EQ(io.SetPixels(nullptr), 0);
    io.EndAccess(nullptr);
    EXPECT_EQ(c->GetBlockNumber(0, 0), first);
    ExpectCountsExact(store);
}

TEST(KroZTccbPixelsIO, BeginOnAnotherImageEndsTheOpenAccess)
{
    Store store;
    KroZTccb* a = store.New(1);
    KroZTccb* b = store.New(1);
    IO io;
    const uint8_t run[4] = {9, 9, 9, 9};
    ASSERT_EQ(io.BeginAccess(a, 0, 0, 4, O(1), 1, 0), 0);
    ASSERT_EQ(io.SetPixels(run), 0);
    ASSERT_EQ(io.BeginAccess(b, 0, 0, 4, O(1), 0, 0), 0);
    const int k = a->GetBlockNumber(0, 0);
    ASSERT_GE(k, 0);
    EXPECT_EQ(store.VM().GetHandle(k)->m_nLockCount, 0);
    EXPECT_EQ(ReadPixel(*a, 2, 0)[0], 9);
    EXPECT_EQ(a->GetValidRect().right, 4);
}

TEST(KroZTccbPixelsIO, OrientationsMatchImageMagick)
{
    if (!TestDataPresent({"video-001.png", "basn2c16.png"}) || !CodecsToolAvailable("convert"))
        GTEST_SKIP() << "sample files or ImageMagick missing";
    const char* names[9] = {"", "TopLeft", "TopRight", "BottomRight", "BottomLeft",
                            "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    for (const char* file : {"video-001.png", "basn2c16.png"}) {
        const std::string path = TestDataPath(file);
        const Png png = ReadPng(path);
        ASSERT_GT(png.width, 0) << file;
        const int depth = png.pixelBytes == 6 ? 16 : 8;
        // ImageMagick turns the very samples libpng gave us, so that only the geometry is compared
        // (it would otherwise apply the file's gamma to 16-bit samples).
        const std::string raw = CodecsTempPath("tccb-orient");
        CodecsWriteFile(raw, png.bytes);
        Store store;
        for (int o = 1; o <= 8; ++o) {
            int exitCode = -1;
            const std::string reference = CodecsRunCommand(
                "convert -size " + std::to_string(png.width) + "x" + std::to_string(png.height) + " -depth " +
                    std::to_string(depth) + " -endian MSB rgb:'" + raw + "' -orient " + names[o] + " -auto-orient rgb:-",
                &exitCode);
            ASSERT_EQ(exitCode, 0);
            const std::vector<uint8_t> ours = WriteOriented(store, png, o);
            EXPECT_EQ(ours, std::vector<uint8_t>(reference.begin(), reference.end())) << file << " orientation " << o;
        }
        std::remove(raw.c_str());
    }
}

TEST(KroZTccbPixelsIO, TransferImageBothWays)
{
    Store store;
    KroZTccb* src = store.New(2);
    const _KROZRECT r{10, 20, 300, 150};
    IO io;
    ASSERT_EQ(io.BeginAccess(src, O(1), 1, &r, 1), 0);
    std::vector<uint16_t> row(290);
    for (int y = 20; y < 150; ++y) {
        for (int x = 0; x < 290; ++x)
            row[x] = static_cast<uint16_t>(y * 1000 + x);
        ASSERT_EQ(io.SetPixels(row.data()), 0);
    }
    io.EndAccess(nullptr);
    for (int o = 1; o <= 8; ++o) {
        KroZTccb* shown = store.New(2);
        KroZTccb* stored = store.New(2);
        ASSERT_EQ(IO::TransferImage(shown, src, O(o), nullptr, IO::CONVERT_METHOD_TO_ORIGIN, 0), 0);
        // Reading the shown form back with the orientation gives the source as stored.
        ASSERT_EQ(IO::TransferImage(stored, shown, O(o), nullptr, IO::CONVERT_METHOD_TO_ORIGIN, 1), 0);
        const _KROZRECT v = stored->GetValidRect();
        EXPECT_EQ(v.right, 290);
        EXPECT_EQ(v.bottom, 130);
        for (int y : {0, 77, 129})
            for (int x : {0, 128, 289}) {
                const std::vector<uint8_t> p = ReadPixel(*stored, x, y);
                EXPECT_EQ(p[0] | p[1] << 8, static_cast<uint16_t>((y + 20) * 1000 + x)) << o;
            }
    }
    ExpectCountsExact(store);
}

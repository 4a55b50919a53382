#include "KroZDIB.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestData.h"

namespace {

tagKRO_WRGBQUAD Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0)
{
    return tagKRO_WRGBQUAD{b, g, r, a};
}

uint32_t ColourValueOf(const tagKRO_WRGBQUAD& c)
{
    return c.rgbBlue | c.rgbGreen << 8 | c.rgbRed << 16 | uint32_t(c.rgbReserved) << 24;
}

TEST(KroZDIBTest, FormatTableBySizeHelpers)
{
    struct Row {
        int bitCount;
        int palette;
        uint32_t maskBytes;
        uint32_t lineBytesOf7;
    };
    const Row rows[] = {{1, 2, 0, 4},   {4, 16, 0, 4},  {8, 256, 0, 8},  {16, 0, 12, 16},
                        {24, 0, 0, 24}, {32, 0, 12, 28}, {48, 0, 0, 44}, {64, 0, 0, 56}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bitCount);
        EXPECT_EQ(KroZDIB::CalcPaletteNum(r.bitCount), r.palette);
        EXPECT_EQ(KroZDIB::CalcPaletteNum(r.bitCount | KroZDIB::kNoMasks), r.palette);
        EXPECT_EQ(KroZDIB::CalcMaskBytes(r.bitCount), r.maskBytes);
        EXPECT_EQ(KroZDIB::CalcLineBytes(7, r.bitCount), r.lineBytesOf7);
        EXPECT_EQ(KroZDIB::CalcImageBytes(7, -3, r.bitCount), 3 * r.lineBytesOf7);
    }
    EXPECT_EQ(KroZDIB::CalcPaletteNum(2), -1);
    EXPECT_EQ(KroZDIB::CheckPaletteNum(8, 0), 256);
    EXPECT_EQ(KroZDIB::CheckPaletteNum(8, 16), 16);
    EXPECT_EQ(KroZDIB::CheckPaletteNum(4, 17), -1);
    EXPECT_EQ(KroZDIB::CalcLineBytes(3, 24), 12u);
    EXPECT_EQ(KroZDIB::CalcImageBytes(3, 2, 24), 24u);
    EXPECT_EQ(KroZDIB::CalcLineBytes(1, 1), 4u);
    EXPECT_EQ(KroZDIB::DPItoDPM(72), 2834u);
    EXPECT_EQ(KroZDIB::DPMtoDPI(2834), 72u);
    EXPECT_EQ(KroZDIB::DPItoDPM(96), 3779u);
    EXPECT_EQ(KroZDIB::DPMtoDPI(3780), 96u);
}

TEST(KroZDIBTest, SizesBeyond32BitsAreRefused)
{
    EXPECT_EQ(KroZDIB::CalcImageBytes(70000, 70000, 64), 0u);
    EXPECT_EQ(KroZDIB::CalcLineBytes(-1, 8), 0u);
    uint32_t size = 123;
    EXPECT_EQ(KroZDIB::CreateDIB(70000, 70000, 32, KroZDIB::KIND_FULL, 0, &size, 0), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(KroZDIB::CreateDIB(0x7FFFFFFF, 1, 64, KroZDIB::KIND_HEADER, 0, &size, 0), nullptr);
    KroZDIB dib;
    EXPECT_EQ(dib.Create(65536, -65536, 32), 0);
    EXPECT_FALSE(dib.IsAlive());

    // A foreign header claiming a huge image is not taken.
    tagKRO_WBITMAPINFOHEADER h{40, 0x7FFFFFFF, 0x7FFFFFFF, 1, 24, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dib.Handle(&h), 0);
    EXPECT_FALSE(dib.IsAlive());
    EXPECT_EQ(dib.GetLineAddress(0), nullptr);
}

TEST(KroZDIBTest, CreateLaysOutHeaderMasksAndPalette)
{
    KroZDIB dib(100, 50, 32, 0);
    ASSERT_TRUE(dib.IsAlive());
    EXPECT_FALSE(dib.IsHandle());
    tagKRO_WBITMAPINFOHEADER* h = dib;
    EXPECT_EQ(h->biCompression, 3u);
    EXPECT_EQ(dib.GetMask(0), 0xFF000000u);
    EXPECT_EQ(dib.GetMask(1), 0x00FF0000u);
    EXPECT_EQ(dib.GetMask(2), 0x0000FF00u);
    EXPECT_EQ(dib.GetTotalBytes(), 40u + 12 + 20000);
    EXPECT_EQ(dib.GetHeaderSize(3), 52);
    EXPECT_EQ(dib.GetPixelPointer(), reinterpret_cast<uint8_t*>(h) + 52);

    ASSERT_EQ(dib.Create(100, 50, 32 | KroZDIB::kNoMasks), 1);
    EXPECT_EQ(static_cast<tagKRO_WBITMAPINFOHEADER*>(dib)->biCompression, 0u);
    EXPECT_EQ(dib.GetTotalBytes(), 40u + 20000);
    EXPECT_EQ(dib.GetMask(0), 0u);

    // 16 bits without masks cannot be handled: the bitmap must not stay half made.
    EXPECT_EQ(dib.Create(100, 50, 16 | KroZDIB::kNoMasks), 0);
    EXPECT_FALSE(dib.IsAlive());
    EXPECT_EQ(dib.GetLineAddress(0), nullptr);

    ASSERT_EQ(dib.Create(8, 8, 8), 1);
    EXPECT_EQ(dib.GetPaletteNum(), 256);
    EXPECT_EQ(static_cast<tagKRO_WBITMAPINFOHEADER*>(dib)->biClrUsed, 256u);

    uint32_t x = 0, y = 0;
    ASSERT_EQ(dib.SetDPI(72, 300), 1);
    ASSERT_EQ(dib.GetDPI(&x, &y), 1);
    EXPECT_EQ(x, 72u);
    EXPECT_EQ(y, 300u);
}

TEST(KroZDIBTest, HandleRefusesBadHeaders)
{
    struct Block {
        tagKRO_WBITMAPINFOHEADER h;
        uint8_t rest[2048];
    } block{};
    block.h = {40, 4, 4, 1, 8, 0, 0, 0, 0, 300, 0};
    KroZDIB dib;
    EXPECT_EQ(dib.Handle(&block.h), 0);
    EXPECT_EQ(dib.GetPaletteNum(), -1);

    block.h.biClrUsed = 16;
    ASSERT_EQ(dib.Handle(&block.h), 1);
    EXPECT_TRUE(dib.IsHandle());
    EXPECT_EQ(dib.GetPaletteNum(), 16);
    EXPECT_EQ(dib.GetPixelPointer(), reinterpret_cast<uint8_t*>(&block) + 40 + 64);

    // Empty dimensions describe no bitmap, whatever the other side claims.
    for (auto [width, height] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, INT32_MIN}}) {
        KroZDIB empty;
        tagKRO_WBITMAPINFOHEADER h = block.h;
        h.biWidth = width;
        h.biHeight = height;
        EXPECT_EQ(empty.Handle(&h), 0) << width << " x " << height;
        EXPECT_FALSE(empty.IsAlive());
    }

    block.h.biCompression = 1;  // RLE must be expanded first; the bitmap stays as it was
    EXPECT_EQ(dib.Handle(&block.h), 0);
    EXPECT_TRUE(dib.IsAlive());

    block.h = {40, 4, 4, 1, 16, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dib.Handle(&block.h), 0);
    block.h = {40, 4, 4, 1, 32, 3, 31, 0, 0, 0, 0};  // wrong image size with masks
    EXPECT_EQ(dib.Handle(&block.h), 0);
    block.h = {41, 4, 4, 1, 24, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dib.Handle(&block.h), 0);
    block.h = {40, 4, 4, 1, 12, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dib.Handle(&block.h), 0);
    EXPECT_EQ(dib.GetPaletteNum(), -1);
    EXPECT_FALSE(dib.IsAlive());
}

TEST(KroZDIBTest, RowOrderAndSequentialWalk)
{
    KroZDIB up(3, 10, 24, 0);
    KroZDIB down(3, -10, 24, 0);
    const uint32_t line = up.GetLineBytes();
    EXPECT_EQ(up.GetLineAddress(0), up.GetPixelPointer() + 9 * line);
    EXPECT_EQ(up.GetLineAddress(9), up.GetPixelPointer());
    EXPECT_EQ(up.GetLineAddress(10), nullptr);
    EXPECT_EQ(up.GetLineAddress(-1), nullptr);
    EXPECT_EQ(down.GetLineAddress(0), down.GetPixelPointer());
    EXPECT_EQ(down.GetLineAddress(9), down.GetPixelPointer() + 9 * line);
    EXPECT_EQ(down.GetLineCount(), 10);
    EXPECT_EQ(down.GetHeight(), -10);

    ASSERT_EQ(up.SeqReadInit(0, up.GetLineCount()), 1);
    EXPECT_EQ(up.GetSeqStep(), -static_cast<int32_t>(line));
    for (int y = 0; y < 10; ++y, up.SeqNext())
        EXPECT_EQ(up.GetSeqLine(), up.GetLineAddress(y));
    ASSERT_EQ(up.SeqReadInit(5, 2), 1);
    EXPECT_EQ(up.GetSeqStep(), static_cast<int32_t>(line));
    EXPECT_EQ(up.SeqReadInit(0, 11), 0);
    EXPECT_EQ(up.SeqReadInit(10, 0), 0);
    ASSERT_EQ(down.SeqReadInit(0, 10), 1);
    EXPECT_EQ(down.GetSeqStep(), static_cast<int32_t>(line));

    EXPECT_EQ(up.GetSizeRect(KroZPoint(2, 3)).right, 5);
    EXPECT_EQ(up.GetSizeRect(2, 3).bottom, 13);
}

// Every bit count stores and returns its pixels, in both row orders.
TEST(KroZDIBTest, PixelRoundTripsForEveryBitCount)
{
    for (int height : {3, -3}) {
        for (int bitCount : {1, 4, 8, 16, 24, 32, 48, 64}) {
            SCOPED_TRACE(testing::Message() << bitCount << " bits, height " << height);
            KroZDIB dib(7, height, bitCount, 0);
            ASSERT_TRUE(dib.IsAlive());
            for (int i = 0; i < dib.GetPaletteNum(); ++i)
                ASSERT_EQ(dib.SetPalette(i, Rgb(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3))), 1);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 7; ++x) {
                    const uint8_t v = static_cast<uint8_t>(x * 37 + y * 91);
                    if (bitCount <= 8) {
                        const uint8_t index = static_cast<uint8_t>(v % (1u << bitCount));
                        uint8_t* p = dib.GetPixelAddress(x, y);
                        if (bitCount == 1)
                            *p = static_cast<uint8_t>((*p & ~(0x80 >> x % 8)) | index << (7 - x % 8));
                        else
                            ASSERT_EQ(dib.SetPixel(x, y, &index), 1);
                    } else {
                        ASSERT_EQ(dib.SetPixel(x, y, Rgb(v, uint8_t(v ^ 0x5A), uint8_t(v + 7), uint8_t(v / 2))), 1);
                    }
                }
            }
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 7; ++x) {
                    const uint8_t v = static_cast<uint8_t>(x * 37 + y * 91);
                    tagKRO_WRGBQUAD got{};
                    ASSERT_EQ(dib.GetPixel(x, y, &got), 1);
                    tagKRO_WRGBQUAD want = Rgb(v, uint8_t(v ^ 0x5A), uint8_t(v + 7), uint8_t(v / 2));
                    if (bitCount <= 8) {
                        const uint8_t index = static_cast<uint8_t>(v % (1u << bitCount));
                        uint8_t raw = 0xEE;
                        ASSERT_EQ(dib.GetPixel(x, y, &raw), 1);
                        EXPECT_EQ(raw, index);
                        want = Rgb(index, uint8_t(255 - index), uint8_t(index * 3));
                    } else if (bitCount == 16) {
                        want = Rgb(want.rgbRed & 0xF8, want.rgbGreen & 0xFC, want.rgbBlue & 0xF8);
                    } else if (bitCount == 24 || bitCount == 48) {
                        want.rgbReserved = 0;
                    }
                    EXPECT_EQ(std::memcmp(&got, &want, 4), 0) << x << "," << y;
                }
            }
            EXPECT_EQ(dib.GetPixel(7, 0, static_cast<tagKRO_WRGBQUAD*>(nullptr)), 0);
            EXPECT_EQ(dib.GetPixel(7, 0), 0u);
            EXPECT_EQ(dib.GetPixelAddress(0, 3), nullptr);
            EXPECT_EQ(dib.GetPixelAddress(-1, 0), nullptr);
        }
    }
}

TEST(KroZDIBTest, ColourConversionsAtTheEdges)
{
    KroZDIB pal;
    struct {
        tagKRO_WBITMAPINFOHEADER h;
        tagKRO_WRGBQUAD colours[16];
        uint8_t pixels[4];
    } block{};
    block.h = {40, 2, 1, 1, 8, 0, 4, 0, 0, 16, 0};
    block.colours[3] = Rgb(1, 2, 3);
    block.pixels[0] = 3;
    block.pixels[1] = 16;
    ASSERT_EQ(pal.Handle(&block.h), 1);
    EXPECT_EQ(pal.GetPixel(0, 0), 0x00010203u);
    EXPECT_EQ(pal.GetPixel(1, 0), 0u);  // index beyond the palette
    EXPECT_EQ(pal.SetPixel(0, 0, Rgb(1, 1, 1)), 0);

    KroZDIB deep(1, 1, 48, 0);
    const uint16_t channels[3] = {4096, 4095, 16};
    std::memcpy(deep.GetPixelPointer(), channels, 6);
    EXPECT_EQ(deep.GetPixel(0, 0), 0x0001FFFFu);

    KroZDIB wide(3, 1, 16, 0);
    ASSERT_EQ(wide.SetMask(0, 0x7C00) + wide.SetMask(1, 0x03E0) + wide.SetMask(2, 0x001F), 3);
    ASSERT_EQ(wide.Handle(wide), 1);  // masks are read again by Handle
    const uint16_t pixel555 = 0x801F;  // top bit outside the masks, blue full
    std::memcpy(wide.GetPixelPointer(), &pixel555, 2);
    EXPECT_EQ(wide.GetPixel(0, 0), 0x800000F8u);
    uint8_t converted[12];
    std::memset(converted, 0xAA, sizeof converted);
    ASSERT_EQ(wide.GetHLineUpConverting(0, converted), 1);
    EXPECT_EQ(converted[0], 0xF8);
    EXPECT_EQ(converted[3], 0);

    KroZDIB padded(3, 2, 8, 0);
    std::memset(padded.GetPixelPointer(), 0, padded.GetImageBytes());
    ASSERT_EQ(padded.Init4BytePadding(0x77), 1);
    EXPECT_EQ(padded.GetLineAddress(0)[2], 0);
    EXPECT_EQ(padded.GetLineAddress(0)[3], 0x77);
    EXPECT_EQ(padded.GetLineAddress(1)[3], 0x77);
}

TEST(KroZDIBTest, CopiesAndSelfAssignmentKeepPixels)
{
    KroZDIB a(5, -4, 24, 16);
    for (uint32_t i = 0; i < a.GetImageBytes(); ++i)
        a.GetPixelPointer()[i] = static_cast<uint8_t>(i * 7);
    a.SetDPI(300, 300);
    const std::vector<uint8_t> pixels(a.GetPixelPointer(), a.GetPixelPointer() + a.GetImageBytes());

    KroZDIB& alias = a;
    a = alias;
    ASSERT_TRUE(a.IsAlive());
    EXPECT_EQ(std::memcmp(a.GetPixelPointer(), pixels.data(), pixels.size()), 0);

    KroZDIB b(a);
    EXPECT_EQ(b.GetExtraSize(), 16u);
    EXPECT_EQ(b.GetHeight(), -4);
    EXPECT_EQ(std::memcmp(b.GetPixelPointer(), pixels.data(), pixels.size()), 0);
    uint32_t dpi = 0;
    b.GetDPI(&dpi, nullptr);
    EXPECT_EQ(dpi, 300u);

    // A copy from a handle onto this bitmap's own block.
    KroZDIB view;
    ASSERT_EQ(view.Handle(b), 1);
    b = view;
    EXPECT_EQ(std::memcmp(b.GetPixelPointer(), pixels.data(), pixels.size()), 0);

    KroZDIB c(5, -4, 24, 16);
    ASSERT_EQ(c.CopyEqual(a), 1);
    EXPECT_EQ(std::memcmp(c.GetPixelPointer(), pixels.data(), pixels.size()), 0);
    KroZDIB other(5, 4, 24, 16);
    EXPECT_EQ(other.CopyEqual(a), 0);
    EXPECT_EQ(c.CopyEqual(c), 0);

    KroZDIB pal(2, 2, 4, 0);
    pal.SetPalette(5, Rgb(9, 8, 7));
    KroZDIB pal2;
    ASSERT_EQ(pal2.Create(static_cast<tagKRO_WBITMAPINFO*>(pal)), 1);
    EXPECT_EQ(pal2.GetPalette(5), 0x00090807u);
    EXPECT_EQ(pal2.GetPalette(16), 0u);

    EXPECT_EQ(c.Delete(), 1);
    EXPECT_FALSE(c.IsAlive());
    EXPECT_EQ(c.Delete(), 0);
    EXPECT_EQ(view.FreeMemory(), 0);
}

TEST(KroZDIBTest, ReinitializeReusesTheOwnedBlock)
{
    KroZDIB dib(16, 16, 24, 0);
    const uint32_t room = dib.GetTotalBytes();
    void* block = static_cast<tagKRO_WBITMAPINFOHEADER*>(dib);
    ASSERT_EQ(dib.ReinitializeDIB(8, 8, 24, KroZDIB::KIND_FULL, 0, 0), 1);
    EXPECT_EQ(static_cast<void*>(static_cast<tagKRO_WBITMAPINFOHEADER*>(dib)), block);
    EXPECT_EQ(dib.GetWidth(), 8);
    EXPECT_EQ(dib.GetExtraSize(), room - dib.GetTotalBytes());
    EXPECT_EQ(dib.ReinitializeDIB(17, 16, 24, KroZDIB::KIND_FULL, 0, 0), 0);
    KroZDIB view;
    view.Handle(dib);
    EXPECT_EQ(view.ReinitializeDIB(4, 4, 24, KroZDIB::KIND_FULL, 0, 0), 0);
}

// ---- Blits against naive references ------------------------------------------------------

// A bitmap whose every byte of pixel data is distinct enough to tell pixels apart.
KroZDIB Pattern(int width, int height, int bitCount, int seed)
{
    KroZDIB dib(width, height, bitCount, 0);
    for (uint32_t i = 0; i < dib.GetImageBytes(); ++i)
        dib.GetPixelPointer()[i] = static_cast<uint8_t>(i * 131 + seed * 17 + (i >> 8));
    for (int i = 0; i < dib.GetPaletteNum(); ++i)
        dib.SetPalette(i, Rgb(uint8_t(i * 3), uint8_t(i * 5), uint8_t(i * 7), uint8_t(i)));
    return dib;
}

std::vector<uint8_t> PixelBytes(const KroZDIB& dib, int x, int y)
{
    const uint8_t* p = dib.GetPixelAddress(x, y);
    return std::vector<uint8_t>(p, p + dib.GetBitCount() / 8);
}

TEST(KroZDIBBltTest, BitBltClipsLikeANaiveCopy)
{
    struct Case {
        int sx, sy, w, h, tx, ty;
    };
    const Case cases[] = {{0, 0, 10, 10, -5, -5}, {-3, 2, 8, 20, 4, -1}, {5, 5, 100, 100, 0, 0},
                          {2, 3, 4, 4, 9, 9},     {0, 0, 0, 5, 1, 1},     {9, 9, 5, 5, -9, -9},
                          {3, 1, 5, 6, 12, 0},    {-20, -20, 5, 5, 0, 0}};
    for (int bitCount : {8, 24, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bitCount << " bits, " << c.sx << "," << c.sy << " " << c.w << "x"
                                            << c.h << " to " << c.tx << "," << c.ty);
            const KroZDIB source = Pattern(10, 10, bitCount, 1);
            KroZDIB target = Pattern(12, -10, bitCount, 2);
            const KroZDIB before(target);
            ASSERT_EQ(target.BitBlt(source, c.sx, c.sy, c.w, c.h, c.tx, c.ty), 1);
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 12; ++x) {
                    const int sx = x - c.tx + c.sx;
                    const int sy = y - c.ty + c.sy;
                    const bool copied = sx >= c.sx && sx < c.sx + c.w && sy >= c.sy && sy < c.sy + c.h && sx >= 0 &&
                                        sx < 10 && sy >= 0 && sy < 10;
                    ASSERT_EQ(PixelBytes(target, x, y), copied ? PixelBytes(source, sx, sy) : PixelBytes(before, x, y))
                        << x << "," << y;
                }
            }
        }
    }
    KroZDIB target(4, 4, 24, 0);
    EXPECT_EQ(target.BitBlt(Pattern(4, 4, 24, 1), KroZRect(3, 3, 1, 1), KroZPoint(0, 0)), 1);
    EXPECT_EQ(KroZDIB().BitBlt(target, 0, 0, 1, 1, 0, 0), 0);
}

TEST(KroZDIBBltTest, BitBltOfPackedPixelsMergesTheLastByte)
{
    KroZDIB source(3, 1, 4, 0);
    KroZDIB target(3, 1, 4, 0);
    source.GetPixelPointer()[0] = 0x12;
    source.GetPixelPointer()[1] = 0x34;
    target.GetPixelPointer()[0] = 0xAA;
    target.GetPixelPointer()[1] = 0xBB;
    ASSERT_EQ(target.BitBlt(source, 0, 0, 3, 1, 0, 0), 1);
    EXPECT_EQ(target.GetPixelPointer()[0], 0x12);
    EXPECT_EQ(target.GetPixelPointer()[1], 0x3B);
}

TEST(KroZDIBBltTest, BitBltConvertsBetweenFormats)
{
    KroZDIB pal = Pattern(2, 1, 8, 0);
    pal.GetPixelPointer()[0] = 10;
    pal.GetPixelPointer()[1] = 11;
    const tagKRO_WRGBQUAD c10 = Rgb(30, 50, 70, 10);

    KroZDIB t24(2, 1, 24, 0);
    ASSERT_EQ(t24.BitBlt(pal, 0, 0, 2, 1, 0, 0), 1);
    EXPECT_EQ(t24.GetPixel(0, 0), ColourValueOf(c10) & 0x00FFFFFFu);
    KroZDIB t32(2, 1, 32, 0);
    ASSERT_EQ(t32.BitBlt(pal, 0, 0, 2, 1, 0, 0), 1);
    EXPECT_EQ(t32.GetPixel(0, 0), ColourValueOf(c10));
    KroZDIB t16(2, 1, 16, 0);
    ASSERT_EQ(t16.BitBlt(pal, 0, 0, 2, 1, 0, 0), 1);
    const uint16_t packed = (30 / 8) << 11 | (50 / 4) << 5 | 70 / 8;
    EXPECT_EQ(PixelBytes(t16, 0, 0), (std::vector<uint8_t>{uint8_t(packed), uint8_t(packed >> 8)}));
    KroZDIB t48(1, 1, 48, 0);
    ASSERT_EQ(t48.BitBlt(t24, 0, 0, 1, 1, 0, 0), 1);
    EXPECT_EQ(PixelBytes(t48, 0, 0),
              (std::vector<uint8_t>{70 << 4 & 0xFF, 70 >> 4, 50 << 4 & 0xFF, 50 >> 4, 30 << 4 & 0xFF, 30 >> 4}));
    KroZDIB back24(1, 1, 24, 0);
    ASSERT_EQ(back24.BitBlt(t48, 0, 0, 1, 1, 0, 0), 1);
    EXPECT_EQ(back24.GetPixel(0, 0), t24.GetPixel(0, 0));
    KroZDIB from32(1, 1, 24, 0);
    ASSERT_EQ(from32.BitBlt(t32, 0, 0, 1, 1, 0, 0), 1);
    EXPECT_EQ(from32.GetPixel(0, 0), ColourValueOf(c10) & 0x00FFFFFFu);

    // Conversions the table lacks leave the target alone; indexed targets cannot convert.
    const KroZDIB t16before(t16);
    EXPECT_EQ(t16.BitBlt(t48, 0, 0, 1, 1, 0, 0), 1);
    EXPECT_EQ(PixelBytes(t16, 0, 0), PixelBytes(t16before, 0, 0));
    KroZDIB deep = Pattern(1, 1, 64, 0);
    EXPECT_EQ(t24.BitBlt(deep, 0, 0, 1, 1, 0, 0), 1);
    EXPECT_EQ(t24.GetPixel(0, 0), ColourValueOf(c10) & 0x00FFFFFFu);
    EXPECT_EQ(pal.BitBlt(t24, 0, 0, 1, 1, 0, 0), 0);
    EXPECT_EQ(deep.BitBlt(t24, 0, 0, 1, 1, 0, 0), 0);
}

// Nearest neighbour with truncation, written out from its definition.
void ExpectStretched(const KroZDIB& source, const KroZDIB& before, const KroZDIB& target, const KroZRect& s,
                     const KroZRect& t)
{
    const double xs = double(s.right - s.left) / (t.right - t.left);
    const double ys = double(s.bottom - s.top) / (t.bottom - t.top);
    const double fx = xs * s.left - std::floor(xs * s.left);
    const double fy = ys * s.top - std::floor(ys * s.top);
    for (int y = 0; y < target.GetLineCount(); ++y) {
        for (int x = 0; x < target.GetWidth(); ++x) {
            std::vector<uint8_t> want = PixelBytes(before, x, y);
            if (x >= t.left && x < t.right && y >= t.top && y < t.bottom) {
                const int sx = s.left + int(fx + (x - t.left) * xs);
                const int sy = s.top + int(fy + (y - t.top) * ys);
                want = PixelBytes(source, sx, sy);
            }
            ASSERT_EQ(PixelBytes(target, x, y), want) << x << "," << y;
        }
    }
}

TEST(KroZDIBBltTest, StretchBltSamplesNearestNeighbours)
{
    const KroZDIB source = Pattern(8, 8, 24, 3);
    struct Case {
        KroZRect s, t;
    };
    const Case cases[] = {{KroZRect(0, 0, 2, 2), KroZRect(0, 0, 4, 4)}, {KroZRect(0, 0, 4, 4), KroZRect(0, 0, 2, 2)},
                          {KroZRect(1, 3, 8, 6), KroZRect(2, 1, 9, 9)}, {KroZRect(3, 3, 6, 5), KroZRect(0, 0, 7, 3)}};
    for (const Case& c : cases) {
        KroZDIB target = Pattern(9, -9, 24, 4);
        const KroZDIB before(target);
        ASSERT_EQ(target.StretchBlt(source, c.s, c.t), 1);
        ExpectStretched(source, before, target, c.s, c.t);
    }
    KroZDIB target(4, 4, 24, 0);
    ASSERT_EQ(target.StretchBlt(source, 0, 0, 4, 4, 0, 0, 2, 2), 1);
    EXPECT_EQ(PixelBytes(target, 1, 1), PixelBytes(source, 2, 2));
    EXPECT_EQ(target.StretchBlt(source, KroZRect(9, 9, 12, 12), KroZRect(0, 0, 2, 2)), 0);
    KroZDIB t32(4, 4, 32, 0);
    ASSERT_EQ(t32.StretchBlt(source, KroZRect(0, 0, 4, 4), KroZRect(0, 0, 4, 4)), 1);
    std::vector<uint8_t> widened = PixelBytes(source, 2, 3);
    widened.push_back(0);
    EXPECT_EQ(PixelBytes(t32, 2, 3), widened);
    KroZDIB t8(4, 4, 8, 0);
    EXPECT_EQ(t8.StretchBlt(source, KroZRect(0, 0, 4, 4), KroZRect(0, 0, 4, 4)), 0);
    EXPECT_EQ(target.StretchBlt(Pattern(4, 4, 8, 0), KroZRect(0, 0, 4, 4), KroZRect(0, 0, 4, 4)), 1);
}

TEST(KroZDIBBltTest, StretchBltRMirrorsReversedAxes)
{
    const KroZDIB source = Pattern(3, 2, 24, 5);
    KroZDIB target(3, 2, 24, 0);
    ASSERT_EQ(target.StretchBltR(source, KroZRect(0, 0, 3, 2), KroZRect(3, 0, 0, 2), 0), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelBytes(target, x, y), PixelBytes(source, 2 - x, y));
    EXPECT_EQ(target.StretchBltR(source, KroZRect(0, 0, 3, 2), KroZRect(3, 0, 0, 2), 1), 0);
    ASSERT_EQ(target.StretchBltR(source, KroZRect(0, 2, 3, 0), KroZRect(0, 0, 3, 2), 0), 1);
    EXPECT_EQ(PixelBytes(target, 1, 0), PixelBytes(source, 1, 1));
    // Reversed in both rectangles cancels out.
    ASSERT_EQ(target.StretchBltR(source, KroZRect(3, 0, 0, 2), KroZRect(3, 0, 0, 2), 0), 1);
    EXPECT_EQ(PixelBytes(target, 0, 0), PixelBytes(source, 0, 0));
}

TEST(KroZDIBBltTest, RotateBltRTurnsClockwise)
{
    const KroZDIB source = Pattern(4, 4, 32, 6);
    KroZDIB target(4, 4, 32, 0);
    ASSERT_EQ(target.RotateBltR(source, KroZRect(0, 0, 4, 4), KroZRect(0, 0, 4, 4), 90.0, 1), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelBytes(target, x, y), PixelBytes(source, y, 3 - x)) << x << "," << y;

    KroZDIB straight(4, 4, 32, 0);
    KroZDIB stretched(4, 4, 32, 0);
    ASSERT_EQ(straight.RotateBltR(source, KroZRect(0, 0, 4, 4), KroZRect(4, 0, 0, 4), 0.0, 0), 1);
    ASSERT_EQ(stretched.StretchBltR(source, KroZRect(0, 0, 4, 4), KroZRect(4, 0, 0, 4), 0), 1);
    EXPECT_EQ(std::memcmp(straight.GetPixelPointer(), stretched.GetPixelPointer(), straight.GetImageBytes()), 0);

    // A target rectangle reaching past a 24-bit target: clipped to 3 x 3, so the 4 source
    // columns are scaled by 4 / 3 about the centre of the rectangle as given; three bytes each.
    KroZDIB small = Pattern(3, 3, 24, 7);
    const KroZDIB before(small);
    ASSERT_EQ(small.RotateBltR(source, KroZRect(0, 0, 4, 4), KroZRect(0, 0, 4, 4), 90.0, 0), 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const int sx = int(y * 4.0 / 3);
            const int sy = int((3 - x) * 4.0 / 3);
            std::vector<uint8_t> want = sy < 4 ? PixelBytes(source, sx, sy) : PixelBytes(before, x, y);
            want.resize(3);
            EXPECT_EQ(PixelBytes(small, x, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(small.RotateBltR(source, KroZRect(0, 0, 4, 4), KroZRect(4, 0, 0, 4), 90.0, 1), 0);
    EXPECT_EQ(small.RotateBltR(source, KroZRect(5, 5, 9, 9), KroZRect(0, 0, 4, 4), 90.0, 1), 0);
    KroZDIB t8(4, 4, 8, 0);
    EXPECT_EQ(t8.RotateBltR(source, KroZRect(0, 0, 4, 4), KroZRect(0, 0, 4, 4), 90.0, 1), 0);
}

// ---- BMP files checked against ImageMagick's decoding -------------------------------------

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// The bitmap block of a BMP file: its info header cut to 40 bytes, masks, palette and rows (RLE
// rows expanded). V4/V5 headers keep their masks at the same file offset as a 40-byte header.
std::vector<uint8_t> LoadBmpBlock(const std::string& path)
{
    const std::vector<uint8_t> file = ReadFile(path);
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M')
        return {};
    const uint32_t pixelsAt = Le32(file, 10);
    const uint32_t headerSize = Le32(file, 14);
    tagKRO_WBITMAPINFOHEADER h;
    std::memcpy(&h, file.data() + 14, 40);
    h.biSize = 40;
    const uint32_t maskBytes = h.biCompression == 3 ? 12 : 0;
    const int palette = h.biClrUsed ? int(h.biClrUsed) : KroZDIB::CalcPaletteNum(h.biBitCount);
    const size_t paletteAt = 14 + headerSize + (headerSize == 40 ? maskBytes : 0);
    std::vector<uint8_t> block(40 + maskBytes + 4 * size_t(palette));
    std::memcpy(block.data(), &h, 40);
    std::memcpy(block.data() + 40, file.data() + 54, maskBytes);
    std::memcpy(block.data() + 40 + maskBytes, file.data() + paletteAt, 4 * size_t(palette));
    if (KroZDIB::IsRLECompression(&h)) {
        std::vector<uint8_t> decoded(KroZDIB::CalcDecodeBufferSize(&h));
        const int ok = KroZDIB::DecodeRLE(reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(block.data()), block.size(),
                                          reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(decoded.data()), decoded.size(),
                                          file.data() + pixelsAt, file.size() - pixelsAt);
        return ok ? decoded : std::vector<uint8_t>{};
    }
    block.insert(block.end(), file.begin() + pixelsAt, file.end());
    return block;
}

struct Rgba {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

Rgba ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgba out;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return Rgba();
    }
    out.width = int(image.width);
    out.height = int(image.height);
    return out;
}

// Mask channels narrower than 8 bits are widened by a shift, while ImageMagick scales them to
// full range: the top bits agree, which the keep masks select.
void ExpectSamePixels(const std::string& bmpPath, const std::string& pngPath, bool withAlpha, int bitCount,
                      uint32_t compression, uint8_t keepRedBlue = 0xFF, uint8_t keepGreen = 0xFF)
{
    SCOPED_TRACE(bmpPath);
    std::vector<uint8_t> block = LoadBmpBlock(bmpPath);
    ASSERT_FALSE(block.empty());
    const auto* fileHeader = reinterpret_cast<const tagKRO_WBITMAPINFOHEADER*>(block.data());
    EXPECT_EQ(fileHeader->biBitCount, bitCount);
    const std::vector<uint8_t> file = ReadFile(bmpPath);
    EXPECT_EQ(Le32(file, 30), compression);
    KroZDIB dib;
    ASSERT_EQ(dib.Handle(reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(block.data())), 1);
    ASSERT_LE(size_t(dib.GetTotalBytes()), block.size());
    const Rgba png = ReadPng(pngPath);
    ASSERT_EQ(png.width, dib.GetWidth());
    ASSERT_EQ(png.height, dib.GetLineCount());
    int mismatches = 0;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            tagKRO_WRGBQUAD c{};
            ASSERT_EQ(dib.GetPixel(x, y, &c), 1);
            const uint8_t* p = &png.pixels[(size_t(y) * png.width + x) * 4];
            if (c.rgbRed != (p[0] & keepRedBlue) || c.rgbGreen != (p[1] & keepGreen) ||
                c.rgbBlue != (p[2] & keepRedBlue) || (withAlpha && c.rgbReserved != p[3]))
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(KroZDIBTest, SampleBmpFilesMatchTheirDecodedTwins)
{
    if (!TestDataPresent({"colormap.bmp", "colormap.png", "video-001.bmp", "video-001.png", "yellow_rose-small-v5.bmp",
                          "yellow_rose-small-v5.png"}))
        GTEST_SKIP() << "sample files are missing";
    ExpectSamePixels(TestDataPath("colormap.bmp"), TestDataPath("colormap.png"), false, 8, 0);
    ExpectSamePixels(TestDataPath("video-001.bmp"), TestDataPath("video-001.png"), false, 24, 0);
    ExpectSamePixels(TestDataPath("yellow_rose-small-v5.bmp"), TestDataPath("yellow_rose-small-v5.png"), true, 32, 3);
}

class KroZDIBImageMagickTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v convert >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ImageMagick convert is not installed";
        if (!TestDataPresent({"colormap.png", "video-001.png", "yellow_rose-small-v5.png"}))
            GTEST_SKIP() << "sample files are missing";
        m_Dir = std::filesystem::temp_directory_path() / ("kroz_dib_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override
    {
        if (!m_Dir.empty())
            std::filesystem::remove_all(m_Dir);
    }
    std::string Path(const std::string& name, const char* ext) const { return (m_Dir / (name + ext)).string(); }

    std::filesystem::path m_Dir;
};

TEST_F(KroZDIBImageMagickTest, WrittenBmpFilesReadBackEqual)
{
    struct Case {
        const char* name;
        const char* source;
        const char* options;
        int bitCount;
        uint32_t compression;
        uint8_t keepRedBlue = 0xFF;
        uint8_t keepGreen = 0xFF;
    };
    const Case cases[] = {
        {"bits1", "colormap.png", "-colors 2 BMP3:", 1, 0},
        {"bits4", "colormap.png", "-colors 16 BMP3:", 4, 0},
        {"rle8", "colormap.png", "-colors 16 -compress RLE BMP3:", 8, 1},
        {"rle8full", "video-001.png", "-colors 200 -compress RLE BMP3:", 8, 1},
        {"rgb565", "video-001.png", "-define bmp:subtype=RGB565 BMP:", 16, 3, 0xF8, 0xFC},
        {"rgb24", "yellow_rose-small-v5.png", "-alpha off BMP3:", 24, 0},
    };
    for (const Case& c : cases) {
        const std::string bmp = Path(c.name, ".bmp");
        const std::string cmd = "convert '" + TestDataPath(c.source) + "' " + c.options + "'" + bmp +
                                "' && convert '" + bmp + "' PNG24:'" + Path(c.name, ".png") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        ExpectSamePixels(bmp, Path(c.name, ".png"), false, c.bitCount, c.compression, c.keepRedBlue, c.keepGreen);
    }
}

}  // namespace

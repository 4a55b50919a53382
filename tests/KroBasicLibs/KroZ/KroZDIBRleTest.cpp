#include "KroZDIB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CodecsTestData.h"
#include "TestData.h"

namespace {

using Bytes = std::vector<uint8_t>;

// RLE data in its own exact-size allocation, so that reading past it is caught.
std::vector<uint8_t> DecodeOrDie(int width, int height, int bitCount, const std::vector<uint8_t>& data, int* result,
                                 uint8_t fill = 0xCC)
{
    tagKRO_WBITMAPINFOHEADER h{40, width, height, 1, uint16_t(bitCount), bitCount == 8 ? 1u : 2u, 0, 0, 0, 1, 0};
    std::vector<uint8_t> source(44, 0);
    std::memcpy(source.data(), &h, 40);
    std::unique_ptr<uint8_t[]> rle(new uint8_t[data.size()]);
    std::copy(data.begin(), data.end(), rle.get());
    const uint32_t need = KroZDIB::CalcDecodeBufferSize(&h);
    std::vector<uint8_t> dest(need, fill);
    *result = KroZDIB::DecodeRLE(reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(source.data()), source.size(),
                                 reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(dest.data()), dest.size(), rle.get(),
                                 data.size());
    return std::vector<uint8_t>(dest.begin() + 44, dest.end());
}

TEST(KroZDIBRleTest, DecodeRleVectors)
{
    int result = 0;
    std::vector<uint8_t> rows = DecodeOrDie(4, 2, 8, {0x03, 0x41, 0x00, 0x00, 0x02, 0x07, 0x00, 0x01}, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0x41, 0x41, 0x41, 0xCC, 0x07, 0x07, 0xCC, 0xCC}));

    rows = DecodeOrDie(5, 1, 4, {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x00, 0x01}, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0x12, 0x34, 0x50, 0xCC}));

    // A run past the row end stops at the row end; a delta moves right and up.
    rows = DecodeOrDie(2, 2, 8, {0x09, 0x11, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x01, 0x22, 0x00, 0x00}, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0x11, 0x11, 0x11, 0x11, 0xCC, 0x22, 0xCC, 0xCC}));

    // RLE4 encoded run alternates nibbles; an odd x keeps the high nibble.
    rows = DecodeOrDie(3, 1, 4, {0x03, 0xAB, 0x00, 0x01}, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows[0], 0xAB);
    EXPECT_EQ(rows[1], 0xA0);
}

TEST(KroZDIBRleTest, DecodeRleStopsAtTheEndOfTruncatedData)
{
    const std::vector<uint8_t> full{0x00, 0x06, 1, 2, 3, 4, 5, 6, 0x00, 0x00, 0x02, 0x09, 0x00, 0x01};
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        int result = -1;
        DecodeOrDie(8, 2, 8, std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(cut)), &result);
        EXPECT_EQ(result, 0);
    }
    int result = 0;
    const std::vector<uint8_t> rows = DecodeOrDie(8, 2, 8, full, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows[5], 6);
    EXPECT_EQ(rows[9], 9);

    // A destination that is too small or a source without room for its palette is refused.
    tagKRO_WBITMAPINFOHEADER h{40, 8, 2, 1, 8, 1, 0, 0, 0, 0, 0};
    std::vector<uint8_t> dest(KroZDIB::CalcDecodeBufferSize(&h) - 1);
    EXPECT_EQ(KroZDIB::DecodeRLE(&h, 40 + 1024, reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(dest.data()), dest.size(),
                                 full.data(), full.size()),
              0);
    EXPECT_EQ(KroZDIB::CalcDecodeBufferSize(&h), 40u + 1024 + 16);
    std::vector<uint8_t> big(KroZDIB::CalcDecodeBufferSize(&h));
    EXPECT_EQ(KroZDIB::DecodeRLE(&h, sizeof h, reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(big.data()), big.size(),
                                 full.data(), full.size()),
              0);
    h.biHeight = -2;
    EXPECT_EQ(KroZDIB::CalcDecodeBufferSize(&h), 0u);
    EXPECT_EQ(KroZDIB::EncodeRLE(&h, nullptr, nullptr, nullptr, nullptr), 0);
}

// Streams that end early or point outside the bitmap, decoded from exact-size allocations so
// that the sanitizer build catches any read or write beyond them. A 4 x 2 bitmap: two rows of
// 4 bytes (RLE8) or of 4 bytes holding 4 nibbles (RLE4, lines padded to 4 bytes).
TEST(KroZDIBRleTest, TruncatedAndOverrunningStreams)
{
    struct Case {
        const char* name;
        int bitCount;
        Bytes data;
        int result;
    };
    const Case cases[] = {
        {"rle8 absolute run longer than the data", 8, {0x00, 0x05, 1, 2}, 0},
        {"rle4 absolute run longer than the data", 4, {0x00, 0x07, 0x12, 0x34}, 0},
        {"rle8 delta cut after one byte", 8, {0x00, 0x02, 0x05}, 0},
        {"rle4 delta cut before its bytes", 4, {0x00, 0x02}, 0},
        {"rle8 lone byte after a run", 8, {0x02, 0x11, 0x00}, 0},
        {"rle4 no end code", 4, {0x04, 0x12}, 0},
        {"rle8 odd run whose pad is missing", 8, {0x00, 0x03, 1, 2, 3}, 0},
        {"rle8 encoded run far past the row", 8, {0xFF, 0x11, 0x00, 0x01}, 1},
        {"rle4 encoded run far past the row", 4, {0xFF, 0x12, 0x00, 0x01}, 1},
        {"rle8 absolute run past the row", 8, {0x00, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0x00, 0x01}, 1},
        {"rle4 absolute run past the row", 4, {0x00, 0x0B, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x00, 0x01}, 1},
        {"rle8 delta above the last row", 8, {0x00, 0x02, 0x01, 0xFF, 0x03, 0x11, 0x00, 0x01}, 1},
        {"rle4 delta beyond the row end", 4, {0x00, 0x02, 0xFF, 0x00, 0x03, 0x12, 0x00, 0x01}, 1},
        {"rle8 end of line past the last row", 8, {0x00, 0x00, 0x00, 0x00, 0x01, 0x11}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        const Bytes rows = DecodeOrDie(4, 2, c.bitCount, c.data, &result, 0xCC);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(rows.size(), 8u);
    }
    // What lies outside the row is dropped, what lies inside is written.
    int result = 0;
    Bytes rows = DecodeOrDie(4, 2, 8, {0x00, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0x00, 0x01}, &result);
    EXPECT_EQ(rows, (Bytes{1, 2, 3, 4, 0xCC, 0xCC, 0xCC, 0xCC}));
    rows = DecodeOrDie(4, 2, 8, {0x00, 0x02, 0x01, 0xFF, 0x03, 0x11, 0x00, 0x01}, &result);
    EXPECT_EQ(rows, Bytes(8, 0xCC));
}

// The RLE data behind the source palette, when no data pointer is given, ends with the block.
TEST(KroZDIBRleTest, DataBehindThePaletteEndsWithTheSourceBlock)
{
    tagKRO_WBITMAPINFOHEADER h{40, 4, 1, 1, 8, KroZDIB::COMPRESSION_RLE8, 0, 0, 0, 1, 0};
    Bytes const stream = {0x00, 0x04, 7, 8, 9, 10, 0x00, 0x01};
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::unique_ptr<uint8_t[]> source(new uint8_t[44 + cut]);
        std::memcpy(source.get(), &h, 40);
        std::memset(source.get() + 40, 0x55, 4);
        std::copy(stream.begin(), stream.begin() + static_cast<long>(cut), source.get() + 44);
        Bytes dest(KroZDIB::CalcDecodeBufferSize(&h), 0xCC);
        ASSERT_EQ(dest.size(), 48u);
        const int result = KroZDIB::DecodeRLE(reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(source.get()), 44 + cut,
                                              reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(dest.data()), dest.size(),
                                              nullptr, 0);
        EXPECT_EQ(result, cut == stream.size() ? 1 : 0);
    }
    // A source block cut inside its header or its palette is refused.
    for (size_t bytes : {size_t{0}, size_t{39}, size_t{43}}) {
        std::unique_ptr<uint8_t[]> source(new uint8_t[bytes + 1]);
        std::memcpy(source.get(), &h, std::min<size_t>(bytes, 40));
        Bytes dest(48);
        EXPECT_EQ(KroZDIB::DecodeRLE(reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(source.get()), bytes,
                                     reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(dest.data()), dest.size(),
                                     stream.data(), stream.size()),
                  0);
    }
}

// A header is only a claim: the size a caller allocates from it is bounded by its own limit, and
// an empty bitmap is no bitmap.
TEST(KroZDIBRleTest, DeclaredSizesAreBoundedAndEmptyBitmapsRefused)
{
    if (!TestDataPresent({"malformed/rle8-65535x65535.dib"})) {
        GTEST_SKIP() << "malformed samples missing";
    }
    const Bytes file = CodecsReadFile(TestDataPath("malformed/rle8-65535x65535.dib"));
    ASSERT_EQ(file.size(), 1066u);
    tagKRO_WBITMAPINFOHEADER h;
    std::memcpy(&h, file.data(), sizeof h);
    ASSERT_EQ(h.biWidth, 65535);
    EXPECT_EQ(KroZDIB::CalcDecodeBufferSize(&h), 0u);
    EXPECT_EQ(KroZDIB::CalcDecodeBufferSize(&h, uint64_t{1} << 31), 0u);
    // A caller that means it may still ask for all of it.
    EXPECT_EQ(KroZDIB::CalcDecodeBufferSize(&h, uint64_t{1} << 33), 40u + 1024 + 65536u * 65535u);
    Bytes small(40 + 1024 + 65536);
    EXPECT_EQ(KroZDIB::DecodeRLE(reinterpret_cast<const tagKRO_WBITMAPINFOHEADER*>(file.data()), file.size(),
                                 reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(small.data()), small.size(), nullptr, 0),
              0);

    // Within the limit the same header decodes.
    h.biWidth = 16;
    h.biHeight = 16;
    Bytes source = file;
    std::memcpy(source.data(), &h, sizeof h);
    Bytes dest(KroZDIB::CalcDecodeBufferSize(&h));
    ASSERT_EQ(dest.size(), 40u + 1024 + 256);
    EXPECT_EQ(KroZDIB::DecodeRLE(reinterpret_cast<const tagKRO_WBITMAPINFOHEADER*>(source.data()), source.size(),
                                 reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(dest.data()), dest.size(), nullptr, 0),
              1);

    struct Empty {
        int32_t width;
        int32_t height;
    } const empties[] = {{0, 1300000000}, {0, 1}, {16, 0}, {0, 0}};
    for (const Empty& e : empties) {
        SCOPED_TRACE(testing::Message() << e.width << " x " << e.height);
        h.biWidth = e.width;
        h.biHeight = e.height;
        std::memcpy(source.data(), &h, sizeof h);
        EXPECT_EQ(KroZDIB::CalcDecodeBufferSize(&h, ~uint64_t{0}), 0u);
        EXPECT_EQ(KroZDIB::DecodeRLE(reinterpret_cast<const tagKRO_WBITMAPINFOHEADER*>(source.data()), source.size(),
                                     reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(dest.data()), dest.size(), nullptr, 0),
                  0);
    }
}

}  // namespace

// The Sony decompressor on data from the test encoder (no real ARW file is at hand) and on
// hand-worked bits: the shared lookup table against the code definition, the column order and
// the running sum, the image's rounded height, truncated data, cancelling, reopening, and many
// threads asking for lines at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "KroZDecompressorSonyARW.h"
#include "KroZProgress.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"
#include "RawStreamEncoders.h"
#include "StorageTestSupport.h"

namespace {

using Sony = KroZDecompressorSonyARW;

std::vector<uint16_t> RandomImage(int32_t width, int32_t lines, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint16_t> image;
    for (int32_t i = 0; i < width * lines; ++i) {
        // Mostly small steps, now and then any value, for every code length.
        uint32_t const r = random();
        image.push_back(static_cast<uint16_t>(r % 9 == 0 ? r >> 8 : 2000 + (r >> 8) % 300));
    }
    return image;
}

std::vector<uint8_t> Bits(std::string const& text, size_t padBytes)
{
    RawBitWriter writer;
    for (char c : text) {
        if (c == '0' || c == '1') {
            writer.Put(c == '1' ? 1 : 0, 1);
        }
    }
    return writer.Finish(padBytes);
}

std::vector<uint16_t> Line(Sony& sony, int32_t line, int32_t width)
{
    unsigned short const* p = sony.GetLineDatePtr(line);
    return p == nullptr ? std::vector<uint16_t>{} : std::vector<uint16_t>(p, p + width);
}

std::vector<uint16_t> ImageLine(std::vector<uint16_t> const& image, int32_t line, int32_t width)
{
    auto const first = image.begin() + static_cast<std::ptrdiff_t>(line) * width;
    return std::vector<uint16_t>(first, first + width);
}

class CountingProgress : public KroZProgress {
public:
    explicit CountingProgress(int32_t cancelAt = -1) : m_nCancelAt(cancelAt) {}
    bool IsCancel() override { return m_nAsked.fetch_add(1) == m_nCancelAt; }
    std::atomic<int32_t> m_nAsked{0};

private:
    int32_t m_nCancelAt;
};

}  // namespace

TEST(KroZDecompressorSonyARWTable, EveryEntryFollowsTheCodeDefinition)
{
    std::vector<uint8_t> const bytes(64, 0);
    KroZStorageMemBrowse storage(bytes.data(), 64);
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(2, 16), 0, nullptr), KROZ_OK);
    ASSERT_NE(sony.m_pTable, nullptr);
    std::vector<ArwCode> const codes = ArwCodes();
    for (uint32_t index = 0; index < 65536; ++index) {
        ArwCode const* match = nullptr;
        for (ArwCode const& code : codes) {
            if ((index >> (16 - code.length)) == code.code) {
                match = &code;
                break;
            }
        }
        ASSERT_NE(match, nullptr) << index;
        int32_t expected = match->g;
        if (match == &codes[0]) {
            expected = -1024 * 32;
        } else if (match->length + match->g <= 16 && match->g > 0) {
            uint32_t const bits = (index >> (16 - match->length - match->g)) & ((1u << match->g) - 1);
            int32_t const d = (bits >> (match->g - 1)) ? int32_t(bits) : int32_t(bits) - ((1 << match->g) - 1);
            expected = d * 32 + match->g;
        }
        ASSERT_EQ(sony.m_pTable[index], static_cast<short>(expected)) << index;
    }
}

TEST(KroZDecompressorSonyARW, ImagesComeBackColumnByColumnWithTheLastLineZero)
{
    int32_t const width = 37;
    int32_t const lines = 48;
    std::vector<uint16_t> const image = RandomImage(width, lines, 1);
    std::vector<uint8_t> bytes(100, 0xEE);
    std::vector<uint8_t> const data = ArwEncode(image, width, lines);
    bytes.insert(bytes.end(), data.begin(), data.end());
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(width, 40), 100, nullptr), KROZ_OK);
    EXPECT_EQ(sony.m_nLines, lines);
    for (int32_t y = 0; y < lines - 1; ++y) {
        ASSERT_EQ(Line(sony, y, width), ImageLine(image, y, width)) << y;
    }
    EXPECT_EQ(Line(sony, lines - 1, width), std::vector<uint16_t>(width, 0));
    EXPECT_EQ(sony.GetLineDatePtr(lines), nullptr);
    EXPECT_EQ(sony.GetLineDatePtr(-1), nullptr);
}

TEST(KroZDecompressorSonyARW, Height2600Gives2608LinesOfWhichTheLastIsZero)
{
    int32_t const width = 3;
    std::vector<uint16_t> const image = RandomImage(width, 2608, 2);
    std::vector<uint8_t> const bytes = ArwEncode(image, width, 2608);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(width, 2600), 0, nullptr), KROZ_OK);
    EXPECT_EQ(sony.m_nLines, 2608);
    EXPECT_EQ(Line(sony, 2606, width), ImageLine(image, 2606, width));
    EXPECT_EQ(Line(sony, 2607, width), std::vector<uint16_t>(width, 0));
    EXPECT_EQ(sony.GetLineDatePtr(2608), nullptr);
}

TEST(KroZDecompressorSonyARW, TheSumRunsFromTheBottomOfOneColumnIntoTheTopOfTheNext)
{
    // Width 2, 16 lines: column 1 is +1 (code 11, bit 1) then zeros (011); column 0 again +1,
    // then zeros.
    std::string column = "111";
    for (int32_t i = 1; i < 16; ++i) {
        column += "011";
    }
    std::vector<uint8_t> const bytes = Bits(column + column, 8);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(2, 16), 0, nullptr), KROZ_OK);
    for (int32_t y = 0; y < 15; ++y) {
        EXPECT_EQ(Line(sony, y, 2), (std::vector<uint16_t>{2, 1})) << y;
    }
}

TEST(KroZDecompressorSonyARW, FifteenZeroBitsAreMinus1024InThreeBits)
{
    // Bits 0-14 zero, 15-17 one: the first value takes 3 bits (-1024); the second starts at bit
    // 3, where twelve zeros and 111 form the 13-bit code of g 14, whose 14 difference bits from
    // bit 16 are 11 and zeros (12288). All later values read zeros: -1024 each.
    std::vector<uint8_t> const bytes = Bits("000000000000000111", 14);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(1, 16), 0, nullptr), KROZ_OK);
    // Visiting order 0, 2, ..., 14, then 1, 3, ..., 15.
    std::vector<int32_t> const order = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13};
    uint16_t sum = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        sum = static_cast<uint16_t>(sum + (i == 1 ? 12288 : -1024));
        EXPECT_EQ(Line(sony, order[i], 1), std::vector<uint16_t>{sum}) << order[i];
    }
}

TEST(KroZDecompressorSonyARW, DataCutShortGiveNoLinesAtAll)
{
    int32_t const width = 16;
    std::vector<uint16_t> const image = RandomImage(width, 16, 3);
    std::vector<uint8_t> bytes = ArwEncode(image, width, 16);
    bytes.resize(200);  // more than 3 bits a sample, less than the samples take
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(width, 16), 0, nullptr), KROZ_OK);
    for (int32_t y = 0; y < 16; ++y) {
        EXPECT_EQ(sony.GetLineDatePtr(y), nullptr) << y;
    }
    EXPECT_NE(sony.m_bError.load(), 0);
}

TEST(KroZDecompressorSonyARW, OpenRefusesSizesTheStorageCannotHold)
{
    std::vector<uint8_t> const bytes(96, 0);  // 768 bits: 256 samples of 3 bits
    KroZStorageMemBrowse storage(bytes.data(), 96);
    Sony sony;
    EXPECT_EQ(sony.Open(nullptr, KroZSize(16, 16), 0, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(sony.Open(&storage, KroZSize(0, 16), 0, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(sony.Open(&storage, KroZSize(16, 0), 0, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(sony.Open(&storage, KroZSize(16, 2147483647), 0, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(sony.Open(&storage, KroZSize(16, 16), -1, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(sony.Open(&storage, KroZSize(16, 17), 0, nullptr), Sony::kNoImage);
    EXPECT_EQ(sony.Open(&storage, KroZSize(16, 16), 1, nullptr), Sony::kNoImage);
    EXPECT_EQ(sony.Open(&storage, KroZSize(2147483647, 2147483632), 0, nullptr), Sony::kNoImage);
    EXPECT_EQ(sony.m_bOpen, 0);
    EXPECT_EQ(sony.Close(), KROZ_ERR_FAILED);
    EXPECT_EQ(sony.Open(&storage, KroZSize(16, 16), 0, nullptr), KROZ_OK);
}

TEST(KroZDecompressorSonyARW, OpenTwiceIsRefusedAndReopeningDecodesAnew)
{
    std::vector<uint16_t> const first = RandomImage(8, 16, 4);
    std::vector<uint16_t> const second = RandomImage(8, 16, 5);
    std::vector<uint8_t> const a = ArwEncode(first, 8, 16);
    std::vector<uint8_t> const b = ArwEncode(second, 8, 16);
    KroZStorageMemBrowse storageA(a.data(), static_cast<uint32_t>(a.size()));
    KroZStorageMemBrowse storageB(b.data(), static_cast<uint32_t>(b.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storageA, KroZSize(8, 16), 0, nullptr), KROZ_OK);
    EXPECT_EQ(sony.Open(&storageB, KroZSize(8, 16), 0, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(Line(sony, 3, 8), ImageLine(first, 3, 8));
    ASSERT_EQ(sony.Close(), KROZ_OK);
    EXPECT_EQ(sony.GetLineDatePtr(3), nullptr);
    ASSERT_EQ(sony.Open(&storageB, KroZSize(8, 16), 0, nullptr), KROZ_OK);
    EXPECT_EQ(Line(sony, 3, 8), ImageLine(second, 3, 8));
}

TEST(KroZDecompressorSonyARW, CancelIsAskedOncePerColumnAndDiscardsTheImage)
{
    std::vector<uint16_t> const image = RandomImage(8, 16, 6);
    std::vector<uint8_t> const bytes = ArwEncode(image, 8, 16);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    {
        CountingProgress progress;
        Sony sony;
        ASSERT_EQ(sony.Open(&storage, KroZSize(8, 16), 0, &progress), KROZ_OK);
        EXPECT_NE(sony.GetLineDatePtr(0), nullptr);
        EXPECT_EQ(progress.m_nAsked.load(), 8);
    }
    CountingProgress cancelling(3);
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(8, 16), 0, &cancelling), KROZ_OK);
    EXPECT_EQ(sony.CreateReadBuffer(), KROZ_CANCELLED);
    EXPECT_EQ(sony.m_spImage.Get(), nullptr);
    EXPECT_EQ(cancelling.m_nAsked.load(), 4);
}

TEST(KroZDecompressorSonyARW, ACancelledFirstRequestGivesNull)
{
    std::vector<uint16_t> const image = RandomImage(8, 16, 6);
    std::vector<uint8_t> const bytes = ArwEncode(image, 8, 16);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CountingProgress cancelling(0);
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(8, 16), 0, &cancelling), KROZ_OK);
    EXPECT_EQ(sony.GetLineDatePtr(5), nullptr);
    EXPECT_EQ(sony.GetLineDatePtr(6), nullptr);
    EXPECT_EQ(cancelling.m_nAsked.load(), 1);
}

TEST(KroZDecompressorSonyARW, AnImageThatCannotBeAllocatedGivesNull)
{
    std::vector<uint16_t> const image = RandomImage(8, 16, 7);
    std::vector<uint8_t> const bytes = ArwEncode(image, 8, 16);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(8, 16), 0, nullptr), KROZ_OK);
    StorageNoMemory noMemory;
    EXPECT_EQ(sony.GetLineDatePtr(0), nullptr);
    EXPECT_NE(sony.m_bError.load(), 0);
}

TEST(KroZDecompressorSonyARW, TheBitSerialDecoderReadsItsOwnCode)
{
    // Line 0: 00 (0) and 01 1 10 (g 2: 2). Line 1: 10 0 001 (g 3: 1 - 7 = -6) and 11 110 1000000
    // (g 7: 64). Line 2: 11 and twelve ones (g 17) 10000000000000011 (65539, 3 in 16 bits), then
    // 00. Everything after reads 00.
    std::vector<uint8_t> const bytes = Bits(
        "00 01110 100001 111101000000 11111111111111 10000000000000011 00", 16);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(2, 16), 0, nullptr), KROZ_OK);
    ASSERT_EQ(sony.CreateReadBufferTest(), KROZ_OK);
    EXPECT_EQ(Line(sony, 0, 2), (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(Line(sony, 1, 2), (std::vector<uint16_t>{65530, 64}));
    EXPECT_EQ(Line(sony, 2, 2), (std::vector<uint16_t>{3, 0}));
    EXPECT_EQ(Line(sony, 15, 2), (std::vector<uint16_t>{0, 0}));
}

TEST(KroZDecompressorSonyARW, TheStorageIsLeftJustAfterTheBytesTaken)
{
    std::vector<uint16_t> const image = RandomImage(4, 16, 8);
    std::vector<uint8_t> bytes = ArwEncode(image, 4, 16);
    bytes.resize(bytes.size() + 9000, 0);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(4, 16), 0, nullptr), KROZ_OK);
    ASSERT_NE(sony.GetLineDatePtr(0), nullptr);
    EXPECT_LT(storage.GetMarker(), 4096);
    EXPECT_GT(storage.GetMarker(), 0);
    EXPECT_EQ(sony.m_spReader.Get(), nullptr);
}

TEST(KroZDecompressorSonyARWThreads, EightThreadsDecodeOnceAndShareTheLines)
{
    int32_t const width = 64;
    int32_t const lines = 64;
    std::vector<uint16_t> const image = RandomImage(width, lines, 9);
    std::vector<uint8_t> const bytes = ArwEncode(image, width, lines);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CountingProgress progress;
    Sony sony;
    ASSERT_EQ(sony.Open(&storage, KroZSize(width, lines), 0, &progress), KROZ_OK);
    std::vector<std::vector<unsigned short*>> seen(8, std::vector<unsigned short*>(lines));
    std::atomic<int32_t> ready{0};
    std::atomic<int32_t> mismatches{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < 8) {
            }
            for (int32_t i = 0; i < lines; ++i) {
                int32_t const y = (i * 7 + t * 13) % lines;
                unsigned short* line = sony.GetLineDatePtr(y);
                seen[static_cast<size_t>(t)][static_cast<size_t>(y)] = line;
                // Reading the samples checks that they were published to this thread.
                bool const bStored = line != nullptr && y < lines - 1;
                if (bStored && !std::equal(line, line + width, image.begin() + y * width)) {
                    mismatches.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(progress.m_nAsked.load(), width);
    EXPECT_EQ(mismatches.load(), 0);
    for (int32_t y = 0; y < lines; ++y) {
        ASSERT_NE(seen[0][static_cast<size_t>(y)], nullptr);
        for (int32_t t = 1; t < 8; ++t) {
            ASSERT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(y)], seen[0][static_cast<size_t>(y)]);
        }
    }
    EXPECT_EQ(Line(sony, 10, width), ImageLine(image, 10, width));
}

TEST(KroZDecompressorSonyARWThreads, FirstOpensOnManyThreadsShareOneTable)
{
    std::vector<uint8_t> const bytes(64, 0);
    std::vector<short const*> tables(8, nullptr);
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            KroZStorageMemBrowse storage(bytes.data(), 64);
            Sony sony;
            if (sony.Open(&storage, KroZSize(2, 16), 0, nullptr) == KROZ_OK) {
                tables[static_cast<size_t>(t)] = sony.m_pTable;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (short const* table : tables) {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table, tables[0]);
    }
    EXPECT_EQ(tables[0][0], static_cast<short>(0x8000));
}

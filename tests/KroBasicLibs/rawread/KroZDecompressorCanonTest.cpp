// The Canon decompressor on data from the test encoder (no real CRW file is at hand) and on
// hand-worked bits: its trees with the spare 16-bit codes, the low-bit decision, carries and
// predictors across blocks and lines, stuffing across input blocks, round trips with and without
// low bits, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "KroZDecompressorCanon.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"
#include "RawStreamEncoders.h"
#include "StorageTestSupport.h"

namespace {

using Canon = KroZDecompressorCanon;
using Item = KroZDecompressorCanon::CanonDecodeDecoderItem;

constexpr uint32_t kWithLowBits = 0x1140000;
constexpr uint32_t kWithoutLowBits = 0x1100000;
constexpr uint32_t kUnlisted = 0x2220000;

void CollectLeaves(Item const* node, uint32_t code, int32_t length, std::vector<RawCode>& leaves)
{
    if (node->branch[0] == nullptr && node->branch[1] == nullptr) {
        leaves.push_back({node->value, code, length});
        return;
    }
    for (uint32_t bit = 0; bit < 2; ++bit) {
        CollectLeaves(node->branch[bit], code << 1 | bit, length + 1, leaves);
    }
}

std::array<uint8_t, 12> Record(uint32_t table, uint32_t dataOffset)
{
    std::array<uint8_t, 12> record{};
    uint32_t const words[3] = {table, 0, dataOffset};
    std::memcpy(record.data(), words, sizeof(words));
    return record;
}

std::vector<uint16_t> DecodeFrom(KroZStorage& storage, std::array<uint8_t, 12> const& record, uint32_t model,
                                 int32_t width, int32_t height)
{
    Canon canon;
    EXPECT_EQ(canon.Open(&storage, record.data(), 12, nullptr), KROZ_OK);
    canon.m_CameraInfo.nModelID = model;
    std::vector<uint16_t> out(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        EXPECT_EQ(canon.Read(out.data() + static_cast<size_t>(y) * width, width, height), KROZ_OK);
    }
    EXPECT_EQ(canon.Close(), KROZ_OK);
    return out;
}

std::vector<uint16_t> Decode(std::vector<uint8_t> const& bytes, std::array<uint8_t, 12> const& record, uint32_t model,
                             int32_t width, int32_t height)
{
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return DecodeFrom(storage, record, model, width, height);
}

std::vector<uint16_t> NoisyImage(int32_t width, int32_t height, int32_t bits, uint32_t seed)
{
    std::mt19937 random(seed);
    int32_t const top = (1 << bits) - 1;
    std::vector<uint16_t> image;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int32_t value = (x * 13 + y * 29) % (top + 1) + static_cast<int32_t>(random() % 16) - 8;
            if (random() % 11 == 0) {
                value = static_cast<int32_t>(random() % (top + 1));
            }
            // Flat runs, so that blocks end early and runs of zeros are coded.
            if ((x / 16 + y) % 3 == 0) {
                value = 300;
            }
            image.push_back(static_cast<uint16_t>(std::clamp(value, 0, top)));
        }
    }
    return image;
}

std::vector<uint16_t> Scaled(std::vector<uint16_t> values)
{
    for (uint16_t& v : values) {
        v = static_cast<uint16_t>(v << 2);
    }
    return values;
}

}  // namespace

TEST(KroZDecompressorCanonTree, RowsGiveCanonicalCodesAndSpareCodesEndBlocks)
{
    int32_t const spare[3] = {5, 20, 3};
    for (uint32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        Canon::CanonDecodeDecoder decoder;
        ASSERT_TRUE(decoder.MakeDecoder(row));
        for (int32_t tree = 0; tree < 2; ++tree) {
            std::vector<RawCode> leaves;
            CollectLeaves(decoder.Root(tree), 0, 0, leaves);
            std::vector<RawCode> const expected =
                RawCanonicalCodes(tree == 0 ? std::span<uint8_t const>(kCrwFirstTables[row])
                                            : std::span<uint8_t const>(kCrwSecondTables[row]));
            size_t const spareCount = tree == 0 ? 0 : static_cast<size_t>(spare[row]);
            ASSERT_EQ(leaves.size(), expected.size() + spareCount);
            for (size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(leaves[i].value, expected[i].value) << i;
                ASSERT_EQ(leaves[i].code, expected[i].code) << i;
                ASSERT_EQ(leaves[i].length, expected[i].length) << i;
            }
            // The spare 16-bit places take the row's closing FF FF, then leaf 0 (end of block).
            for (size_t i = 0; i < spareCount; ++i) {
                RawCode const& leaf = leaves[expected.size() + i];
                EXPECT_EQ(leaf.length, 16);
                EXPECT_EQ(leaf.value, i < 2 ? 0xFF : 0x00) << i;
            }
        }
    }
}

TEST(KroZDecompressorCanonTree, LookupTablesAgreeWithTreeWalksAtEveryIndex)
{
    for (uint32_t row = 0; row < 3; ++row) {
        Canon canon;
        Canon::CanonDecodeDecoder decoder;
        decoder.MakeDecoder(row);
        for (int32_t tree = 0; tree < 2; ++tree) {
            SCOPED_TRACE(row * 10 + tree);
            ASSERT_EQ(canon.InitHaffmanTable(tree, decoder.Root(tree)), 1);
            for (uint32_t index = 0; index < 65536; ++index) {
                Item const* node = decoder.Root(tree);
                int32_t depth = 0;
                while (node->branch[0] != nullptr) {
                    node = node->branch[(index >> (15 - depth)) & 1];
                    ++depth;
                }
                auto const& entry = canon.m_HuffmanTable[tree].GetBuffer()[index];
                ASSERT_EQ(entry.value, node->value) << index;
                ASSERT_EQ(entry.length, depth) << index;
            }
        }
    }
}

namespace {

struct RoundTripCase {
    char const* name;
    uint32_t table;
    bool bLowBits;
    uint32_t model;
    int32_t width;
    int32_t height;
};

void PrintTo(RoundTripCase const& c, std::ostream* os) { *os << c.name; }

}  // namespace

class KroZDecompressorCanonRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(KroZDecompressorCanonRoundTrip, ImagesComeBack)
{
    RoundTripCase const& c = GetParam();
    std::vector<uint16_t> image = NoisyImage(c.width, c.height, c.bLowBits ? 12 : 10, c.table + 7);
    if (c.bLowBits) {
        // Low bits 3, 3, 3, 3 then 1: a 0xFF byte followed by a non-zero one.
        for (int32_t i = 0; i < 5; ++i) {
            uint16_t& sample = image[static_cast<size_t>(i)];
            sample = static_cast<uint16_t>((sample & ~3) | (i < 4 ? 3 : 1));
        }
    }
    CrwFile const file = CrwEncode(image, c.width, c.height, c.table, c.bLowBits);
    std::vector<uint16_t> const out = Decode(file.bytes, file.record, c.model, c.width, c.height);
    EXPECT_EQ(out, c.bLowBits ? image : Scaled(image));
}

INSTANTIATE_TEST_SUITE_P(
    KroZDecompressorCanon, KroZDecompressorCanonRoundTrip,
    testing::Values(RoundTripCase{"Table0", 0, false, kUnlisted, 64, 16},
                    RoundTripCase{"Table1", 1, false, kWithoutLowBits, 40, 24},
                    RoundTripCase{"Table2", 2, false, kUnlisted, 64, 16},
                    RoundTripCase{"TableAbove2IsRow2", 0x80000001u, false, kUnlisted, 24, 8},
                    RoundTripCase{"LowBitsByModel", 0, true, kWithLowBits, 64, 16},
                    RoundTripCase{"LowBitsByLooking", 1, true, kUnlisted, 32, 24},
                    RoundTripCase{"LowBitsOtherModel", 2, true, 0x80000170u, 48, 8}),
    [](testing::TestParamInfo<RoundTripCase> const& info) { return std::string(info.param.name); });

TEST(KroZDecompressorCanon, AListedModelWithoutLowBitsIgnoresWhatTheDataSuggest)
{
    // Ahead of the blocks stand bytes with 0xFF followed by a non-zero byte; looking would find
    // low bits there, the model says there are none.
    std::vector<uint16_t> const image = NoisyImage(16, 8, 10, 1);
    CrwFile file = CrwEncode(image, 16, 8, 0, false);
    std::vector<uint8_t> bytes = {0xFF, 0x12, 0x34, 0xFF, 0x01, 0, 0, 0};
    bytes.insert(bytes.end(), file.bytes.begin(), file.bytes.end());
    std::vector<uint16_t> const out = Decode(bytes, Record(0, 8), kWithoutLowBits, 16, 8);
    EXPECT_EQ(out, Scaled(image));
    for (uint16_t v : out) {
        ASSERT_EQ(v % 4, 0);
    }
}

TEST(KroZDecompressorCanon, StuffedFFsAloneMeanNoLowBits)
{
    std::vector<uint16_t> const image = NoisyImage(64, 16, 10, 3);
    CrwFile const file = CrwEncode(image, 64, 16, 0, false);
    ASSERT_NE(std::find(file.bytes.begin(), file.bytes.end(), 0xFF), file.bytes.end());
    Canon canon;
    KroZStorageMemBrowse storage(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
    ASSERT_EQ(canon.Open(&storage, file.record.data(), 12, nullptr), KROZ_OK);
    canon.m_CameraInfo.nModelID = kUnlisted;
    EXPECT_EQ(canon.checkLoBit(), 0);
    EXPECT_EQ(storage.GetMarker(), 0);
}

TEST(KroZDecompressorCanon, ALeadingLeafZeroRecordsAFirstDifferenceOfZero)
{
    // Width 8: one block a band. Table 0: first difference leaf 0, then (run 0, 2 bits) "11" =
    // 3, then end of block.
    std::vector<RawCode> const first = RawCanonicalCodes(kCrwFirstTables[0]);
    std::vector<RawCode> const second = RawCanonicalCodes(kCrwSecondTables[0]);
    auto code = [](std::vector<RawCode> const& codes, int32_t value) {
        return *std::find_if(codes.begin(), codes.end(), [value](RawCode const& c) { return c.value == value; });
    };
    RawBitWriter writer(true);
    RawCode const zero = code(first, 0x00);
    RawCode const two = code(second, 0x02);
    RawCode const end = code(second, 0x00);
    writer.Put(zero.code, zero.length);
    writer.Put(two.code, two.length);
    writer.Put(3, 2);
    writer.Put(end.code, end.length);
    std::vector<uint8_t> const bytes = writer.Finish(8);
    std::vector<uint16_t> const out = Decode(bytes, Record(0, 0), kWithoutLowBits, 8, 2);
    std::vector<uint16_t> expected = {512, 515, 512, 515, 512, 515, 512, 515, 512, 512, 512, 512, 512, 512, 512, 512};
    EXPECT_EQ(out, Scaled(expected));
}

TEST(KroZDecompressorCanon, WidthNotAMultipleOf8DecodesWholeBlocksOnly)
{
    // Width 12: one block of 64 samples a band of 96; the band's last 32 samples stay zero.
    int32_t const width = 12;
    std::vector<uint16_t> const image = NoisyImage(width, 16, 10, 8);
    std::vector<uint16_t> values;
    std::vector<uint16_t> expected(image.size(), 0);
    for (int32_t band = 0; band < 2; ++band) {
        for (int32_t p = 0; p < 64; ++p) {
            size_t const at = static_cast<size_t>(band) * 96 + static_cast<size_t>(p);
            values.push_back(image[at]);
            expected[at] = image[at];
        }
    }
    std::vector<uint8_t> const bytes = CrwEncodeBlocks(values, width, 1);
    EXPECT_EQ(Decode(bytes, Record(1, 0), kWithoutLowBits, width, 16), Scaled(expected));
}

TEST(KroZDecompressorCanon, LaterHeightsAreIgnored)
{
    std::vector<uint16_t> const image = NoisyImage(32, 16, 12, 4);
    CrwFile const file = CrwEncode(image, 32, 16, 0, true);
    KroZStorageMemBrowse storage(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
    Canon canon;
    ASSERT_EQ(canon.Open(&storage, file.record.data(), 12, nullptr), KROZ_OK);
    canon.m_CameraInfo.nModelID = kWithLowBits;
    std::vector<uint16_t> out(image.size());
    for (int32_t y = 0; y < 16; ++y) {
        ASSERT_EQ(canon.Read(out.data() + y * 32, 32, y == 0 ? 16 : 1000 - y * 77), KROZ_OK);
    }
    EXPECT_EQ(out, image);
}

namespace {

// Serves reads as a memory view, but cuts the first read short after the given byte count.
class FirstReadCutStorage : public KroZStorageMemBrowse {
public:
    FirstReadCutStorage(std::vector<uint8_t> const& bytes, int32_t firstRead)
        : KroZStorageMemBrowse(bytes.data(), static_cast<uint32_t>(bytes.size())), m_nFirstRead(firstRead)
    {
    }
    int16_t Read(void* pDst, int32_t& count) override
    {
        if (m_nFirstRead > 0) {
            count = std::min(count, m_nFirstRead);
            m_nFirstRead = 0;
        }
        return KroZStorageMemBrowse::Read(pDst, count);
    }

private:
    int32_t m_nFirstRead;
};

}  // namespace

TEST(KroZDecompressorCanon, AStuffedByteAfterTheBuffersLastFFIsSkippedAcrossTheRefill)
{
    std::vector<uint16_t> const image = NoisyImage(64, 16, 10, 6);
    CrwFile const file = CrwEncode(image, 64, 16, 2, false);
    auto const ff = std::find(file.bytes.begin() + 16, file.bytes.end(), 0xFF);
    ASSERT_NE(ff, file.bytes.end());
    FirstReadCutStorage storage(file.bytes, static_cast<int32_t>(ff - file.bytes.begin()) + 1);
    EXPECT_EQ(DecodeFrom(storage, file.record, kWithoutLowBits, 64, 16), Scaled(image));
}

TEST(KroZDecompressorCanon, InputIsReadIn64KiBBlocksAndNotAgainAfterTheEnd)
{
    std::vector<uint16_t> const image = NoisyImage(512, 240, 10, 12);
    CrwFile const file = CrwEncode(image, 512, 240, 0, false);
    ASSERT_GT(file.bytes.size(), 65536u);
    RawCountingStorage storage(file.bytes);
    // Sixteen lines more than coded: they decode from zero bytes without asking again.
    std::vector<uint16_t> const out = DecodeFrom(storage, file.record, kWithoutLowBits, 512, 256);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), out.begin(),
                           [](uint16_t a, uint16_t b) { return static_cast<uint16_t>(a << 2) == b; }));
    ASSERT_EQ(storage.m_ReadSizes.size(), (file.bytes.size() + 65535) / 65536 + 1);
    for (int32_t size : storage.m_ReadSizes) {
        EXPECT_EQ(size, 65536);
    }
}

namespace {

// Delivers the bytes asked for but answers a failure, and counts the reads.
class FailingReadStorage : public KroZStorageMemBrowse {
public:
    using KroZStorageMemBrowse::KroZStorageMemBrowse;
    int16_t Read(void* pDst, int32_t& count) override
    {
        ++m_nReads;
        KroZStorageMemBrowse::Read(pDst, count);
        return KROZ_ERR_FAILED;
    }
    int32_t m_nReads = 0;
};

}  // namespace

TEST(KroZDecompressorCanon, AFailedReadGivesNoBytesAndIsNotAskedAgain)
{
    std::vector<uint16_t> const image = NoisyImage(16, 16, 10, 5);
    CrwFile const file = CrwEncode(image, 16, 16, 1, false);
    FailingReadStorage failing(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
    std::vector<uint8_t> const zeros(file.bytes.size(), 0);
    std::vector<uint16_t> const fromZeros = Decode(zeros, file.record, kWithoutLowBits, 16, 16);
    EXPECT_EQ(DecodeFrom(failing, file.record, kWithoutLowBits, 16, 16), fromZeros);
    EXPECT_EQ(failing.m_nReads, 1);
}

TEST(KroZDecompressorCanon, CarrySumsPast31BitsWrapAround)
{
    // Every block: the largest first difference of table 0 (11 bits, all ones) and an end of
    // block, so the carry grows by 2047 a block, past 2^31.
    std::vector<RawCode> const first = RawCanonicalCodes(kCrwFirstTables[0]);
    std::vector<RawCode> const second = RawCanonicalCodes(kCrwSecondTables[0]);
    RawCode const eleven = *std::find_if(first.begin(), first.end(), [](RawCode const& c) { return c.value == 11; });
    RawCode const end = *std::find_if(second.begin(), second.end(), [](RawCode const& c) { return c.value == 0; });
    int32_t const width = 1024;
    int32_t const blocks = 1100000;
    RawBitWriter writer(true);
    for (int32_t i = 0; i < blocks; ++i) {
        writer.Put(eleven.code, eleven.length);
        writer.Put(0x7FF, 11);
        writer.Put(end.code, end.length);
    }
    std::vector<uint8_t> const bytes = writer.Finish(8);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Canon canon;
    auto const record = Record(0, 0);
    ASSERT_EQ(canon.Open(&storage, record.data(), 12, nullptr), KROZ_OK);
    canon.m_CameraInfo.nModelID = kWithoutLowBits;
    std::vector<uint16_t> line(width);
    int64_t carry = 0;
    int32_t const lines = blocks * 64 / width;
    for (int32_t y = 0; y < lines; ++y) {
        ASSERT_EQ(canon.Read(line.data(), width, lines), KROZ_OK);
        int64_t base = 512;
        for (int32_t x = 0; x < width; x += 64) {
            carry += 2047;
            base += carry;
            uint16_t const first16 = static_cast<uint16_t>(base);
            ASSERT_EQ(line[static_cast<size_t>(x)], static_cast<uint16_t>(first16 << 2)) << y << " " << x;
        }
    }
    EXPECT_GT(carry, int64_t{1} << 31);
}

TEST(KroZDecompressorCanon, RefusesWhatItCannotDecode)
{
    std::vector<uint8_t> const bytes(64, 0);
    KroZStorageMemBrowse storage(bytes.data(), 64);
    Canon canon;
    uint16_t line[16] = {};
    auto const record = Record(0, 0);
    EXPECT_EQ(canon.Read(line, 16, 8), KROZ_ERR_FAILED);
    EXPECT_EQ(canon.Open(nullptr, record.data(), 12, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(canon.Open(&storage, record.data(), 11, nullptr), KROZ_ERR_FAILED);
    EXPECT_EQ(canon.Read(line, 16, 8), KROZ_ERR_FAILED);
    EXPECT_EQ(canon.Open(&storage, nullptr, 12, nullptr), KROZ_ERR_FAILED);
    // A data position past 2^31 - 1.
    storage.SetMarker(10, KroZStorage::EStorageFrom_Begin);
    auto const far = Record(0, 0x7FFFFFFF);
    EXPECT_EQ(canon.Open(&storage, far.data(), 12, nullptr), KROZ_ERR_FAILED);
    storage.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    ASSERT_EQ(canon.Open(&storage, record.data(), 12, nullptr), KROZ_OK);
    canon.m_CameraInfo.nModelID = kWithoutLowBits;
    EXPECT_EQ(canon.Read(nullptr, 16, 8), KROZ_ERR_FAILED);
    EXPECT_EQ(canon.Read(line, 0, 8), KROZ_ERR_FAILED);
    EXPECT_EQ(canon.Read(line, 16, -1), KROZ_ERR_FAILED);
    ASSERT_EQ(canon.Read(line, 16, 8), KROZ_OK);
    // The band was made for 16 samples a line.
    EXPECT_EQ(canon.Read(line, 17, 8), KROZ_ERR_FAILED);
    EXPECT_EQ(canon.Close(), KROZ_OK);
    EXPECT_EQ(canon.Read(line, 16, 8), KROZ_ERR_FAILED);
}

TEST(KroZDecompressorCanon, ShortMemoryIsAStatus)
{
    std::vector<uint16_t> const image = NoisyImage(16, 8, 12, 2);
    CrwFile const file = CrwEncode(image, 16, 8, 0, true);
    KroZStorageMemBrowse storage(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
    {
        Canon canon;
        StorageNoMemory noMemory;
        EXPECT_EQ(canon.Open(&storage, file.record.data(), 12, nullptr), KROZ_ERR_NO_MEMORY);
    }
    Canon canon;
    ASSERT_EQ(canon.Open(&storage, file.record.data(), 12, nullptr), KROZ_OK);
    canon.m_CameraInfo.nModelID = kWithLowBits;
    uint16_t line[16] = {};
    StorageNoMemory noMemory;
    EXPECT_EQ(canon.Read(line, 16, 8), KROZ_ERR_NO_MEMORY);
}

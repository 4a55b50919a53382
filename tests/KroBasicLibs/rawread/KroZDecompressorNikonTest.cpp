// The Nikon decompressor on strips from the test encoder (no real NEF file is at hand) and on
// hand-worked bits: its trees and lookup table against canonical codes assigned independently,
// the behaviour of the decode data (split line, curve, initial predictors), round trips of 12-
// and 14-bit images, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "KroZDecompressorNikon.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"
#include "KroZTiffExifNikonDecodeData.h"
#include "RawStreamEncoders.h"
#include "StorageTestSupport.h"

namespace {

using Item = KroZDecompressorNikon::NikonDecodeDecoderItem;

// Leaves in code order, by walking the tree (branch 0 first).
void CollectLeaves(Item const* node, uint32_t code, int32_t length, std::vector<RawCode>& leaves)
{
    if (node->branch[0] == nullptr && node->branch[1] == nullptr) {
        leaves.push_back({node->value, code, length});
        return;
    }
    for (uint32_t bit = 0; bit < 2; ++bit) {
        if (node->branch[bit] != nullptr) {
            CollectLeaves(node->branch[bit], code << 1 | bit, length + 1, leaves);
        }
    }
}

std::vector<uint16_t> Decode(std::vector<uint8_t> const& bytes, int32_t table, KroZTiffExifNikonDecodeData* pData,
                             int32_t width, int32_t height)
{
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    KroZDecompressorNikon nikon;
    EXPECT_EQ(nikon.Open(&storage, pData, table), KROZ_OK);
    std::vector<uint16_t> out(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        EXPECT_EQ(nikon.Read(out.data() + static_cast<size_t>(y) * width, width), KROZ_OK);
    }
    EXPECT_EQ(nikon.Close(), KROZ_OK);
    return out;
}

// What the decompressor outputs for reconstructed sums: negative sums are 0, a curve maps the
// sum (its last entry beyond its end), otherwise the sum shifted left, in 16 bits.
std::vector<uint16_t> Expected(std::vector<int32_t> const& sums, int32_t shift, std::vector<uint16_t> const& curve)
{
    std::vector<uint16_t> out;
    for (int32_t s : sums) {
        int32_t const clamped = std::max(s, 0);
        int32_t const last = static_cast<int32_t>(curve.size()) - 1;
        out.push_back(curve.empty() ? static_cast<uint16_t>(clamped << shift)
                                    : curve[static_cast<size_t>(std::min(clamped, last))]);
    }
    return out;
}

std::vector<int32_t> NoisyImage(int32_t width, int32_t height, int32_t bits, uint32_t seed)
{
    std::mt19937 random(seed);
    int32_t const top = (1 << bits) - 1;
    std::vector<int32_t> image;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int32_t const smooth = (x * 37 + y * 91) % (top + 1);
            int32_t const noise = static_cast<int32_t>(random() % 64) - 32;
            // Now and then a jump across the whole range, for the longest codes.
            int32_t const value = random() % 17 == 0 ? static_cast<int32_t>(random() % (top + 1)) : smooth + noise;
            image.push_back(std::clamp(value, 0, top));
        }
    }
    return image;
}

void SetData(KroZTiffExifNikonDecodeData& data, uint8_t valid, int32_t split, std::vector<int32_t> const& preds,
             std::vector<uint16_t> const& curve)
{
    data.m_bValid = valid;
    data.m_nSplitLine = split;
    std::copy(preds.begin(), preds.end(), data.m_nVPredictor);
    if (!curve.empty()) {
        data.m_Curve.NewFunc(static_cast<int32_t>(curve.size()), 1);
        std::copy(curve.begin(), curve.end(), data.m_Curve.GetBuffer());
    }
}

}  // namespace

TEST(KroZDecompressorNikonTree, EachRowBuildsTheCanonicalCodeOfItsCounts)
{
    for (int32_t row = 0; row < KroZDecompressorNikon::kTreeCount; ++row) {
        SCOPED_TRACE(row);
        KroZDecompressorNikon::NikonDecodeDecoder decoder;
        ASSERT_TRUE(decoder.Make(KroZDecompressorNikon::nikon_tree[row], decoder.Root(), 0));
        EXPECT_LE(decoder.m_pFree - decoder.m_Pool, 29);
        std::vector<RawCode> leaves;
        CollectLeaves(decoder.Root(), 0, 0, leaves);
        std::vector<RawCode> const expected = RawCanonicalCodes(kNefTables[row]);
        ASSERT_EQ(leaves.size(), expected.size());
        for (size_t i = 0; i < leaves.size(); ++i) {
            EXPECT_EQ(leaves[i].value, expected[i].value) << i;
            EXPECT_EQ(leaves[i].code, expected[i].code) << i;
            EXPECT_EQ(leaves[i].length, expected[i].length) << i;
        }
    }
}

TEST(KroZDecompressorNikonTree, LookupTableAgreesWithATreeWalkAtEveryIndex)
{
    for (int32_t row = 0; row < KroZDecompressorNikon::kTreeCount; ++row) {
        SCOPED_TRACE(row);
        KroZDecompressorNikon nikon;
        KroZDecompressorNikon::NikonDecodeDecoder decoder;
        decoder.Make(KroZDecompressorNikon::nikon_tree[row], decoder.Root(), 0);
        ASSERT_EQ(nikon.InitHaffmanTable(decoder.Root()), 1);
        ASSERT_EQ(nikon.m_HuffmanTable.GetCount(), 65536);
        for (uint32_t index = 0; index < 65536; ++index) {
            Item const* node = decoder.Root();
            int32_t depth = 0;
            while (node->branch[0] != nullptr) {
                node = node->branch[(index >> (15 - depth)) & 1];
                ++depth;
            }
            auto const& entry = nikon.m_HuffmanTable.GetBuffer()[index];
            ASSERT_EQ(entry.value, node->value) << index;
            ASSERT_EQ(entry.length, depth) << index;
        }
    }
}

TEST(KroZDecompressorNikonTree, RootWithoutBranchLeavesTheTableCleared)
{
    KroZDecompressorNikon nikon;
    KroZDecompressorNikon::NikonDecodeDecoder decoder;
    decoder.Root()->value = 7;
    EXPECT_EQ(nikon.InitHaffmanTable(decoder.Root()), 0);
    ASSERT_EQ(nikon.m_HuffmanTable.GetCount(), 65536);
    for (int32_t i = 0; i < 65536; i += 997) {
        EXPECT_EQ(nikon.m_HuffmanTable.GetBuffer()[i].value, 0);
        EXPECT_EQ(nikon.m_HuffmanTable.GetBuffer()[i].length, 0);
    }
}

namespace {

struct DecodeDataCase {
    char const* name;
    int32_t table;
    bool bData;                     // pass decode data at all
    uint8_t valid;
    int32_t dataSplit;              // split line in the decode data
    int32_t encoderSplit;           // split line the stream is coded with
    std::vector<int32_t> preds;     // initial predictors in the data
    bool bPredsUsed;                // the decoder must start from them
    std::vector<uint16_t> curve;    // curve in the data
    bool bCurveUsed;
    std::vector<int32_t> image;     // empty: a noisy 12-bit image
    int32_t height;
};

std::vector<uint16_t> Ramp(size_t count, int32_t step, int32_t offset)
{
    std::vector<uint16_t> curve;
    for (size_t i = 0; i < count; ++i) {
        curve.push_back(static_cast<uint16_t>(offset + step * static_cast<int32_t>(i)));
    }
    return curve;
}

constexpr int32_t kNone = 2147483647;

void PrintTo(DecodeDataCase const& c, std::ostream* os) { *os << c.name; }

}  // namespace

class KroZDecompressorNikonDecodeData : public testing::TestWithParam<DecodeDataCase> {};

TEST_P(KroZDecompressorNikonDecodeData, DecodesAsTheDataSay)
{
    DecodeDataCase const& c = GetParam();
    int32_t const width = 10;
    std::vector<int32_t> const image = c.image.empty() ? NoisyImage(width, c.height, 12, 5) : c.image;
    int32_t const height = static_cast<int32_t>(image.size()) / width;
    NefEncodeOptions options;
    options.table = c.table;
    options.splitLine = c.encoderSplit;
    if (c.bPredsUsed) {
        std::copy(c.preds.begin(), c.preds.end(), options.vpred);
    }
    NefStream const stream = NefEncode(image, width, height, options);
    KroZTiffExifNikonDecodeData data;
    SetData(data, c.valid, c.dataSplit, c.preds, c.curve);
    std::vector<uint16_t> const out = Decode(stream.bytes, c.table, c.bData ? &data : nullptr, width, height);
    int32_t const shift = (c.table >= 1 && c.table <= 3) ? 0 : 2;
    EXPECT_EQ(out, Expected(stream.sums, shift, c.bCurveUsed ? c.curve : std::vector<uint16_t>{}));
}

INSTANTIATE_TEST_SUITE_P(
    KroZDecompressorNikon, KroZDecompressorNikonDecodeData,
    testing::Values(
        // No data: no split, no curve, predictors from 0; table 0 shifts left by 2.
        DecodeDataCase{"NullData", 0, false, 0, 0, kNone, {}, false, {}, false, {}, 6},
        // Valid flag clear: the split line holds, curve and predictors do not.
        DecodeDataCase{"ValidClear", 0, true, 0, 3, 3, {900, 800, 700, 600}, false, Ramp(4096, 1, 5), false, {}, 6},
        DecodeDataCase{"SplitZero", 0, true, 1, 0, kNone, {1, 2, 3, 4}, true, {}, false, {}, 6},
        DecodeDataCase{"SplitMax", 2, true, 1, kNone, kNone, {1, 2, 3, 4}, true, {}, false, {}, 6},
        // The split line itself uses the split table from its first sample.
        DecodeDataCase{"SplitAtLine1Table0", 0, true, 1, 1, 1, {0, 0, 0, 0}, true, {}, false, {}, 5},
        DecodeDataCase{"SplitAtLine2Table2", 2, true, 1, 2, 2, {0, 0, 0, 0}, true, {}, false, {}, 5},
        // Tables 1 and 3 keep their own table at the split, and decode the same.
        DecodeDataCase{"Table1Split", 1, true, 1, 2, kNone, {0, 0, 0, 0}, true, {}, false, {}, 5},
        DecodeDataCase{"Table3Split", 3, true, 1, 2, kNone, {0, 0, 0, 0}, true, {}, false, {}, 5},
        // Lines 0 and 1 start from the initial predictors, later lines from two lines above.
        DecodeDataCase{"InitialPredictors", 1, true, 1, 0, kNone, {1000, 2000, 3000, 4000}, true, {}, false, {}, 6},
        // Negative sums give 0 or the curve's first entry; sums past the curve its last entry.
        DecodeDataCase{"CurveEnds", 1, true, 1, 0, kNone, {0, 0, 0, 0}, true, Ramp(100, 3, 7), true,
                       {-20, 5, 50, 99, 100, 150, 4000, -1, 0, 1, 3, -300, 120, 60, 2, 2, 98, 97, 0, 0}, 0},
        DecodeDataCase{"NegativeWithoutCurve", 0, true, 1, 0, kNone, {0, 0, 0, 0}, true, {}, false,
                       {-20, 5, 50, 99, 100, -150, 4000, -1, 0, 1, 3, -300, 120, 60, 2, 2, 98, 97, 0, 0}, 0}),
    [](testing::TestParamInfo<DecodeDataCase> const& info) { return std::string(info.param.name); });

TEST(KroZDecompressorNikon, ZeroCountStillAdvancesTheLineParity)
{
    // After an empty line 0 the next line has parity 1 and starts from the second predictor
    // pair; the encoder codes it as its line 0 with that pair first.
    int32_t const width = 6;
    std::vector<int32_t> const image = NoisyImage(width, 1, 12, 9);
    NefEncodeOptions options;
    options.table = 1;
    int32_t const preds[4] = {3000, 3100, 200, 300};
    options.vpred[0] = preds[2];
    options.vpred[1] = preds[3];
    NefStream const stream = NefEncode(image, width, 1, options);
    KroZTiffExifNikonDecodeData data;
    SetData(data, 1, 0, {preds[0], preds[1], preds[2], preds[3]}, {});
    KroZStorageMemBrowse storage(stream.bytes.data(), static_cast<uint32_t>(stream.bytes.size()));
    KroZDecompressorNikon nikon;
    ASSERT_EQ(nikon.Open(&storage, &data, 1), KROZ_OK);
    EXPECT_EQ(nikon.Read(nullptr, 0), KROZ_OK);
    std::vector<uint16_t> out(width);
    ASSERT_EQ(nikon.Read(out.data(), width), KROZ_OK);
    EXPECT_EQ(out, Expected(stream.sums, 0, {}));
    EXPECT_EQ(nikon.m_nLine, 2);
}

TEST(KroZDecompressorNikon, ZeroBitsAfterTheEndKeepDecoding)
{
    // Table 1: all-zero bits are the code 00 (leaf 5) and the difference 00000, that is -31.
    std::vector<uint8_t> const empty;
    KroZTiffExifNikonDecodeData data;
    SetData(data, 1, 0, {1000, 1000, 1000, 1000}, {});
    std::vector<uint16_t> const out = Decode(empty, 1, &data, 4, 3);
    std::vector<uint16_t> const expected = {969, 969, 938, 938, 969, 969, 938, 938, 938, 938, 907, 907};
    EXPECT_EQ(out, expected);
}

namespace {

// A memory storage whose reads deliver their bytes but answer a failure.
class FailingReadStorage : public KroZStorageMemBrowse {
public:
    using KroZStorageMemBrowse::KroZStorageMemBrowse;
    int16_t Read(void* pDst, int32_t& count) override
    {
        KroZStorageMemBrowse::Read(pDst, count);
        return KROZ_ERR_FAILED;
    }
};

}  // namespace

TEST(KroZDecompressorNikon, AFailedReadEndsTheInputEvenWithBytes)
{
    std::vector<int32_t> const image = NoisyImage(4, 3, 12, 2);
    NefEncodeOptions options;
    NefStream const stream = NefEncode(image, 4, 3, options);
    FailingReadStorage storage(stream.bytes.data(), static_cast<uint32_t>(stream.bytes.size()));
    KroZTiffExifNikonDecodeData data;
    SetData(data, 1, 0, {1000, 1000, 1000, 1000}, {});
    KroZDecompressorNikon nikon;
    ASSERT_EQ(nikon.Open(&storage, &data, 1), KROZ_OK);
    std::vector<uint16_t> out(4);
    ASSERT_EQ(nikon.Read(out.data(), 4), KROZ_OK);
    EXPECT_EQ(out, (std::vector<uint16_t>{969, 969, 938, 938}));
    EXPECT_EQ(nikon.m_nReadPos, -1);
}

namespace {

struct RoundTripCase {
    char const* name;
    int32_t table;
    int32_t bits;
    int32_t split;
};

void PrintTo(RoundTripCase const& c, std::ostream* os) { *os << c.name; }

}  // namespace

class KroZDecompressorNikonRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(KroZDecompressorNikonRoundTrip, ImagesComeBackExactlyOrAsTheSplitQuantises)
{
    RoundTripCase const& c = GetParam();
    int32_t const width = 64;
    int32_t const height = 24;
    std::vector<int32_t> const image = NoisyImage(width, height, c.bits, 17);
    NefEncodeOptions options;
    options.table = c.table;
    options.splitLine = c.split;
    NefStream const stream = NefEncode(image, width, height, options);
    KroZTiffExifNikonDecodeData data;
    SetData(data, 1, c.split, {0, 0, 0, 0}, {});
    std::vector<uint16_t> const out = Decode(stream.bytes, c.table, &data, width, height);
    int32_t const shift = (c.table >= 1 && c.table <= 3) ? 0 : 2;
    EXPECT_EQ(out, Expected(stream.sums, shift, {}));
    for (size_t i = 0; i < image.size(); ++i) {
        int32_t const line = static_cast<int32_t>(i) / width;
        if (line < c.split) {
            ASSERT_EQ(stream.sums[i], image[i]) << i;
        } else {
            // The coarsest split leaf drops 5 bits.
            ASSERT_LE(std::abs(stream.sums[i] - image[i]), 32) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KroZDecompressorNikon, KroZDecompressorNikonRoundTrip,
                         testing::Values(RoundTripCase{"Lossless12", 1, 12, kNone},
                                         RoundTripCase{"Lossless14", 3, 14, kNone},
                                         RoundTripCase{"Lossy12", 0, 12, kNone},
                                         RoundTripCase{"Lossy14", 2, 14, kNone},
                                         RoundTripCase{"Lossy12Split", 0, 12, 9},
                                         RoundTripCase{"Lossy14Split", 2, 14, 10}),
                         [](testing::TestParamInfo<RoundTripCase> const& info) {
                             return std::string(info.param.name);
                         });

TEST(KroZDecompressorNikon, SumsPast31BitsWrapAround)
{
    // One long line of the largest positive difference of table 1 (leaf 12, bits all ones)
    // drives the predictors past 2^31.
    std::vector<RawCode> const codes = RawCanonicalCodes(kNefTables[1]);
    RawCode const twelve = *std::find_if(codes.begin(), codes.end(), [](RawCode const& c) { return c.value == 12; });
    int32_t const width = 1100000;
    RawBitWriter writer;
    for (int32_t i = 0; i < width; ++i) {
        writer.Put(twelve.code, twelve.length);
        writer.Put(0xFFF, 12);
    }
    std::vector<uint8_t> const bytes = writer.Finish(4);
    std::vector<uint16_t> const out = Decode(bytes, 1, nullptr, width, 1);
    int64_t sums[2] = {0, 0};
    for (int32_t i = 0; i < width; ++i) {
        sums[i & 1] += 4095;
        int32_t const wrapped = static_cast<int32_t>(static_cast<uint32_t>(sums[i & 1]));
        ASSERT_EQ(out[static_cast<size_t>(i)], wrapped < 0 ? 0 : static_cast<uint16_t>(wrapped)) << i;
    }
}

TEST(KroZDecompressorNikon, InputIsReadIn64KiBBlocks)
{
    std::vector<int32_t> const image = NoisyImage(512, 200, 12, 4);
    NefEncodeOptions options;
    options.table = 1;
    NefStream const stream = NefEncode(image, 512, 200, options);
    ASSERT_GT(stream.bytes.size(), 2u * 65536u);
    RawCountingStorage storage(stream.bytes);
    KroZDecompressorNikon nikon;
    ASSERT_EQ(nikon.Open(&storage, nullptr, 1), KROZ_OK);
    std::vector<uint16_t> out(512);
    for (int32_t y = 0; y < 200; ++y) {
        ASSERT_EQ(nikon.Read(out.data(), 512), KROZ_OK);
        ASSERT_TRUE(std::equal(out.begin(), out.end(), image.begin() + y * 512,
                               [](uint16_t a, int32_t b) { return a == b; }));
    }
    ASSERT_FALSE(storage.m_ReadSizes.empty());
    for (int32_t size : storage.m_ReadSizes) {
        EXPECT_EQ(size, 65536);
    }
}

TEST(KroZDecompressorNikon, RefusesWhatItCannotDecode)
{
    std::vector<uint8_t> const bytes(16, 0x55);
    KroZStorageMemBrowse storage(bytes.data(), 16);
    KroZDecompressorNikon nikon;
    uint16_t line[4] = {};
    EXPECT_EQ(nikon.Read(line, 4), KROZ_ERR_FAILED);
    EXPECT_EQ(nikon.Open(nullptr, nullptr, 0), KROZ_ERR_FAILED);
    EXPECT_EQ(nikon.Open(&storage, nullptr, -1), KROZ_ERR_FAILED);
    EXPECT_EQ(nikon.Open(&storage, nullptr, 6), KROZ_ERR_FAILED);
    EXPECT_EQ(nikon.m_pStorage, nullptr);
    EXPECT_EQ(storage.GetMarker(), 0);
    ASSERT_EQ(nikon.Open(&storage, nullptr, 5), KROZ_OK);
    EXPECT_EQ(nikon.Read(line, 4), KROZ_OK);
    EXPECT_EQ(nikon.Close(), KROZ_OK);
    EXPECT_EQ(nikon.Read(line, 4), KROZ_ERR_FAILED);
}

TEST(KroZDecompressorNikon, ReopeningForgetsTheCurveAndTheSplitLine)
{
    int32_t const width = 8;
    std::vector<int32_t> const image = NoisyImage(width, 6, 12, 3);
    NefStream const plain = NefEncode(image, width, 6, NefEncodeOptions{0, kNone, {0, 0, 0, 0}});
    KroZTiffExifNikonDecodeData data;
    SetData(data, 1, 2, {50, 60, 70, 80}, Ramp(4096, 2, 1));
    KroZStorageMemBrowse storage(plain.bytes.data(), static_cast<uint32_t>(plain.bytes.size()));
    KroZDecompressorNikon nikon;
    ASSERT_EQ(nikon.Open(&storage, &data, 0), KROZ_OK);
    std::vector<uint16_t> out(static_cast<size_t>(width) * 6);
    ASSERT_EQ(nikon.Read(out.data(), width), KROZ_OK);
    ASSERT_EQ(nikon.Close(), KROZ_OK);
    storage.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    ASSERT_EQ(nikon.Open(&storage, nullptr, 0), KROZ_OK);
    for (int32_t y = 0; y < 6; ++y) {
        ASSERT_EQ(nikon.Read(out.data() + y * width, width), KROZ_OK);
    }
    EXPECT_EQ(out, Expected(plain.sums, 2, {}));
}

TEST(KroZDecompressorNikon, ShortMemoryIsAStatus)
{
    std::vector<uint8_t> const bytes(16, 0);
    KroZStorageMemBrowse storage(bytes.data(), 16);
    KroZDecompressorNikon nikon;
    {
        StorageNoMemory noMemory;
        EXPECT_EQ(nikon.Open(&storage, nullptr, 1), KROZ_ERR_NO_MEMORY);
    }
    uint16_t line[2] = {};
    EXPECT_EQ(nikon.Read(line, 2), KROZ_ERR_FAILED);
    EXPECT_EQ(nikon.Open(&storage, nullptr, 1), KROZ_OK);
}

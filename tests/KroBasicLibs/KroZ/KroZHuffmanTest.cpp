#include "KroZHuffman.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "KroZFileFormat.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(KroZStorageMemoryWrite& storage)
{
    uint8_t const* p = storage.GetPointer();
    return p != nullptr ? Bytes(p, p + storage.GetLength()) : Bytes();
}

Bytes EncodeBytes(Bytes const& input, int period)
{
    KroZStorageMemBrowse source(input.data(), static_cast<uint32_t>(input.size()));
    KroZStorageMemoryWrite coded;
    KroZHuffman coder;
    EXPECT_EQ(KROZ_OK, coder.Encode(source, &coded, period, nullptr));
    EXPECT_EQ(static_cast<int32_t>(input.size()), source.GetMarker());
    return Contents(coded);
}

int16_t DecodeBytes(Bytes const& coded, int period, Bytes* pOut, int32_t* pMarker = nullptr)
{
    KroZStorageMemBrowse source(coded.data(), static_cast<uint32_t>(coded.size()));
    KroZStorageMemoryWrite decoded;
    int16_t status = KROZ_OK;
    {
        KroZHuffman coder;
        status = coder.Decode(source, &decoded, period, nullptr);
    }
    if (pMarker != nullptr) {
        *pMarker = source.GetMarker();
    }
    *pOut = Contents(decoded);
    return status;
}

Bytes FromText(std::string const& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes RandomBytes(std::mt19937& random, size_t length, int alphabet)
{
    std::uniform_int_distribution<int> value(0, alphabet - 1);
    Bytes bytes(length);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(value(random));
    }
    return bytes;
}

// A destination that takes a fixed number of bytes, then fails every write.
class FailingStorage : public KroZStorage {
public:
    explicit FailingStorage(int32_t room) : m_nRoom(room) {}
    int16_t Write(void const*, int32_t& count) override
    {
        if (m_nRoom < count) {
            count = 0;
            return KROZ_ERR_STORAGE_DISK_FULL;
        }
        m_nRoom -= count;
        return KROZ_OK;
    }

private:
    int32_t m_nRoom;
};

}  // namespace

TEST(KroZHuffman, KnownBitStreams)
{
    struct Case {
        char const* input;
        Bytes expected;
    } const cases[] = {
        {"", {0x00}},
        {"A", {0xA0, 0xC0}},
        {"abc", {0xB0, 0x8C, 0x43, 0x1A}},
        {"aaaa", {0xB0, 0xB6}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.input);
        Bytes coded = EncodeBytes(FromText(c.input), 32767);
        EXPECT_EQ(c.expected, coded);
        Bytes decoded;
        EXPECT_EQ(KROZ_OK, DecodeBytes(coded, 32767, &decoded));
        EXPECT_EQ(FromText(c.input), decoded);
    }
}

TEST(KroZHuffman, RoundTripsAtManyPeriods)
{
    std::mt19937 random(20261217);
    for (int period : {1, 2, 3, 17, 255, 4096, 32767, -1}) {
        for (size_t length : {size_t{0}, size_t{1}, size_t{2}, size_t{300}, size_t{5000}}) {
            for (int alphabet : {2, 16, 256}) {
                SCOPED_TRACE(testing::Message() << "period " << period << " length " << length << " alphabet " << alphabet);
                Bytes input = RandomBytes(random, length, alphabet);
                Bytes coded = EncodeBytes(input, period);
                Bytes decoded;
                ASSERT_EQ(KROZ_OK, DecodeBytes(coded, period, &decoded));
                ASSERT_EQ(input, decoded);
            }
        }
    }
    // Skewed data really compresses.
    Bytes skewed(20000, 'x');
    for (size_t i = 0; i < skewed.size(); i += 7) {
        skewed[i] = static_cast<uint8_t>('a' + i % 5);
    }
    EXPECT_LT(EncodeBytes(skewed, 32767).size(), skewed.size() / 3);
}

TEST(KroZHuffman, AllByteValuesFillTheNodeTable)
{
    Bytes input;
    for (int round = 0; round < 3; ++round) {
        for (int v = 0; v < 256; ++v) {
            input.push_back(static_cast<uint8_t>(round == 1 ? 255 - v : v));
        }
    }
    for (int period : {1, 100, 32767}) {
        KroZStorageMemBrowse source(input.data(), static_cast<uint32_t>(input.size()));
        KroZStorageMemoryWrite coded;
        KroZHuffman coder;
        ASSERT_EQ(KROZ_OK, coder.Encode(source, &coded, period, nullptr));
        EXPECT_EQ(KroZHuffman::kNodeNum, coder.GetNodeCount());
        Bytes decoded;
        ASSERT_EQ(KROZ_OK, DecodeBytes(Contents(coded), period, &decoded));
        EXPECT_EQ(input, decoded);
    }
}

TEST(KroZHuffman, CodesLongerThanTheAccumulator)
{
    // Without counting, every new byte value makes later codes one bit longer: the last escapes
    // run to about 256 bits.
    Bytes input;
    for (int v = 0; v < 256; ++v) {
        input.push_back(static_cast<uint8_t>(v));
    }
    // The values added last sit deepest: about 257 bits each.
    input.insert(input.end(), 10, 255);
    for (int period : {0, -5}) {
        KroZStorageMemBrowse source(input.data(), static_cast<uint32_t>(input.size()));
        KroZStorageMemoryWrite coded;
        KroZHuffman coder;
        KroZBuffer<int> table;
        ASSERT_EQ(KROZ_OK, coder.Encode(source, &coded, period, &table));
        Bytes bytes = Contents(coded);
        EXPECT_GT(bytes.size(), size_t{256 + 10 * 250 / 8});
        KroZStorageMemBrowse codedSource(bytes.data(), static_cast<uint32_t>(bytes.size()));
        KroZStorageMemoryWrite decoded;
        ASSERT_EQ(KROZ_OK, coder.Decode(codedSource, &decoded, period, &table));
        EXPECT_EQ(input, Contents(decoded));
    }
}

TEST(KroZHuffman, ArgumentsAndShortSources)
{
    Bytes input = FromText("hello");
    KroZStorageMemBrowse source(input.data(), 5);
    KroZStorageMemoryWrite coded;
    KroZHuffman coder;
    EXPECT_EQ(KROZ_ERR_FAILED, coder.Encode(source, &coded, 0, nullptr));
    EXPECT_EQ(KROZ_ERR_FAILED, coder.Encode(source, nullptr, 100, nullptr));
    EXPECT_EQ(0, coded.GetLength());
    // The length counts from 0, so a source read from its middle runs short.
    source.SetMarker(2, KroZStorage::EStorageFrom_Begin);
    EXPECT_EQ(KROZ_ERR_FAILED, coder.Encode(source, &coded, 100, nullptr));

    // A stream cut before its end-of-stream code fails.
    Bytes stream = EncodeBytes(FromText("abcabcabc"), 32767);
    stream.pop_back();
    Bytes decoded;
    EXPECT_EQ(KROZ_ERR_FAILED, DecodeBytes(stream, 32767, &decoded));
}

TEST(KroZHuffman, FailedWritesAreReported)
{
    Bytes input(1000, 'q');
    for (int room : {0, 1, 3}) {
        KroZStorageMemBrowse source(input.data(), 1000);
        FailingStorage destination(room);
        KroZHuffman coder;
        EXPECT_EQ(KROZ_ERR_STORAGE_DISK_FULL, coder.Encode(source, &destination, 32767, nullptr));
    }
    Bytes coded = EncodeBytes(input, 32767);
    KroZStorageMemBrowse source(coded.data(), static_cast<uint32_t>(coded.size()));
    FailingStorage destination(10);
    KroZHuffman coder;
    EXPECT_EQ(KROZ_ERR_STORAGE_DISK_FULL, coder.Decode(source, &destination, 32767, nullptr));
}

TEST(KroZHuffman, DecodeStopsAtTheEndOfStream)
{
    Bytes stream = EncodeBytes(FromText("abc"), 32767);
    stream.insert(stream.begin(), 0x55);  // a byte before the stream
    stream.push_back(0xEE);
    stream.push_back(0xFF);
    KroZStorageMemBrowse source(stream.data(), static_cast<uint32_t>(stream.size()));
    source.SetMarker(1, KroZStorage::EStorageFrom_Begin);
    KroZStorageMemoryWrite decoded;
    {
        KroZHuffman coder;
        ASSERT_EQ(KROZ_OK, coder.Decode(source, &decoded, 32767, nullptr));
    }
    EXPECT_EQ(FromText("abc"), Contents(decoded));
    EXPECT_EQ(5, source.GetMarker());
}

TEST(KroZHuffman, ReadAheadIsGivenBack)
{
    Bytes data(10000, 7);
    KroZStorageMemBrowse source(data.data(), 10000);
    source.SetMarker(100, KroZStorage::EStorageFrom_Begin);
    {
        KroZHuffman coder;
        coder.SetSrcStorage(&source);
        EXPECT_EQ(100, source.GetMarker());
    }
    EXPECT_EQ(100, source.GetMarker());
}

TEST(KroZHuffman, RandomCorruptionNeverCrashes)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        int const period = trial % 3 == 0 ? 1 : (trial % 3 == 1 ? 64 : 32767);
        Bytes input = RandomBytes(random, 50 + trial, trial % 2 == 0 ? 256 : 12);
        Bytes coded = EncodeBytes(input, period);
        std::uniform_int_distribution<size_t> where(0, coded.size() - 1);
        int const flips = 1 + trial % 8;
        for (int f = 0; f < flips; ++f) {
            coded[where(random)] ^= static_cast<uint8_t>(1u << (random() % 8));
        }
        if (trial % 5 == 0) {
            coded.resize(coded.size() / 2);
        }
        Bytes decoded;
        int32_t marker = 0;
        int16_t status = DecodeBytes(coded, period, &decoded, &marker);
        EXPECT_TRUE(status == KROZ_OK || status == KROZ_ERR_FAILED);
        EXPECT_LE(decoded.size(), coded.size() * 8);
        EXPECT_LE(marker, static_cast<int32_t>(coded.size()));
    }
    // Pure noise, including streams that escape byte values already in the tree.
    for (int trial = 0; trial < 400; ++trial) {
        Bytes noise = RandomBytes(random, 1 + trial * 3, 256);
        Bytes decoded;
        int16_t status = DecodeBytes(noise, trial % 2 == 0 ? 1 : 32767, &decoded);
        EXPECT_TRUE(status == KROZ_OK || status == KROZ_ERR_FAILED);
    }
}

TEST(KroZHuffman, RepeatedEscapeOfAKnownValueIsRefused)
{
    // 'A' escaped twice: the second escape cannot come from an encoder. The escape code is 1 at
    // first and 00 once 'A' is in the tree.
    Bytes stream = {0xA0, 0x88, 0x20};  // 1 01000001 | 00 01000001 | 00000
    Bytes decoded;
    EXPECT_EQ(KROZ_ERR_FAILED, DecodeBytes(stream, 32767, &decoded));
    EXPECT_EQ(FromText("A"), decoded);
}

TEST(KroZHuffman, SessionLayout)
{
    Bytes abc = FromText("abc");
    KroZStorageMemBrowse source(abc.data(), 3);
    KroZStorageMemoryWrite destination;
    ASSERT_EQ(KROZ_OK, KroZHuffman::CompressAdaptiveHuffman(&source, &destination, 1, 32767, 300, 3, 0));
    Bytes const expected = {0x1D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00,
                            0x00, 0x14, 0x00, 0x00, 0x00, 0x01, 0xFF, 0x7F, 0x00, 0x00, 0xB0, 0x8C, 0x43, 0x1A};
    EXPECT_EQ(expected, Contents(destination));

    KroZStorageMemBrowse again(abc.data(), 3);
    KroZStorageMemoryWrite stored;
    ASSERT_EQ(KROZ_OK, KroZHuffman::CompressAdaptiveHuffman(&again, &stored, 0, 32767, 300, 3, 0));
    Bytes const storedExpected = {0x18, 0, 0, 0, 1, 0, 0, 0, 0x2C, 0x01, 0, 0, 3, 0, 0, 0, 0x14, 0, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(storedExpected, Contents(stored));

    // An empty source: stored fails after the header, forced gives the single byte 00.
    KroZStorageMemBrowse empty(nullptr, 0);
    KroZStorageMemoryWrite emptyStored;
    EXPECT_EQ(KROZ_ERR_FAILED, KroZHuffman::CompressAdaptiveHuffman(&empty, &emptyStored, 0, 32767, 300, 3, 0));
    EXPECT_EQ(21, emptyStored.GetLength());
    KroZStorageMemoryWrite emptyForced;
    EXPECT_EQ(KROZ_OK, KroZHuffman::CompressAdaptiveHuffman(&empty, &emptyForced, 1, 32767, 300, 3, 0));
    EXPECT_EQ(26, emptyForced.GetLength());
    EXPECT_EQ(0, Contents(emptyForced).back());
}

TEST(KroZHuffman, SessionsFoundByTypeAndSubType)
{
    std::mt19937 random(3);
    Bytes text = RandomBytes(random, 3000, 20);
    Bytes small = FromText("xyz");
    KroZStorageMemoryWrite file;
    KroZStorageMemBrowse first(small.data(), 3);
    ASSERT_EQ(KROZ_OK, KroZHuffman::CompressAdaptiveHuffman(&first, &file, 0, 32767, 303, 3, 1));
    KroZStorageMemBrowse second(text.data(), 3000);
    ASSERT_EQ(KROZ_OK, KroZHuffman::CompressAdaptiveHuffman(&second, &file, 0, 32767, 300, 5, 0));
    Bytes bytes = Contents(file);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "KRO ", 4));

    struct Case {
        unsigned int type;
        unsigned int subType;
        int16_t status;
        Bytes content;
        unsigned int found;
        int32_t marker;
    } const cases[] = {
        {300, KroZHuffman::kAnySubType, KROZ_OK, text, 5, static_cast<int32_t>(bytes.size())},
        {300, 5, KROZ_OK, text, 5, static_cast<int32_t>(bytes.size())},
        {303, 3, KROZ_OK, small, 3, 76 + 24},
        // The walk ends where the next session header cannot be read.
        {300, 4, KROZ_ERR_STORAGE_END, {}, 77, 0},
        {321, KroZHuffman::kAnySubType, KROZ_ERR_STORAGE_END, {}, 77, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.subType);
        KroZStorageMemBrowse source(bytes.data(), static_cast<uint32_t>(bytes.size()));
        KroZStorageMemoryWrite out;
        unsigned char order = 0x55;
        unsigned int found = 77;
        EXPECT_EQ(c.status, KroZHuffman::UncompressHuffman(&source, &out, c.type, c.subType, &order, &found, 1));
        EXPECT_EQ(c.content, Contents(out));
        EXPECT_EQ(c.found, found);
        EXPECT_EQ(0, order);
        EXPECT_EQ(c.marker, source.GetMarker());
    }

    // The engine's container reader walks the same file.
    KroZStorageMemBrowse container(bytes.data(), static_cast<uint32_t>(bytes.size()));
    KroZFileFormat_Storage format(container);
    uint32_t type = 0;
    uint32_t subType = 0;
    uint32_t dataLength = 0;
    ASSERT_EQ(KROZ_OK, format.ReadSessionHeader(&type, &subType, &dataLength));
    EXPECT_EQ(303u, type);
    EXPECT_EQ(3u, subType);
    EXPECT_EQ(4u, dataLength);
    ASSERT_EQ(KROZ_OK, format.ReadSessionHeader(&type, &subType, &dataLength));
    EXPECT_EQ(300u, type);
    EXPECT_EQ(5u, subType);

    // Without the file header the caller names the byte order.
    KroZStorageMemBrowse source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    source.SetMarker(76, KroZStorage::EStorageFrom_Begin);
    KroZStorageMemoryWrite out;
    EXPECT_EQ(KROZ_ERR_FAILED, KroZHuffman::UncompressHuffman(&source, &out, 300, 5, nullptr, nullptr, 0));
    unsigned char little = 0;
    EXPECT_EQ(KROZ_OK, KroZHuffman::UncompressHuffman(&source, &out, 300, 5, &little, nullptr, 0));
    EXPECT_EQ(text, Contents(out));
}

TEST(KroZHuffman, BigEndianWriterAndDamagedContainers)
{
    // The "abc" session as a big-endian writer lays it out.
    Bytes session = {0, 0, 0, 0x1D, 0, 0, 0, 1, 0, 0, 0x01, 0x2C, 0, 0, 0, 3, 0, 0, 0, 0x14, 1, 0, 0, 0x7F, 0xFF,
                     0xB0, 0x8C, 0x43, 0x1A};
    KroZStorageMemBrowse source(session.data(), static_cast<uint32_t>(session.size()));
    KroZStorageMemoryWrite out;
    unsigned char big = 0xFF;
    unsigned int found = 0;
    ASSERT_EQ(KROZ_OK, KroZHuffman::UncompressHuffman(&source, &out, 300, 3, &big, &found, 0));
    EXPECT_EQ(FromText("abc"), Contents(out));
    EXPECT_EQ(3u, found);

    struct Damage {
        char const* what;
        size_t offset;
        uint8_t value;
    } const damages[] = {
        {"session length below its header", 3, 0x05},
        {"unknown method", 20, 7},
        {"zero period", 24, 0x00},
        {"payload too short", 3, 0x16},
    };
    for (auto const& d : damages) {
        SCOPED_TRACE(d.what);
        Bytes broken = session;
        broken[d.offset] = d.value;
        if (std::string(d.what) == "zero period") {
            broken[23] = broken[24] = 0;
        }
        if (std::string(d.what) == "session length below its header") {
            broken[11] = 0x2D;  // another type, so the walk must step over it
        }
        KroZStorageMemBrowse damaged(broken.data(), static_cast<uint32_t>(broken.size()));
        KroZStorageMemoryWrite ignored;
        EXPECT_EQ(KROZ_ERR_FAILED, KroZHuffman::UncompressHuffman(&damaged, &ignored, 300, 3, &big, nullptr, 0));
        EXPECT_EQ(0, damaged.GetMarker());
    }

    Bytes header(76, 0);
    std::memcpy(header.data(), "KRX ", 4);
    KroZStorageMemBrowse wrongMagic(header.data(), 76);
    EXPECT_EQ(KROZ_ERR_FAILED, KroZHuffman::UncompressHuffman(&wrongMagic, &out, 300, 3, nullptr, nullptr, 1));
    std::memcpy(header.data(), "KRO ", 4);
    header[68] = 2;
    KroZStorageMemBrowse wrongVersion(header.data(), 76);
    EXPECT_EQ(KROZ_ERR_FAILED, KroZHuffman::UncompressHuffman(&wrongVersion, &out, 300, 3, nullptr, nullptr, 1));
}

TEST(KroZHuffman, FrequencyTable)
{
    Bytes data = FromText("abracadabra");
    KroZBuffer<int> table;
    KroZStorageMemBrowse view(data.data(), static_cast<uint32_t>(data.size()));
    view.SetMarker(1, KroZStorage::EStorageFrom_Begin);
    ASSERT_EQ(KROZ_OK, KroZHuffman::MakeFrequencyTable(view, &table));
    ASSERT_EQ(256, table.GetCount());
    EXPECT_EQ(4, table.GetBuffer()['a']);
    EXPECT_EQ(2, table.GetBuffer()['b']);
    EXPECT_EQ(0, table.GetBuffer()['z']);

    KroZStorageMemoryWrite growable;
    int32_t count = static_cast<int32_t>(data.size());
    ASSERT_EQ(KROZ_OK, growable.Write(data.data(), count));
    growable.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    ASSERT_EQ(KROZ_OK, KroZHuffman::MakeFrequencyTable(growable, &table));
    EXPECT_EQ(5, table.GetBuffer()['a']);
}

#include "KroZBz2Decompress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "CodecsTestData.h"
#include "TestData.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZStorageMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes whatever it is given and keeps only the count, so gigabytes cost no memory.
class CountingStorage : public KroZStorage {
public:
    int16_t Write(void const*, int32_t& count) override
    {
        m_nTotal += count;
        m_nLargestWrite = std::max(m_nLargestWrite, count);
        return KROZ_OK;
    }
    int64_t m_nTotal = 0;
    int32_t m_nLargestWrite = 0;
};

// Compresses with the bzip2 program, so the fixtures come from an independent encoder.
Bytes Bzip2(Bytes const& plain)
{
    std::string const path = CodecsTempPath("codecs-bz2");
    CodecsWriteFile(path, plain);
    int exitStatus = 0;
    std::string out = CodecsRunCommand("bzip2 -c -9 '" + path + "'", &exitStatus);
    std::remove(path.c_str());
    EXPECT_EQ(0, exitStatus);
    return Bytes(out.begin(), out.end());
}

Bytes Text(size_t length)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, 25);
    Bytes text(length);
    for (auto& c : text) {
        c = static_cast<uint8_t>('a' + letter(random) % (1 + letter(random)));
    }
    return text;
}

class KroZBz2DecompressTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CodecsToolAvailable("bzip2")) {
            GTEST_SKIP() << "bzip2 is not installed";
        }
        m_Plain = Text(6000);
        m_Packed = Bzip2(m_Plain);
        ASSERT_GT(m_Packed.size(), 500u);
    }

    Bytes m_Plain;
    Bytes m_Packed;
};

}  // namespace

TEST_F(KroZBz2DecompressTest, MemoryFormNeedsTheExactSize)
{
    struct Case {
        int delta;
        int16_t status;
    } const cases[] = {{0, KROZ_OK}, {1, KROZ_ERR_FAILED}, {-1, KROZ_ERR_FAILED}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.delta);
        Bytes prefixed = m_Packed;
        prefixed.insert(prefixed.begin(), {'x', 'y'});
        KroZStorageMemBrowse source(prefixed.data(), static_cast<uint32_t>(prefixed.size()));
        source.SetMarker(2, KroZStorage::EStorageFrom_Begin);
        Bytes out(m_Plain.size() + 1, 0);
        EXPECT_EQ(c.status, KroZBz2Decompress::Decompress(source, static_cast<int>(m_Packed.size()), out.data(),
                                                          static_cast<int>(m_Plain.size()) + c.delta));
        EXPECT_EQ(static_cast<int32_t>(prefixed.size()), source.GetMarker());
        if (c.status == KROZ_OK) {
            EXPECT_EQ(m_Plain, Bytes(out.begin(), out.end() - 1));
        }
    }
}

TEST_F(KroZBz2DecompressTest, DamagedAndShortStreams)
{
    Bytes out(m_Plain.size());
    Bytes corrupt = m_Packed;
    corrupt[corrupt.size() / 2] ^= 0x40;
    Bytes truncated(m_Packed.begin(), m_Packed.begin() + static_cast<long>(m_Packed.size() / 2));
    for (Bytes const* pStream : {&corrupt, &truncated}) {
        KroZStorageMemBrowse source(pStream->data(), static_cast<uint32_t>(pStream->size()));
        EXPECT_EQ(KROZ_ERR_FAILED, KroZBz2Decompress::Decompress(source, static_cast<int>(m_Packed.size()), out.data(),
                                                                 static_cast<int>(out.size())));
        KroZStorageMemBrowse again(pStream->data(), static_cast<uint32_t>(pStream->size()));
        KroZStorageMemoryWrite destination;
        EXPECT_EQ(KROZ_ERR_FAILED, KroZBz2Decompress::Decompress(again, destination, 0));
        EXPECT_EQ(0, destination.GetLength());
    }
    // A declared size far beyond the storage allocates only what is there.
    KroZStorageMemBrowse source(m_Packed.data(), static_cast<uint32_t>(m_Packed.size()));
    EXPECT_EQ(KROZ_OK, KroZBz2Decompress::Decompress(source, 0x7FFFFFFF, out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(KROZ_ERR_FAILED, KroZBz2Decompress::Decompress(source, 0, out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(KROZ_ERR_FAILED, KroZBz2Decompress::Decompress(source, 10, nullptr, 10));
}

TEST_F(KroZBz2DecompressTest, StorageForm)
{
    KroZStorageMemBrowse source(m_Packed.data(), static_cast<uint32_t>(m_Packed.size()));
    KroZStorageMemoryWrite destination;
    destination.Write_INT8U(0x77);
    ASSERT_EQ(KROZ_OK, KroZBz2Decompress::Decompress(source, destination, 0));
    EXPECT_EQ(static_cast<int32_t>(m_Packed.size()), source.GetMarker());
    ASSERT_EQ(static_cast<int32_t>(m_Plain.size()) + 1, destination.GetLength());
    EXPECT_EQ(m_Plain, Bytes(destination.GetPointer() + 1, destination.GetPointer() + destination.GetLength()));

    // The marker at the end leaves nothing to read.
    KroZStorageMemoryWrite untouched;
    EXPECT_EQ(KROZ_ERR_FAILED, KroZBz2Decompress::Decompress(source, untouched, 0));
    EXPECT_EQ(0, untouched.GetLength());
}

TEST_F(KroZBz2DecompressTest, OutputFarBeyondTheInputWithinTheCap)
{
    Bytes zeros(3 * 1024 * 1024, 0);
    Bytes packed = Bzip2(zeros);
    ASSERT_LT(packed.size() * 10, zeros.size());
    KroZStorageMemBrowse source(packed.data(), static_cast<uint32_t>(packed.size()));
    KroZStorageMemoryWrite destination;
    ASSERT_EQ(KROZ_OK, KroZBz2Decompress::Decompress(source, destination, static_cast<int>(packed.size())));
    ASSERT_EQ(static_cast<int32_t>(zeros.size()), destination.GetLength());
    EXPECT_EQ(zeros, Bytes(destination.GetPointer(), destination.GetPointer() + destination.GetLength()));
}

TEST_F(KroZBz2DecompressTest, FailedDestinationWrite)
{
    KroZStorageMemBrowse source(m_Packed.data(), static_cast<uint32_t>(m_Packed.size()));
    Bytes small(100);
    KroZMemoryStorage destination(small.data(), static_cast<int32_t>(small.size()));
    EXPECT_EQ(KROZ_ERR_FAILED, KroZBz2Decompress::Decompress(source, destination, 0));
}

TEST_F(KroZBz2DecompressTest, OutputCapIsTheCallers)
{
    struct Case {
        int64_t cap;
        int16_t status;
    } const cases[] = {{static_cast<int64_t>(m_Plain.size()) - 1, KROZ_ERR_OUT_OF_RANGE},
                       {static_cast<int64_t>(m_Plain.size()), KROZ_OK},
                       {0, KROZ_OK},
                       {-1, KROZ_ERR_FAILED}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.cap);
        KroZStorageMemBrowse source(m_Packed.data(), static_cast<uint32_t>(m_Packed.size()));
        KroZStorageMemoryWrite destination;
        destination.Write_INT8U(0x77);
        EXPECT_EQ(c.status, KroZBz2Decompress::Decompress(source, destination, 0, c.cap));
        // A refused stream leaves the destination as it was.
        EXPECT_EQ(c.status == KROZ_OK ? static_cast<int32_t>(m_Plain.size()) + 1 : 1, destination.GetLength());
        EXPECT_EQ(destination.GetLength(), destination.GetMarker());
    }
    EXPECT_EQ(KroZBz2Decompress::kMinDefaultOutputBytes, KroZBz2Decompress::DefaultOutputCap(1000));
    EXPECT_EQ(100 * (int64_t{1} << 20), KroZBz2Decompress::DefaultOutputCap(int64_t{1} << 20));
    EXPECT_EQ(KroZBz2Decompress::kMaxOutputBytes, KroZBz2Decompress::DefaultOutputCap(int64_t{1} << 40));
}

// Streams of a few hundred bytes that expand to hundreds of megabytes and to gigabytes: refused
// at the default cap, and unpacked in a stream of small writes when the caller allows them.
TEST(KroZBz2DecompressBombs, AreCappedAndStreamed)
{
    struct Bomb {
        char const* name;
        int64_t plainBytes;
    } const bombs[] = {{"malformed/bzip2-bomb-300MB.bz2", 300000000}, {"malformed/bzip2-bomb-2GB.bz2", 0}};
    for (Bomb const& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        if (!TestDataPresent({bomb.name})) {
            GTEST_SKIP() << "malformed samples missing";
        }
        Bytes const packed = CodecsReadFile(TestDataPath(bomb.name));
        KroZStorageMemBrowse source(packed.data(), static_cast<uint32_t>(packed.size()));
        CountingStorage refused;
        EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, KroZBz2Decompress::Decompress(source, refused, 0));
        EXPECT_LE(refused.m_nTotal, KroZBz2Decompress::kMinDefaultOutputBytes);
        if (bomb.plainBytes == 0) {
            continue;
        }
        source.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        CountingStorage allowed;
        ASSERT_EQ(KROZ_OK, KroZBz2Decompress::Decompress(source, allowed, 0, bomb.plainBytes));
        EXPECT_EQ(bomb.plainBytes, allowed.m_nTotal);
        EXPECT_LE(allowed.m_nLargestWrite, 1 << 20);
    }
}

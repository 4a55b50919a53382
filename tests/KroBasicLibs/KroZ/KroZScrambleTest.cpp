#include "KroZScramble.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "CodecsTestData.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

Bytes Contents(KroZStorageMemoryWrite& storage)
{
    uint8_t const* p = storage.GetPointer();
    return p != nullptr ? Bytes(p, p + storage.GetLength()) : Bytes();
}

KroZScramble WithPassword(char const* password)
{
    KroZScramble scramble;
    scramble.SetPassword(password);
    return scramble;
}

// Stands in for the TIFF/EXIF container: its "metadata" is a text written and read as bytes.
struct FakeExif {
    std::string text;
};
FakeExif* Fake(KroZTiffExif* p)
{
    return reinterpret_cast<FakeExif*>(p);
}
KroZTiffExif* AsExif(FakeExif* p)
{
    return reinterpret_cast<KroZTiffExif*>(p);
}

KroZScrambleTiffExifHooks const kFakeHooks = {
    [] { return AsExif(new FakeExif()); },
    [](KroZTiffExif* p) { delete Fake(p); },
    [](KroZTiffExif* p, KroZStorage* storage) -> int16_t {
        std::string text(static_cast<size_t>(storage->GetLength()), '\0');
        storage->SetMarker(0, KroZStorage::EStorageFrom_Begin);
        int32_t count = storage->GetLength();
        if (count == 0 || storage->Read(text.data(), count) != KROZ_OK || text.compare(0, 4, "EXIF") != 0) {
            return KROZ_ERR_FAILED;
        }
        Fake(p)->text = text;
        return KROZ_OK;
    },
    [](KroZTiffExif* p, KroZStorage* storage) -> int16_t {
        int32_t count = static_cast<int32_t>(Fake(p)->text.size());
        return storage->Write(Fake(p)->text.data(), count);
    },
    [](KroZTiffExif* target, KroZTiffExif const* source) {
        Fake(target)->text = reinterpret_cast<FakeExif const*>(source)->text;
    },
};

class HooksInstalled {
public:
    explicit HooksInstalled(KroZScrambleTiffExifHooks const* hooks) : m_pPrevious(KroZScramble::SetTiffExifHooks(hooks)) {}
    ~HooksInstalled() { KroZScramble::SetTiffExifHooks(m_pPrevious); }

private:
    KroZScrambleTiffExifHooks const* m_pPrevious;
};

}  // namespace

TEST(KroZScramble, FrozenKeyAndOperations)
{
    // Scrambled data on disk depends on these values: they must never change.
    KroZScramble scramble = WithPassword("Lumivane");
    EXPECT_EQ(0x462e39ce455aa984ULL, scramble.GetKey());
    EXPECT_EQ(0x7356, scramble.CalcCRC16());
    Bytes bytes(16);
    std::iota(bytes.begin(), bytes.end(), 0);
    scramble.Scramble(bytes.data(), 16, 1);
    EXPECT_EQ((Bytes{0x0f, 0xf4, 0xf1, 0x02, 0x07, 0x0c, 0x0e, 0x0f, 0x07, 0x03, 0x05, 0x09, 0x04, 0x0a, 0x0c, 0x08}),
              bytes);
    int table[10];
    scramble.MakeUpScrambleTbl(table, 10);
    EXPECT_EQ((std::vector<int>{6, 2, 0, 4, 8, 1, 7, 9, 3, 5}), std::vector<int>(table, table + 10));

    KroZScramble none = WithPassword(nullptr);
    EXPECT_EQ(0u, none.GetKey());
    EXPECT_EQ(0, none.CalcCRC16());
}

TEST(KroZScramble, RoundTripsForEveryLength)
{
    KroZScramble scramble = WithPassword("round trip");
    Bytes original = RandomBytes(1000, 1);
    for (int length = 0; length <= 1000; ++length) {
        Bytes bytes(original.begin(), original.begin() + length);
        scramble.Scramble(bytes.data(), length, 1);
        if (length >= 16) {
            EXPECT_NE(Bytes(original.begin(), original.begin() + length), bytes) << length;
        }
        scramble.Scramble(bytes.data(), length, 0);
        ASSERT_EQ(Bytes(original.begin(), original.begin() + length), bytes) << length;
        KroZScramble::Scramble(bytes.data(), length, 0x1234ULL, 1);
        KroZScramble::Scramble(bytes.data(), length, 0x1234ULL, 0);
        ASSERT_EQ(Bytes(original.begin(), original.begin() + length), bytes) << length;
    }
    Bytes one = {0x42};
    scramble.Scramble(one.data(), 1, 1);
    EXPECT_EQ(0x42, one[0]);
}

TEST(KroZScramble, PartnersAndBlocks)
{
    for (int length : {2, 3, 7, 1000}) {
        for (int p = 0; p < length; ++p) {
            KroZScramble::_SCRAMBLE_TBL entry{};
            KroZScramble::MakeScramble(&entry, length, 0xDEADBEEFULL, p);
            ASSERT_NE(p, entry.partner);
            ASSERT_GE(entry.partner, 0);
            ASSERT_LT(entry.partner, length);
            ASSERT_LT(entry.operation, 3u);
        }
    }
    KroZScramble scramble = WithPassword("blocks");
    // Below 128 bytes the buffer is one block under the key itself.
    Bytes a = RandomBytes(127, 2);
    Bytes b = a;
    scramble.Scramble(a.data(), 127, 1);
    KroZScramble::Scramble(b.data(), 127, scramble.GetKey(), 1);
    EXPECT_EQ(a, b);
    // 300 bytes: a first block of 150 to 300 bytes, then the rest under the next key.
    Bytes original = RandomBytes(300, 3);
    Bytes member = original;
    scramble.Scramble(member.data(), 300, 1);
    int matches = 0;
    for (int first = 150; first <= 300; ++first) {
        Bytes manual = original;
        KroZScramble::Scramble(manual.data(), first, scramble.GetKey(), 1);
        KroZScramble::Scramble(manual.data() + first, 300 - first, scramble.GetKey() + 1, 1);
        matches += manual == member ? 1 : 0;
    }
    EXPECT_EQ(1, matches);
}

TEST(KroZScramble, PermutationTables)
{
    KroZScramble scramble = WithPassword("table");
    for (int count = 1; count <= 300; ++count) {
        std::vector<int> table(static_cast<size_t>(count));
        scramble.MakeUpScrambleTbl(table.data(), count);
        std::vector<int> again(static_cast<size_t>(count));
        scramble.MakeUpScrambleTbl(again.data(), count);
        EXPECT_EQ(table, again);
        std::sort(table.begin(), table.end());
        std::vector<int> identity(static_cast<size_t>(count));
        std::iota(identity.begin(), identity.end(), 0);
        ASSERT_EQ(identity, table) << count;
    }
    int untouched[2] = {7, 7};
    scramble.MakeUpScrambleTbl(untouched, 0);
    EXPECT_EQ(7, untouched[0]);
}

TEST(KroZScramble, ScrambledStorageHeaderAndRoundTrip)
{
    KroZScramble writer = WithPassword("secret");
    Bytes body = RandomBytes(5000, 4);
    Bytes dataBlock = {1, 2, 3, 4, 5, 6, 7};
    KroZBuffer<unsigned char> data;
    data.NewFunc(static_cast<int32_t>(dataBlock.size()), 1);
    std::memcpy(data.GetBuffer(), dataBlock.data(), dataBlock.size());

    KroZStorageMemBrowse source(body.data(), static_cast<uint32_t>(body.size()));
    KroZStorageMemoryWrite scrambled;
    ASSERT_EQ(KROZ_OK, writer.ScrambleStorage(&source, &scrambled, 1, &data, nullptr, KroZScramble::FILEFORMAT_UNKNOWN));
    Bytes file = Contents(scrambled);
    ASSERT_EQ(256 + dataBlock.size() + body.size(), file.size());
    EXPECT_EQ(0, std::memcmp(file.data(), "KRO Scramble file format.\x1A", 26));
    EXPECT_TRUE(std::all_of(file.begin() + 26, file.begin() + 68, [](uint8_t b) { return b == 0; }));
    uint32_t words[6];
    std::memcpy(words, file.data() + 64, sizeof(words));
    EXPECT_EQ(1u, words[1]);
    EXPECT_EQ(256u, words[2]);
    EXPECT_EQ(writer.CalcCRC16(), words[3]);
    EXPECT_EQ(dataBlock.size(), words[4]);
    EXPECT_EQ(0u, words[5]);
    EXPECT_TRUE(std::all_of(file.begin() + 88, file.begin() + 256, [](uint8_t b) { return b == 0; }));

    KroZScramble reader = WithPassword("secret");
    KroZStorageMemBrowse back(file.data(), static_cast<uint32_t>(file.size()));
    KroZStorageMemoryWrite plain;
    KroZBuffer<unsigned char> dataBack;
    ASSERT_EQ(KROZ_OK, reader.ScrambleStorage(&back, &plain, 0, &dataBack, nullptr, KroZScramble::FILEFORMAT_UNKNOWN));
    EXPECT_EQ(body, Contents(plain));
    EXPECT_EQ(dataBlock, Bytes(dataBack.GetBuffer(), dataBack.GetBuffer() + dataBack.GetCount()));

    _KROZSCRAMBLE_STORAGE_HEADER header{};
    ASSERT_EQ(KROZ_OK, reader.CanScrambleStorageDecode(&back, nullptr, &header, nullptr));
    EXPECT_EQ(7u, header.dataBytes);
    EXPECT_EQ(256 + 7, back.GetMarker());

    // A wrong password fails at the check value before anything is written.
    KroZScramble wrong = WithPassword("wrong");
    ASSERT_NE(wrong.CalcCRC16(), writer.CalcCRC16());
    KroZStorageMemoryWrite nothing;
    EXPECT_EQ(KROZ_ERR_FAILED, wrong.ScrambleStorage(&back, &nothing, 0, nullptr, nullptr, KroZScramble::FILEFORMAT_UNKNOWN));
    EXPECT_EQ(0, nothing.GetLength());
}

TEST(KroZScramble, BodiesOfSeveralChunks)
{
    KroZScramble scramble = WithPassword("chunks");
    Bytes body = RandomBytes(2 * KroZScramble::kChunkBytes + 12345, 5);
    KroZStorageMemBrowse source(body.data(), static_cast<uint32_t>(body.size()));
    KroZStorageMemoryWrite scrambled;
    ASSERT_EQ(KROZ_OK, scramble.ScrambleStorage(&source, &scrambled, 1, nullptr, nullptr, KroZScramble::FILEFORMAT_UNKNOWN));
    Bytes file = Contents(scrambled);
    ASSERT_EQ(body.size() + 256, file.size());
    // Each chunk is one separate call with its own block division.
    Bytes lastChunk(file.end() - 12345, file.end());
    scramble.Scramble(lastChunk.data(), 12345, 0);
    EXPECT_TRUE(std::equal(lastChunk.begin(), lastChunk.end(), body.end() - 12345));

    KroZStorageMemBrowse back(file.data(), static_cast<uint32_t>(file.size()));
    KroZStorageMemoryWrite plain;
    ASSERT_EQ(KROZ_OK, scramble.ScrambleStorage(&back, &plain, 0, nullptr, nullptr, KroZScramble::FILEFORMAT_UNKNOWN));
    EXPECT_EQ(body, Contents(plain));
}

TEST(KroZScramble, RefusedStorages)
{
    KroZScramble scramble = WithPassword("refuse");
    KroZStorageMemBrowse empty(nullptr, 0);
    KroZStorageMemoryWrite out;
    EXPECT_EQ(KROZ_ERR_FAILED, scramble.ScrambleStorage(&empty, &out, 1, nullptr, nullptr, KroZScramble::FILEFORMAT_UNKNOWN));

    Bytes body = RandomBytes(100, 6);
    KroZStorageMemBrowse source(body.data(), 100);
    KroZStorageMemoryWrite scrambled;
    ASSERT_EQ(KROZ_OK, scramble.ScrambleStorage(&source, &scrambled, 1, nullptr, nullptr, KroZScramble::FILEFORMAT_UNKNOWN));
    Bytes file = Contents(scrambled);
    struct Damage {
        size_t offset;
        uint32_t value;
    } const damages[] = {{68, 0}, {80, 101}, {84, 0x7FFFFFFF}, {80, 0xFFFFFFFF}};
    for (auto const& d : damages) {
        Bytes broken = file;
        std::memcpy(broken.data() + d.offset, &d.value, 4);
        KroZStorageMemBrowse view(broken.data(), static_cast<uint32_t>(broken.size()));
        KroZBuffer<unsigned char> data;
        KroZStorageMemoryWrite plain;
        EXPECT_EQ(KROZ_ERR_FAILED, scramble.ScrambleStorage(&view, &plain, 0, &data, nullptr, KroZScramble::FILEFORMAT_UNKNOWN))
            << d.offset;
        EXPECT_EQ(0, plain.GetLength());
    }
    Bytes shortHeader(file.begin(), file.begin() + 200);
    KroZStorageMemBrowse view(shortHeader.data(), 200);
    EXPECT_NE(KROZ_OK, scramble.CanScrambleStorageDecode(&view, nullptr, nullptr, nullptr));
}

TEST(KroZScramble, MetadataGoesThroughTheRegisteredContainer)
{
    KroZScramble scramble = WithPassword("meta");
    Bytes body = RandomBytes(1000, 7);
    FakeExif meta{"EXIF shooting data"};
    {
        HooksInstalled none(nullptr);
        KroZStorageMemBrowse source(body.data(), 1000);
        KroZStorageMemoryWrite out;
        EXPECT_EQ(KROZ_ERR_NOT_OFFERED, scramble.ScrambleStorage(&source, &out, 1, nullptr, AsExif(&meta),
                                                                 KroZScramble::FILEFORMAT_UNKNOWN));
        // A TIFF source's own metadata cannot be carried without the container either.
        EXPECT_EQ(KROZ_ERR_NOT_OFFERED,
                  scramble.ScrambleStorage(&source, &out, 1, nullptr, nullptr, KroZScramble::FILEFORMAT_TIFF));
        EXPECT_EQ(0, out.GetLength());
    }
    HooksInstalled fake(&kFakeHooks);
    KroZStorageMemBrowse source(body.data(), 1000);
    KroZStorageMemoryWrite scrambled;
    ASSERT_EQ(KROZ_OK, scramble.ScrambleStorage(&source, &scrambled, 1, nullptr, AsExif(&meta), KroZScramble::FILEFORMAT_UNKNOWN));
    Bytes file = Contents(scrambled);
    ASSERT_EQ(256 + meta.text.size() + 1000, file.size());
    EXPECT_EQ(file.end(), std::search(file.begin(), file.end(), meta.text.begin(), meta.text.end()));

    FakeExif back;
    KroZStorageMemBrowse view(file.data(), static_cast<uint32_t>(file.size()));
    KroZStorageMemoryWrite plain;
    ASSERT_EQ(KROZ_OK, scramble.ScrambleStorage(&view, &plain, 0, nullptr, AsExif(&back), KroZScramble::FILEFORMAT_UNKNOWN));
    EXPECT_EQ(meta.text, back.text);
    EXPECT_EQ(body, Contents(plain));

    {
        HooksInstalled none(nullptr);
        FakeExif untouched{"keep"};
        EXPECT_EQ(KROZ_ERR_NOT_OFFERED, scramble.CanScrambleStorageDecode(&view, nullptr, nullptr, AsExif(&untouched)));
        EXPECT_EQ("keep", untouched.text);
        EXPECT_EQ(KROZ_OK, scramble.CanScrambleStorageDecode(&view, nullptr, nullptr, nullptr));
    }

    // A TIFF source's own metadata is read from the source.
    Bytes tiff(body);
    std::memcpy(tiff.data(), "EXIF", 4);
    KroZStorageMemBrowse tiffSource(tiff.data(), static_cast<uint32_t>(tiff.size()));
    KroZStorageMemoryWrite withOwn;
    ASSERT_EQ(KROZ_OK, scramble.ScrambleStorage(&tiffSource, &withOwn, 1, nullptr, nullptr, KroZScramble::FILEFORMAT_TIFF));
    EXPECT_EQ(256 + 2 * 1000, withOwn.GetLength());
}

TEST(KroZScramble, FilesAndTheSourceNeverItsOwnDestination)
{
    KroZScramble scramble = WithPassword("files");
    Bytes body = RandomBytes(KroZScramble::kChunkBytes + 70000, 8);
    std::string const plainPath = CodecsTempPath("codecs-scramble-plain");
    std::string const scrambledPath = CodecsTempPath("codecs-scramble-out");
    std::string const backPath = CodecsTempPath("codecs-scramble-back");
    std::string const linkPath = CodecsTempPath("codecs-scramble-link");
    CodecsWriteFile(plainPath, body);
    CodecsWriteFile(backPath, Bytes(10, 1));  // an existing destination is replaced

    ASSERT_EQ(KROZ_OK, scramble.ScrambleFileFile(plainPath.c_str(), scrambledPath.c_str(), 1, nullptr, nullptr,
                                                 KroZScramble::FILEFORMAT_UNKNOWN));
    _KROZSCRAMBLE_STORAGE_HEADER header{};
    EXPECT_EQ(KROZ_OK, scramble.CanScrambleFileDecode(scrambledPath.c_str(), nullptr, &header, nullptr));
    EXPECT_EQ(1u, header.content);
    ASSERT_EQ(KROZ_OK, scramble.ScrambleFileFile(scrambledPath.c_str(), backPath.c_str(), 0, nullptr, nullptr,
                                                 KroZScramble::FILEFORMAT_UNKNOWN));
    EXPECT_EQ(body, CodecsReadFile(backPath));

    EXPECT_EQ(KROZ_ERR_INVALID_ARG, scramble.ScrambleFileFile(plainPath.c_str(), plainPath.c_str(), 1, nullptr, nullptr,
                                                              KroZScramble::FILEFORMAT_UNKNOWN));
    ASSERT_EQ(0, link(plainPath.c_str(), linkPath.c_str()));
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, scramble.ScrambleFileFile(plainPath.c_str(), linkPath.c_str(), 1, nullptr, nullptr,
                                                              KroZScramble::FILEFORMAT_UNKNOWN));
    EXPECT_EQ(body, CodecsReadFile(plainPath));
    EXPECT_NE(KROZ_OK, scramble.CanScrambleFileDecode((plainPath + ".missing").c_str(), nullptr, nullptr, nullptr));
    for (std::string const& path : {plainPath, scrambledPath, backPath, linkPath}) {
        std::remove(path.c_str());
    }
}

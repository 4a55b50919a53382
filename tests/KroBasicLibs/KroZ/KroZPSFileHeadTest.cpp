#include "KroZPSFileHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CodecsTestData.h"
#include "KroZEndian.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes HeaderBytes(uint16_t version)
{
    return {'8', 'B', 'P', 'S', 0, static_cast<uint8_t>(version), 0, 0, 0, 0, 0, 0, 0, 3,
            0, 0, 0x07, 0xD0, 0, 0, 0x0B, 0xB8, 0, 8, 0, 3};
}

// Delivers at most a fixed number of bytes per read, reporting success.
class ShortReadStorage : public KroZMemoryStorage {
public:
    ShortReadStorage(void* p, int32_t length, int32_t limit) : KroZMemoryStorage(p, length), m_nLimit(limit) {}
    int16_t Read(void* pDst, int32_t& count) override
    {
        count = std::min(count, m_nLimit);
        return KroZMemoryStorage::Read(pDst, count);
    }

private:
    int32_t m_nLimit;
};

}  // namespace

TEST(KroZPSFileHead, ReadsTheHeader)
{
    Bytes bytes = HeaderBytes(1);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    KroZPSFileHead head;
    ASSERT_EQ(KROZ_OK, head.Read(&storage));
    EXPECT_TRUE(head.IsValid());
    EXPECT_EQ(3, head.NumberOfChannel());
    EXPECT_EQ(2000u, head.ImageHeight());
    EXPECT_EQ(3000u, head.ImageWidth());
    EXPECT_EQ(8, head.Depth());
    EXPECT_EQ(3, head.ColorMode());

    Bytes version2 = HeaderBytes(2);
    KroZStorageMemBrowse second(version2.data(), static_cast<uint32_t>(version2.size()));
    EXPECT_EQ(KROZ_ERR_FAILED, head.Read(&second));
    EXPECT_EQ(2, head.Version());
    EXPECT_FALSE(head.IsValid());

    ShortReadStorage shortRead(bytes.data(), static_cast<int32_t>(bytes.size()), 25);
    EXPECT_EQ(KROZ_ERR_FAILED, head.Read(&shortRead));

    KroZStorageMemBrowse empty(nullptr, 0);
    EXPECT_EQ(KROZ_ERR_STORAGE_END, head.Read(&empty));
}

TEST(KroZPSFileHead, ConstructionAssignmentAndSetters)
{
    KroZPSFileHead fresh;
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_EQ(1, fresh.Version());
    EXPECT_EQ(0u, fresh.ImageWidth());

    KROZPHOTOSHOPFILEHEAD record;
    Bytes bytes = HeaderBytes(2);
    std::memcpy(&record, bytes.data(), sizeof(record));
    KroZPSFileHead fromInvalid(record);
    EXPECT_FALSE(fromInvalid.IsValid());
    EXPECT_EQ(0, fromInvalid.Version());
    EXPECT_EQ(0u, fromInvalid.ImageWidth());
    EXPECT_EQ(0, fromInvalid.NumberOfChannel());

    KroZPSFileHead assigned;
    assigned = record;
    EXPECT_TRUE(assigned.IsValid());
    EXPECT_EQ(3000u, assigned.ImageWidth());
    EXPECT_EQ(2000u, assigned.ImageHeight());
    EXPECT_EQ(3, assigned.ColorMode());

    std::memcpy(&record, HeaderBytes(1).data(), sizeof(record));
    KroZPSFileHead fromValid(record);
    EXPECT_EQ(8, fromValid.Depth());

    fresh.SetImageWidth(0x01020304);
    fresh.SetDepth(16);
    fresh.SetColorMode(4);
    fresh.SetNumberOfChannel(5);
    fresh.SetImageHeight(7);
    EXPECT_EQ(0, std::memcmp(fresh.width, "\x01\x02\x03\x04", 4));
    EXPECT_EQ(16, fresh.Depth());
    EXPECT_EQ(4, fresh.ColorMode());
    EXPECT_EQ(5, fresh.NumberOfChannel());
    EXPECT_EQ(7u, fresh.ImageHeight());
}

TEST(KroZPSFileHead, SectionsArePassedOverBySeeking)
{
    Bytes bytes(1000, 0x5A);
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    KroZPSColorModeData colorMode;
    KroZPSLayerMaskInformation layers;
    EXPECT_EQ(KROZ_OK, colorMode.Read(&storage, 0));
    EXPECT_EQ(0, storage.GetMarker());
    EXPECT_EQ(KROZ_OK, colorMode.Read(&storage, 768));
    EXPECT_EQ(768, storage.GetMarker());
    EXPECT_EQ(KROZ_ERR_FAILED, colorMode.Read(&storage, -1));
    // A declared length beyond the storage is refused, not allocated.
    EXPECT_EQ(KROZ_ERR_FAILED, layers.Read(&storage, 0x7FFFFFFF));
    EXPECT_EQ(KROZ_ERR_FAILED, layers.Read(&storage, 233));
    EXPECT_EQ(768, storage.GetMarker());
    EXPECT_EQ(KROZ_OK, layers.Read(&storage, 232));
    EXPECT_EQ(1000, storage.GetMarker());
}

TEST(KroZPSFileHead, LayerInfoHead)
{
    struct Case {
        Bytes bytes;
        int32_t count;
        int32_t understood;
    } const cases[] = {
        {{0, 0, 0, 0}, 4, 4},
        {{0xFF, 0xFF, 0xFF, 0xF0}, 4, 4},
        {{0, 0, 0, 0x10, 0, 2}, 6, 0},
        {{0, 0, 0, 0x10, 0, 2}, 100, 6},
        {{0, 0, 0}, 3, 0},
    };
    KroZPSLayerInfo info;
    for (auto const& c : cases) {
        EXPECT_EQ(c.understood, info.Read(c.bytes.data(), c.count));
    }
}

TEST(KroZPSFileHead, RealFilesReadToTheirImageData)
{
    if (!CodecsToolAvailable("exiftool")) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    int checked = 0;
    for (std::string const& path : CodecsPsdSamplePaths()) {
        SCOPED_TRACE(path);
        Bytes file = CodecsReadFile(path);
        KroZStorageMemBrowse storage(file.data(), static_cast<uint32_t>(file.size()));
        KroZPSFileHead head;
        ASSERT_EQ(KROZ_OK, head.Read(&storage));
        int exitStatus = 0;
        std::string facts = CodecsRunCommand(
            "exiftool -s3 -NumChannels -ImageHeight -ImageWidth -BitDepth -ColorMode# '" + path + "'", &exitStatus);
        EXPECT_EQ(std::to_string(head.NumberOfChannel()) + "\n" + std::to_string(head.ImageHeight()) + "\n" +
                      std::to_string(head.ImageWidth()) + "\n" + std::to_string(head.Depth()) + "\n" +
                      std::to_string(head.ColorMode()) + "\n",
                  facts);

        KroZPSColorModeData colorMode;
        KroZPSLayerMaskInformation layers;
        uint8_t word[4];
        for (int section = 0; section < 3; ++section) {
            int32_t count = 4;
            ASSERT_EQ(KROZ_OK, storage.Read(word, count));
            int32_t const length = static_cast<int32_t>(KroZEndianBig::GetDWORD(word));
            ASSERT_EQ(KROZ_OK, section == 2 ? layers.Read(&storage, length) : colorMode.Read(&storage, length));
        }
        // What follows is the compression word of the merged image: raw or run-length packed.
        int32_t count = 2;
        ASSERT_EQ(KROZ_OK, storage.Read(word, count));
        EXPECT_LE(KroZEndianBig::GetWORD(word), 1);
        ++checked;
    }
    if (checked == 0) {
        GTEST_SKIP() << "no sample files";
    }
}

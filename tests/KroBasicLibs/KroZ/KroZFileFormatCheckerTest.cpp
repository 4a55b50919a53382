#include "KroZFileFormatChecker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "KroZStorageMemory.h"

namespace {

// Recognises "ABCD" followed by a 32-bit little-endian length of the valid data.
class MagicChecker : public KroZFileFormatChecker {
protected:
    KroZFileFormatChecker* VidovaroNewInstanceSelf() override { return new MagicChecker; }
    KroZString VidovaroGetFileExtSelf() const override { return KroZString("ABC"); }
    int32_t VidovaroGetPreCheckBytesSelf() const override { return 4; }
    bool VidovaroPreCheckSelf(unsigned char const* pHead) override { return std::memcmp(pHead, "ABCD", 4) == 0; }
    bool VidovaroCheckSelf(KroZStorage& storage, unsigned long long& validLength) override
    {
        unsigned char head[8];
        int32_t count = 8;
        if (storage.Read(head, count) != 0 || count != 8 || !VidovaroPreCheckSelf(head))
            return false;
        validLength = head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24;
        return true;
    }
};

TEST(KroZFileFormatChecker, TheBaseRecognisesNothing)
{
    KroZFileFormatChecker checker;
    unsigned char bytes[8] = {};
    KroZStorageMemory storage(bytes, sizeof bytes);
    EXPECT_EQ(checker.VidovaroNewInstance(), nullptr);
    EXPECT_STREQ(checker.VidovaroGetFileExt(), "");
    EXPECT_EQ(checker.VidovaroGetPreCheckBytes(), 0);
    EXPECT_FALSE(checker.VidovaroPreCheck(bytes));
    EXPECT_FALSE(checker.VidovaroCheck(storage));
    EXPECT_EQ(checker.m_ValidDataLength, 0u);
}

TEST(KroZFileFormatChecker, DerivedAnswersAndTheKeptLength)
{
    MagicChecker checker;
    std::unique_ptr<KroZFileFormatChecker> fresh(checker.VidovaroNewInstance());
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->VidovaroGetFileExt(), "ABC");
    EXPECT_EQ(fresh->VidovaroGetPreCheckBytes(), 4);

    unsigned char good[] = {'A', 'B', 'C', 'D', 0x10, 0x01, 0, 0};
    unsigned char bad[] = {'A', 'B', 'C', 'X', 0x20, 0, 0, 0};
    EXPECT_TRUE(checker.VidovaroPreCheck(good));
    EXPECT_FALSE(checker.VidovaroPreCheck(bad));
    KroZStorageMemory goodStorage(good, sizeof good), badStorage(bad, sizeof bad);
    EXPECT_TRUE(checker.VidovaroCheck(goodStorage));
    EXPECT_EQ(checker.m_ValidDataLength, 0x110u);
    EXPECT_FALSE(checker.VidovaroCheck(badStorage));
    EXPECT_EQ(checker.m_ValidDataLength, 0x110u);  // a failed check keeps the earlier length
}

} // namespace

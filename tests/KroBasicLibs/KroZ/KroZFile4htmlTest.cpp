#include "KroZFile4html.h"

#include <gtest/gtest.h>

#include "KroZStatus.h"
#include "PlatformFileTempTree.h"

namespace {

TEST(KroZFile4htmlTest, CountsOnlyFilesThatAreOpen)
{
    PlatformFileTempTree tree;
    tree.WriteFile("a", "a");
    tree.WriteFile("b", "b");
    KroZFileSpecify4html specA(tree.Path("a").c_str());
    KroZFileSpecify4html specB(tree.Path("b").c_str());
    KroZFileSpecify4html specMissing(tree.Path("missing").c_str());
    KroZFileSpecify4html specNew(tree.Path("new").c_str());
    const long long before = KroZFile4html::m_sFileOpenCount.GetValue();
    {
        KroZFile4html a(&specA);
        KroZFile4html b(&specB);
        KroZFile4html missing(&specMissing);
        EXPECT_EQ(0, a.Open(KroZFile::EOpenPerm_Read));
        EXPECT_EQ(0, b.Open(KroZFile::EOpenPerm_Read));
        EXPECT_EQ(before + 2, KroZFile4html::m_sFileOpenCount.GetValue());
        EXPECT_GE(KroZFile4html::m_sFileOpenCount.GetPeakValue(), before + 2);
        EXPECT_EQ(0, a.Close());
        EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, a.Close());
        EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, missing.Open(KroZFile::EOpenPerm_Read));
        EXPECT_EQ(0, missing.Open(KroZFile::EOpenPerm_None));
        EXPECT_EQ(0, b.Refresh());
        EXPECT_EQ(before + 1, KroZFile4html::m_sFileOpenCount.GetValue());
        KroZFile4html created(&specNew);
        EXPECT_EQ(0, created.Create(KroZFile::EOpenPerm_ReadWrite));
        EXPECT_EQ(before + 2, KroZFile4html::m_sFileOpenCount.GetValue());
    }
    EXPECT_EQ(before, KroZFile4html::m_sFileOpenCount.GetValue());
}

TEST(KroZFile4htmlTest, SixtyFourBitLengthsAreKeptWhole)
{
    PlatformFileTempTree tree;
    KroZFileSpecify4html spec(tree.Path("big").c_str());
    KroZFile4html file(&spec);
    uint64_t length = 0;
    EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, file.GetLengthINT64U(&length));
    EXPECT_EQ(~uint64_t(0), length);
    ASSERT_EQ(0, file.CreateOpen(KroZFile::EOpenPerm_ReadWrite));
    const uint64_t big = (uint64_t(1) << 32) + 16;
    EXPECT_EQ(0, file.SetLengthINT64U(big));
    EXPECT_EQ(0, file.GetLengthINT64U(&length));
    EXPECT_EQ(big, length);
}

} // namespace

#include "KroZImageFileIOLayerInfo.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Info = KroZImageFileIOLayerInfo;

TEST(KroZImageFileIOLayerInfoTest, ImageSizes)
{
    Info info;
    int32_t w = 7;
    int32_t h = 7;
    EXPECT_EQ(0, info.GetImageSize(&w, &h, -1)) << "the default size needs no count";
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, info.SetImageSize(640, 480, -1));
    EXPECT_EQ(Info::kErrSize, info.GetImageSize(&w, &h, 0));
    EXPECT_EQ(0, info.SetImageSizeCount(3));
    EXPECT_EQ(Info::kErrSize, info.GetImageSize(&w, &h, 3));
    EXPECT_EQ(0, info.GetImageSize(&w, &h, 2));
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    EXPECT_EQ(0, info.SetImageSize(100, 50, 1));
    EXPECT_EQ(Info::kErrSize, info.SetImageSize(1, 1, -2));
    EXPECT_EQ(0, info.GetImageSize(&w, nullptr, 1));
    EXPECT_EQ(100, w);
    EXPECT_EQ(0, info.GetImageSize(&w, &h, -1));
    EXPECT_EQ(480, h);
    EXPECT_EQ(Info::kErrSize, info.SetImageSizeCount(-1));
    EXPECT_EQ(3, info.GetImageSizeCount());
}

TEST(KroZImageFileIOLayerInfoTest, InformationBlocks)
{
    Info info;
    const uint32_t value = 0xA1B2C3D4;
    EXPECT_EQ(0, info.SetMiscInfo(2, &value, 4));
    uint32_t back = 0;
    EXPECT_EQ(4, info.GetMiscInfoBufSize(2));
    EXPECT_EQ(0, info.GetMiscInfo(2, &back));
    EXPECT_EQ(value, back);
    EXPECT_EQ(Info::kErrSize, info.GetMiscInfo(2, nullptr));
    struct Case {
        int32_t index;
        int16_t status;
    } const cases[] = {{-1, Info::kErrBlock}, {20, Info::kErrBlock}, {19, 0}, {0, 0}};
    for (Case const& c : cases)
        EXPECT_EQ(c.status, info.SetMiscInfo(c.index, "ab", 2)) << c.index;
    EXPECT_EQ(0, info.GetMiscInfoBufSize(20));
    EXPECT_EQ(0, info.SetMiscInfo(2, nullptr, 12));
    EXPECT_EQ(12, info.GetMiscInfoBufSize(2)) << "the length is recorded without bytes";
    EXPECT_EQ(Info::kErrBlock, info.GetMiscInfo(2, &back));
    EXPECT_EQ(Info::kErrBlock, info.GetMiscInfo(5, &back)) << "never set";
}

TEST(KroZImageFileIOLayerInfoTest, Records)
{
    Info info;
    CPsdLayerInfo psd;
    CTrpLayerInfo2 trp{{1, 2, 3, 4, 5, 6, -7}, 8};
    CTrpLayerInfo2 out{{9, 9, 9, 9, 9, 9, 9}, 9};
    const CTrpLayerInfo2 untouched = out;
    EXPECT_EQ(Info::kErrNoRecord, info.GetPsdInfo(&psd));
    EXPECT_EQ(Info::kErrNoRecord, info.GetTrpInfo(&out));
    EXPECT_EQ(untouched, out);
    EXPECT_EQ(0, info.SetTrpInfo(trp));
    EXPECT_EQ(0, info.GetTrpInfo(&out));
    EXPECT_EQ(trp, out);
    EXPECT_EQ(0, info.SetPsdInfo(psd));
    EXPECT_EQ(0, info.GetPsdInfo(&psd));
    EXPECT_EQ(0, info.SetPCDRotate90(3));
    EXPECT_EQ(3, info.GetPCDRotate90());
    info.Init();
    EXPECT_EQ(Info::kErrNoRecord, info.GetTrpInfo(&out));
    EXPECT_EQ(0, info.GetPCDRotate90());
}

Info MakeSource()
{
    Info info;
    info.SetLayerOffset(10, 20);
    info.SetImageSizeCount(2);
    info.SetImageSize(300, 200, 0);
    info.SetImageSize(150, 100, 1);
    info.SetImageSize(64, 48, -1);
    info.SetMiscInfo(2, "abcd", 4);
    info.SetTrpInfo(CTrpLayerInfo2{{1, 1, 1, 1, 1, 1, 1}, 1});
    info.SetPCDRotate90(1);
    return info;
}

TEST(KroZImageFileIOLayerInfoTest, CopiesAreDeep)
{
    Info source = MakeSource();
    std::unique_ptr<Info> dup(source.Dup());
    source.SetMiscInfo(2, "zzzz", 4);
    source.SetImageSize(1, 1, 0);
    char block[4];
    ASSERT_EQ(0, dup->GetMiscInfo(2, block));
    EXPECT_EQ(0, std::memcmp("abcd", block, 4));
    int32_t w = 0;
    int32_t h = 0;
    dup->GetImageSize(&w, &h, 0);
    EXPECT_EQ(300, w);
    dup->GetImageSize(&w, &h, -1);
    EXPECT_EQ(64, w);
    EXPECT_EQ(1, dup->GetPCDRotate90());
    EXPECT_EQ(0, dup->GetTrpInfo(nullptr));
}

// Assignment copies the offset, the sizes and the blocks with bytes, and nothing else.
TEST(KroZImageFileIOLayerInfoTest, AssignmentKeepsTheTargetsOwnFields)
{
    const Info source = MakeSource();
    Info target;
    target.SetPCDRotate90(2);
    target.SetPsdInfo(CPsdLayerInfo{});
    target.SetMiscInfo(7, "keep", 4);
    target.SetImageSize(5, 5, -1);
    target = source;
    int32_t x = 0;
    int32_t y = 0;
    target.GetLayerOffset(&x, &y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_EQ(0, target.GetImageSize(&w, &h, 1));
    EXPECT_EQ(150, w);
    target.GetImageSize(&w, &h, -1);
    EXPECT_EQ(5, w) << "the default size stays";
    EXPECT_EQ(2, target.GetPCDRotate90());
    EXPECT_EQ(0, target.GetPsdInfo(nullptr));
    EXPECT_EQ(Info::kErrNoRecord, target.GetTrpInfo(nullptr));
    char block[4];
    EXPECT_EQ(0, target.GetMiscInfo(7, block));
    EXPECT_EQ(0, target.GetMiscInfo(2, block));
    EXPECT_EQ(0, std::memcmp("abcd", block, 4));
}

}  // namespace

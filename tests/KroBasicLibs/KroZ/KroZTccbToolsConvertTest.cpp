#include "KroZTccbTools.h"

#include <gtest/gtest.h>

#include "KroZColorConvert.h"
#include "KroZTccbToolsTestSupport.h"

using namespace toolstest;
using tccbtest::Store;

namespace {

struct XchgCase {
    const char* name;
    int sel[4];
    unsigned char bScale;
    uint32_t pixel, other, expected;
};

} // namespace

TEST(KroZTccbToolsConvert, XchgChannelDataSelectors)
{
    const XchgCase cases[] = {
        {"opaque", {-100, -100, -100, 255}, 0, Word(1, 2, 3, 4), 0, Word(1, 2, 3, 255)},
        {"swap 0 and 2", {-97, -98, -99, -100}, 0, Word(1, 2, 3, 4), 0, Word(3, 2, 1, 4)},
        {"scaled alpha 255", {-100, -100, -100, 128}, 1, Word(1, 2, 3, 255), 0, Word(1, 2, 3, 128)},
        {"scaled alpha 1", {-100, -100, -100, 128}, 1, Word(1, 2, 3, 1), 0, Word(1, 2, 3, 0)},
        {"inverted", {-95, -94, -93, -92}, 0, Word(0, 10, 255, 100), 0, Word(255, 245, 0, 155)},
        {"other", {-91, -90, -87, -88}, 0, Word(1, 2, 3, 4), Word(50, 60, 70, 80), Word(50, 60, 205, 80)},
        {"other inverted", {-86, -85, -84, -100}, 0, Word(1, 2, 3, 4), Word(50, 60, 70, 80), Word(195, 185, 175, 4)},
        {"max of green and red, constants", {-83, 300, -1, -100}, 0, Word(1, 9, 3, 4), 0, Word(9, 44, 255, 4)},
    };
    for (const XchgCase& c : cases) {
        Store store(8 << 20, kBlockBytes);
        KroZTccb* t = store.New(4);
        KroZTccb* other = store.New(4);
        Write(*t, KroZRect(30, 30, 36, 33), Pixels(18, c.pixel));
        Write(*other, KroZRect(0, 0, 6, 3), Pixels(18, c.other));
        KroZRect otherRect(0, 0, 6, 3);
        ASSERT_EQ(KroZTccbTools::XchgChannelData(t, KroZRect(30, 30, 36, 33), c.sel[0], c.sel[1], c.sel[2], c.sel[3],
                                                 other, &otherRect, c.bScale),
                  0)
            << c.name;
        EXPECT_EQ(Read(*t, KroZRect(30, 30, 36, 33)), Pixels(18, c.expected)) << c.name;
        EXPECT_EQ(At(*t, 36, 30), 0u) << c.name;
    }
}

TEST(KroZTccbToolsConvert, XchgChannelDataOtherRectOfAnotherSizeIsIgnored)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    KroZTccb* other = store.New(4);
    Write(*other, KroZRect(0, 0, 40, 40), Numbered(KroZRect(0, 0, 40, 40)));
    KroZRect wrongSize(0, 0, 3, 3);
    ASSERT_EQ(KroZTccbTools::XchgChannelData(t, KroZRect(10, 20, 12, 21), -91, -90, -89, -88, other, &wrongSize, 0), 0);
    EXPECT_EQ(Read(*t, KroZRect(10, 20, 12, 21)), Numbered(KroZRect(10, 20, 12, 21)));
}

TEST(KroZTccbToolsConvert, XchgChannelDataRefusesWrongImages)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    KroZTccb* eight = store.New(8);
    const KroZRect r(0, 0, 4, 4);
    EXPECT_EQ(KroZTccbTools::XchgChannelData(nullptr, r, -100, -100, -100, 255, nullptr, nullptr, 0), -1);
    EXPECT_EQ(KroZTccbTools::XchgChannelData(eight, r, -100, -100, -100, 255, nullptr, nullptr, 0), -1);
    EXPECT_EQ(KroZTccbTools::XchgChannelData(t, r, -91, -100, -100, 255, eight, nullptr, 0), -1);
    EXPECT_EQ(KroZTccbTools::XchgChannelData(t, r, -100, -100, -84, 255, nullptr, nullptr, 0), -1);
    EXPECT_EQ(t->GetBlockNumber(0, 0), -1);
}

TEST(KroZTccbToolsConvert, MakeRGBPixelBufferPacksRedGreenBlue)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* t = store.New(4);
    Write(*t, KroZRect(40, 0, 42, 1), {Word(10, 20, 30, 255), Word(1, 2, 3, 0)});
    KroZBuffer<unsigned char> buffer;
    const KroZRect r(40, 0, 42, 1);
    ASSERT_EQ(KroZTccbTools::MakeRGBPixelBuffer(t, &buffer, &r), 0);
    ASSERT_EQ(buffer.GetCount(), 6);
    EXPECT_EQ(std::vector<unsigned char>(buffer.GetBuffer(), buffer.GetBuffer() + 6),
              (std::vector<unsigned char>{30, 20, 10, 3, 2, 1}));

    // Null rectangle: the valid rectangle. 8-byte pixels give 16-bit values.
    KroZTccb* wide = store.New(8);
    const _KROZPIXEL64 p{0x0102, 0x0304, 0x0506, 0xFFFF};
    ASSERT_EQ(wide->SetPixel(5, 6, &p), 0);
    ASSERT_EQ(KroZTccbTools::MakeRGBPixelBuffer(wide, &buffer, nullptr), 0);
    ASSERT_EQ(buffer.GetCount(), 6);
    uint16_t rgb[3];
    std::memcpy(rgb, buffer.GetBuffer(), 6);
    EXPECT_EQ(rgb[0], 0x0506);
    EXPECT_EQ(rgb[1], 0x0304);
    EXPECT_EQ(rgb[2], 0x0102);

    KroZTccb* empty = store.New(4);
    EXPECT_EQ(KroZTccbTools::MakeRGBPixelBuffer(empty, &buffer, nullptr), -1);
    EXPECT_EQ(KroZTccbTools::MakeRGBPixelBuffer(store.New(2), &buffer, &r), -1);
    const KroZRect huge(0, 0, 70000, 70000);
    EXPECT_EQ(KroZTccbTools::MakeRGBPixelBuffer(t, &buffer, &huge), -1) << "a size that wraps is refused";
}


// 8-byte blocks are 32 x 16 pixels and 4-byte blocks 32 x 32 here, so whole blocks of both differ.
TEST(KroZTccbToolsConvert, Convert64to32ReportsWholeBlocksOfBothImages)
{
    Store store(8 << 20, kBlockBytes);
    KroZTccb* src = store.New(8);
    KroZTccb* dst = store.New(4);
    FillWide(*src, KroZRect(30, 14, 36, 20));
    KroZColorConvert convert = GammaScale();
    KroZRect covered;
    ASSERT_EQ(KroZTccbTools::Convert64to32(dst, src, KroZRect(33, 17, 34, 18), &convert, &covered), 0);
    EXPECT_TRUE(SameRect(covered, KroZRect(32, 0, 64, 32)));
    for (const KroZPoint p : {KroZPoint(33, 17), KroZPoint(32, 14), KroZPoint(35, 19)})
        EXPECT_EQ(At(*dst, p.x, p.y), Word(convert.ConvertTo32(Wide(p.x, p.y))));
    EXPECT_EQ(At(*dst, 31, 17), 0u) << "left of the covered blocks";

    KroZRect exact;
    ASSERT_EQ(KroZTccbTools::Convert64to32(dst, src, KroZRect(30, 14, 31, 15), &convert, nullptr), 0);
    EXPECT_EQ(At(*dst, 30, 14), Word(convert.ConvertTo32(Wide(30, 14))));
    EXPECT_EQ(KroZTccbTools::Convert64to32(src, dst, KroZRect(0, 0, 1, 1), &convert, &exact), -1);
    EXPECT_EQ(KroZTccbTools::Convert64to32(dst, src, KroZRect(5, 5, 5, 5), &convert, &exact), -1);
}

#include "KroYBase.h"

#include "KroYWinFunctions.h"
#include "StringsTextFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(KroYBase, IntArraysRepeatTheLastItem)
{
    struct Case {
        const char* text;
        int count;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"1, 2 ,x,4", 4, {1, 2, 0, 4}},
        {"7", 3, {7, 7, 7}},
        {"10,20", 4, {10, 20, 20, 20}},
        {"", 2, {0, 0}},
        {"-5,+6", 2, {-5, 6}},
    };
    for (const Case& c : cases) {
        std::vector<int> out(size_t(c.count), 99);
        KroYBase::Str2IntArray(KroZString(c.text), out.data(), c.count);
        EXPECT_EQ(out, c.values) << c.text;
    }
    int untouched = 99;
    KroYBase::Str2IntArray(KroZString("1"), &untouched, 0);
    EXPECT_EQ(untouched, 99);
}

TEST(KroYBase, RectanglesPointsAndSizes)
{
    const CRect rect = KroYBase::Str2Rect(KroZString("10,20,30,40"));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 40);
    const CRect empty = KroYBase::Str2Rect(KroZString(""));
    EXPECT_EQ(empty.left | empty.top | empty.right | empty.bottom, 0);
    const CPoint point = KroYBase::Str2Point(KroZString("3,-4"));
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, -4);
    const CSize size = KroYBase::Str2Size(KroZString("640,480"));
    EXPECT_EQ(size.cx, 640);
    EXPECT_EQ(size.cy, 480);
}

TEST(KroYBase, HexBinaryAndDigits)
{
    struct Case {
        const char* text;
        uint32_t hex;
        uint32_t bin;
    };
    const Case cases[] = {
        {"0x1a", 26, 0}, {"0X1A", 26, 0}, {"1A", 0, 0}, {"0x", 0, 0}, {"0x1G", 0, 0},
        {"0x100000001", 1, 0}, {"0b101", 0, 5}, {"0B11", 0, 3}, {"0b102", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KroYBase::Str2Hex(KroZString(c.text)), c.hex) << c.text;
        EXPECT_EQ(KroYBase::Str2Bin(KroZString(c.text)), c.bin) << c.text;
    }
    EXPECT_EQ(KroYBase::xchg('f'), 15);
    EXPECT_EQ(KroYBase::xchg('A'), 10);
    EXPECT_EQ(KroYBase::xchg('7'), 7);
    EXPECT_EQ(KroYBase::xchg('g'), -1);
}

TEST(KroYBase, ExtensionsAndBaseNames)
{
    EXPECT_TRUE(KroYBase::CmpExt("photo.KMF", ".kmf", static_cast<const char*>(nullptr)));
    EXPECT_TRUE(KroYBase::CmpExt("layer.khf", ".kmf", ".khf", static_cast<const char*>(nullptr)));
    EXPECT_FALSE(KroYBase::CmpExt("photo", ".kmf", static_cast<const char*>(nullptr)));
    EXPECT_FALSE(KroYBase::CmpExt("dir.kmf/photo", ".kmf", static_cast<const char*>(nullptr)));
    EXPECT_FALSE(KroYBase::CmpExt(nullptr, ".kmf", static_cast<const char*>(nullptr)));

    EXPECT_STREQ(KroYBase::BaseName("a/b\\c"), "c");
    EXPECT_STREQ(KroYBase::BaseName("plain"), "plain");
    EXPECT_STREQ(KroYBase::BaseName("dir/"), "");
    EXPECT_EQ(KroYBase::BaseName(static_cast<const char*>(nullptr)), nullptr);
    char writable[] = "x/y";
    EXPECT_EQ(KroYBase::BaseName(writable), writable + 2);
}

TEST(KroYBase, BaseNameStepsOverShiftJisTrailBytesOnlyInShiftJisText)
{
    // 0x95 0x5C is one two-byte character whose second byte equals '\'.
    const char* path = "a/\x95\x5C" "b";
    const strings_test::PinnedDefaultCodePage pinned(KroZStringTypeDefine::CODEPAGE_SHIFT_JIS);
    EXPECT_EQ(KroYBase::BaseName(path), path + 2);
    KroZString::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
    // "ā/b" in UTF-8: 0xC4 0x81 '/' 'b'; 0x81 is no lead byte here.
    const char* utf8 = "\xC4\x81/b";
    EXPECT_EQ(KroYBase::BaseName(utf8), utf8 + 3);
}

TEST(KroYBase, ExpandPrefixDoublesAmpersands)
{
    KroZString text("&&");
    KroYBase::ExpandPrefix(&text);
    EXPECT_STREQ(text, "&&&&");
    KroZString plain("no prefix");
    KroYBase::ExpandPrefix(&plain);
    EXPECT_STREQ(plain, "no prefix");
    KroYBase::ExpandPrefix(nullptr);
}

TEST(KroYBase, TimerMovesInWholeMilliseconds)
{
    for (unsigned char mode : {0, 2, 4, 16, 200}) {
        EXPECT_EQ(KroYBase::StartTimer(mode), 1);
        char out[32] = "kept";
        const int elapsed = KroYBase::EndTimer(out, nullptr);
        EXPECT_GE(elapsed, 0);
        EXPECT_EQ(elapsed % 1000, 0);
        EXPECT_STREQ(out, "kept");
    }
}

void ExpectRect(const CRect& rect, int left, int top, int right, int bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

TEST(KroYBase, AspectFitting)
{
    const CRect aspect(0, 0, 4, 3);
    const CRect square(0, 0, 100, 100);
    ExpectRect(KroYBase::GetMinOutsideRect(aspect, square), -16, 0, 117, 100);
    ExpectRect(KroYBase::GetMaxInsideRect(aspect, square), 0, 12, 100, 87);
    ExpectRect(KroYBase::GetMinOutsideRect(4, 3, square), -16, 0, 117, 100);
    ExpectRect(KroYBase::GetMaxInsideRect(CSize(4, 3), CSize(100, 100)), 0, 12, 100, 87);
    ExpectRect(KroYBase::GetMinOutsideRect(3, 4, CSize(100, 100)), 0, -16, 100, 117);
    ExpectRect(KroYBase::GetMaxInsideRect(3, 4, square), 12, 0, 87, 100);
    ExpectRect(KroYBase::GetMinOutsideRect(CRect(0, 0, 2, 2), CRect(5, 5, 15, 15)), 5, 5, 15, 15);
    ExpectRect(KroYBase::GetMaxInsideRect(CRect(0, 0, 0, 3), square), 0, 0, 0, 0);
    ExpectRect(KroYBase::GetMaxInsideRect(CRect(0, 0, 1, 1000000000), CRect(0, 0, 100, 0)), 50, 0, 50, 0);
    ExpectRect(KroYBase::GetCenteringRect(CSize(10, 10), CSize(15, 15)), 2, 2, 12, 12);
    ExpectRect(KroYBase::GetCenteringRect(CSize(15, 15), CSize(10, 10)), -2, -2, 13, 13);
}

class RecordingDrawer : public KroYBaseTextDrawer {
public:
    int MeasureText(CDC*, const KroZString& text, int height, const KroZString&) override
    {
        return text.GetLength() * height;
    }
    void DrawText(CDC*, const KroYBaseTextRequest& request) override { m_Requests.push_back(request); }
    std::vector<KroYBaseTextRequest> m_Requests;
};

TEST(KroYBase, TextGoesThroughTheRegisteredDrawerOnly)
{
    EXPECT_EQ(KroYBase::GetTextWidth(nullptr, KroZString("abc"), 10, KroZString("face")), -1);
    KroYBase::StringOut(nullptr, 1, 2, "nothing", 0, 10, 400, 1, "face", 0, -1);

    RecordingDrawer drawer;
    EXPECT_EQ(KroYBase::SetTextDrawer(&drawer), nullptr);
    EXPECT_EQ(KroYBase::GetTextWidth(nullptr, KroZString("abc"), 10, KroZString("face")), 30);
    KroYBase::StringOut(nullptr, CRect(0, 0, 50, 20), "rect", 0x0000FF, 12, 700, 2, 0x25, "face", 0xFF000000u, 128);
    KroYBase::StringOut(nullptr, 3, 4, CRect(0, 0, 9, 9), "ext", 0, 12, 400, 1, 0x4, "face", 0x123456, -1);
    KroYBase::StringOut(nullptr, 5, 6, "point", 0, 12, 400, 1, "face", 0x123456, -1);
    EXPECT_EQ(KroYBase::SetTextDrawer(nullptr), &drawer);

    ASSERT_EQ(drawer.m_Requests.size(), 3u);
    EXPECT_EQ(drawer.m_Requests[0].form, KroYBaseTextRequest::FORM_RECT);
    EXPECT_EQ(drawer.m_Requests[0].backgroundColor, GetSysColor(15));
    EXPECT_EQ(drawer.m_Requests[0].flags, 0x25u);
    EXPECT_EQ(drawer.m_Requests[0].characterSet, 128);
    EXPECT_EQ(drawer.m_Requests[1].form, KroYBaseTextRequest::FORM_EXT);
    EXPECT_EQ(drawer.m_Requests[1].x, 3);
    EXPECT_EQ(drawer.m_Requests[1].backgroundColor, 0x123456u);
    EXPECT_EQ(drawer.m_Requests[2].form, KroYBaseTextRequest::FORM_POINT);
    EXPECT_STREQ(drawer.m_Requests[2].text, "point");
}

TEST(KroYBase, ColourSwapInPaddedRows)
{
    // Two rows of two pixels: 6 bytes of pixels padded to 8.
    std::vector<unsigned char> bitmap(sizeof(BITMAPINFOHEADER) + 16, 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bitmap.data());
    header->biWidth = 2;
    header->biHeight = 2;
    unsigned char* bits = bitmap.data() + sizeof(BITMAPINFOHEADER);
    // Pixel (0,0) and (1,1) hold blue 0x10, green 0x20, red 0x30; padding bytes look the same.
    const unsigned char match[3] = {0x10, 0x20, 0x30};
    std::copy(match, match + 3, bits);
    std::copy(match, match + 3, bits + 8 + 3);
    bits[6] = 0x10;
    bits[7] = 0x20;
    EXPECT_EQ(KroYBase::XchgDIBwSysColor(bitmap.data(), 0x302010u, 0x0000FFu), 1);
    EXPECT_EQ((std::vector<unsigned char>(bits, bits + 3)), (std::vector<unsigned char>{0, 0, 0xFF}));
    EXPECT_EQ((std::vector<unsigned char>(bits + 11, bits + 14)), (std::vector<unsigned char>{0, 0, 0xFF}));
    EXPECT_EQ(bits[6], 0x10);
    EXPECT_EQ(bits[3], 0);

    header->biHeight = 0;
    EXPECT_EQ(KroYBase::XchgDIBwSysColor(header, bits, 0, 0x0000FFu), 1);
    EXPECT_EQ(KroYBase::XchgDIBwSysColor(nullptr, bits, 0, 0), 0);
    EXPECT_EQ(KroYBase::XchgDIBwSysColor(header, nullptr, 0, 0), 0);
    EXPECT_EQ(KroYBase::IsWindowsNT(), 0);
}

} // namespace

#include "tTextConvert.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Pins the system text encoding for one test.
class SystemEncoding {
public:
    explicit SystemEncoding(TextEncoding encoding) : m_Previous(CFStringGetSystemEncoding()) { SetSystemTextEncoding(encoding); }
    ~SystemEncoding() { SetSystemTextEncoding(m_Previous); }

private:
    TextEncoding m_Previous;
};

} // namespace

TEST(tTextConvert, UTF8AndFileNamesRoundTripOutsideTheBasicPlane)
{
    tTextConvert convert;
    const std::string samples[] = {"photo.jpg", "写真\xF0\x9F\x93\xB7", "\xF0\xA0\x80\x8B", std::string(255, 'n')};
    for (const std::string& text : samples) {
        HFSUniStr255 name;
        convert.UTF8StringToHFSUniStr255(text, name);
        std::string back;
        EXPECT_EQ(convert.HFSUniStr255ToUTF8String(name, back), 0);
        EXPECT_EQ(back, text);
    }
    HFSUniStr255 name;
    convert.UTF8StringToHFSUniStr255(std::string(255, 'n'), name);
    EXPECT_EQ(name.length, 255);  // counted in units, not bytes
    convert.UTF8StringToHFSUniStr255("\xF0\x9F\x93\xB7", name);
    EXPECT_EQ(name.length, 2);
}

TEST(tTextConvert, NamesThatDoNotFitComeOutEmptyNotCut)
{
    tTextConvert convert;
    HFSUniStr255 name;
    convert.UTF8StringToHFSUniStr255(std::string(256, 'n'), name);
    EXPECT_EQ(name.length, 0);
    convert.UTF8StringToHFSUniStr255("bad\xFF", name);
    EXPECT_EQ(name.length, 0);
}

TEST(tTextConvert, SystemTextConversionsGrowAndRoundTrip)
{
    SystemEncoding pinned(kTextEncodingDOSJapanese);
    tTextConvert convert;
    const std::string utf8 = "日本語のテキスト";
    std::string sjis;
    ASSERT_EQ(convert.UTF8StringToText(utf8, sjis), 0);
    EXPECT_EQ(sjis.size(), 16u);
    std::string back;
    ASSERT_EQ(convert.TextToUTF8String(sjis.c_str(), back), 0);
    EXPECT_EQ(back, utf8);
    std::string inPlace = sjis;
    ASSERT_EQ(convert.TextToUTF8String(inPlace), 0);
    EXPECT_EQ(inPlace, utf8);
    ASSERT_EQ(convert.UTF8StringToText(inPlace), 0);
    EXPECT_EQ(inPlace, sjis);
    HFSUniStr255 name;
    convert.UTF8StringToHFSUniStr255(utf8, name);
    std::string fromName;
    EXPECT_EQ(convert.HFSUniStr255ToText(name, fromName), 0);
    EXPECT_EQ(fromName, sjis);
    std::string unchanged = "kept";
    EXPECT_NE(convert.UTF8StringToText("\xF0\x9F\x93\xB7", unchanged), 0);  // no such character in CP932
}

TEST(tTextConvert, PascalTextKeepsTheFirst255Bytes)
{
    tTextConvert convert;
    Str255 pascal;
    EXPECT_EQ(convert.UTF8StringToPascalText(std::string(300, 'p'), pascal), 0);
    EXPECT_EQ(pascal[0], 255);
    std::string back;
    EXPECT_EQ(convert.PascalTextToUTF8String(pascal, back), 0);
    EXPECT_EQ(back, std::string(255, 'p'));
    HFSUniStr255 name;
    EXPECT_EQ(convert.PascalTextToHFSUniStr255(pascal, name), 0);
    EXPECT_EQ(name.length, 255);
    EXPECT_NE(convert.UTF8StringToPascalText("bad\xFF", pascal), 0);
    EXPECT_EQ(pascal[0], 0);
}

TEST(tTextConvert, CoreFoundationStrings)
{
    tTextConvert convert;
    CFStringRef string = nullptr;
    EXPECT_EQ(convert.UTF8StringToCFString("\xF0\x9F\x93\xB7 x", string), 0);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(CFStringGetLength(string), 4);
    std::string back;
    EXPECT_EQ(convert.CFStringToUTF8String(string, back), 0);
    EXPECT_EQ(back, "\xF0\x9F\x93\xB7 x");
    CFRelease(string);
    EXPECT_EQ(convert.UTF8StringToCFString("bad\xFF", string), 0);
    EXPECT_EQ(string, nullptr);
    std::string untouched = "kept";
    EXPECT_EQ(convert.CFStringToUTF8String(nullptr, untouched), 1);
    EXPECT_EQ(untouched, "kept");
}

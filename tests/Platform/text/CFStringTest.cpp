#include "CFString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CFStringTest, MadeFromValidBytesOnly)
{
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "日本 abc", kCFStringEncodingUTF8);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(CFStringGetLength(string), 6);
    EXPECT_EQ(CFStringGetCharactersPtr(string)[0], 0x65E5);
    CFRelease(string);

    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xC3\x28", kCFStringEncodingUTF8), nullptr);
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, nullptr, kCFStringEncodingUTF8), nullptr);

    CFStringRef empty = CFStringCreateWithCString(kCFAllocatorDefault, "", kCFStringEncodingUTF8);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CFStringGetLength(empty), 0);
    CFRelease(empty);
}

TEST(CFStringTest, GetCStringRefusesWhatDoesNotFitOrCannotBeRepresented)
{
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "表示", kCFStringEncodingUTF8);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(CFStringGetCString(string, buffer, 6, kCFStringEncodingUTF8));  // needs 7
    EXPECT_TRUE(CFStringGetCString(string, buffer, 7, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "表示");
    EXPECT_TRUE(CFStringGetCString(string, buffer, sizeof buffer, kTextEncodingDOSJapanese));
    EXPECT_STREQ(buffer, "\x95\x5C\x8E\xA6");
    EXPECT_FALSE(CFStringGetCString(string, buffer, sizeof buffer, kTextEncodingWindowsLatin1));
    EXPECT_FALSE(CFStringGetCString(nullptr, buffer, sizeof buffer, kCFStringEncodingUTF8));
    CFRelease(string);
}

TEST(CFStringTest, RetainKeepsTheStringUntilTheLastRelease)
{
    const UniChar units[] = {0x41, 0x42};
    CFStringRef string = CFStringCreateWithCharacters(kCFAllocatorDefault, units, 2);
    EXPECT_EQ(CFRetain(string), string);
    CFRelease(string);
    EXPECT_EQ(CFStringGetLength(string), 2);
    CFRelease(string);
    CFRelease(nullptr);
}

} // namespace

#include "CFStringOperations.h"

#include <gtest/gtest.h>
#include <string>

namespace {

CFStringRef MakeCF(const char* text)
{
    return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
}

std::string Utf8(CFStringRef string)
{
    char buffer[256] = {};
    EXPECT_TRUE(CFStringGetCString(string, buffer, sizeof(buffer), kCFStringEncodingUTF8));
    return buffer;
}

TEST(CFStringOperations, PathComponentsAndExtensions)
{
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
    };
    const Case cases[] = {
        {"/a/b/name.jpg", "name.jpg", "jpg"}, {"name.tar.gz", "name.tar.gz", "gz"}, {".profile", ".profile", ""},
        {"name.", "name.", ""},               {"/a/dir/", "dir", ""},                {"/a/d.x//", "d.x", "x"},
        {"/", "/", ""},                       {"a/.b.c", ".b.c", "c"},
    };
    for (const Case& c : cases) {
        CFStringRef path = MakeCF(c.path);
        CFStringRef last = CFStringCopyLastPathComponent(path);
        CFStringRef extension = CFStringCopyPathExtension(path);
        EXPECT_EQ(c.last, Utf8(last)) << c.path;
        EXPECT_EQ(c.extension, Utf8(extension)) << c.path;
        CFRelease(path);
        CFRelease(last);
        CFRelease(extension);
    }
    EXPECT_EQ(nullptr, CFStringCopyLastPathComponent(nullptr));
    CFStringRef empty = CFStringCreateWithCharacters(nullptr, nullptr, 0);
    CFStringRef last = CFStringCopyLastPathComponent(empty);
    EXPECT_EQ(0, CFStringGetLength(last));
    CFRelease(last);
    CFRelease(empty);
}

TEST(CFStringOperations, CopiesComparisonsPiecesAndJoins)
{
    CFStringRef a = MakeCF("Abc");
    CFStringRef b = MakeCF("abc");
    CFStringRef copy = CFStringCreateCopy(nullptr, a);
    EXPECT_EQ(kCFCompareEqualTo, CFStringCompare(a, copy, 0));
    EXPECT_EQ(kCFCompareLessThan, CFStringCompare(a, b, 0));
    EXPECT_EQ(kCFCompareGreaterThan, CFStringCompare(b, a, 0));
    EXPECT_EQ(kCFCompareLessThan, CFStringCompare(nullptr, a, 0));

    CFStringRef middle = CFStringCreateWithSubstring(nullptr, a, CFRangeMake(1, 2));
    EXPECT_EQ("bc", Utf8(middle));
    EXPECT_EQ(nullptr, CFStringCreateWithSubstring(nullptr, a, CFRangeMake(2, 2)));
    EXPECT_EQ(nullptr, CFStringCreateWithSubstring(nullptr, a, CFRangeMake(-1, 1)));
    CFStringRef joined = CFStringCreateByJoining(a, nullptr);
    EXPECT_EQ("Abc", Utf8(joined));

    CFStringRef path = MakeCF("a//b/");
    const auto pieces = CFStringSplitAtUnit(path, '/');
    ASSERT_EQ(4u, pieces.size());
    EXPECT_TRUE(pieces[1].empty());
    EXPECT_EQ(1u, pieces[2].size());
    for (CFStringRef s : {a, b, copy, middle, joined, path})
        CFRelease(s);
}

} // namespace

#include "CFArray.h"

#include "CFString.h"

#include <gtest/gtest.h>

TEST(CFArray, RetainsWhatItHolds)
{
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, "a", kCFStringEncodingUTF8);
    const void* values[] = {text, text};
    CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, values, 2);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(text->m_retainCount.load(), 3);
    EXPECT_EQ(CFArrayGetCount(array), 2);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 1), text);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 2), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, -1), nullptr);
    CFRelease(array);
    EXPECT_EQ(text->m_retainCount.load(), 1);
    CFRelease(text);
    EXPECT_EQ(CFArrayCreate(kCFAllocatorDefault, nullptr, 1), nullptr);
    EXPECT_EQ(CFArrayGetCount(nullptr), 0);
}

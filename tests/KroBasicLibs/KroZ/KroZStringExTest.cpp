#include "KroZStringEx.h"

#include <gtest/gtest.h>

#include <string>

#include "KroZString.h"

namespace {

TEST(KroZStringExTest, GrowsByItsStep)
{
    KroZStringEx s;
    EXPECT_EQ(s.GetBufferSize(), 0);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_STREQ(static_cast<char const*>(s), "");

    s += "abc";
    EXPECT_EQ(s.GetBufferSize(), 256);
    EXPECT_EQ(s.GetLength(), 3);
    s += std::string(252, 'x').c_str();
    EXPECT_EQ(s.GetBufferSize(), 256);
    s += 'y';
    EXPECT_EQ(s.GetLength(), 256);
    EXPECT_EQ(s.GetBufferSize(), 512);
    EXPECT_EQ(std::string(s), "abc" + std::string(252, 'x') + "y");

    EXPECT_EQ(s.SetBufferExpandStepBytes(0), -1);
    EXPECT_EQ(s.SetBufferExpandStepBytes(-5), -1);
    EXPECT_EQ(s.GetBufferExpandStepBytes(), 256);
    EXPECT_EQ(s.SetBufferExpandStepBytes(10240), 0);
    s += std::string(300, 'z').c_str();
    EXPECT_EQ(s.GetBufferSize(), 10240);
}

TEST(KroZStringExTest, DefaultStepAppliesToLaterStrings)
{
    KroZStringEx before;
    ASSERT_EQ(KroZStringEx::SetDefaultBufferExpandStepBytes(1024), 0);
    KroZStringEx after("x");
    EXPECT_EQ(KroZStringEx::SetDefaultBufferExpandStepBytes(0), -1);
    ASSERT_EQ(KroZStringEx::SetDefaultBufferExpandStepBytes(256), 0);
    EXPECT_EQ(before.GetBufferExpandStepBytes(), 256);
    EXPECT_EQ(after.GetBufferExpandStepBytes(), 1024);
    EXPECT_EQ(after.GetBufferSize(), 1024);
    KroZStringEx copy(after);
    EXPECT_EQ(copy.GetBufferExpandStepBytes(), 1024);
    EXPECT_STREQ(static_cast<char const*>(copy), "x");
    KroZStringEx assigned;
    assigned = after;
    EXPECT_EQ(assigned.GetBufferExpandStepBytes(), 1024);
    EXPECT_EQ(assigned.GetBufferSize(), 1024);
}

TEST(KroZStringExTest, OwnTextMayBeAppendedOrAssigned)
{
    for (size_t length : {3u, 200u, 255u, 256u}) {
        const std::string text(length, 's');
        KroZStringEx s(text.c_str());
        s += static_cast<char const*>(s);
        EXPECT_EQ(std::string(s), text + text);
        s = static_cast<char const*>(s) + 1;
        EXPECT_EQ(std::string(s), (text + text).substr(1));
        KroZStringEx& alias = s;
        s = alias;
        EXPECT_EQ(std::string(s), (text + text).substr(1));
    }
}

TEST(KroZStringExTest, NulCharacterCountsButEndsTheText)
{
    KroZStringEx s("ab");
    s += '\0';
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_STREQ(static_cast<char const*>(s), "ab");
    KroZStringEx fromEngine(KroZString("abc"));
    EXPECT_EQ(fromEngine.GetLength(), 3);
    EXPECT_EQ(fromEngine.GetBufferExpandStepBytes(), 256);
    EXPECT_STREQ(static_cast<char const*>(fromEngine), "abc");
}

} // namespace

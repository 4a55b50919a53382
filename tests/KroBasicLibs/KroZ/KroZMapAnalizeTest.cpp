#include "KroZMapAnalize.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, std::string>> Regions(const KroZMapAnalize& map)
{
    std::vector<std::pair<int, std::string>> out;
    for (int i = 0; i < map.GetNum(); ++i)
        out.emplace_back(map.Get(i)->m_Value.m_nOffset, static_cast<const char*>(map.Get(i)->m_Value.m_Name));
    return out;
}

TEST(KroZMapAnalizeTest, KeepsStartOrderAndAdditionOrderForEqualStarts)
{
    KroZMapAnalize map;
    ASSERT_EQ(map.AddMap(100, 8, "first"), 0);
    ASSERT_EQ(map.AddMap(20, 4, "low"), 0);
    ASSERT_EQ(map.AddMap(100, 16, "second"), 0);
    ASSERT_EQ(map.AddMap(-5, 1, nullptr), 0);
    ASSERT_EQ(map.AddMap(50, 1, "mid"), 0);
    const std::vector<std::pair<int, std::string>> want{
        {-5, ""}, {20, "low"}, {50, "mid"}, {100, "first"}, {100, "second"}};
    EXPECT_EQ(Regions(map), want);
    EXPECT_EQ(map.Get(4)->m_Value.m_nLength, 16);
}

TEST(KroZMapAnalizeTest, DelMapMatchesOffsetAndLength)
{
    KroZMapAnalize map;
    EXPECT_EQ(map.DelMap(100, -1), -1);
    map.AddMap(100, 8, "a");
    map.AddMap(100, 16, "b");
    map.AddMap(200, 8, "c");
    EXPECT_EQ(map.DelMap(100, 4), -1);
    ASSERT_EQ(map.DelMap(100, 16), 0);
    EXPECT_EQ(Regions(map), (std::vector<std::pair<int, std::string>>{{100, "a"}, {200, "c"}}));
    ASSERT_EQ(map.DelMap(100, -1), 0);
    EXPECT_EQ(Regions(map), (std::vector<std::pair<int, std::string>>{{200, "c"}}));
    EXPECT_EQ(map.DelMap(100, -1), -1);
}

TEST(KroZMapAnalizeTest, LongNamesAreKeptWhole)
{
    const std::string name(300, 'n');
    KroZMapAnalize map;
    map.AddMap(0, 1, name.c_str());
    EXPECT_EQ(std::string(static_cast<const char*>(map.Get(0)->m_Value.m_Name)), name);
}

}  // namespace

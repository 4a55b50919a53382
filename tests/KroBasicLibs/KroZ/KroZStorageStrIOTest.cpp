#include "KroZStorageStrIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KroZString.h"
#include "StorageTestSupport.h"

namespace {

std::vector<uint8_t> Of(std::string const& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<std::string> AllLines(KroZStorageStrIO& io)
{
    std::vector<std::string> lines;
    KroZString line;
    while (io.GetString(line) == 1) {
        lines.emplace_back(static_cast<char const*>(line));
    }
    return lines;
}

TEST(KroZStorageStrIOTest, DeliversNonEmptyLinesWhateverTheirEnds)
{
    struct Case {
        std::string data;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"\r\n\r\nabc\r\ndef", {"abc", "def"}},
        {"a\rb\nc\r\nd\n", {"a", "b", "c", "d"}},
        {std::string("x\0y", 3), {"x", "y"}},
        {"\n\n\r", {}},
        {"", {}},
        {std::string(40, 'L') + "\nz", {std::string(40, 'L'), "z"}},
    };
    for (int32_t sizeKiB : {-1, 0, 1}) {
        for (Case const& c : cases) {
            StorageProbe wrapped(Of(c.data));
            KroZStorageStrIO io(&wrapped, sizeKiB, 0);
            EXPECT_EQ(AllLines(io), c.lines) << sizeKiB;
        }
    }
}

TEST(KroZStorageStrIOTest, LeavesItsStorageBehindTheLastLineRead)
{
    StorageProbe wrapped(Of("\r\n\r\nabc\r\ndef"));
    {
        KroZStorageStrIO io(&wrapped, 1, 0);
        KroZString line;
        ASSERT_EQ(io.GetString(line), 1);
        EXPECT_EQ(io.GetType(), 1);
    }
    EXPECT_EQ(wrapped.GetMarker(), 8);

    bool destroyed = false;
    {
        KroZStorageStrIO owner(new StorageProbe(Of("a"), &destroyed), 1, 1);
    }
    EXPECT_TRUE(destroyed);
}

}  // namespace

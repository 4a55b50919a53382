#include "KroZIniFileIOSectionSorted.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "KroZStorageMemory.h"

namespace {

using CP = KroZStringTypeDefine;

std::string Value(const KroZIniFileIOSection& s, const char* key)
{
    KroZString value;
    return s.SearchItem(key, &value, nullptr) == 0 ? std::string(static_cast<const char*>(value)) : "<absent>";
}

KroZIniFileIOSectionSorted Sorted()
{
    KroZIniFileIOSectionSorted s;
    s.SetSortedFlag(1);
    return s;
}

TEST(KroZIniFileIOSectionSorted, FindsEveryKeyIncludingEqualHashes)
{
    KroZIniFileIOSectionSorted s = Sorted();
    ASSERT_EQ(s.SetINT32SWithSort(KroZString("AB"), 1), 0);
    ASSERT_EQ(s.SetINT32SWithSort(KroZString("BA"), 2), 0);
    ASSERT_EQ(s.SetFLT64WithSort(KroZString("z"), 0.5), 0);
    ASSERT_EQ(s.SetINT32UWithSort(KroZString("h"), 255u), 0);
    ASSERT_EQ(s.SetBooleanWithSort(KroZString("b"), 1), 0);
    EXPECT_EQ(s.SetBooleanWithSort(KroZString("b"), 2), -1);
    EXPECT_EQ(Value(s, "AB"), "1");
    EXPECT_EQ(Value(s, "BA"), "2");
    EXPECT_EQ(Value(s, "z"), "0.5");
    EXPECT_EQ(Value(s, "h"), "ff");
    EXPECT_EQ(Value(s, "b"), "TRUE");
    EXPECT_EQ(Value(s, "ab"), "<absent>");

    // A few hundred random keys: hashes collide everywhere, every key is still found.
    std::mt19937 random(103);
    std::vector<std::string> keys;
    for (int i = 0; i < 600; ++i) {
        std::string key = "k" + std::to_string(random() % 100000);
        keys.push_back(key);
        ASSERT_EQ(s.SetINT32SWithSort(KroZString(key.c_str()), i), 0);
    }
    for (int i = 1; i < s.GetItemNum(); ++i) {
        KroZString a, b;
        s.GetItem(&a, nullptr, i - 1);
        s.GetItem(&b, nullptr, i);
        EXPECT_LE(KroZString::CalcHashValue(a), KroZString::CalcHashValue(b));
    }
    for (const std::string& key : keys) {
        unsigned char found = 0;
        const int at = s.FindItem(KroZString(key.c_str()), &found);
        EXPECT_EQ(found, 1) << key;
        KroZString k;
        s.GetItem(&k, nullptr, at);
        EXPECT_EQ(k, key.c_str());
    }
}

TEST(KroZIniFileIOSectionSorted, PlainSetItemFallsBackToLinearSearch)
{
    KroZIniFileIOSectionSorted s = Sorted();
    ASSERT_EQ(s.SetINT32SWithSort(KroZString("x"), 1), 0);
    ASSERT_EQ(s.SetItem("AB", "1", -1, 1, CP::CODEPAGE_ENGINE_DEFAULT), 0);
    EXPECT_EQ(s.IsSorted(), 0);
    EXPECT_EQ(s.SetINT32SWithSort(KroZString("y"), 1), -1);
    EXPECT_EQ(s.DeleteItemWithSort(KroZString("x")), -1);
    EXPECT_EQ(s.SetItem(KroZString("y"), KroZString("1"), -1), -1);
    EXPECT_EQ(Value(s, "AB"), "1");
    EXPECT_EQ(Value(s, "x"), "1");
    unsigned char found = 1;
    EXPECT_EQ(s.FindItem(KroZString("none"), &found), -1);
    EXPECT_EQ(found, 0);
}

TEST(KroZIniFileIOSectionSorted, InsertionPositionsAndDeletion)
{
    KroZIniFileIOSectionSorted s = Sorted();
    ASSERT_EQ(s.SetItemWithSort(KroZString("B"), KroZString("1"), 1), 0);
    EXPECT_EQ(s.SetItemWithSort(KroZString("C"), KroZString("1"), 0), -1);
    ASSERT_EQ(s.SetItemWithSort(KroZString("B"), KroZString("2"), 0), 0);
    EXPECT_EQ(Value(s, "B"), "2");
    EXPECT_EQ(s.AppendItemWithSort(KroZString(""), KroZString("1"), -1), -1);
    EXPECT_EQ(s.AppendItemWithSort(KroZString("A"), KroZString("1"), 5), -10202);
    EXPECT_EQ(s.AppendItemWithSort(KroZString("A"), KroZString("1"), -3), -10202);
    EXPECT_EQ(s.GetItemNum(), 1) << "nothing inserted past the end";
    ASSERT_EQ(s.AppendItemWithSort(KroZString("A"), KroZString("1"), -2), 0);
    KroZString first;
    s.GetItem(&first, nullptr, 0);
    EXPECT_EQ(first, "A");
    ASSERT_EQ(s.SetItem(KroZString("A"), KroZString("9"), -2), 0);
    EXPECT_EQ(s.GetItemNum(), 2);
    EXPECT_EQ(Value(s, "A"), "9");
    EXPECT_EQ(s.DeleteItemWithSort(KroZString("none")), 1);
    EXPECT_EQ(s.DeleteItemWithSort(KroZString("A")), 0);
    EXPECT_EQ(s.GetItemNum(), 1);

    std::unique_ptr<KroZIniFileIOSection> copy(s.Dup());
    ASSERT_NE(dynamic_cast<KroZIniFileIOSectionSorted*>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<KroZIniFileIOSectionSorted*>(copy.get())->IsSorted(), 1);
}

TEST(KroZIniFileIOSectionSorted, ReadKeepsEqualKeysAndRawValues)
{
    const std::string text = "[S]\nk=1\nk=2\nm=a\\nb\n[T]\n";
    KroZStorageMemBrowse storage(text.data(), static_cast<uint32_t>(text.size()));
    KroZStorageReader reader(&storage);
    KroZIniFileIOSectionSorted s = Sorted();
    s.SetEscapeFlag(1);
    ASSERT_EQ(s.Read(&reader, CP::CODEPAGE_SHIFT_JIS), 0);
    ASSERT_EQ(s.GetItemNum(), 3);
    KroZString value;
    s.GetItem(nullptr, &value, 1);
    EXPECT_EQ(value, "2");
    EXPECT_EQ(value.GetCodePage(), CP::CODEPAGE_SHIFT_JIS);
    s.GetItem(nullptr, &value, 2);
    EXPECT_EQ(value, "a\\nb") << "no unescaping";
    EXPECT_EQ(reader.GetPosition(), static_cast<int32_t>(text.size()) - 4);
}

}  // namespace

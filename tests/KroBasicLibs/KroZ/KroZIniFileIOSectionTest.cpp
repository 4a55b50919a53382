#include "KroZIniFileIOSection.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <string>
#include <vector>

#include "KroZVectorN.h"

namespace {

std::string ValueOf(const KroZIniFileIOSection& s, const char* key)
{
    KroZString value;
    EXPECT_EQ(s.SearchItem(key, &value, nullptr), 0) << key;
    return std::string(static_cast<const char*>(value));
}

std::vector<std::string> Keys(const KroZIniFileIOSection& s)
{
    std::vector<std::string> keys;
    KroZString key;
    for (int i = 0; s.GetItem(&key, nullptr, i) == 0; ++i)
        keys.emplace_back(static_cast<const char*>(key));
    return keys;
}

// Sets one value of every typed form; the texts they store are the settings files' format.
std::vector<std::pair<std::string, std::string>> TypedTexts()
{
    KroZIniFileIOSection s;
    const int ints[] = {1, -2, 3};
    const unsigned char bools[] = {1, 0};
    KroZVectorN n(2);
    n[0] = 0.5;
    n[1] = 2;
    const _KROZVECTOR2 v2[] = {{1, 0.5}, {-3, 4}};
    const _KROZVECTOR3 v3 = {{1, 2, 3}};
    const double reals[] = {0.25, 1e20};
    EXPECT_EQ(s.SetINT32S("ints", ints, 3, -1), 0);
    EXPECT_EQ(s.SetINT32U("hex", 255u), 0);
    EXPECT_EQ(s.SetFLT64("small", 1e-5), 0);
    EXPECT_EQ(s.SetFLT64("tenth", 0.1), 0);
    EXPECT_EQ(s.SetFLT64("plain", 123456.0), 0);
    EXPECT_EQ(s.SetVector("nvec", n), 0);
    EXPECT_EQ(s.SetBoolean("bools", bools, 2, -1), 0);
    EXPECT_EQ(s.SetFLT64WithRound(3, "round", 123456.0), 0);
    EXPECT_EQ(s.SetFLT64WithRound(2, "tiny", 1.5e-7), 0);
    EXPECT_EQ(s.SetFLT64WithRound(1, "huge", 1e100), 0);
    EXPECT_EQ(s.SetFLT64WithRound(99, "clamped", 0.1), 0);
    EXPECT_EQ(s.SetFLT64WithRound(-4, "clampedLow", 27.0), 0);
    EXPECT_EQ(s.SetVector("v2", v2, 2, -1), 0);
    EXPECT_EQ(s.SetVectorWithRound(2, "v2r", v2[0]), 0);
    EXPECT_EQ(s.SetVector("v3", v3), 0);
    EXPECT_EQ(s.SetFLT64("reals", reals, 2, -1), 0);
    EXPECT_EQ(s.SetVector("empty", KroZVectorN()), 0);
    EXPECT_EQ(s.SetINT32S("none", ints, 0, -1), 0);
    EXPECT_EQ(s.SetBoolean("flag", static_cast<unsigned char>(7)), 0);
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& key : Keys(s))
        texts.emplace_back(key, ValueOf(s, key.c_str()));
    return texts;
}

const std::vector<std::pair<std::string, std::string>> kExpectedTexts = {
    {"ints", "1,-2,3"},       {"hex", "ff"},
    {"small", "1e-05"},       {"tenth", "0.1"},
    {"plain", "123456"},      {"nvec", "2,0.5,2"},
    {"bools", "TRUE,FALSE"},  {"round", "1.23e5"},
    {"tiny", "1.5e-7"},       {"huge", "1e100"},
    {"clamped", "0.10000000000000001"}, {"clampedLow", "3e1"},
    {"v2", "1,0.5,-3,4"},     {"v2r", "1,0.5"},
    {"v3", "1,2,3"},          {"reals", "0.25,1e+20"},
    {"empty", "0"},           {"none", ""},
    {"flag", "TRUE"},
};

TEST(KroZIniFileIOSection, TypedValuesHaveTheirFixedTexts)
{
    EXPECT_EQ(TypedTexts(), kExpectedTexts);
}

TEST(KroZIniFileIOSection, TypedTextsIgnoreTheThreadLocale)
{
    const locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (comma == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const locale_t previous = uselocale(comma);
    const auto texts = TypedTexts();
    KroZIniFileIOSection s;
    s.SetItem("r", "2.5,0.125", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    double d[2] = {};
    const int n = s.SearchFLT64("r", d, 2);
    uselocale(previous);
    freelocale(comma);
    EXPECT_EQ(texts, kExpectedTexts);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(d[1], 0.125);
}

TEST(KroZIniFileIOSection, FLT64ToStrShortensExponents)
{
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {123456.0, 3, "1.23e5"}, {1.5e-7, 4, "1.5e-7"}, {1e100, 3, "1e100"}, {-2.5e-300, 2, "-2.5e-300"},
        {0.5, 6, "0.5"},         {1e5, 1, "1e5"},       {12.0, 0, "1e1"},
    };
    for (const auto& c : cases) {
        KroZString out;
        KroZIniFileIOSection::FLT64ToStr(&out, c.value, c.digits);
        EXPECT_STREQ(static_cast<const char*>(out), c.text) << c.value;
    }
}

TEST(KroZIniFileIOSection, SetItemReplacesInPlaceAndKeysAreCaseSensitive)
{
    KroZIniFileIOSection s;
    for (const char* key : {"a", "k", "z"})
        ASSERT_EQ(s.SetItem(key, "0", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT), 0);
    ASSERT_EQ(s.SetINT32S("k", 5), 0);
    EXPECT_EQ(Keys(s), (std::vector<std::string>{"a", "k", "z"}));
    EXPECT_EQ(ValueOf(s, "k"), "5");
    EXPECT_EQ(s.SetItem("missing", "1", -1, 0, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT), 0);
    EXPECT_EQ(s.GetItemNum(), 3);
    EXPECT_EQ(s.SetINT32S("K", 6, 1), 0);
    EXPECT_EQ(Keys(s), (std::vector<std::string>{"a", "K", "k", "z"}));
    EXPECT_EQ(s.SetINT32S("far", 1, 9), -10202);
    EXPECT_EQ(s.SetItem("", "v", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT), -1);
    EXPECT_EQ(s.SetItem(nullptr, "v", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT), -1);
    ASSERT_EQ(s.SetItem("tagged", "x", -1, 1, KroZStringTypeDefine::CODEPAGE_SHIFT_JIS), 0);
    KroZString value;
    ASSERT_EQ(s.SearchItem("tagged", &value, nullptr), 0);
    EXPECT_EQ(value.GetCodePage(), KroZStringTypeDefine::CODEPAGE_SHIFT_JIS);

    EXPECT_EQ(s.DeleteItem(1), 0);
    EXPECT_EQ(s.DeleteItem(99), -10203);
    int position = 7;
    value = "stale";
    EXPECT_EQ(s.SearchItem("K", &value, &position), -1);
    EXPECT_EQ(position, -1);
    EXPECT_STREQ(static_cast<const char*>(value), "");
}

TEST(KroZIniFileIOSection, CountFormGettersReadWhatTheTextHolds)
{
    KroZIniFileIOSection s;
    const struct {
        const char* key;
        const char* value;
    } items[] = {{"list", "1,2,3"}, {"seven", "7"}, {"empty", ""}, {"hex", "ff,zz,10"}, {"word", "abc"},
                 {"pairs", "1,2,3"}, {"three", "1,2,3"}, {"true", "true"}, {"one", "1"}};
    for (const auto& item : items)
        s.SetItem(item.key, item.value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);

    int ints[3] = {9, 9, 9};
    EXPECT_EQ(s.SearchINT32S("list", ints, 2), 2);
    EXPECT_EQ(ints[1], 2);
    EXPECT_EQ(ints[2], 9);
    EXPECT_EQ(s.SearchINT32S("seven", ints, 3), 1);
    EXPECT_EQ(ints[0], 7);
    EXPECT_EQ(ints[1], 2) << "untouched";
    EXPECT_EQ(s.SearchINT32S("empty", ints, 3), 1);
    EXPECT_EQ(ints[0], 0);
    EXPECT_EQ(s.SearchINT32S("absent", ints, 3), 0);
    unsigned int hex[3] = {};
    EXPECT_EQ(s.SearchINT32U("hex", hex, 3), 1);
    EXPECT_EQ(hex[0], 255u);
    double d[1] = {5};
    EXPECT_EQ(s.SearchFLT64("word", d, 1), 1);
    EXPECT_EQ(d[0], 0);
    _KROZVECTOR2 v2[2] = {};
    EXPECT_EQ(s.SearchVector("pairs", v2, 2), 1);
    EXPECT_EQ(v2[0].y, 2);
    _KROZRECT r[1] = {};
    EXPECT_EQ(s.SearchRect("three", r, 1), 0);
    _KROZPOINT p[1] = {};
    EXPECT_EQ(s.SearchSize("pairs", p, 1), 1);
    EXPECT_EQ(p[0].y, 2);
    _KROZVECTOR3 v3[1] = {};
    EXPECT_EQ(s.SearchVector("three", v3, 1), 1);
    EXPECT_EQ(v3[0].v[2], 3);
    unsigned char b[2] = {};
    EXPECT_EQ(s.SearchBoolean("true", b, 2), 1);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(s.SearchBoolean("one", b, 2), 0);
    // A huge max is bounded by the text, not allocated.
    EXPECT_EQ(s.SearchVector("pairs", v2, 0x7FFFFFFF), 1);
}

TEST(KroZIniFileIOSection, SearchEnumStopsAtTheFirstMisfit)
{
    const struct {
        const char* value;
        int count;
    } cases[] = {{"TRUE,FALSE", 2}, {"TRUE, FALSE", 2}, {"TRUE FALSE", 2}, {"TRUE ,FALSE", 1},
                 {"TRUE,,FALSE", 1}, {"1", 0},          {"false", 1},      {"", 0}};
    for (const auto& c : cases) {
        KroZIniFileIOSection s;
        s.SetItem("k", c.value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        unsigned char out[4] = {9, 9, 9, 9};
        EXPECT_EQ(s.SearchEnum<unsigned char>("k", out, KroZIniFileIOSection::s_EnumTableBoolean, 4), c.count)
            << c.value;
        EXPECT_EQ(s.SearchEnum<unsigned char>("k", nullptr, KroZIniFileIOSection::s_EnumTableBoolean, 4), c.count);
        EXPECT_EQ(out[c.count], 9);
    }
    const KroZInitFileIOTypeDefine::_ENUM_TABLE empty[] = {{nullptr, -1}};
    KroZIniFileIOSection s;
    s.SetItem("k", "TRUE", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    EXPECT_EQ(s.SearchEnum<int>("k", nullptr, empty, 4), 0);
    EXPECT_EQ(s.SearchEnum<int>("k", nullptr, KroZIniFileIOSection::s_EnumTableBoolean, 0), 0);
}

TEST(KroZIniFileIOSection, VectorNNeedsItsWholeCount)
{
    KroZIniFileIOSection s;
    const struct {
        const char* value;
        bool ok;
        int length;
    } cases[] = {{"2,0.5", false, 9}, {"0", true, 0}, {"2,0.5,2", true, 2}, {"-1,3", false, 9},
                 {"2000000000,1", false, 9}, {"1,4,5", true, 1}};
    for (const auto& c : cases) {
        s.SetItem("v", c.value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        KroZVectorN v(9);
        EXPECT_EQ(s.SearchVector("v", &v), c.ok) << c.value;
        EXPECT_EQ(v.GetLength(), c.length) << c.value;
    }
    KroZVectorN v;
    EXPECT_FALSE(s.SearchVector("absent", &v));
}

TEST(KroZIniFileIOSection, StringKeyGetters)
{
    KroZIniFileIOSection s;
    s.SetItem("b", "true", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    s.SetItem("bad", "yes", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    s.SetItem("i", " -12x", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    s.SetItem("h", "zz", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    s.SetItem("p", "1.5,2", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    s.SetItem("one", "1.5", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    unsigned char b = 0;
    EXPECT_EQ(s.SearchBoolean(KroZString("b"), b), 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(s.SearchBoolean(KroZString("bad"), b), -1);
    int i = 0;
    EXPECT_EQ(s.SearchINT32S(KroZString("i"), i), 0);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(s.SearchINT32S(KroZString("absent"), i), -1);
    unsigned int h = 3;
    EXPECT_EQ(s.SearchINT32U(KroZString("h"), h), -2);
    EXPECT_EQ(h, 3u);
    _KROZVECTOR2 v = {7, 7};
    EXPECT_EQ(s.SearchVector(KroZString("p"), v), 0);
    EXPECT_EQ(v.x, 1.5);
    v = {7, 7};
    EXPECT_EQ(s.SearchVector(KroZString("one"), v), -2);
    EXPECT_EQ(v.x, 7);
    double d = 0;
    EXPECT_EQ(s.SearchFLT64(KroZString("one"), d), 0);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(s.SetBoolean("list", static_cast<const unsigned char*>(nullptr), 0, -1), -1);
    EXPECT_EQ(s.SearchItem("list", nullptr, nullptr), -1);
}

TEST(KroZIniFileIOSection, EscapesRoundTrip)
{
    const struct {
        const char* raw;
        const char* written;
        const char* read;
    } cases[] = {
        {"a\r\nb", "a\\r\\nb", "a\r\nb"},
        {"a\nb", "a\\nb", "a\r\nb"},
        {"a\rb", "a\\rb", "a\r\nb"},
        {"c:\\x", "c:\\\\x", "c:\\x"},
        {"plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        const KroZString written = KroZIniFileIOSection::XferStr4Write(KroZString(c.raw));
        EXPECT_STREQ(static_cast<const char*>(written), c.written);
        EXPECT_STREQ(static_cast<const char*>(KroZIniFileIOSection::XferStr4Read(written)), c.read);
    }
    EXPECT_STREQ(static_cast<const char*>(KroZIniFileIOSection::XferStr4Read(KroZString("\\t\\"))), "t");
    EXPECT_STREQ(static_cast<const char*>(KroZIniFileIOSection::XferStr4Import(KroZString("x\\\\y"))), "x\\y");
}

TEST(KroZIniFileIOSection, CopiesShareTheCompareElementAndImportMerges)
{
    KroZIniFileIOSection a;
    a.SetSectionName("A");
    a.SetINT32S("k", 1);
    a.SetEscapeFlag(1);
    a.GetCompareElm().Set(new KroZIniFileIOCompareElm(4));
    KroZIniFileIOSection b(a);
    EXPECT_EQ(b.GetCompareElmPointer(), a.GetCompareElmPointer());
    EXPECT_EQ(b.GetEscapeFlag(), 1);
    EXPECT_EQ(b.GetSectionNameHash(), 'A');
    b = b;
    EXPECT_EQ(b.GetItemNum(), 1);

    KroZIniFileIOSection source;
    source.SetItem("k", "x\\ny", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    source.SetItem("new", "2", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    EXPECT_EQ(b.Import(&source, 0), 0);
    EXPECT_EQ(b.GetItemNum(), 1);
    EXPECT_EQ(ValueOf(b, "k"), "x\r\ny") << "unescaped on import while escaping";
    EXPECT_EQ(b.Import(&source, 1), 0);
    EXPECT_EQ(Keys(b), (std::vector<std::string>{"k", "new"}));
    EXPECT_EQ(b.Import(&b, 1), 0);
    EXPECT_EQ(ValueOf(b, "k"), "x\r\ny");
    EXPECT_EQ(b.Import(nullptr, 1), -1);
    const KroZIniFileIOSection empty;
    EXPECT_EQ(a.Import(&empty, 1), -1);
}

}  // namespace

#include "KroZIniFileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "KroZFileSpecify.h"
#include "KroZPathSpecA.h"
#include "KroZStorageFile.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"
#include "TextEncoding.h"

namespace {

using CP = KroZStringTypeDefine;

std::string Written(const KroZIniFileIO& ini, unsigned char endMarker, int16_t* status = nullptr)
{
    KroZStorageMemoryWrite storage;
    const int16_t s = ini.Write(&storage, endMarker);
    if (status != nullptr)
        *status = s;
    return std::string(reinterpret_cast<const char*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

// Reads the text; the status, and where the storage stands afterwards in *position.
int16_t ReadText(KroZIniFileIO& ini, const std::string& text, int32_t* position = nullptr)
{
    KroZStorageMemBrowse storage(text.data(), static_cast<uint32_t>(text.size()));
    const int16_t status = ini.Read(&storage);
    if (position != nullptr)
        *position = storage.GetMarker();
    return status;
}

// "[name]k=v,k=v|[name]..." with the sections and items in order.
std::string Dump(const KroZIniFileIO& ini)
{
    std::string out;
    for (int i = 0; i < ini.GetSectionNum(); ++i) {
        const KroZIniFileIOSection* s = ini.GetSection(i);
        out += (i > 0 ? "|[" : "[") + std::string(static_cast<const char*>(s->GetSectionNameString())) + "]";
        KroZString key, value;
        for (int j = 0; s->GetItem(&key, &value, j) == 0; ++j)
            out += (j > 0 ? "," : "") + std::string(static_cast<const char*>(key)) + "=" +
                   static_cast<const char*>(value);
    }
    return out;
}

KroZIniFileIO SixLineExample()
{
    KroZIniFileIO ini;
    EXPECT_EQ(ini.SetItem("ENV", "a", "1"), 0);
    EXPECT_EQ(ini.SetItem("ENV", "b", "x y"), 0);
    EXPECT_EQ(ini.SetINT32S("LIST", "n", 0), 0);
    return ini;
}

TEST(KroZIniFileIO, WritesTheSixLineExampleByteForByte)
{
    const KroZIniFileIO ini = SixLineExample();
    int16_t status = -9;
    EXPECT_EQ(Written(ini, 1, &status), "[ENV]\na=1\nb=x y\n[LIST]\nn=0\n[END_OF_INIFILE_AREA]\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Written(ini, 0), "[ENV]\na=1\nb=x y\n[LIST]\nn=0\n");
    ASSERT_EQ(KroZStorageTools::SetEOL("\r\n"), 0);
    const std::string crlf = Written(ini, 1);
    KroZStorageTools::SetEOL("\n");
    EXPECT_EQ(crlf, "[ENV]\r\na=1\r\nb=x y\r\n[LIST]\r\nn=0\r\n[END_OF_INIFILE_AREA]\r\n");

    KroZIniFileIO empty;
    EXPECT_EQ(Written(empty, 1, &status), "");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(empty.Write(nullptr, 0), -1);
}

TEST(KroZIniFileIO, ReadsEveryEdgeOfTheTextForm)
{
    const struct {
        const char* text;
        int16_t status;
        const char* dump;
    } cases[] = {
        {"", -1, ""},
        {"; only a comment\nk=v\n", -1, ""},
        {"x=1\n[ a ]\nk = value ; note\n", 0, "[ a ]k=value"},
        {"[abc\n", 0, "[abc]"},
        {"[a]b]\nk=1", 0, "[a]k=1"},
        {"[S]\nk=1\n[]\nq=2\n", 0, "[S]k=1|[]q=2"},
        {"[Q]\nk=\"a;b\" ;c\nk2=\"a;b\nk3=\"x\"\"y;z\" ;w\n;k=v\n   ;k=v\n=v\nk\ne=\na=b=c\n\tt\t=\t u \n", 0,
         "[Q]k=\"a;b\",k2=\"a;b,k3=\"x\"\"y;z\",e=,a=b=c,t=u"},
        {"[S]\nk=1\nj=0\nk=2\n[T]\n[S]\nm=3\n", 0, "[S]m=3|[T]"},
        {"[S]\nk=1\n[s]\nk=2\n", 0, "[S]k=1|[s]k=2"},
        {"[A]\r\nk=1\r\n\r\n[B]\r\nm=2", 0, "[A]k=1|[B]m=2"},
        {"[A]\n\rk=1\n\r[B]\n\rm=2\n\r", 0, "[A]k=1|[B]m=2"},
        {"[A]\rk=1\r\r[B]\rm=2\r", 0, "[A]k=1|[B]m=2"},
        {"[END_OF_INIFILE_AREA]\n[A]\nk=1\n", -1, ""},
    };
    for (const auto& c : cases) {
        KroZIniFileIO ini;
        EXPECT_EQ(ReadText(ini, c.text), c.status) << c.text;
        EXPECT_EQ(Dump(ini), c.dump) << c.text;
    }
    KroZIniFileIO ini;
    ASSERT_EQ(ReadText(ini, "[S]\nk=1\n[s]\nk=2\n"), 0);
    int position = -1;
    ASSERT_NE(ini.SearchSection("s", &position, 0, 1), nullptr);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(ini.SearchSection("s", &position, 0, 0), ini.GetSection(1));
    EXPECT_EQ(ini.SearchSection("x", &position, 0, 1), nullptr);
    EXPECT_EQ(position, -1);
}

TEST(KroZIniFileIO, EndMarkerLeavesTheStorageAfterItsLineEnd)
{
    for (const std::string eol : {"\n", "\r", "\r\n", "\n\r"}) {
        const std::string head = "[A]" + eol + "k=1" + eol + "[end_of_INIFILE_area]" + eol;
        KroZIniFileIO ini;
        int32_t position = -1;
        EXPECT_EQ(ReadText(ini, head + "[B]\nm=2\n", &position), 0);
        EXPECT_EQ(position, static_cast<int32_t>(head.size()));
        EXPECT_EQ(Dump(ini), "[A]k=1");
    }
    // A text without the marker leaves the storage at its end, one given back header included.
    KroZIniFileIO ini;
    int32_t position = -1;
    EXPECT_EQ(ReadText(ini, "[A]\nk=1\n", &position), 0);
    EXPECT_EQ(position, 8);
}

TEST(KroZIniFileIO, RawLineBreaksAreRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {{"S", "k", "1\n[EVIL]"}, {"S", "k", "a\rb"}, {"S", "k\n", "1"}, {"S\r\nT", "k", "1"}};
    for (const auto& c : cases) {
        KroZIniFileIO ini = SixLineExample();
        KroZIniFileIOSection* s = nullptr;
        ASSERT_EQ(ini.ReserveSection(c.section, s), 0);
        ASSERT_EQ(s->SetItem(c.key, c.value, -1, 1, CP::CODEPAGE_ENGINE_DEFAULT), 0);
        int16_t status = 0;
        EXPECT_EQ(Written(ini, 1, &status), "") << c.value;
        EXPECT_EQ(status, -1);
        KroZStorageMemoryWrite storage;
        EXPECT_EQ(s->Write(&storage), -1);
        EXPECT_EQ(storage.GetLength(), 0);
    }
    // With the escape flag the same value is safe, and returns with CR LF.
    KroZIniFileIO ini;
    KroZIniFileIOSection escaped;
    escaped.SetSectionName("E");
    escaped.SetEscapeFlag(1);
    escaped.SetItem("k", "1\n[EVIL]\\", -1, 1, CP::CODEPAGE_ENGINE_DEFAULT);
    ASSERT_EQ(ini.SetSection(&escaped, -1, 1), 0);
    EXPECT_EQ(Written(ini, 0), "[E]\nk=1\\n[EVIL]\\\\\n");
    KroZStorageMemBrowse text("[E]\nk=1\\n[EVIL]\\\\\n", 17);
    KroZStorageReader reader(&text);
    KroZIniFileIOSection back;
    back.SetEscapeFlag(1);
    ASSERT_EQ(back.Read(&reader, CP::CODEPAGE_ENGINE_DEFAULT), 0);
    KroZString value;
    ASSERT_EQ(back.SearchItem("k", &value, nullptr), 0);
    EXPECT_STREQ(static_cast<const char*>(value), "1\r\n[EVIL]\\");
}

TEST(KroZIniFileIO, RandomSectionsRoundTrip)
{
    std::mt19937 random(19);
    // Bytes that the text form keeps: no line breaks, ';', quotes, '=' or brackets, and no blank
    // at either end of a key or value.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.,-+ \t\x80\xE3\xFF";
    auto text = [&](size_t minLength) {
        std::string t;
        const size_t length = minLength + random() % 12;
        for (size_t i = 0; i < length; ++i)
            t += alphabet[random() % alphabet.size()];
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
            t.erase(0, 1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
            t.pop_back();
        return t;
    };
    for (int round = 0; round < 40; ++round) {
        KroZIniFileIO ini;
        const int sections = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < sections; ++i) {
            const std::string name = "S" + std::to_string(i) + text(0);
            KroZIniFileIOSection* s = nullptr;
            ASSERT_EQ(ini.ReserveSection(name.c_str(), s), 0);
            const int items = static_cast<int>(random() % 8);
            for (int j = 0; j < items; ++j)
                s->SetItem(("k" + text(0)).c_str(), text(0).c_str(), -1, 1, CP::CODEPAGE_ENGINE_DEFAULT);
        }
        int16_t status = -9;
        const std::string written = Written(ini, static_cast<unsigned char>(round % 2), &status);
        ASSERT_EQ(status, 0);
        KroZIniFileIO back;
        ASSERT_EQ(ReadText(back, written), 0);
        EXPECT_EQ(Dump(back), Dump(ini)) << written;
    }
}

TEST(KroZIniFileIO, SectionsReplaceInsertDeleteAndMerge)
{
    KroZIniFileIO ini = SixLineExample();
    KroZIniFileIOSection* env = nullptr;
    ASSERT_EQ(ini.ReserveSection("env", env), 0);
    EXPECT_EQ(env, ini.GetSection(0));
    // Setting a section from a pointer into the object itself keeps it whole.
    EXPECT_EQ(ini.SetSectionInternal(env, -1, 1), 0);
    EXPECT_EQ(Dump(ini), "[ENV]a=1,b=x y|[LIST]n=0");
    EXPECT_FALSE(ini.IsSectionSorted());

    KroZIniFileIOSection other;
    other.SetSectionName("MID");
    EXPECT_EQ(ini.SetSectionInternal(&other, 1, 0), 0);
    EXPECT_EQ(ini.GetSectionNum(), 2);
    EXPECT_EQ(ini.SetSectionInternal(&other, 3, 1), -10202);
    EXPECT_EQ(ini.SetSectionInternal(&other, 1, 1), 0);
    EXPECT_EQ(Dump(ini), "[ENV]a=1,b=x y|[MID]|[LIST]n=0");
    EXPECT_EQ(ini.SetSectionInternal(nullptr, -1, 1), -1);

    ini = ini;
    EXPECT_EQ(Dump(ini), "[ENV]a=1,b=x y|[MID]|[LIST]n=0");
    EXPECT_EQ(ini.Import(&ini, 1, 1), 0);
    EXPECT_EQ(Dump(ini), "[ENV]a=1,b=x y|[MID]|[LIST]n=0");

    KroZIniFileIO source;
    source.SetItem("ENV", "b", "new");
    source.SetItem("ENV", "c", "3");
    source.SetItem("NEW", "z", "9");
    KroZIniFileIO merged(ini);
    EXPECT_EQ(merged.Import(&source, 0, 0), 0);
    EXPECT_EQ(Dump(merged), "[ENV]a=1,b=new,c=3|[MID]|[LIST]n=0");
    EXPECT_EQ(merged.Import(&source, 1, 1), 0);
    EXPECT_EQ(Dump(merged), "[ENV]b=new,c=3|[MID]|[LIST]n=0|[NEW]z=9");
    const KroZIniFileIO nothing;
    EXPECT_EQ(merged.Import(&nothing, 1, 1), -1);

    EXPECT_EQ(merged.DeleteSection("mid"), -1) << "case respected";
    EXPECT_EQ(merged.DeleteSection("MID"), 0);
    EXPECT_EQ(merged.DeleteSection(9), -10203);
    EXPECT_EQ(merged.PurgeEmptySections(), 0);
    EXPECT_EQ(merged.GetSectionNum(), 3);
    KroZString value;
    int sectionPosition = -1, itemPosition = -1;
    EXPECT_EQ(merged.SearchItem("new", "z", &value, &sectionPosition, &itemPosition), 0);
    EXPECT_EQ(sectionPosition, 2);
    EXPECT_EQ(merged.SearchItem("none", "z", &value, nullptr, nullptr), -1);
    int n = 0;
    EXPECT_EQ(merged.SearchINT32S("LIST", "n", &n, 1), 1);
    EXPECT_EQ(merged.SearchINT32S("NONE", "n", &n, 1), 0);
    EXPECT_EQ(merged.DeleteSectionAll(), 0);
    EXPECT_TRUE(merged.IsSectionSorted());
}

class PathSpec : public KroZPathSpecA {
public:
    explicit PathSpec(std::string path) : m_Path(std::move(path)) {}
    KroZStorageFile* CreateStorageFile() const override
    {
        return new KroZStorageFile(KroZFileSpecify4html(m_Path.c_str()));
    }

private:
    std::string m_Path;
};

TEST(KroZIniFileIO, FilesAreReplacedAtomically)
{
    PlatformFileTempTree tree;
    const PathSpec path(tree.Path("settings.ini"));
    KroZIniFileIO ini = SixLineExample();
    ASSERT_EQ(ini.WriteFile(path), 0);
    EXPECT_EQ(tree.ReadFile("settings.ini"), "[ENV]\na=1\nb=x y\n[LIST]\nn=0\n");

    KroZIniFileIO back;
    ASSERT_EQ(back.ReadFile(path), 0);
    EXPECT_EQ(Dump(back), "[ENV]a=1,b=x y|[LIST]n=0");
    const KroZFileSpecify spec(tree.Path("settings.ini").c_str());
    ASSERT_EQ(back.ReadFile(static_cast<const void*>(&spec.m_MacFileSpec)), 0);
    EXPECT_EQ(back.GetSectionNum(), 2);

    // A refused write and an empty object leave the old file as it was.
    back.SetItem("ENV", "evil", "1\n[X]");
    EXPECT_EQ(back.WriteFile(static_cast<const void*>(&spec.m_MacFileSpec)), -1);
    KroZIniFileIO empty;
    EXPECT_EQ(empty.WriteFile(path), -1);
    EXPECT_EQ(tree.ReadFile("settings.ini"), "[ENV]\na=1\nb=x y\n[LIST]\nn=0\n");

    back.SetItem("ENV", "evil", "fine");
    ASSERT_EQ(back.WriteFile(static_cast<const void*>(&spec.m_MacFileSpec)), 0);
    EXPECT_EQ(tree.ReadFile("settings.ini"), "[ENV]\na=1\nb=x y\nevil=fine\n[LIST]\nn=0\n");

    EXPECT_NE(back.ReadFile(PathSpec(tree.Path("missing.ini"))), 0);
    EXPECT_FALSE(tree.Exists("missing.ini"));
    EXPECT_EQ(back.ReadFile(KroZPathSpecA()), -1);
    EXPECT_EQ(back.WriteFile(static_cast<const void*>(nullptr)), -1);
    EXPECT_NE(back.WriteFile(PathSpec(tree.Path("no/such/folder.ini"))), 0);
}

// Alternate mode: the program works in UTF-8, files are in the system encoding pinned to CP932.
class KroZIniFileIOAlternate : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedEncoding = CFStringGetSystemEncoding();
        SetSystemTextEncoding(kTextEncodingDOSJapanese);
        KroZIniFileIO::s_AppCodePage = CP::CODEPAGE_UTF8;
        KroZIniFileIO::s_FileCodePage = CP::CODEPAGE_SYSTEM;
    }
    void TearDown() override
    {
        KroZIniFileIO::s_AppCodePage = CP::CODEPAGE_SYSTEM;
        KroZIniFileIO::s_FileCodePage = CP::CODEPAGE_ENGINE_DEFAULT;
        SetSystemTextEncoding(m_SavedEncoding);
    }

private:
    CFStringEncoding m_SavedEncoding = 0;
};

TEST_F(KroZIniFileIOAlternate, ReadsConvertsAndWritesUTF8Sections)
{
    KroZIniFileIO ini;
    ASSERT_EQ(ReadText(ini, "[A]\nk=\x82\xa0\nm=\x01\x82\xa0\n"), 0);
    EXPECT_EQ(Dump(ini), "[UTF8_A]k=\xE3\x81\x82,m=\x01\x82\xa0");
    int position = -1;
    EXPECT_EQ(ini.SearchSection("A", &position, 0, 1), ini.GetSection(0));
    EXPECT_EQ(ini.SearchSection("a", &position, 0, 1), ini.GetSection(0));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Written(ini, 1), "[UTF8_A]\nk=\xE3\x81\x82\nm=\x01\x82\xa0\n[END_OF_INIFILE_AREA]\n");

    // A new section set by the program is written under both names with write-all.
    ASSERT_EQ(ini.SetItem("B", "t", "\xE3\x81\x82"), 0);
    EXPECT_EQ(ini.GetSection(1)->GetSectionNameString(), "UTF8_B");
    ini.SetWriteAllFlag(1);
    const std::string all = Written(ini, 0);
    ini.SetWriteAllFlag(0);
    EXPECT_EQ(all, "[UTF8_A]\nk=\xE3\x81\x82\nm=\x01\x82\xa0\n[UTF8_B]\nt=\xE3\x81\x82\n[B]\nt=\x82\xa0\n");

    KroZIniFileIOSection plain;
    plain.SetSectionName("A");
    plain.SetItem("p", "1", -1, 1, CP::CODEPAGE_ENGINE_DEFAULT);
    ASSERT_EQ(ini.SetSectionInternal(&plain, -1, 1), 0);
    EXPECT_EQ(ini.DeleteSection("A"), 0);
    EXPECT_EQ(Dump(ini), "[UTF8_B]t=\xE3\x81\x82|[B]t=\x82\xa0");
    EXPECT_EQ(ini.DeleteSection(0), 0);
    EXPECT_EQ(ini.GetSectionNum(), 0) << "the partner goes too";
}

TEST_F(KroZIniFileIOAlternate, SetSectionKeepsBothCopiesAndNamesFollowTheCodePage)
{
    KroZIniFileIO ini;
    KroZIniFileIOSection s;
    s.SetSectionName("P");
    s.SetItem("k", "\xE3\x81\x82", -1, 1, CP::CODEPAGE_ENGINE_DEFAULT);
    ASSERT_EQ(ini.SetSection(&s, -1, 1), 0);
    EXPECT_EQ(Dump(ini), "[P]k=\x82\xa0|[UTF8_P]k=\xE3\x81\x82");
    EXPECT_EQ(ini.SetSection(nullptr, -1, 1), -1);
    EXPECT_EQ(Written(ini, 0), "[UTF8_P]\nk=\xE3\x81\x82\n");

    KroZString name;
    EXPECT_EQ(ini.GetAlternateSectionName("X", name), 0);
    EXPECT_EQ(name, "UTF8_X");
    EXPECT_EQ(ini.GetBaseSectionName("UTF8_X", name), 0);
    EXPECT_EQ(name, "X");
    EXPECT_EQ(ini.GetBaseSectionName("X", name), 1);
    EXPECT_TRUE(ini.IsAlternateSectionName("UTF8_"));
    EXPECT_FALSE(ini.IsAlternateSectionName("utf8_X"));

    KroZIniFileIO::s_AppCodePage = CP::CODEPAGE_SHIFT_JIS;
    KroZIniFileIO other;
    EXPECT_EQ(other.GetAlternateSectionName("X", name), -1);
    EXPECT_EQ(other.GetBaseSectionName("UTF8_X", name), -1);
    KroZIniFileIOSection* reserved = nullptr;
    EXPECT_EQ(other.ReserveSection("X", reserved), -1);
}

TEST(KroZIniFileIOAlternateOff, InitialClassDataFormNoAlternateNames)
{
    KroZIniFileIO ini;
    ASSERT_EQ(ReadText(ini, "[UTF8_X]\nk=1\n[A]\nk=\x82\xa0\n"), 0);
    EXPECT_EQ(Dump(ini), "[UTF8_X]k=1|[A]k=\x82\xa0");
    KroZString name;
    EXPECT_EQ(ini.GetAlternateSectionName("A", name), -1);
    EXPECT_EQ(ini.DeleteSection("UTF8_X"), 0);
    EXPECT_EQ(ini.GetSectionNum(), 1);
}

// Orders sections by the number they carry.
class NumberElm : public KroZIniFileIOCompareElm {
public:
    explicit NumberElm(int32_t n) : KroZIniFileIOCompareElm(n) {}
    KroZIniFileIOCompareElm* Dup() const override { return new NumberElm(m_nData); }
    int Compare(const KroZIniFileIOCompareElm& other) const override { return m_nData - other.m_nData; }
};

// Answers at random: no consistent order exists.
class ChaosElm : public KroZIniFileIOCompareElm {
public:
    int Compare(const KroZIniFileIOCompareElm&) const override { return static_cast<int>(s_Random() % 3) - 1; }
    static std::mt19937 s_Random;
};
std::mt19937 ChaosElm::s_Random(7);

void Add(KroZIniFileIO& ini, const KroZIniFileIOSection& section)
{
    ASSERT_EQ(ini.SetSection(&section, -1, 1), 0);
}

KroZIniFileIOSection Named(const char* name, KroZIniFileIOCompareElm* element = nullptr)
{
    KroZIniFileIOSection s;
    s.SetSectionName(name);
    if (element != nullptr)
        s.GetCompareElm().Set(element);
    return s;
}

TEST(KroZIniFileIOSort, SectionsSortByNameDescendingOrByTheirElements)
{
    KroZIniFileIO ini;
    for (const char* name : {"A", "C", "B"})
        Add(ini, Named(name));
    EXPECT_EQ(ini.SortSection(nullptr), 0);
    EXPECT_EQ(Dump(ini), "[C]|[B]|[A]");
    EXPECT_TRUE(ini.IsSectionSorted());
    EXPECT_EQ(ini.CheckSectionSorted(), 1);

    KroZIniFileIO numbered;
    for (int n : {5, 1, 3})
        Add(numbered, Named(std::to_string(n).c_str(), new NumberElm(n)));
    EXPECT_EQ(numbered.CheckSectionSorted(), 0);
    unsigned char found = 9;
    EXPECT_EQ(numbered.FindSortedSection(NumberElm(3), &found), -2) << "not sorted yet";
    ASSERT_EQ(numbered.SortSection(nullptr), 0);
    EXPECT_EQ(Dump(numbered), "[1]|[3]|[5]");
    EXPECT_EQ(numbered.CheckSectionSorted(), 1);
    EXPECT_EQ(numbered.FindSortedSection(NumberElm(3), &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(numbered.FindSortedSection(NumberElm(4), &found), 2);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(numbered.FindSortedSection(NumberElm(9), &found), 3);
    EXPECT_EQ(numbered.FindSortedSection(Named("x"), &found), -1);

    EXPECT_EQ(numbered.SetSortedSection(Named("four", new NumberElm(4)), 0), -1);
    EXPECT_EQ(numbered.SetSortedSection(Named("four", new NumberElm(4)), 1), 0);
    EXPECT_EQ(numbered.SetSortedSection(Named("three", new NumberElm(3)), 0), 0);
    EXPECT_EQ(Dump(numbered), "[1]|[three]|[four]|[5]");
    EXPECT_EQ(numbered.SetSortedSection(Named("none"), 0), -1);
    EXPECT_EQ(numbered.SetSortedSection(Named("none"), 1), -10202);
    EXPECT_TRUE(numbered.IsSectionSorted());

    KroZIniFileIO base;
    Add(base, Named("p", new KroZIniFileIOCompareElm));
    Add(base, Named("q", new KroZIniFileIOCompareElm));
    EXPECT_EQ(base.CheckSectionSorted(), 0);
    base.SortSection(nullptr);
    EXPECT_EQ(base.FindSortedSection(KroZIniFileIOCompareElm(), &found), 0);
    EXPECT_EQ(found, 1);
}

TEST(KroZIniFileIOSort, InconsistentOrderStaysInBounds)
{
    for (int count : {2, 3, 17, 100, 257}) {
        KroZIniFileIO ini;
        for (int i = 0; i < count; ++i)
            Add(ini, Named(("S" + std::to_string(i)).c_str(), new ChaosElm));
        ASSERT_EQ(ini.SortSection(nullptr), 0);
        ASSERT_EQ(ini.GetSectionNum(), count);
        std::vector<bool> seen(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            seen[static_cast<size_t>(std::stoi(std::string(ini.GetSection(i)->GetSectionNameString()).substr(1)))] = true;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), count) << "a permutation";
        unsigned char found = 0;
        const int at = ini.FindSortedSection(ChaosElm(), &found);
        EXPECT_GE(at, 0);
        EXPECT_LE(at, count);
    }
}

// Attaches the section's "order" item as its compare element.
class OrderedIni : public KroZIniFileIO {
public:
    int16_t PrepareCompareElm(KroZIniFileIOSection* section) override
    {
        int n = 0;
        if (section->SearchINT32S("order", &n, 1) != 1)
            return -7;
        section->GetCompareElm().Set(new NumberElm(n));
        return 0;
    }
};

TEST(KroZIniFileIOSort, ReadSortedSectionKeepsEqualNames)
{
    OrderedIni ini;
    // Items in key-hash order: "k" hashes to 0x4B, "order" to 0x4E.
    const std::string text = "[S]\nk=a\nk=b\norder=1\n[S]\norder=2\n[END_OF_INIFILE_AREA]\n[T]\n";
    KroZStorageMemBrowse storage(text.data(), static_cast<uint32_t>(text.size()));
    EXPECT_EQ(ini.ReadSortedSection(&storage), 0);
    EXPECT_EQ(storage.GetMarker(), static_cast<int32_t>(text.size()) - 4);
    EXPECT_EQ(Dump(ini), "[S]k=a,k=b,order=1|[S]order=2");
    EXPECT_EQ(ini.CheckSectionSorted(), 1);
    ASSERT_NE(ini.GetPrototypeSection(), nullptr);
    EXPECT_EQ(ini.SetSortedSection(*ini.GetSection(1), 0), 0);

    const std::string bad = "[S]\nk=1\n";
    KroZStorageMemBrowse badStorage(bad.data(), static_cast<uint32_t>(bad.size()));
    EXPECT_EQ(ini.ReadSortedSection(&badStorage), -7);
    OrderedIni plain;
    EXPECT_EQ(ReadText(plain, "[S]\norder=4\n[T]\n"), -7);
    EXPECT_EQ(Dump(plain), "[S]order=4");
}

}  // namespace

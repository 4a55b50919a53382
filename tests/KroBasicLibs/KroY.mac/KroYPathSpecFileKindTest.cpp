#include "KroYPathSpecFileKind.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CFStringOperations.h"
#include "PathSpecTestSupport.h"

using Kind = KroYPathSpecFileKind;
using T = KroZPathSpecTypeDefine;

namespace {

class FileKind : public PathSpecEngineStarted {};

struct Row {
    int id;
    std::vector<std::string> extensions;  // the listed order
    bool listed;
    std::vector<int> appIDs;
};

// The extension table as the engine facade and the folder search rely on it.
const std::vector<Row> kTable = {
    {100, {".tif", ".tiff"}, true, {100, 200, 210, 220, 230, 240, 250, 260, 270, 280, 300, 348, 400}},
    {101, {".jpg", ".jpeg", ".jpe"}, true, {101, 201, 211, 221, 231, 241, 251, 261, 271, 281, 301, 349, 401, 610}},
    {102, {".thm"}, true, {102}},
    {110, {".raw"}, true, {110, 262, 292}},
    {111, {".grovenikraw", ".bay", ".by2"}, true, {111}},
    {120, {".dng"}, true, {120, 121}},
    {150, {".psd"}, true, {150}},
    {202, {".crw"}, true, {202}},
    {204, {".cr2"}, true, {204}},
    {212, {".nef"}, true, {212}},
    {213, {".nrw"}, true, {213}},
    {222, {".orf"}, true, {222}},
    {232, {".mrw"}, true, {232}},
    {242, {".tob"}, true, {242}},
    {252, {".raf"}, true, {252}},
    {272, {".dcr"}, true, {272}},
    {273, {".kdc"}, true, {273}},
    {282, {".mef"}, true, {282}},
    {283, {".prv"}, true, {283}},
    {302, {".erf"}, true, {302}},
    {313, {".rw2"}, true, {313}},
    {314, {".rwl"}, true, {314}},
    {322, {".sr2"}, true, {322}},
    {332, {".arw"}, true, {332}},
    {352, {}, false, {352}},
    {360, {".x3f"}, true, {360}},
    {370, {".mos"}, true, {370}},
    {384, {".srw"}, true, {384}},
    {500, {".qmd"}, false, {}},
    {501, {".qmt"}, false, {}},
    {502, {".qmj"}, false, {}},
    {503, {".qmo"}, false, {}},
    {510, {".qmi"}, false, {}},
    {600, {".pgm"}, true, {600}},
};

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(FileKind, EveryExtensionOfTheTableGivesItsIdInAnyCase)
{
    size_t extensions = 0;
    for (const Row& row : kTable) {
        for (const std::string& extension : row.extensions) {
            ++extensions;
            EXPECT_EQ(row.id, Kind(extension.c_str()).GetFileKindID()) << extension;
            EXPECT_EQ(row.id, Kind(Upper(extension).c_str()).GetFileKindID()) << extension;
        }
    }
    EXPECT_EQ(38u, extensions);
    const std::pair<const char*, int> others[] = {
        {"", 0}, {"tif", -1}, {".tiff2", -1}, {".tif.bak", -1}, {".bak", -1}, {".", -1}, {".JpEg", 101}};
    for (const auto& [text, id] : others)
        EXPECT_EQ(id, Kind(text).GetFileKindID()) << text;
    EXPECT_EQ(0, Kind().GetFileKindID());
}

TEST_F(FileKind, ApplicationIdsMapToFileKindIds)
{
    std::vector<int> mapped(1000, -1);
    for (const Row& row : kTable) {
        for (int appID : row.appIDs)
            mapped[static_cast<size_t>(appID)] = row.id;
    }
    for (int appID = -5; appID < 1000; ++appID) {
        const int expected = appID < 0 ? -1 : mapped[static_cast<size_t>(appID)];
        EXPECT_EQ(expected, Kind::CnvToFileKindID(static_cast<T::_APPFILEKIND_ID>(appID))) << appID;
    }
    EXPECT_EQ(-1, Kind::CnvToFileKindID(static_cast<T::_APPFILEKIND_ID>(203)));
    EXPECT_EQ(-1, Kind::CnvToFileKindID(static_cast<T::_APPFILEKIND_ID>(312)));
    EXPECT_EQ(352, Kind::CnvToFileKindID(static_cast<T::_APPFILEKIND_ID>(352)));
}

TEST_F(FileKind, ListsOfAnIdReplaceTheListContents)
{
    KroZListTemplate<Kind> list;
    list.InsBottom(Kind(".old"));
    for (const Row& row : kTable) {
        const int16_t status = Kind::CreateFileKindListFromID(&list, static_cast<T::_FILEKIND_ID>(row.id));
        if (!row.listed) {
            EXPECT_EQ(-1, status) << row.id;
            EXPECT_EQ(0, list.GetNum()) << row.id;
            continue;
        }
        EXPECT_EQ(0, status) << row.id;
        ASSERT_EQ(static_cast<int>(row.extensions.size()), list.GetNum()) << row.id;
        for (int i = 0; i < list.GetNum(); ++i) {
            EXPECT_EQ(row.extensions[static_cast<size_t>(i)], Text(list.Get(i)->m_Value.GetKindString()));
            EXPECT_EQ(-1, list.Get(i)->m_Value.GetAppFileKindID());
        }
    }
    for (int id : {0, -1, 999}) {
        list.InsBottom(Kind(".x"));
        EXPECT_EQ(-1, Kind::CreateFileKindListFromID(&list, static_cast<T::_FILEKIND_ID>(id)));
        EXPECT_EQ(0, list.GetNum());
    }
}

TEST_F(FileKind, ExtensionTextKeepsItsCaseAndResetsTheApplicationId)
{
    Kind jpeg(".JPG");
    jpeg.SetAppFileKindID(static_cast<T::_APPFILEKIND_ID>(241));
    EXPECT_EQ(".JPG", Text(jpeg.GetKindString()));
    EXPECT_EQ(241, jpeg.GetAppFileKindID());
    Kind copy(jpeg);
    EXPECT_EQ(241, copy.GetAppFileKindID());
    jpeg.MakeLower();
    EXPECT_EQ(".jpg", Text(jpeg.GetKindString()));
    EXPECT_EQ(101, jpeg.GetFileKindID());
    EXPECT_EQ(241, jpeg.GetAppFileKindID());
    jpeg.SetKindString(".jpg");
    EXPECT_EQ(-1, jpeg.GetAppFileKindID());
    EXPECT_EQ(".jpg", Text(jpeg.GetDisplayString(1)));
    EXPECT_EQ(".jpg", Text(jpeg.GetDisplayString(-1)));

    Kind upperTiff(".TIFF");
    Kind lowerTiff(".tiff");
    upperTiff.SetAppFileKindID(static_cast<T::_APPFILEKIND_ID>(200));
    EXPECT_TRUE(upperTiff == lowerTiff);
    EXPECT_TRUE(Kind(".tif") != lowerTiff);

    KroZString written;
    upperTiff.Write(&written);
    EXPECT_EQ(".TIFF", Text(written));
    upperTiff.Reset();
    EXPECT_TRUE(upperTiff.GetKindString().IsEmpty());
    EXPECT_EQ(-1, upperTiff.GetAppFileKindID());
}

TEST_F(FileKind, StringsOfTheSystemConvertBothWays)
{
    CFStringRef dng = CFStringCreateWithCString(nullptr, ".DNG", kCFStringEncodingUTF8);
    Kind kind(dng);
    CFRelease(dng);
    EXPECT_EQ(".DNG", Text(kind.GetKindString()));
    EXPECT_EQ(120, kind.GetFileKindID());
    CFStringRef back = kind.GetKindStringRef();
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(4, CFStringGetLength(back));
    EXPECT_EQ(back, kind.GetKindStringRef());
    EXPECT_EQ(0, CFStringGetLength(Kind().GetKindStringRef()));
    EXPECT_EQ(0, kind.SetKindStringRef(nullptr));
    EXPECT_TRUE(kind.GetKindString().IsEmpty());
}

} // namespace

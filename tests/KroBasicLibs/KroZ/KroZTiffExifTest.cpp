#include "KroZIptcRecord.h"
#include "KroZTiffExif.h"
#include "KroZTiffExifWithMakerNote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The smallest maker class: a header of its own and nothing else.
class TestMakerNote : public KroZTiffExifWithMakerNote {
public:
    TestMakerNote() = default;
    explicit TestMakerNote(KroZTiffExif const& source) : KroZTiffExifWithMakerNote(source) {}
    int16_t JudgeMakerNoteHeader(unsigned char const*, int) const override { return 0; }
    int GetMakerNoteHeaderBytes() const override { return 0; }
    int16_t MakeMakerNoteHeader(unsigned char*) const override { return 0; }
};

KroZTiffExifTag ShortTag(uint16_t number, unsigned short value)
{
    KroZTiffExifTag tag;
    tag.SetSHORT(number, value);
    return tag;
}

KroZTiffExifIFD IFDWith(std::vector<std::pair<uint16_t, unsigned short>> const& tags)
{
    KroZTiffExifIFD ifd;
    for (auto const& [number, value] : tags) {
        ifd.InsertOrReplaceTag(ShortTag(number, value));
    }
    return ifd;
}

int ShortValue(KroZTiffExifIFD const* pIFD, uint16_t number)
{
    int value = -1;
    return pIFD != nullptr && pIFD->SearchSingleValue(&value, number) == 0 ? value : -1;
}

// A document with every block and two main IFDs, its maker-note holder and lens values set.
void Fill(KroZTiffExif& doc)
{
    doc.InsertIFD(IFDWith({{256, 640}}), -1);
    doc.InsertIFD(IFDWith({{256, 160}}), -1);
    doc.InsertExifIFD(IFDWith({{40961, 1}}), -1);
    doc.SetIndeanBig(0);
    doc.SetFileKind(101);
    doc.SetAppFileKind(7);
    doc.m_LensInfo[0] = 18.0;
    unsigned char const icc[3] = {1, 2, 3};
    doc.SetICCProfile(icc, 3);
    KroZIptcRecord record;
    record.Add(new KroZIptcElem(2, 5, "abc", 3));
    doc.SetIPTCRecord(&record);
    KroZObjContainer<KroZTiffExifWithMakerNote> holder;
    holder.Set(new TestMakerNote());
    doc.SetTiffExifMakerNote(holder);
}

}  // namespace

TEST(KroZTiffExifObject, DefaultState)
{
    KroZTiffExif doc;
    EXPECT_EQ(doc.IsIndeanBig(), 1);
    EXPECT_EQ(doc.IsTIFF(), 1);
    EXPECT_EQ(doc.GetMagicNumber(), 42);
    EXPECT_EQ(doc.GetTiffHeaderOffset(), 0);
    for (int f = 0; f < KroZTiffExif::kFamilyCount; ++f) {
        EXPECT_EQ(doc.GetFamilyIFDCount(static_cast<KroZTiffExif::IFD_TYPE>(f)), 0);
    }
    EXPECT_EQ(doc.GetFileKind(), -1);
    EXPECT_EQ(doc.GetAppFileKind(), -1);
    EXPECT_EQ(doc.IsReadMakerNote(), 1);
    EXPECT_EQ(doc.GetTiffExifMakerNote().Get(), nullptr);
    EXPECT_EQ(doc.m_nJpegSOIPos, -1);
    EXPECT_EQ(doc.GetObjectType(), 0);
    EXPECT_STREQ(doc.GetObjectTypeString(), "Base");

    TestMakerNote maker;
    EXPECT_EQ(maker.IsReadMakerNote(), 0);
    EXPECT_EQ(maker.GetObjectType(), 10);
    EXPECT_STREQ(maker.GetObjectTypeString(), "WithMakerNote");
    EXPECT_EQ(maker.IsMakerNoteIndeanBig(), 1);
    EXPECT_EQ(maker.m_nMakerNoteWriteEndian, -1);
}

TEST(KroZTiffExifObject, CopyLeavesMakerNoteAndLensBehindButKeepsFileKinds)
{
    KroZTiffExif source;
    Fill(source);
    KroZTiffExif copy(source);

    EXPECT_EQ(copy.GetTiffExifMakerNote().Get(), nullptr);
    EXPECT_EQ(copy.m_LensInfo[0], 0.0);
    EXPECT_EQ(copy.GetFileKind(), 101);
    EXPECT_EQ(copy.GetAppFileKind(), 7);
    EXPECT_EQ(copy.IsIndeanBig(), 0);
    ASSERT_NE(copy.GetICCProfile(), nullptr);
    EXPECT_EQ(copy.GetICCProfile()->GetCount(), 3);
    ASSERT_NE(copy.m_pIPTCRecord, nullptr);
    EXPECT_NE(copy.m_pIPTCRecord, source.m_pIPTCRecord);
    EXPECT_EQ(copy.m_pIPTCRecord->GetIPTCCount(), 1);

    // Deep: changing the source's directories leaves the copy's alone.
    ASSERT_EQ(copy.GetIFDCount(), 2);
    source.InsertOrReplaceTag(ShortTag(256, 1), 0);
    EXPECT_EQ(ShortValue(copy.GetConstIFDPtr(nullptr, 0), 256), 640);
    EXPECT_EQ(copy.GetExifIFDCount(), 1);
}

TEST(KroZTiffExifObject, AssignmentKeepsTargetsMakerNoteAndLensAndUnsetsFileKinds)
{
    KroZTiffExif source;
    Fill(source);
    KroZTiffExif target;
    KroZObjContainer<KroZTiffExifWithMakerNote> holder;
    holder.Set(new TestMakerNote());
    target.SetTiffExifMakerNote(holder);
    target.m_LensInfo[1] = 55.0;
    target.SetFileKind(100);

    target = source;

    EXPECT_EQ(target.GetTiffExifMakerNote().Get(), holder.Get());
    EXPECT_EQ(target.m_LensInfo[1], 55.0);
    EXPECT_EQ(target.m_LensInfo[0], 0.0);
    EXPECT_EQ(target.GetFileKind(), -1);
    EXPECT_EQ(target.GetAppFileKind(), -1);
    EXPECT_EQ(target.GetIFDCount(), 2);
    ASSERT_NE(target.m_pIPTCRecord, nullptr);
    EXPECT_NE(target.m_pIPTCRecord, source.m_pIPTCRecord);

    // Assigning a document without a record drops the target's.
    target = KroZTiffExif();
    EXPECT_EQ(target.m_pIPTCRecord, nullptr);
    EXPECT_EQ(target.GetIFDCount(), 0);
}

TEST(KroZTiffExifObject, SelfAssignmentChangesNothing)
{
    KroZTiffExif doc;
    Fill(doc);
    KroZIptcRecord const* pRecord = doc.m_pIPTCRecord;
    KroZTiffExif& alias = doc;
    doc = alias;
    EXPECT_EQ(doc.m_pIPTCRecord, pRecord);
    EXPECT_EQ(doc.GetFileKind(), 101);
    EXPECT_EQ(doc.GetIFDCount(), 2);
    EXPECT_EQ(ShortValue(doc.GetConstIFDPtr(nullptr, 1), 256), 160);
    EXPECT_NE(doc.GetTiffExifMakerNote().Get(), nullptr);

    TestMakerNote maker;
    maker.m_MakerNoteIFD.InsertOrReplaceTag(ShortTag(1, 2));
    KroZTiffExifWithMakerNote& makerAlias = maker;
    static_cast<KroZTiffExifWithMakerNote&>(maker) = makerAlias;
    EXPECT_EQ(maker.GetMakerNoteTagCount(), 1);
}

TEST(KroZTiffExifObject, DupAndMakerNoteConstructors)
{
    KroZTiffExif doc;
    Fill(doc);
    std::unique_ptr<KroZTiffExif> dup(doc.Dup());
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(typeid(*dup), typeid(KroZTiffExif));
    EXPECT_EQ(dup->GetIFDCount(), 2);

    // A maker class that does not give Dup its own class yields the plain document.
    TestMakerNote maker(doc);
    std::unique_ptr<KroZTiffExif> plain(maker.Dup());
    EXPECT_EQ(typeid(*plain), typeid(KroZTiffExif));

    // Built from a document: its byte order, no maker-note object, reading switch off.
    EXPECT_EQ(maker.IsMakerNoteIndeanBig(), 0);
    EXPECT_EQ(maker.IsReadMakerNote(), 0);
    EXPECT_EQ(maker.GetTiffExifMakerNote().Get(), nullptr);
    EXPECT_EQ(maker.GetIFDCount(), 2);

    maker.m_MakerNoteIFD.InsertOrReplaceTag(ShortTag(1, 2));
    maker.m_nMakerNoteOrigin = 12;
    TestMakerNote copied(maker);
    EXPECT_EQ(copied.GetMakerNoteTagCount(), 1);
    EXPECT_EQ(copied.m_nMakerNoteOrigin, 12);
    TestMakerNote assigned;
    static_cast<KroZTiffExifWithMakerNote&>(assigned) = maker;
    EXPECT_EQ(assigned.GetMakerNoteTagCount(), 1);
    EXPECT_EQ(assigned.IsMakerNoteIndeanBig(), 0);
}

TEST(KroZTiffExifObject, TypeNames)
{
    struct Row {
        int code;
        char const* name;
    };
    Row const rows[] = {{0, "Base"},   {10, "WithMakerNote"}, {30, "Vorlan"},     {101, "UNKNOWN"},
                        {121, "Sony ARW"}, {122, "Phase One"}, {130, "DNG"},     {140, "UNKNOWN"},
                        {180, "UNKNOWN"}, {300, "KRO"},       {5, "UNKNOWN"}};
    for (Row const& row : rows) {
        EXPECT_STREQ(KroZTiffExif::ObjectTypeName(row.code), row.name) << row.code;
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// The named operations of one family, so that each name is checked to reach its own family.
struct FamilyOps {
    char const* name;
    KroZTiffExif::IFD_TYPE type;
    int (KroZTiffExif::*count)() const;
    int16_t (KroZTiffExif::*insert)(KroZTiffExifIFD const&, int);
    int16_t (KroZTiffExif::*remove)(int);
    int16_t (KroZTiffExif::*get)(KroZTiffExifIFD*, int) const;
    int16_t (KroZTiffExif::*set)(KroZTiffExifIFD const&, int);
    KroZTiffExifIFD const* (KroZTiffExif::*ptr)(int*, int) const;
    int (KroZTiffExif::*tagCount)(int) const;
    int16_t (KroZTiffExif::*searchAndDelete)(int, uint16_t);
    int16_t (KroZTiffExif::*insertOrReplace)(KroZTiffExifTag const&, int);
};

FamilyOps const kFamilies[] = {
    {"Main", KroZTiffExif::IFD_TYPE_MAIN, &KroZTiffExif::GetIFDCount, &KroZTiffExif::InsertIFD,
     &KroZTiffExif::DeleteIFD, &KroZTiffExif::GetIFD, &KroZTiffExif::SetIFD, &KroZTiffExif::GetConstIFDPtr,
     &KroZTiffExif::GetTagCount, &KroZTiffExif::SearchAndDeleteTag, &KroZTiffExif::InsertOrReplaceTag},
    {"Exif", KroZTiffExif::IFD_TYPE_EXIF, &KroZTiffExif::GetExifIFDCount, &KroZTiffExif::InsertExifIFD,
     &KroZTiffExif::DeleteExifIFD, &KroZTiffExif::GetExifIFD, &KroZTiffExif::SetExifIFD,
     &KroZTiffExif::GetConstExifIFDPtr, &KroZTiffExif::GetExifTagCount, &KroZTiffExif::SearchAndDeleteExifTag,
     &KroZTiffExif::InsertOrReplaceExifTag},
    {"IO", KroZTiffExif::IFD_TYPE_IO, &KroZTiffExif::GetIOIFDCount, &KroZTiffExif::InsertIOIFD,
     &KroZTiffExif::DeleteIOIFD, &KroZTiffExif::GetIOIFD, &KroZTiffExif::SetIOIFD, &KroZTiffExif::GetConstIOIFDPtr,
     &KroZTiffExif::GetIOTagCount, &KroZTiffExif::SearchAndDeleteIOTag, &KroZTiffExif::InsertOrReplaceIOTag},
    {"Sub", KroZTiffExif::IFD_TYPE_SUB, &KroZTiffExif::GetSubIFDCount, &KroZTiffExif::InsertSubIFD,
     &KroZTiffExif::DeleteSubIFD, &KroZTiffExif::GetSubIFD, &KroZTiffExif::SetSubIFD,
     &KroZTiffExif::GetConstSubIFDPtr, &KroZTiffExif::GetSubTagCount, &KroZTiffExif::SearchAndDeleteSubTag,
     &KroZTiffExif::InsertOrReplaceSubTag},
    {"GPS", KroZTiffExif::IFD_TYPE_GPS, &KroZTiffExif::GetGPSIFDCount, &KroZTiffExif::InsertGPSIFD,
     &KroZTiffExif::DeleteGPSIFD, &KroZTiffExif::GetGPSIFD, &KroZTiffExif::SetGPSIFD,
     &KroZTiffExif::GetConstGPSIFDPtr, &KroZTiffExif::GetGPSTagCount, &KroZTiffExif::SearchAndDeleteGPSTag,
     &KroZTiffExif::InsertOrReplaceGPSTag},
};

class KroZTiffExifFamilies : public testing::TestWithParam<FamilyOps> {
protected:
    // Number of directories in every family other than this one.
    int OthersTotal(KroZTiffExif const& doc) const
    {
        int total = 0;
        for (FamilyOps const& f : kFamilies) {
            if (f.type != GetParam().type) {
                total += (doc.*f.count)();
            }
        }
        return total;
    }
};

}  // namespace

TEST_P(KroZTiffExifFamilies, IndexRulesOfInsertGetSetDelete)
{
    FamilyOps const& f = GetParam();
    KroZTiffExif doc;
    EXPECT_EQ((doc.*f.insert)(IFDWith({{1, 10}}), 1), -1) << "beyond the count";
    EXPECT_EQ((doc.*f.insert)(IFDWith({{1, 10}}), -2), -1);
    EXPECT_EQ((doc.*f.insert)(IFDWith({{1, 10}}), -1), 0) << "-1 appends";
    EXPECT_EQ((doc.*f.insert)(IFDWith({{1, 30}}), 1), 0) << "at the count appends";
    EXPECT_EQ((doc.*f.insert)(IFDWith({{1, 20}}), 1), 0) << "in the middle";
    EXPECT_EQ((doc.*f.insert)(IFDWith({{1, 40}}), 4), -1);
    ASSERT_EQ((doc.*f.count)(), 3);
    EXPECT_EQ(OthersTotal(doc), 0);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(ShortValue((doc.*f.ptr)(nullptr, n), 1), 10 * (n + 1));
    }

    KroZTiffExifIFD out;
    EXPECT_EQ((doc.*f.get)(&out, 2), 0);
    EXPECT_EQ(ShortValue(&out, 1), 30);
    EXPECT_EQ((doc.*f.get)(&out, 3), -1);
    EXPECT_EQ((doc.*f.get)(nullptr, 0), -1);
    EXPECT_EQ((doc.*f.ptr)(nullptr, 3), nullptr);
    EXPECT_EQ((doc.*f.ptr)(nullptr, -1), nullptr);
    EXPECT_EQ((doc.*f.set)(IFDWith({{1, 99}}), 3), -1);
    EXPECT_EQ((doc.*f.set)(IFDWith({{1, 99}}), 0), 0);
    EXPECT_EQ(ShortValue((doc.*f.ptr)(nullptr, 0), 1), 99);

    EXPECT_EQ((doc.*f.remove)(3), -1);
    EXPECT_EQ((doc.*f.remove)(0), 0);
    EXPECT_EQ((doc.*f.count)(), 2);
    EXPECT_EQ(ShortValue((doc.*f.ptr)(nullptr, 0), 1), 20);
    EXPECT_EQ(doc.DeleteFamilyIFDAll(f.type), 0);
    EXPECT_EQ((doc.*f.count)(), 0);
}

TEST_P(KroZTiffExifFamilies, TagStatusesTellMissingTagFromMissingDirectory)
{
    FamilyOps const& f = GetParam();
    KroZTiffExif doc;
    EXPECT_EQ((doc.*f.tagCount)(0), -1);
    EXPECT_EQ((doc.*f.searchAndDelete)(0, 305), -1);
    EXPECT_EQ((doc.*f.insertOrReplace)(ShortTag(305, 1), 0), -1);
    EXPECT_EQ(doc.SearchFamilyTag(f.type, nullptr, 0, 305, nullptr), -1);

    (doc.*f.insert)(IFDWith({{274, 6}}), -1);
    EXPECT_EQ((doc.*f.searchAndDelete)(0, 305), 1);
    EXPECT_EQ((doc.*f.insertOrReplace)(ShortTag(305, 2), 0), 0);
    EXPECT_EQ((doc.*f.tagCount)(0), 2);
    int position = -1;
    EXPECT_EQ(doc.SearchFamilyTag(f.type, nullptr, 0, 305, &position), 0);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(doc.InsertIfNoneFamilyTag(f.type, ShortTag(274, 3), 0), 0);
    EXPECT_EQ(ShortValue((doc.*f.ptr)(nullptr, 0), 274), 6) << "an existing tag is kept";
    KroZTiffExifTag tag;
    EXPECT_EQ(doc.GetFamilyTag(f.type, &tag, 0, 2), -1);
    EXPECT_EQ(doc.GetFamilyTag(f.type, &tag, 1, 0), -1);
    EXPECT_EQ(doc.SetFamilyTag(f.type, ShortTag(274, 8), 0, 2), -1);
    EXPECT_EQ(doc.SetFamilyTag(f.type, ShortTag(274, 8), 0, 0), 0);
    int value = 0;
    EXPECT_EQ(doc.SearchFamilySingleValue(f.type, &value, 0, 274), 0);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(doc.DeleteFamilyTag(f.type, 0, 5), -1);
    EXPECT_EQ((doc.*f.searchAndDelete)(0, 305), 0);
    EXPECT_EQ((doc.*f.tagCount)(0), 1);
}

TEST_P(KroZTiffExifFamilies, CountZeroCleanUp)
{
    FamilyOps const& f = GetParam();
    KroZTiffExif doc;
    KroZTiffExifIFD ifd;
    for (uint16_t number : {1, 2, 3}) {
        KroZTiffExifTag empty;
        empty.m_nTag = number;
        empty.m_nType = KroZTiffExifTypeDefine::FIELD_SHORT;
        ifd.InsertTag(empty, -2, -1);
    }
    (doc.*f.insert)(IFDWith({{5, 1}}), -1);
    (doc.*f.insert)(ifd, -1);
    (doc.*f.insert)(KroZTiffExifIFD(), -1);
    EXPECT_EQ(doc.DeleteFamilyCountZeroTags(f.type, 1), 3);
    EXPECT_EQ((doc.*f.tagCount)(1), 0);
    EXPECT_EQ(doc.DeleteFamilyCountZeroIFD(f.type), 2);
    ASSERT_EQ((doc.*f.count)(), 1);
    EXPECT_EQ(ShortValue((doc.*f.ptr)(nullptr, 0), 5), 1);
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, KroZTiffExifFamilies, testing::ValuesIn(kFamilies),
                         [](testing::TestParamInfo<FamilyOps> const& info) { return std::string(info.param.name); });

TEST(KroZTiffExifFamiliesWhole, DeleteAllAndCountZeroAllTouchEveryFamily)
{
    KroZTiffExif doc;
    for (FamilyOps const& f : kFamilies) {
        (doc.*f.insert)(IFDWith({{1, 1}}), -1);
        (doc.*f.insert)(KroZTiffExifIFD(), -1);
    }
    doc.SetIndeanBig(0);
    doc.SetMagicNumber(43);
    EXPECT_EQ(doc.DeleteCountZeroAllIFD(), 5);
    EXPECT_EQ(doc.DeleteAllIFD(), 0);
    for (FamilyOps const& f : kFamilies) {
        EXPECT_EQ((doc.*f.count)(), 0) << f.name;
    }
    EXPECT_EQ(doc.IsIndeanBig(), 0);
    EXPECT_EQ(doc.GetMagicNumber(), 43);
}

TEST(KroZTiffExifFamiliesWhole, DNGTagsGoFromOneDirectory)
{
    KroZTiffExif doc;
    doc.InsertIFD(IFDWith({{271, 1}, {50706, 1}, {50780, 1}, {51022, 1}, {50740, 1}}), -1);
    EXPECT_EQ(doc.DeleteDNGTags(0), 0);
    EXPECT_EQ(doc.GetTagCount(0), 1);
    EXPECT_EQ(doc.DeleteDNGTags(3), 0);
}

// ---------------------------------------------------------------------------------------------

namespace {

std::vector<int> Numbers(KroZTiffExif::KroZTiffExifTagList const& list)
{
    std::vector<int> numbers;
    for (int i = 0; i < list.GetNum(); ++i) {
        numbers.push_back(list.GetAt(i));
    }
    return numbers;
}

}  // namespace

TEST(KroZTiffExifTagList, CreateVariants)
{
    KroZTiffExif::KroZTiffExifTagList list;
    EXPECT_EQ(list.Create4JPEG(), 17);
    EXPECT_EQ(Numbers(list), (std::vector<int>{271, 272, 274, 282, 283, 296, 301, 305, 306, 315, 318, 319, 529, 531,
                                               33432, 34665, 34853}));
    EXPECT_EQ(list.Create4TIFF(), 25);
    EXPECT_EQ(list.FindTag(513, nullptr), -1);
    EXPECT_EQ(list.FindTag(270, nullptr), -1);
    EXPECT_GE(list.FindTag(256, nullptr), 0);
    EXPECT_EQ(list.Create4DNG(), 76);
    std::vector<int> const dng = Numbers(list);
    EXPECT_TRUE(std::is_sorted(dng.begin(), dng.end()));
    EXPECT_EQ(std::adjacent_find(dng.begin(), dng.end()), dng.end());
    EXPECT_EQ(dng.back(), 51022);

    KroZTiffExif::KroZTiffExifTagList remove;
    remove.InsertTag(256);
    KroZTiffExif::KroZTiffExifTagList add;
    add.InsertTag(700);
    EXPECT_EQ(list.Create(&remove, &add), 32);
    EXPECT_EQ(list.FindTag(256, nullptr), -1);
    EXPECT_GE(list.FindTag(700, nullptr), 0);
}

TEST(KroZTiffExifTagList, FindInsertRemove)
{
    KroZTiffExif::KroZTiffExifTagList list;
    int at = 77;
    EXPECT_EQ(list.FindTag(5, &at), -1);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(list.InsertTag(30), 0);
    EXPECT_EQ(list.InsertTag(10), 0);
    EXPECT_EQ(list.InsertTag(20), 1);
    EXPECT_EQ(list.InsertTag(20), -1);
    EXPECT_EQ(list.FindTag(25, &at), -1);
    EXPECT_EQ(at, 2);
    at = 77;
    EXPECT_EQ(list.FindTag(30, &at), 2);
    EXPECT_EQ(at, 77) << "left alone when found";
    EXPECT_EQ(list.RemoveTag(20), 1);
    EXPECT_EQ(list.RemoveTag(20), 0);
    int const more[] = {5, 10, 40};
    EXPECT_EQ(list.AddList(more, 3), 4);
    EXPECT_EQ(list.AddList(list), 4) << "adding a list to itself";
    EXPECT_EQ(list.RemoveList(more, 3), 1);
    EXPECT_EQ(Numbers(list), (std::vector<int>{30}));
}

TEST(KroZTiffExifTagList, ValidateTagKeepsOnlyListedNumbers)
{
    KroZTiffExif doc;
    KroZTiffExif::KroZTiffExifTagList list;
    EXPECT_EQ(doc.ValidateTag(list, 0), -1);
    doc.InsertIFD(IFDWith({{271, 1}, {513, 2}, {514, 3}, {256, 4}}), -1);
    list.Create4TIFF();
    EXPECT_EQ(doc.ValidateTag(list, 0), 0);
    EXPECT_EQ(doc.SearchTag(nullptr, 0, 513), -1);
    EXPECT_EQ(doc.SearchTag(nullptr, 0, 271), 0);
    EXPECT_EQ(doc.GetTagCount(0), 2);
    KroZTiffExif::KroZTiffExifTagList empty;
    EXPECT_EQ(doc.ValidateTag(empty, 0), 0);
    EXPECT_EQ(doc.GetTagCount(0), 0);
    EXPECT_EQ(doc.ValidateTag(empty, 0), 0);
}

TEST(KroZTiffExifTagList, ByteOrderSwitchSwapsUnicodeUserComment)
{
    struct Row {
        char const* what;
        std::vector<unsigned char> comment;
        std::vector<unsigned char> littleEndian;
    };
    std::vector<unsigned char> const unicode = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0};
    auto with = [&](std::vector<unsigned char> head, std::vector<unsigned char> tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    Row const rows[] = {
        {"two units", with(unicode, {0x00, 0x41, 0x00, 0x42}), with(unicode, {0x41, 0x00, 0x42, 0x00})},
        {"odd trailing byte", with(unicode, {0x00, 0x41, 0x07}), with(unicode, {0x41, 0x00, 0x07})},
        {"nine bytes", with(unicode, {0x41}), with(unicode, {0x41})},
        {"ASCII code", with({'A', 'S', 'C', 'I', 'I', 0, 0, 0}, {0x00, 0x41}),
         with({'A', 'S', 'C', 'I', 'I', 0, 0, 0}, {0x00, 0x41})},
    };
    for (Row const& row : rows) {
        KroZTiffExif doc;
        doc.InsertExifIFD(KroZTiffExifIFD(), -1);
        KroZTiffExifTag tag;
        tag.SetUNDEFINED(37510, row.comment.data(), static_cast<int32_t>(row.comment.size()));
        doc.InsertOrReplaceExifTag(tag, 0);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(doc.SetIndeanBig(0), 0);
            EXPECT_EQ(doc.IsIndeanBig(), 0);
            KroZTiffExifTag out;
            ASSERT_EQ(doc.SearchExifTag(&out, 0, 37510), 0);
            std::vector<unsigned char> bytes(out.m_Value.GetBuffer(), out.m_Value.GetBuffer() + out.m_nCount);
            EXPECT_EQ(bytes, row.littleEndian) << row.what << ", switch " << round + 1;
        }
    }
}

TEST(KroZTiffExifTagList, CFATopLeftColorPatterns)
{
    unsigned char const expected[12][4] = {
        {0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}, {3, 4, 5, 1}, {4, 3, 1, 5},
        {5, 1, 3, 4}, {1, 5, 4, 3}, {3, 5, 4, 1}, {5, 3, 1, 4}, {4, 1, 3, 5}, {1, 4, 5, 3},
    };
    for (int code = 0; code < 12; ++code) {
        unsigned char pattern[4] = {9, 9, 9, 9};
        EXPECT_EQ(KroZTiffExif::ConvCFATopLeftColorTo2x2Array(code, pattern), 0);
        EXPECT_TRUE(std::equal(pattern, pattern + 4, expected[code])) << code;
    }
    unsigned char untouched[4] = {9, 9, 9, 9};
    EXPECT_EQ(KroZTiffExif::ConvCFATopLeftColorTo2x2Array(12, untouched), -1);
    EXPECT_EQ(KroZTiffExif::ConvCFATopLeftColorTo2x2Array(-1, untouched), -1);
    EXPECT_EQ(untouched[0], 9);
}

TEST(KroZTiffExifTagList, PhotometricInterpretationOfMainIFD)
{
    KroZTiffExif doc;
    EXPECT_EQ(doc.GetPhotometricInterpretation(0), -1);
    doc.InsertIFD(IFDWith({{262, 2}}), -1);
    doc.InsertIFD(KroZTiffExifIFD(), -1);
    EXPECT_EQ(doc.GetPhotometricInterpretation(0), 2);
    EXPECT_EQ(doc.GetPhotometricInterpretation(1), -1);
}

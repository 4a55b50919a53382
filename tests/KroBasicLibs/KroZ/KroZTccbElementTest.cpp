#include "KroZTccbElement.h"

#include <cstring>
#include <new>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "KroZFileFormat.h"
#include "KroZFileSpecify.h"
#include "KroZTccbConvertBase.h"
#include "KroZTccbSaveTbl.h"
#include "KroZTccbTestSupport.h"

namespace {

using tccbtest::ReadPixel;
using tccbtest::Store;
using tccbtest::WritePixel;

const std::vector<uint8_t> kRed{255, 0, 0, 255};
const std::vector<uint8_t> kBlue{0, 0, 255, 255};

// A stand-in record coder: the pixel at (0, 0) followed by a marker, 8 bytes in all.
struct FakeCoder {
    static KROZSTATUS Write(KroZTccbSection*, KroZTccb* t, KroZFileFormat* f, unsigned int, KroZProgress*,
                            KroZImageFileIOLayerInfo*, KroZTccbSaveTbl*)
    {
        std::vector<uint8_t> bytes = ReadPixel(*t, 0, 0);
        bytes.insert(bytes.end(), {'I', 'M', 'G', '1'});
        return f->Write(bytes.data(), 8);
    }
    static KroZTccb* Read(KroZTccbSection* s, KroZFileFormat* f, unsigned char, int, int, char*, KroZProgress*,
                          KroZTccbSaveTbl*)
    {
        std::vector<uint8_t> bytes(8);
        if (f->Read(bytes.data(), 8) != 0 || std::memcmp(bytes.data() + 4, "IMG1", 4) != 0)
            return nullptr;
        KroZTccb* t = s->CreateTccb(4, nullptr, 0, -1, 1, nullptr);
        bytes.resize(4);
        WritePixel(*t, 0, 0, bytes);
        return t;
    }
    static KROZSTATUS Peek(KroZTccbSection*, KroZFileFormat*, unsigned int* m, _KROZRECT* r)
    {
        *m = 1;
        *r = {0, 0, 1, 1};
        return 0;
    }
};

const KroZTccbRecordCoder kFake{&FakeCoder::Write, &FakeCoder::Read, &FakeCoder::Peek};

// Counts conversions and reports each piece as done.
class CountingConvert : public KroZTccbConvertBase {
public:
    KROZSTATUS ConvertTccb(KroZTccb* pTarget, KroZTccb* pSrc, const KroZRect& rect, KroZRect* pDone) override
    {
        m_Asked.push_back(rect);
        return KroZTccbConvertBase::ConvertTccb(pTarget, pSrc, rect, pDone);
    }
    KroZTccbConvertBase* Dup() const override { return new CountingConvert(*this); }
    std::vector<KroZRect> m_Asked;
};

// A section that can be told to refuse new images, so that a duplicate fails.
class FailingSection : public KroZTccbSection {
public:
    using KroZTccbSection::KroZTccbSection;
    KroZTccb* NewTccb(int nTag, const char* pName) override
    {
        return m_bFail ? nullptr : KroZTccbSection::NewTccb(nTag, pName);
    }
    bool m_bFail = false;
};

bool SameRect(const _KROZRECT& a, const _KROZRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::vector<int32_t> Words(const std::string& bytes, size_t at, int n)
{
    std::vector<int32_t> out(static_cast<size_t>(n));
    std::memcpy(out.data(), bytes.data() + at, sizeof(int32_t) * static_cast<size_t>(n));
    return out;
}

constexpr size_t kFirstData = 76 + 20;  // file header and session header

class Container {
public:
    Container() : m_Spec(m_Tree.Path("layers").c_str()) {}
    KroZFileFormat& Write()
    {
        EXPECT_EQ(m_Format.Create(&m_Spec), 0);
        EXPECT_EQ(m_Format.BeginSession(1, 0), 0);
        return m_Format;
    }
    KroZFileFormat& Read()
    {
        EXPECT_EQ(m_Format.EndSession(), 0);
        EXPECT_EQ(m_Format.Close(), 0);
        m_Format.~KroZFileFormat();
        new (&m_Format) KroZFileFormat();
        EXPECT_EQ(m_Format.OpenForRead(&m_Spec), 0);
        EXPECT_EQ(m_Format.ReadSessionHeader(nullptr, nullptr, nullptr), 0);
        return m_Format;
    }
    std::string Bytes() const { return m_Tree.ReadFile("layers"); }
    uint32_t Position()
    {
        uint32_t p = 0;
        EXPECT_EQ(m_Format.GetFilePointer(&p), 0);
        return p;
    }

    PlatformFileTempTree m_Tree;
    KroZFileSpecify m_Spec;
    KroZFileFormat m_Format;
};

class KroZTccbElementTest : public ::testing::Test {
protected:
    void SetUp() override { KroZTccbElement::SetRecordCoder(&kFake); }
    void TearDown() override { KroZTccbElement::SetRecordCoder(nullptr); }

    KroZTccbElement* NewElement(const std::vector<uint8_t>& pixel = kRed)
    {
        KroZTccb* t = m_Store.New(4);
        EXPECT_EQ(t->SetPixel(0, 0, pixel.data()), 0);
        return new KroZTccbElement(t);
    }

    Store m_Store;
};

}  // namespace

TEST_F(KroZTccbElementTest, CountsHoldersAndFreesAtTheLast)
{
    KroZTccbElement* e = NewElement();
    EXPECT_EQ(e->Dup(), e);
    EXPECT_EQ(e->GetCount(), 2);
    EXPECT_EQ(KroZTccbElement::Delete(e), 0);
    EXPECT_EQ(e->GetCount(), 1);
    EXPECT_EQ(m_Store.m_pSection->GetTccbNum(), 1);
    EXPECT_EQ(KroZTccbElement::Delete(e), 0);
    EXPECT_EQ(m_Store.m_pSection->GetTccbNum(), 0) << "the image goes with the element";
    EXPECT_EQ(KroZTccbElement::Delete(nullptr), -1);
}

TEST_F(KroZTccbElementTest, ModifyingASharedImageDetachesOnlyThatHolder)
{
    KroZTccbElement* first = NewElement();
    KroZTccbElement* second = first->Dup();
    KroZTccb* original = first->GetTccbForReference();
    first->SetDirtyFlg(0);

    KroZTccb* mine = KroZTccbElement::GetTccbForModify(&first);
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(mine, original);
    EXPECT_EQ(first->GetCount(), 1);
    EXPECT_EQ(second->GetCount(), 1);
    EXPECT_EQ(first->GetDirtyFlg(), 1);
    EXPECT_EQ(second->GetDirtyFlg(), 0);
    EXPECT_EQ(second->GetTccbForReference(), original);
    WritePixel(*mine, 0, 0, kBlue);
    EXPECT_EQ(ReadPixel(*original, 0, 0), kRed);
    EXPECT_EQ(ReadPixel(*mine, 0, 0), kBlue);

    // The only holder modifies in place.
    second->SetDirtyFlg(0);
    KroZTccbElement* held = second;
    EXPECT_EQ(KroZTccbElement::GetTccbForModify(&second), original);
    EXPECT_EQ(second, held);
    EXPECT_EQ(second->GetDirtyFlg(), 1);

    KroZTccbElement* empty = new KroZTccbElement(nullptr);
    EXPECT_EQ(KroZTccbElement::GetTccbForModify(&empty), nullptr);
    EXPECT_EQ(KroZTccbElement::Delete(empty), 0);
    EXPECT_EQ(KroZTccbElement::Delete(first), 0);
    EXPECT_EQ(KroZTccbElement::Delete(second), 0);
}

TEST_F(KroZTccbElementTest, FailedDuplicateLeavesBothHoldersIntact)
{
    FailingSection section(&m_Store.VM());
    KroZTccb* t = section.CreateTccb(4, nullptr, 0, -1, 1, nullptr);
    ASSERT_NE(t, nullptr);
    KroZTccbElement* first = new KroZTccbElement(t);
    KroZTccbElement* second = first->Dup();
    section.m_bFail = true;
    EXPECT_EQ(KroZTccbElement::GetTccbForModify(&first), nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetCount(), 2);
    EXPECT_EQ(first->GetTccbForReference(), t);
    section.m_bFail = false;
    EXPECT_NE(KroZTccbElement::GetTccbForModify(&first), nullptr);
    EXPECT_EQ(second->GetCount(), 1);
    EXPECT_EQ(KroZTccbElement::Delete(first), 0);
    EXPECT_EQ(KroZTccbElement::Delete(second), 0);
    EXPECT_EQ(section.GetTccbNum(), 0);
}

TEST_F(KroZTccbElementTest, ConvertsOnlyWhatIsNotUpToDate)
{
    KroZTccbElement* e = NewElement();
    EXPECT_EQ(e->GetConvertedTccbForReferece(nullptr), e->GetTccbForReference()) << "no conversion set";

    CountingConvert convert;
    ASSERT_EQ(e->SetTccbConvert(&convert), 0);
    auto* held = const_cast<CountingConvert*>(static_cast<const CountingConvert*>(e->GetTccbConvertForReference()));
    ASSERT_NE(held, &convert) << "the element keeps its own copy";

    const KroZRect inner(10, 10, 20, 20);
    KroZTccb* converted = e->GetConvertedTccbForReferece(&inner);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(ReadPixel(*converted, 10, 10), ReadPixel(*e->GetTccbForReference(), 10, 10));
    EXPECT_EQ(e->GetConvertedTccbForReferece(&inner), converted);
    EXPECT_EQ(held->m_Asked.size(), 1u) << "the same rectangle twice converts once";

    const KroZRect outer(0, 5, 30, 25);
    EXPECT_EQ(e->GetConvertedTccbForReferece(&outer), converted);
    const std::vector<KroZRect> bands{{0, 5, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 25}};
    ASSERT_EQ(held->m_Asked.size(), 5u);
    for (size_t i = 0; i < bands.size(); ++i)
        EXPECT_TRUE(SameRect(held->m_Asked[i + 1], bands[i])) << i;
    EXPECT_TRUE(KroZRectList::IsInsideRect(e->GetConvertedRects(), outer));
    EXPECT_EQ(KroZTccbElement::Delete(e), 0);
    EXPECT_EQ(m_Store.m_pSection->GetTccbNum(), 0) << "the converted image goes too";
}

TEST_F(KroZTccbElementTest, InvalidationDisposesWhenNothingStaysUpToDate)
{
    struct Case {
        const char* name;
        bool converted;
        bool hasRect;
        KroZRect rect;
        int result;
        bool remains;
    };
    const Case cases[] = {
        {"no converted image", false, true, {0, 0, 100, 100}, 1, false},
        {"covers everything", true, true, {-5, -5, 100, 100}, 0, false},
        {"overlaps nothing", true, true, {50, 50, 60, 60}, 1, true},
        {"empty rectangle", true, true, {10, 10, 10, 40}, 1, true},
        {"cuts a part", true, true, {0, 0, 5, 40}, 1, true},
        {"everything", true, false, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KroZTccbElement* e = NewElement();
        KroZTccbConvertBase convert;
        e->SetTccbConvert(&convert);
        const KroZRect area(0, 0, 20, 20);
        if (c.converted) {
            ASSERT_NE(e->GetConvertedTccbForReferece(&area), nullptr);
        }
        EXPECT_EQ(e->InvalidateConvertedTccb(c.hasRect ? &c.rect : nullptr), c.result);
        EXPECT_EQ(e->GetConvertedTccb() != nullptr, c.remains);
        EXPECT_NE(e->GetTccbConvertForReference(), nullptr) << "the conversion stays";
        EXPECT_EQ(KroZTccbElement::Delete(e), 0);
    }
}

TEST(KroZTccbElement, RectangleDifference)
{
    struct Case {
        KroZRect n, r;
        std::vector<KroZRect> out;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
        {{0, 0, 10, 10}, {0, 0, 0, 0}, {{0, 0, 10, 10}}},
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, {}},
        {{0, 0, 10, 10}, {2, 3, 6, 7}, {{0, 0, 10, 3}, {0, 3, 2, 7}, {6, 3, 10, 7}, {0, 7, 10, 10}}},
        {{0, 0, 10, 10}, {5, -5, 15, 5}, {{0, 0, 5, 5}, {0, 5, 10, 10}}},
    };
    for (const Case& c : cases) {
        KroZRectList out;
        KroZTccbElement::SubtractRect(c.n, c.r, &out);
        ASSERT_EQ(out.GetNum(), static_cast<int>(c.out.size()));
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_TRUE(SameRect(out.Get(static_cast<int>(i)), c.out[i])) << i;
    }
}

TEST_F(KroZTccbElementTest, WritesAndReadsARecord)
{
    Container file;
    KroZFileFormat& w = file.Write();
    KroZTccbElement* e = NewElement(kBlue);
    KroZTccbElement* none = new KroZTccbElement(nullptr);
    EXPECT_EQ(e->WriteTo(&w, 1, nullptr, nullptr, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(none->WriteTo(&w, 1, nullptr, nullptr, 0, nullptr, 0, 0), -1);
    EXPECT_EQ(e->GetDirtyFlg(), 1) << "writing changes no flag";
    const std::string bytes = (file.Read(), file.Bytes());
    EXPECT_EQ(Words(bytes, kFirstData, 4), (std::vector<int32_t>{1, 16, 24, 8}));
    EXPECT_EQ(Words(bytes, kFirstData + 24, 4), (std::vector<int32_t>{1, 0, 0, 0}));

    KroZFileFormat& r = file.m_Format;
    KroZTccbElement* back = NewElement(kRed);
    KroZTccbSaveTbl table;
    ASSERT_EQ(back->ReadFrom(&r, 1, -1, 0, nullptr, nullptr, &table, nullptr, 0), 0);
    EXPECT_EQ(ReadPixel(*back->GetTccbForReference(), 0, 0), kBlue);
    EXPECT_EQ(back->GetDirtyFlg(), 0);
    EXPECT_EQ(back->IsLoaded(), 1);
    EXPECT_EQ(back->GetStoredSize(), 8);
    EXPECT_EQ(back->GetDataLocation(), kFirstData + 16);
    EXPECT_EQ(file.Position(), kFirstData + 24);
    EXPECT_EQ(m_Store.m_pSection->GetTccbNum(), 2) << "the old image was disposed";
    KroZTccbElement* found = nullptr;
    EXPECT_GE(table.ScanTccbElement(static_cast<int>(kFirstData + 16), &found), 0);
    EXPECT_EQ(found, back);

    KroZTccb* before = back->GetTccbForReference();
    EXPECT_EQ(back->ReadFrom(&r, 1, -1, 0, nullptr, nullptr, nullptr, nullptr, 0), 0) << "no image in the record";
    EXPECT_EQ(back->GetTccbForReference(), before);
    EXPECT_EQ(file.Position(), kFirstData + 40);
    for (KroZTccbElement* x : {e, none, back})
        EXPECT_EQ(KroZTccbElement::Delete(x), 0);
}

TEST_F(KroZTccbElementTest, RefusesBadRecordHeaders)
{
    struct Case {
        const char* name;
        std::vector<int32_t> header;
        KROZSTATUS status;
    };
    const Case cases[] = {
        {"version 2", {2, 16, 24, 8}, -10708},
        {"shorter than its header", {1, 16, 8, 8}, -10708},
        {"negative data length", {1, 16, 24, -8}, -10708},
        {"data before the file", {1, -0x7FFFFFFF, 24, 8}, -10708},
        {"no image left to read into", {1, 16, 24, 8}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Container file;
        file.Write().Write(c.header.data(), 16);
        KroZFileFormat& r = file.Read();
        KroZTccbElement* e = std::string(c.name) == "no image left to read into" ? new KroZTccbElement(nullptr)
                                                                                 : NewElement();
        KroZTccb* before = e->GetTccbForReference();
        EXPECT_EQ(e->ReadFrom(&r, 1, -1, 0, nullptr, nullptr, nullptr, nullptr, 0), c.status);
        EXPECT_EQ(e->GetTccbForReference(), before);
        EXPECT_EQ(e->GetDataLocation(), c.status == -10708 ? 0u : kFirstData + 16);
        EXPECT_EQ(KroZTccbElement::Delete(e), 0);
    }
}

TEST_F(KroZTccbElementTest, RecordPointingBackSharesTheEarlierImage)
{
    Container file;
    KroZFileFormat& w = file.Write();
    KroZTccbElement* source = NewElement(kBlue);
    ASSERT_EQ(source->WriteTo(&w, 1, nullptr, nullptr, 0, nullptr, 0, 0), 0);
    // Two records whose data offsets point back at the first record's image data.
    const int32_t back1[4] = {1, -24 + 16, 16, 0};
    const int32_t back2[4] = {1, -40 + 16, 16, 0};
    ASSERT_EQ(w.Write(back1, 16), 0);
    ASSERT_EQ(w.Write(back2, 16), 0);
    KroZFileFormat& r = file.Read();

    KroZTccbSaveTbl table;
    KroZTccbElement* first = NewElement(kRed);
    ASSERT_EQ(first->ReadFrom(&r, 1, -1, 0, nullptr, nullptr, &table, nullptr, 0), 0);

    KroZTccbElement* copy = NewElement(kRed);
    ASSERT_EQ(copy->ReadFrom(&r, 1, -1, 0, nullptr, nullptr, &table, nullptr, 0), 0);
    EXPECT_NE(copy->GetTccbForReference(), first->GetTccbForReference());
    EXPECT_EQ(ReadPixel(*copy->GetTccbForReference(), 0, 0), kBlue);
    EXPECT_EQ(copy->GetTccbForReference()->GetBlockNumber(0, 0), first->GetTccbForReference()->GetBlockNumber(0, 0))
        << "blocks are shared, not copied";
    EXPECT_EQ(copy->GetDirtyFlg(), 0);
    EXPECT_EQ(file.Position(), kFirstData + 40);

    KroZTccbElement* keeps = NewElement(kRed);
    KroZTccb* own = keeps->GetTccbForReference();
    KroZTccbElement* shared = nullptr;
    ASSERT_EQ(keeps->ReadFrom(&r, 1, -1, 0, nullptr, nullptr, &table, &shared, 0), 0);
    EXPECT_EQ(shared, first);
    EXPECT_EQ(keeps->GetTccbForReference(), own);
    EXPECT_EQ(file.Position(), kFirstData + 56);
    for (KroZTccbElement* x : {source, first, copy, keeps})
        EXPECT_EQ(KroZTccbElement::Delete(x), 0);
}

TEST_F(KroZTccbElementTest, ProgressCountOfAWrite)
{
    // Clean elements count their stored size in whole 4096-byte units.
    for (const auto& [length, count] : {std::pair{10000, 2}, std::pair{4095, 0}}) {
        Container file;
        KroZFileFormat& w = file.Write();
        const int32_t header[4] = {1, 16, 16 + length, length};
        ASSERT_EQ(w.Write(header, 16), 0);
        KroZTccb* t = m_Store.New(4);
        ASSERT_EQ(FakeCoder::Write(nullptr, t, &w, 1, nullptr, nullptr, nullptr), 0);
        m_Store.m_pSection->DisposeTccb(t);
        const std::vector<uint8_t> rest(static_cast<size_t>(length - 8), 0);
        ASSERT_EQ(w.Write(rest.data(), static_cast<uint32_t>(rest.size())), 0);
        KroZTccbElement* e = NewElement();
        ASSERT_EQ(e->ReadFrom(&file.Read(), 1, -1, 0, nullptr, nullptr, nullptr, nullptr, 0), 0);
        EXPECT_EQ(file.Position(), kFirstData + 16 + static_cast<uint32_t>(length));
        EXPECT_EQ(e->GetProgressTotalCountForWriteTo(), count) << length;
        EXPECT_EQ(KroZTccbElement::Delete(e), 0);
    }
    auto* dirty = new KroZTccbElement(m_Store.New(4));
    ASSERT_EQ(dirty->GetTccbForReference()->SetPixel(0, 10, kBlue.data()), 0);
    ASSERT_EQ(dirty->GetTccbForReference()->SetPixel(5, 109, kBlue.data()), 0);
    EXPECT_EQ(dirty->GetProgressTotalCountForWriteTo(), 100) << "rows 10 to 110";
    EXPECT_EQ(KroZTccbElement::Delete(dirty), 0);
    KroZTccbElement none(nullptr);
    EXPECT_EQ(none.GetProgressTotalCountForWriteTo(), 0);
}

TEST_F(KroZTccbElementTest, EqualAfterOptimisingOnBlockNumbers)
{
    KroZTccbElement* a = NewElement(kBlue);
    KroZTccbElement* b = NewElement(kBlue);
    EXPECT_EQ(KroZTccbElement::OptimizeAndJudgeEqual(a, a, 0, nullptr), 1);
    EXPECT_EQ(KroZTccbElement::OptimizeAndJudgeEqual(a, nullptr, 0, nullptr), 0);
    EXPECT_EQ(KroZTccbElement::OptimizeAndJudgeEqual(nullptr, b, 0, nullptr), 0);
    EXPECT_EQ(KroZTccbElement::OptimizeAndJudgeEqual(a, b, 0, nullptr), 1) << "equal pixels become shared blocks";
    EXPECT_EQ(a->GetTccbForReference()->GetBlockNumber(0, 0), b->GetTccbForReference()->GetBlockNumber(0, 0));
    ASSERT_EQ(b->GetTccbForReference()->SetPixel(3, 3, kRed.data()), 0);
    EXPECT_EQ(KroZTccbElement::OptimizeAndJudgeEqual(a, b, 0, nullptr), 0);
    KroZTccbElement* other = NewElement(kRed);
    EXPECT_EQ(KroZTccbElement::OptimizeAndJudgeEqual(a, other, 0, nullptr), 0);
    for (KroZTccbElement* x : {a, b, other})
        EXPECT_EQ(KroZTccbElement::Delete(x), 0);
}

TEST(KroZTccbElement, TemporaryNameLosesItsSuffix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"layer.tmp", "layer"}, {"LAYER.TMP", "LAYER"}, {".tmp", ""}, {"tmp", "tmp"}, {"a.tmpx", "a.tmpx"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_STREQ(KroZTccbElement::MakeTempFileToSaveFile(in), out) << in;
    EXPECT_STREQ(KroZTccbElement::MakeTempFileToSaveFile(nullptr), "");
}

TEST(KroZTccbElement, CopiesPartOfAFileIntoTheContainer)
{
    Container file;
    std::string source(70000, '\0');
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7);
    file.m_Tree.WriteFile("source", source);
    const std::string path = file.m_Tree.Path("source");
    KroZDateTime stamp;
    ASSERT_EQ(stamp.SetFileLastModifiedDateTime(path.c_str()), 0);
    KroZDateTime other;
    other.SetTime(2001, 1, 1, 0, 0, 0, KroZDateTime::ISDST_AUTO);

    KroZFileFormat& w = file.Write();
    EXPECT_EQ(KroZTccbElement::CopyImageFile(path.c_str(), 100, 69000, &w, stamp), 0);
    EXPECT_EQ(KroZTccbElement::CopyImageFile(path.c_str(), 100, 69901, &w, KroZDateTime()), -1) << "short";
    EXPECT_EQ(KroZTccbElement::CopyImageFile(path.c_str(), 0, 10, &w, other), -1) << "changed since";
    EXPECT_EQ(KroZTccbElement::CopyImageFile(file.m_Tree.Path("none").c_str(), 0, 10, &w, KroZDateTime()), -1);
    file.Read();
    const std::string bytes = file.Bytes();
    ASSERT_GE(bytes.size(), kFirstData + 69000);
    EXPECT_EQ(bytes.substr(kFirstData, 69000), source.substr(100, 69000));
}

TEST(KroZTccbElement, UnsupportedOnMemoryReadsChangeNothing)
{
    KroZTccbElement e(nullptr, nullptr);
    EXPECT_EQ(e.GetDirtyFlg(), 0);
    EXPECT_EQ(e.GetFileTime().GetSeconds(), -1);
    EXPECT_EQ(e.ReadImageOnMemory(), -10006);
    EXPECT_EQ(e.ReadImageOnMemory("x", 0, 1, KroZDateTime()), -10006);
    EXPECT_EQ(e.ReadTccbIfNot(), -10006);
    EXPECT_EQ(e.IsExistOnMemory(), 1);
    EXPECT_EQ(e.InvalidateCache(), 1);
}

TEST(KroZTccbElementConcurrency, HoldersOnThreadsShareOneCount)
{
    Store store;
    auto* element = new KroZTccbElement(store.New(4));
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([element] {
            for (int k = 0; k < 1000; ++k)
                EXPECT_EQ(KroZTccbElement::Delete(element->Dup()), 0);
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(element->GetCount(), 1);
    EXPECT_EQ(KroZTccbElement::Delete(element), 0);
}

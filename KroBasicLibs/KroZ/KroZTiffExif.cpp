#include "KroZTiffExif.h"

#include "KroZIptcRecord.h"
#include "KroZNoThrowAlloc.h"
#include "KroZTiffExifWithMakerNote.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr uint16_t kTagUserComment = 37510;

// Baseline IFD0 tags, in their table order.
constexpr int kBaseline0thTags[] = {256, 257, 258, 259, 262, 270, 271, 272, 273, 274, 277,
                                    278, 279, 282, 283, 284, 296, 301, 305, 306, 315, 318,
                                    319, 513, 514, 529, 530, 531, 532, 33432, 34665, 34853};
constexpr int kDelete0thForTIFF[] = {513, 514, 529, 530, 531};
constexpr int kDelete0thForJPEG[] = {256, 257, 258, 259, 262, 273, 277, 278, 279, 284, 513, 514, 530, 532};
// DNG tags in their table order (not ascending).
constexpr int kDNG0thTags[] = {50706, 50707, 50708, 50709, 50710, 50711, 50712, 50713, 50714, 50715, 50716,
                               50717, 50718, 50780, 50719, 50720, 50778, 50779, 50721, 50722, 50723, 50724,
                               50725, 50726, 50727, 50728, 50729, 50730, 50731, 50732, 50733, 50734, 50735,
                               50736, 50737, 50738, 50740, 50741, 50739, 50781, 50827, 50828, 50829, 50830,
                               50831, 50832, 50833, 50834, 51008, 51009, 51022};
static_assert(std::size(kBaseline0thTags) == 32);
static_assert(std::size(kDNG0thTags) == 51);

struct ObjectTypeRow {
    int code;
    char const* name;
};
// Codes without a name of their own answer "UNKNOWN".
constexpr ObjectTypeRow kObjectTypeNames[] = {
    {0, "Base"},    {10, "WithMakerNote"}, {20, "Olympus"}, {30, "Vorlan"},    {40, "Mamiya"},     {50, "Nikon"},
    {60, "Minolta"}, {70, "Fuji"},         {80, "Canon"},   {90, "Epson"},     {100, "Kodak"},     {110, "Panasonic"},
    {120, "Sony"},  {121, "Sony ARW"},     {122, "Phase One"}, {130, "DNG"},   {300, "KRO"},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tag-number list

bool KroZTiffExif::KroZTiffExifTagList::Locate(int number, int* pAt) const
{
    int low = 0;
    int high = m_Tags.GetNum();
    while (low < high) {
        int const middle = low + (high - low) / 2;
        int const value = m_Tags.Get(middle)->m_Value;
        if (number > value) {
            low = middle + 1;
        } else if (number < value) {
            high = middle;
        } else {
            *pAt = middle;
            return true;
        }
    }
    *pAt = low;
    return false;
}

int KroZTiffExif::KroZTiffExifTagList::FindTag(int number, int* pInsertAt) const
{
    int at = 0;
    if (Locate(number, &at)) {
        return at;
    }
    if (pInsertAt != nullptr) {
        *pInsertAt = at;
    }
    return -1;
}

int KroZTiffExif::KroZTiffExifTagList::InsertTag(int number)
{
    int at = 0;
    if (Locate(number, &at) || m_Tags.Ins(at, number) != 0) {
        return -1;
    }
    return at;
}

int KroZTiffExif::KroZTiffExifTagList::RemoveTag(int number)
{
    int at = 0;
    if (!Locate(number, &at)) {
        return 0;
    }
    m_Tags.Del(at);
    return 1;
}

int KroZTiffExif::KroZTiffExifTagList::ForEach(int const* pNumbers, int count, int (KroZTiffExifTagList::*op)(int))
{
    for (int i = 0; pNumbers != nullptr && i < count; ++i) {
        (this->*op)(pNumbers[i]);
    }
    return GetNum();
}

int KroZTiffExif::KroZTiffExifTagList::ForEach(KroZTiffExifTagList const& other, int (KroZTiffExifTagList::*op)(int))
{
    // A copy first: applying a list to itself must not walk a list that changes.
    std::vector<int> numbers;
    for (int i = 0; i < other.GetNum(); ++i) {
        numbers.push_back(other.GetAt(i));
    }
    return ForEach(numbers.data(), static_cast<int>(numbers.size()), op);
}

int KroZTiffExif::KroZTiffExifTagList::AddList(int const* pNumbers, int count)
{
    return ForEach(pNumbers, count, &KroZTiffExifTagList::InsertTag);
}

int KroZTiffExif::KroZTiffExifTagList::AddList(KroZTiffExifTagList const& other)
{
    return ForEach(other, &KroZTiffExifTagList::InsertTag);
}

int KroZTiffExif::KroZTiffExifTagList::RemoveList(int const* pNumbers, int count)
{
    return ForEach(pNumbers, count, &KroZTiffExifTagList::RemoveTag);
}

int KroZTiffExif::KroZTiffExifTagList::RemoveList(KroZTiffExifTagList const& other)
{
    return ForEach(other, &KroZTiffExifTagList::RemoveTag);
}

int KroZTiffExif::KroZTiffExifTagList::Create(KroZTiffExifTagList const* pRemove, KroZTiffExifTagList const* pAdd)
{
    m_Tags.DelAll();
    AddList(kBaseline0thTags, static_cast<int>(std::size(kBaseline0thTags)));
    if (pRemove != nullptr) {
        RemoveList(*pRemove);
    }
    if (pAdd != nullptr) {
        AddList(*pAdd);
    }
    return GetNum();
}

int KroZTiffExif::KroZTiffExifTagList::Create4TIFF()
{
    Create(nullptr, nullptr);
    RemoveList(kDelete0thForTIFF, static_cast<int>(std::size(kDelete0thForTIFF)));
    RemoveTag(270);
    RemoveTag(284);
    return GetNum();
}

int KroZTiffExif::KroZTiffExifTagList::Create4JPEG()
{
    Create(nullptr, nullptr);
    RemoveList(kDelete0thForJPEG, static_cast<int>(std::size(kDelete0thForJPEG)));
    RemoveTag(270);
    return GetNum();
}

int KroZTiffExif::KroZTiffExifTagList::Create4DNG()
{
    Create4TIFF();
    return AddList(kDNG0thTags, static_cast<int>(std::size(kDNG0thTags)));
}

// ---------------------------------------------------------------------------------------------
// Construction and copying

KroZTiffExif::KroZTiffExif()
    : m_bWriteImage(0),
      m_bWriteImageJPEG(0),
      m_nWriteImageWidth(0),
      m_nWriteImageStrips(0),
      m_bCustomize(0),
      m_bIFD1Jpeg(0),
      m_nIFD1Width(0),
      m_nIFD1Height(0),
      m_pIPTCRecord(nullptr),
      m_bIPTCRecordLONG(0),
      m_bReadIOIFD(1),
      m_bReadSubIFD(1),
      m_pTagDumpStringTbl(nullptr),
      m_FileKind(-1),
      m_AppFileKind(-1),
      m_bReadMakerNote(1),
      m_LensInfo{0.0, 0.0, 0.0, 0.0},
      m_bIndeanBig(1),
      m_bTIFF(1),
      m_MagicNumber(42),
      m_nJpegSOIPos(-1),
      m_nApp1ExifPos(-1),
      m_nApp1ExifBytes(-1),
      m_nJpegWidth(0),
      m_nJpegHeight(0),
      m_nIFDCount(0),
      m_nExifIFDCount(0),
      m_nIOIFDCount(0),
      m_nSubIFDCount(0),
      m_nGPSIFDCount(0),
      m_nTiffHeaderOffset(0),
      m_bScreennailForDNG(0)
{
}

KroZTiffExif::KroZTiffExif(KroZTiffExif const& other) : KroZTiffExif()
{
    m_nDebugNumber = kLifeCopyConstructed;
    CopyMembersFrom(other);
    m_FileKind = other.m_FileKind;
    m_AppFileKind = other.m_AppFileKind;
}

KroZTiffExif::~KroZTiffExif()
{
    delete m_pIPTCRecord;
    m_pIPTCRecord = nullptr;
}

KroZTiffExif& KroZTiffExif::operator=(KroZTiffExif const& other)
{
    if (this == &other) {
        return *this;
    }
    CopyMembersFrom(other);
    m_FileKind = -1;
    m_AppFileKind = -1;
    return *this;
}

void KroZTiffExif::CopyMembersFrom(KroZTiffExif const& other)
{
    m_bWriteImage = other.m_bWriteImage;
    m_bWriteImageJPEG = other.m_bWriteImageJPEG;
    m_nWriteImageWidth = other.m_nWriteImageWidth;
    m_nWriteImageStrips = other.m_nWriteImageStrips;
    m_WriteImage = other.m_WriteImage;
    m_bCustomize = other.m_bCustomize;
    m_bIFD1Jpeg = other.m_bIFD1Jpeg;
    m_nIFD1Width = other.m_nIFD1Width;
    m_nIFD1Height = other.m_nIFD1Height;
    m_IFD1Image = other.m_IFD1Image;
    delete m_pIPTCRecord;
    m_pIPTCRecord = other.m_pIPTCRecord != nullptr ? other.m_pIPTCRecord->Dup() : nullptr;
    m_bIPTCRecordLONG = other.m_bIPTCRecordLONG;
    m_ICCProfile = other.m_ICCProfile;
    m_XMPMetadata = other.m_XMPMetadata;
    m_YRaw = other.m_YRaw;
    m_CbCrRaw = other.m_CbCrRaw;
    m_bReadIOIFD = other.m_bReadIOIFD;
    m_bReadSubIFD = other.m_bReadSubIFD;
    m_pTagDumpStringTbl = other.m_pTagDumpStringTbl;
    m_bIndeanBig = other.m_bIndeanBig;
    m_bTIFF = other.m_bTIFF;
    m_MagicNumber = other.m_MagicNumber;
    m_nJpegSOIPos = other.m_nJpegSOIPos;
    m_nApp1ExifPos = other.m_nApp1ExifPos;
    m_nApp1ExifBytes = other.m_nApp1ExifBytes;
    m_nTiffHeaderOffset = other.m_nTiffHeaderOffset;
    m_bScreennailForDNG = other.m_bScreennailForDNG;
    m_ScreennailForDNG = other.m_ScreennailForDNG;
    m_ScreennailIFD = other.m_ScreennailIFD;
    m_Profile = other.m_Profile;
    m_bReadMakerNote = other.m_bReadMakerNote;
    m_nJpegWidth = other.m_nJpegWidth;
    m_nJpegHeight = other.m_nJpegHeight;
    CopyFamiliesFrom(other);
}

void KroZTiffExif::CopyFamiliesFrom(KroZTiffExif const& other)
{
    for (int f = 0; f < kFamilyCount; ++f) {
        auto const family = static_cast<IFD_TYPE>(f);
        FamilyRef mine = Family(family);
        FamilyRef theirs = other.Family(family);
        mine.list.DelAll();
        for (int i = 0; i < theirs.list.GetNum(); ++i) {
            mine.list.Ins(mine.list.GetNum(), theirs.list.Get(i)->m_Value);
        }
        mine.count = mine.list.GetNum();
    }
}

KroZTiffExif* KroZTiffExif::Dup() const { return KroZNewNoThrow<KroZTiffExif>(*this); }

int KroZTiffExif::GetObjectType() const { return 0; }

char const* KroZTiffExif::GetObjectTypeString() const { return ObjectTypeName(GetObjectType()); }

char const* KroZTiffExif::ObjectTypeName(int type)
{
    for (ObjectTypeRow const& row : kObjectTypeNames) {
        if (row.code == type) {
            return row.name;
        }
    }
    return "UNKNOWN";
}

int16_t KroZTiffExif::SetCustomize(uint8_t bCustomize)
{
    m_bCustomize = bCustomize;
    return 0;
}

int16_t KroZTiffExif::SetTagDumpStringTbl(_TAG_STRING_TBL const* pTable)
{
    m_pTagDumpStringTbl = pTable;
    return 0;
}

KroZTiffExif::_TAG_STRING_TBL const* KroZTiffExif::GetTagDumpStringTbl() const { return m_pTagDumpStringTbl; }

int16_t KroZTiffExif::ReadApp3(KroZStorage*, _KROZTIFFEXIF_JPEGMARKER const*) { return 0; }
int16_t KroZTiffExif::ReadApp7(KroZStorage*, _KROZTIFFEXIF_JPEGMARKER const*) { return 0; }
int16_t KroZTiffExif::SetNoBindInformation(KroZTiffExifIFD*, int, IFD_TYPE) { return 0; }
int16_t KroZTiffExif::ValidateTiffExif() { return 0; }

int16_t KroZTiffExif::SetTiffExifMakerNote(KroZObjContainer<KroZTiffExifWithMakerNote> const& holder)
{
    m_TiffExifMakerNote.ReleaseAndSet(holder);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Families

KroZTiffExif::FamilyRef KroZTiffExif::Family(IFD_TYPE family)
{
    switch (family) {
    case IFD_TYPE_EXIF:
        return {m_nExifIFDCount, m_ExifIFDList};
    case IFD_TYPE_IO:
        return {m_nIOIFDCount, m_IOIFDList};
    case IFD_TYPE_SUB:
        return {m_nSubIFDCount, m_SubIFDList};
    case IFD_TYPE_GPS:
        return {m_nGPSIFDCount, m_GPSIFDList};
    default:
        return {m_nIFDCount, m_IFDList};
    }
}

KroZTiffExifIFD* KroZTiffExif::FamilyAt(IFD_TYPE family, int n) const
{
    FamilyRef f = Family(family);
    if (n < 0 || n >= f.list.GetNum()) {
        return nullptr;
    }
    return &f.list.Get(n)->m_Value;
}

int KroZTiffExif::GetFamilyIFDCount(IFD_TYPE family) const { return Family(family).count; }

int16_t KroZTiffExif::GetFamilyIFD(IFD_TYPE family, KroZTiffExifIFD* pOut, int n) const
{
    KroZTiffExifIFD const* pIFD = FamilyAt(family, n);
    if (pIFD == nullptr || pOut == nullptr) {
        return -1;
    }
    *pOut = *pIFD;
    return 0;
}

KroZTiffExifIFD const* KroZTiffExif::GetConstFamilyIFDPtr(IFD_TYPE family, int* pHeaderOffset, int n) const
{
    KroZTiffExifIFD const* pIFD = FamilyAt(family, n);
    if (pIFD != nullptr && pHeaderOffset != nullptr) {
        *pHeaderOffset = m_nTiffHeaderOffset;
    }
    return pIFD;
}

KroZTiffExifIFD* KroZTiffExif::GetFamilyIFDPtr(IFD_TYPE family, int* pHeaderOffset, int n)
{
    return const_cast<KroZTiffExifIFD*>(GetConstFamilyIFDPtr(family, pHeaderOffset, n));
}

int16_t KroZTiffExif::SetFamilyIFD(IFD_TYPE family, KroZTiffExifIFD const& ifd, int n)
{
    KroZTiffExifIFD* pIFD = FamilyAt(family, n);
    if (pIFD == nullptr) {
        return -1;
    }
    if (pIFD != &ifd) {
        *pIFD = ifd;
    }
    return 0;
}

int16_t KroZTiffExif::InsertFamilyIFD(IFD_TYPE family, KroZTiffExifIFD const& ifd, int n)
{
    FamilyRef f = Family(family);
    int const at = n == -1 ? f.list.GetNum() : n;
    if (at < 0 || at > f.list.GetNum()) {
        return -1;
    }
    // The copy is made before linking, so inserting a directory of the same family is safe.
    KroZTiffExifIFD const copy(ifd);
    if (!copy.IsCompleteCopyOf(ifd) || f.list.Ins(at, copy) != 0) {
        return -1;
    }
    if (!f.list.Get(at)->m_Value.IsCompleteCopyOf(ifd)) {
        f.list.Del(at);
        return -1;
    }
    f.count = f.list.GetNum();
    return 0;
}

int16_t KroZTiffExif::DeleteFamilyIFD(IFD_TYPE family, int n)
{
    FamilyRef f = Family(family);
    if (n < 0 || n >= f.list.GetNum() || f.list.Del(n) != 0) {
        return -1;
    }
    f.count = f.list.GetNum();
    return 0;
}

int16_t KroZTiffExif::DeleteFamilyIFDAll(IFD_TYPE family)
{
    FamilyRef f = Family(family);
    f.list.DelAll();
    f.count = 0;
    return 0;
}

int KroZTiffExif::GetFamilyTagCount(IFD_TYPE family, int n) const
{
    KroZTiffExifIFD const* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->m_TagList.GetNum() : -1;
}

int16_t KroZTiffExif::GetFamilyTag(IFD_TYPE family, KroZTiffExifTag* pOut, int n, int i) const
{
    KroZTiffExifIFD const* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->GetTag(pOut, i) : -1;
}

int16_t KroZTiffExif::SetFamilyTag(IFD_TYPE family, KroZTiffExifTag const& tag, int n, int i)
{
    KroZTiffExifIFD* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->SetTag(tag, i) : -1;
}

int16_t KroZTiffExif::SearchFamilyTag(IFD_TYPE family, KroZTiffExifTag* pOut, int n, uint16_t number,
                                      int* pIndex) const
{
    KroZTiffExifIFD const* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->SearchTag(pOut, number, pIndex) : -1;
}

int16_t KroZTiffExif::InsertOrReplaceFamilyTag(IFD_TYPE family, KroZTiffExifTag const& tag, int n)
{
    KroZTiffExifIFD* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->InsertOrReplaceTag(tag) : -1;
}

int16_t KroZTiffExif::InsertIfNoneFamilyTag(IFD_TYPE family, KroZTiffExifTag const& tag, int n)
{
    KroZTiffExifIFD* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->InsertIfNoneTag(tag) : -1;
}

int16_t KroZTiffExif::DeleteFamilyTag(IFD_TYPE family, int n, int i)
{
    KroZTiffExifIFD* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->DeleteTag(i) : -1;
}

int16_t KroZTiffExif::SearchAndDeleteFamilyTag(IFD_TYPE family, int n, uint16_t number)
{
    KroZTiffExifIFD* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->SearchAndDeleteTag(number) : -1;
}

int16_t KroZTiffExif::SearchFamilySingleValue(IFD_TYPE family, int* pOut, int n, uint16_t number) const
{
    KroZTiffExifIFD const* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->SearchSingleValue(pOut, number) : -1;
}

int16_t KroZTiffExif::SearchFamilySingleValue(IFD_TYPE family, double* pOut, int n, uint16_t number) const
{
    KroZTiffExifIFD const* pIFD = FamilyAt(family, n);
    return pIFD != nullptr ? pIFD->SearchSingleValue(pOut, number) : -1;
}

int KroZTiffExif::DeleteFamilyCountZeroTags(IFD_TYPE family, int n)
{
    int const count = GetFamilyTagCount(family, n);
    int deleted = 0;
    KroZTiffExifTag tag;
    for (int position = 0, visited = 0; visited < count; ++visited) {
        if (GetFamilyTag(family, &tag, n, position) != 0) {
            break;
        }
        if (tag.m_nCount == 0 && DeleteFamilyTag(family, n, position) == 0) {
            ++deleted;
        } else {
            ++position;
        }
    }
    return deleted;
}

int KroZTiffExif::DeleteFamilyCountZeroTagsAll(IFD_TYPE family)
{
    int deleted = 0;
    for (int n = 0; n < GetFamilyIFDCount(family); ++n) {
        deleted += DeleteFamilyCountZeroTags(family, n);
    }
    return deleted;
}

int KroZTiffExif::DeleteFamilyCountZeroIFD(IFD_TYPE family)
{
    int deleted = 0;
    for (int n = GetFamilyIFDCount(family) - 1; n >= 0; --n) {
        if (GetFamilyTagCount(family, n) == 0 && DeleteFamilyIFD(family, n) == 0) {
            ++deleted;
        }
    }
    return deleted;
}

int16_t KroZTiffExif::DeleteAllIFD()
{
    DeleteIFDAll();
    DeleteExifIFDAll();
    DeleteIOIFDAll();
    DeleteSubIFDAll();
    DeleteGPSIFDAll();
    return 0;
}

int KroZTiffExif::DeleteCountZeroAllIFD()
{
    int deleted = 0;
    for (int f = 0; f < kFamilyCount; ++f) {
        deleted += DeleteFamilyCountZeroIFD(static_cast<IFD_TYPE>(f));
    }
    return deleted;
}

int16_t KroZTiffExif::DeleteDNGTags(int n)
{
    for (int number : kDNG0thTags) {
        SearchAndDeleteTag(n, static_cast<uint16_t>(number));
    }
    return 0;
}

int16_t KroZTiffExif::ValidateTag(KroZTiffExifTagList const& keep, int n)
{
    int const count = GetTagCount(n);
    if (count < 0) {
        return -1;
    }
    KroZTiffExifTag tag;
    for (int i = count - 1; i >= 0; --i) {
        if (GetTag(&tag, n, i) != 0) {
            return -99;
        }
        if (keep.FindTag(tag.m_nTag, nullptr) < 0) {
            int16_t const status = DeleteTag(n, i);
            if (status != 0) {
                return status;
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Header

int16_t KroZTiffExif::SetIndeanBig(uint8_t bBig)
{
    uint8_t const wanted = bBig != 0 ? 1 : 0;
    if (wanted == (m_bIndeanBig != 0 ? 1 : 0)) {
        return 0;
    }
    // The user comment is the one value kept as file-order bytes with 16-bit units in it.
    KroZTiffExifTag comment;
    if (SearchExifTag(&comment, 0, kTagUserComment) == 0 && comment.m_nType == FIELD_UNDEFINED) {
        KroZBuffer<unsigned char> bytes;
        size_t const length = static_cast<size_t>(comment.m_nCount);
        if (comment.GetUNDEFINED(&bytes) == 0 && length > 9 &&
            std::memcmp(bytes.GetBuffer(), s_pCCODE_UNICODE, 8) == 0) {
            unsigned char* p = bytes.GetBuffer();
            for (size_t i = 8; i + 1 < length; i += 2) {
                std::swap(p[i], p[i + 1]);
            }
            KroZTiffExifTag swapped;
            if (swapped.SetUNDEFINED(kTagUserComment, bytes) == 0) {
                InsertOrReplaceExifTag(swapped, 0);
            }
        }
    }
    m_bIndeanBig = wanted;
    return 0;
}

int16_t KroZTiffExif::SetTIFF(uint8_t bTIFF)
{
    m_bTIFF = bTIFF;
    return 0;
}

int16_t KroZTiffExif::SetMagicNumber(uint16_t magic)
{
    m_MagicNumber = magic;
    return 0;
}

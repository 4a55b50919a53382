#pragma once
// The in-memory TIFF/EXIF metadata of one image file: five families of directories (main chain,
// Exif, interoperability, Sub and GPS), the byte order and place of the TIFF structure, the blocks
// that travel beside the directories (IFD1 thumbnail, IPTC record, ICC profile, XMP packet, raw
// planes, DNG screennail), the image's develop colour profile, its file kinds and the maker-note
// object attached after reading.
//
// Every family is one ordered list of directories addressed by a zero-based index; the count
// member beside each list always equals its length. The structural operations never touch the
// pointer tags (330, 34665, 34853, 40965): the writer fills them in.
//
// A document has no lock of its own beyond the KroZObjContents lock and is used by one thread at
// a time; it is shared between threads through KroZObjContainer. The maker-note holder's own
// lock guards the exchange of the attached object.

#include <climits>
#include <cstdint>

#include "KroZBuffer.h"
#include "KroZColorProfile.h"
#include "KroZIniFileIOSection.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZRect.h"
#include "KroZString.h"
#include "KroZTiffExifBasicFunctions.h"
#include "KroZTiffExifIFD.h"
#include "KroZTiffExifTag.h"
#include "KroZTiffExifTypeDefine.h"

class KroZIptcRecord;
class KroZStorage;
class KroZTiffExifWithMakerNote;

class KroZTiffExif : public KroZObjContents, public KroZTiffExifBasicFunctions, public KroZTiffExifTypeDefine {
public:
    using _FILEKIND_ID = int32_t;
    using _APPFILEKIND_ID = int32_t;

    // The family of a directory handed to SetNoBindInformation.
    enum IFD_TYPE : int32_t {
        IFD_TYPE_MAIN = 0,
        IFD_TYPE_EXIF = 1,
        IFD_TYPE_IO = 2,
        IFD_TYPE_SUB = 3,
        IFD_TYPE_GPS = 4,
        IFD_TYPE_MAKERNOTE = 5,
    };
    static constexpr int kFamilyCount = 5;

    // Absent-value sentinels of the typed getters.
    static constexpr int kAbsentSize = INT_MIN;
    static constexpr int kAbsentCode = -1;
    static constexpr double kAbsentReal = -1e10;

    // An APP segment's marker as Read meets it: 0xFF, the code, the length field as stored.
    struct _KROZTIFFEXIF_JPEGMARKER {
        uint8_t Marker[2];
        uint8_t Length[2];
    };

    // Ascending tag numbers without duplicates; the caller owns it, documents only read it.
    class KroZTiffExifTagList {
    public:
        // The position of the number, or -1; when absent *pInsertAt (if given) receives where it
        // would go.
        int FindTag(int number, int* pInsertAt) const;
        // The new position, or -1 for a number already present.
        int InsertTag(int number);
        // 1 when it was present, 0 when not.
        int RemoveTag(int number);
        int AddList(int const* pNumbers, int count);
        int AddList(KroZTiffExifTagList const& other);
        int RemoveList(int const* pNumbers, int count);
        int RemoveList(KroZTiffExifTagList const& other);
        // The 32 baseline IFD0 numbers, less pRemove, plus pAdd; the new length.
        int Create(KroZTiffExifTagList const* pRemove, KroZTiffExifTagList const* pAdd);
        int Create4TIFF();
        int Create4JPEG();
        int Create4DNG();
        int GetNum() const { return m_Tags.GetNum(); }
        int GetAt(int position) const { return m_Tags.Get(position)->m_Value; }

    private:
        // Applies op to each number; the new length.
        int ForEach(int const* pNumbers, int count, int (KroZTiffExifTagList::*op)(int));
        int ForEach(KroZTiffExifTagList const& other, int (KroZTiffExifTagList::*op)(int));
        // Binary search: true when found; *pAt the position or the insertion point.
        bool Locate(int number, int* pAt) const;
        KroZListTemplate<int> m_Tags;
    };

    KroZTiffExif();
    // A fresh object: no maker-note object, zero lens values, deep copies of every directory.
    KroZTiffExif(KroZTiffExif const& other);
    ~KroZTiffExif() override;

    // Fills the document from a storage at the start of a JPEG stream or a TIFF structure: 0, -1
    // for a malformed structure, else the failing storage or directory operation's status. What
    // was read before a failure stays.
    virtual int16_t Read(KroZStorage* pStorage);
    // 0 when the bytes begin with a TIFF header ("MM" 0 42 or "II" 42 0), else -1.
    static int16_t PreCheckTIFF(KroZBuffer<unsigned char> const& bytes);
    // Reads the document and tests that it has the shape the TIFF writer gives (image tags, Exif
    // tags, depth 8 or 16) and that the storage holds every byte it uses: 0 and that length,
    // rounded up to even, or a failure status.
    virtual int16_t IsValidTIFF(KroZStorage* pStorage, int* pLength);
    // Only the header, the main chain and, when asked, the Exif IFDs. Without a byte-order mark
    // bBigWithoutMark decides (0 little, 1 big, else -1).
    virtual int16_t Read4IFDCheck(KroZStorage* pStorage, uint8_t bBigWithoutMark, uint8_t bReadExif);
    // The largest header-relative end any directory reports: 0, -1 when one cannot tell, -2
    // when nothing reaches past 0.
    virtual int16_t GetValidDataLangth(int* pLength) const;
    // Hands the maker note to the maker classes; its result is not Read's concern.
    virtual int16_t ReadMakerNote(KroZStorage* pStorage);

    // Reading hooks.
    virtual int16_t ReadApp3(KroZStorage* pStorage, _KROZTIFFEXIF_JPEGMARKER const* pMarker);
    virtual int16_t ReadApp7(KroZStorage* pStorage, _KROZTIFFEXIF_JPEGMARKER const* pMarker);
    virtual int16_t SetNoBindInformation(KroZTiffExifIFD* pIFD, int index, IFD_TYPE type);

    // Keeps the target's maker-note object and lens values; both file kinds become unset.
    virtual KroZTiffExif& operator=(KroZTiffExif const& other);
    // A copy of the same class, owned by the caller; null when memory is short.
    virtual KroZTiffExif* Dup() const;

    virtual int GetObjectType() const;
    virtual char const* GetObjectTypeString() const;
    static char const* ObjectTypeName(int type);
    virtual int16_t SetCustomize(uint8_t bCustomize);
    virtual int16_t SetTagDumpStringTbl(_TAG_STRING_TBL const* pTable);
    virtual _TAG_STRING_TBL const* GetTagDumpStringTbl() const;

    // IFD1 thumbnail.
    virtual int16_t GetIFD1JpegImage(KroZBuffer<unsigned char>* pOut) const;
    virtual int16_t SetIFD1JpegImage(KroZBuffer<unsigned char> const* pJpeg, int xResolution, int yResolution);
    virtual int16_t GetIFD1UncompressedImage(KroZBuffer<unsigned char>* pOut, int* pWidth, int* pHeight) const;
    // 8-bit RGB rows, one strip; the bytes must cover width x height x 3.
    virtual int16_t SetIFD1UncompressedImage(KroZBuffer<unsigned char> const* pRGB, int width, int height,
                                             int xResolution, int yResolution);
    virtual int GetIFD1ImageSize() const;
    virtual bool IsWriteIFD1Image() const;
    virtual bool IsWriteIFD1JpegImage() const;
    virtual bool IsWriteIFD1UncompressedImage() const;

    // IPTC record: GetIPTCRecord hands out a copy the caller deletes.
    virtual KroZIptcRecord* GetIPTCRecord() const;
    virtual int16_t SetIPTCRecord(KroZIptcRecord const* pRecord);
    virtual uint8_t IsIPTCRecordLONG() const;
    virtual int16_t SetIPTCRecordLONG(uint8_t bLong);

    // Profiles.
    virtual KroZColorProfile* GetProfile();
    virtual int16_t SetProfile(KroZColorProfile const& profile);
    virtual KroZBuffer<unsigned char> const* GetICCProfile() const;
    virtual int16_t SetICCProfile(unsigned char const* pBytes, int length);
    virtual int16_t SetICCProfile(KroZBuffer<unsigned char> const* pProfile);

    // The five families through one implementation.
    int GetFamilyIFDCount(IFD_TYPE family) const;
    int16_t GetFamilyIFD(IFD_TYPE family, KroZTiffExifIFD* pOut, int n) const;
    KroZTiffExifIFD const* GetConstFamilyIFDPtr(IFD_TYPE family, int* pHeaderOffset, int n) const;
    KroZTiffExifIFD* GetFamilyIFDPtr(IFD_TYPE family, int* pHeaderOffset, int n);
    int16_t SetFamilyIFD(IFD_TYPE family, KroZTiffExifIFD const& ifd, int n);
    int16_t InsertFamilyIFD(IFD_TYPE family, KroZTiffExifIFD const& ifd, int n);
    int16_t DeleteFamilyIFD(IFD_TYPE family, int n);
    int16_t DeleteFamilyIFDAll(IFD_TYPE family);
    int GetFamilyTagCount(IFD_TYPE family, int n) const;
    int16_t GetFamilyTag(IFD_TYPE family, KroZTiffExifTag* pOut, int n, int i) const;
    int16_t SetFamilyTag(IFD_TYPE family, KroZTiffExifTag const& tag, int n, int i);
    int16_t SearchFamilyTag(IFD_TYPE family, KroZTiffExifTag* pOut, int n, uint16_t number, int* pIndex) const;
    int16_t InsertOrReplaceFamilyTag(IFD_TYPE family, KroZTiffExifTag const& tag, int n);
    int16_t InsertIfNoneFamilyTag(IFD_TYPE family, KroZTiffExifTag const& tag, int n);
    int16_t DeleteFamilyTag(IFD_TYPE family, int n, int i);
    int16_t SearchAndDeleteFamilyTag(IFD_TYPE family, int n, uint16_t number);
    int16_t SearchFamilySingleValue(IFD_TYPE family, int* pOut, int n, uint16_t number) const;
    int16_t SearchFamilySingleValue(IFD_TYPE family, double* pOut, int n, uint16_t number) const;
    int DeleteFamilyCountZeroTags(IFD_TYPE family, int n);
    int DeleteFamilyCountZeroTagsAll(IFD_TYPE family);
    int DeleteFamilyCountZeroIFD(IFD_TYPE family);

    // Main family.
    virtual int16_t GetIFD(KroZTiffExifIFD* pOut, int n) const { return GetFamilyIFD(IFD_TYPE_MAIN, pOut, n); }
    virtual KroZTiffExifIFD const* GetConstIFDPtr(int* pHeaderOffset, int n) const
        { return GetConstFamilyIFDPtr(IFD_TYPE_MAIN, pHeaderOffset, n); }
    KroZTiffExifIFD* GetIFDPtr(int* pHeaderOffset, int n) { return GetFamilyIFDPtr(IFD_TYPE_MAIN, pHeaderOffset, n); }
    virtual int16_t SetIFD(KroZTiffExifIFD const& ifd, int n) { return SetFamilyIFD(IFD_TYPE_MAIN, ifd, n); }
    virtual int16_t InsertIFD(KroZTiffExifIFD const& ifd, int n) { return InsertFamilyIFD(IFD_TYPE_MAIN, ifd, n); }
    virtual int16_t DeleteIFD(int n) { return DeleteFamilyIFD(IFD_TYPE_MAIN, n); }
    virtual int16_t DeleteIFDAll() { return DeleteFamilyIFDAll(IFD_TYPE_MAIN); }
    // Exif family.
    virtual int16_t GetExifIFD(KroZTiffExifIFD* pOut, int n) const { return GetFamilyIFD(IFD_TYPE_EXIF, pOut, n); }
    virtual KroZTiffExifIFD const* GetConstExifIFDPtr(int* pHeaderOffset, int n) const
        { return GetConstFamilyIFDPtr(IFD_TYPE_EXIF, pHeaderOffset, n); }
    KroZTiffExifIFD* GetExifIFDPtr(int* pHeaderOffset, int n)
        { return GetFamilyIFDPtr(IFD_TYPE_EXIF, pHeaderOffset, n); }
    virtual int16_t SetExifIFD(KroZTiffExifIFD const& ifd, int n) { return SetFamilyIFD(IFD_TYPE_EXIF, ifd, n); }
    virtual int16_t InsertExifIFD(KroZTiffExifIFD const& ifd, int n) { return InsertFamilyIFD(IFD_TYPE_EXIF, ifd, n); }
    virtual int16_t DeleteExifIFD(int n) { return DeleteFamilyIFD(IFD_TYPE_EXIF, n); }
    virtual int16_t DeleteExifIFDAll() { return DeleteFamilyIFDAll(IFD_TYPE_EXIF); }
    // Interoperability family.
    virtual int16_t GetIOIFD(KroZTiffExifIFD* pOut, int n) const { return GetFamilyIFD(IFD_TYPE_IO, pOut, n); }
    virtual KroZTiffExifIFD const* GetConstIOIFDPtr(int* pHeaderOffset, int n) const
        { return GetConstFamilyIFDPtr(IFD_TYPE_IO, pHeaderOffset, n); }
    KroZTiffExifIFD* GetIOIFDPtr(int* pHeaderOffset, int n) { return GetFamilyIFDPtr(IFD_TYPE_IO, pHeaderOffset, n); }
    virtual int16_t SetIOIFD(KroZTiffExifIFD const& ifd, int n) { return SetFamilyIFD(IFD_TYPE_IO, ifd, n); }
    virtual int16_t InsertIOIFD(KroZTiffExifIFD const& ifd, int n) { return InsertFamilyIFD(IFD_TYPE_IO, ifd, n); }
    virtual int16_t DeleteIOIFD(int n) { return DeleteFamilyIFD(IFD_TYPE_IO, n); }
    virtual int16_t DeleteIOIFDAll() { return DeleteFamilyIFDAll(IFD_TYPE_IO); }
    // Sub family.
    virtual int16_t GetSubIFD(KroZTiffExifIFD* pOut, int n) const { return GetFamilyIFD(IFD_TYPE_SUB, pOut, n); }
    virtual KroZTiffExifIFD const* GetConstSubIFDPtr(int* pHeaderOffset, int n) const
        { return GetConstFamilyIFDPtr(IFD_TYPE_SUB, pHeaderOffset, n); }
    KroZTiffExifIFD* GetSubIFDPtr(int* pHeaderOffset, int n) { return GetFamilyIFDPtr(IFD_TYPE_SUB, pHeaderOffset, n); }
    virtual int16_t SetSubIFD(KroZTiffExifIFD const& ifd, int n) { return SetFamilyIFD(IFD_TYPE_SUB, ifd, n); }
    virtual int16_t InsertSubIFD(KroZTiffExifIFD const& ifd, int n) { return InsertFamilyIFD(IFD_TYPE_SUB, ifd, n); }
    virtual int16_t DeleteSubIFD(int n) { return DeleteFamilyIFD(IFD_TYPE_SUB, n); }
    virtual int16_t DeleteSubIFDAll() { return DeleteFamilyIFDAll(IFD_TYPE_SUB); }
    // GPS family.
    virtual int16_t GetGPSIFD(KroZTiffExifIFD* pOut, int n) const { return GetFamilyIFD(IFD_TYPE_GPS, pOut, n); }
    virtual KroZTiffExifIFD const* GetConstGPSIFDPtr(int* pHeaderOffset, int n) const
        { return GetConstFamilyIFDPtr(IFD_TYPE_GPS, pHeaderOffset, n); }
    KroZTiffExifIFD* GetGPSIFDPtr(int* pHeaderOffset, int n) { return GetFamilyIFDPtr(IFD_TYPE_GPS, pHeaderOffset, n); }
    virtual int16_t SetGPSIFD(KroZTiffExifIFD const& ifd, int n) { return SetFamilyIFD(IFD_TYPE_GPS, ifd, n); }
    virtual int16_t InsertGPSIFD(KroZTiffExifIFD const& ifd, int n) { return InsertFamilyIFD(IFD_TYPE_GPS, ifd, n); }
    virtual int16_t DeleteGPSIFD(int n) { return DeleteFamilyIFD(IFD_TYPE_GPS, n); }
    virtual int16_t DeleteGPSIFDAll() { return DeleteFamilyIFDAll(IFD_TYPE_GPS); }
    // Empties every family through the virtual table, main first.
    virtual int16_t DeleteAllIFD();

    // Header.
    virtual uint8_t IsIndeanBig() const { return m_bIndeanBig; }
    // Swaps the 16-bit units of a Unicode user comment, then takes the new byte order.
    virtual int16_t SetIndeanBig(uint8_t bBig);
    virtual uint8_t IsTIFF() const { return m_bTIFF; }
    virtual int16_t SetTIFF(uint8_t bTIFF);
    virtual uint16_t GetMagicNumber() const { return m_MagicNumber; }
    virtual int16_t SetMagicNumber(uint16_t magic);
    virtual int GetTiffHeaderOffset() const { return m_nTiffHeaderOffset; }
    virtual int GetIFDCount() const { return GetFamilyIFDCount(IFD_TYPE_MAIN); }

    // Tags of the main chain.
    virtual int GetTagCount(int n) const { return GetFamilyTagCount(IFD_TYPE_MAIN, n); }
    virtual int16_t GetTag(KroZTiffExifTag* pOut, int n, int i) const
        { return GetFamilyTag(IFD_TYPE_MAIN, pOut, n, i); }
    virtual int16_t SetTag(KroZTiffExifTag const& tag, int n, int i) { return SetFamilyTag(IFD_TYPE_MAIN, tag, n, i); }
    virtual int16_t SearchTag(KroZTiffExifTag* pOut, int n, uint16_t number, int* pIndex = nullptr) const
        { return SearchFamilyTag(IFD_TYPE_MAIN, pOut, n, number, pIndex); }
    virtual int16_t InsertOrReplaceTag(KroZTiffExifTag const& tag, int n)
        { return InsertOrReplaceFamilyTag(IFD_TYPE_MAIN, tag, n); }
    virtual int16_t InsertIfNoneTag(KroZTiffExifTag const& tag, int n)
        { return InsertIfNoneFamilyTag(IFD_TYPE_MAIN, tag, n); }
    virtual int16_t DeleteTag(int n, int i) { return DeleteFamilyTag(IFD_TYPE_MAIN, n, i); }
    virtual int16_t SearchAndDeleteTag(int n, uint16_t number)
        { return SearchAndDeleteFamilyTag(IFD_TYPE_MAIN, n, number); }
    // Exif IFDs.
    virtual int GetExifIFDCount() const { return GetFamilyIFDCount(IFD_TYPE_EXIF); }
    virtual int GetExifTagCount(int n) const { return GetFamilyTagCount(IFD_TYPE_EXIF, n); }
    virtual int16_t GetExifTag(KroZTiffExifTag* pOut, int n, int i) const
        { return GetFamilyTag(IFD_TYPE_EXIF, pOut, n, i); }
    virtual int16_t SetExifTag(KroZTiffExifTag const& tag, int n, int i)
        { return SetFamilyTag(IFD_TYPE_EXIF, tag, n, i); }
    virtual int16_t SearchExifTag(KroZTiffExifTag* pOut, int n, uint16_t number, int* pIndex = nullptr) const
        { return SearchFamilyTag(IFD_TYPE_EXIF, pOut, n, number, pIndex); }
    virtual int16_t InsertOrReplaceExifTag(KroZTiffExifTag const& tag, int n)
        { return InsertOrReplaceFamilyTag(IFD_TYPE_EXIF, tag, n); }
    virtual int16_t InsertIfNoneExifTag(KroZTiffExifTag const& tag, int n)
        { return InsertIfNoneFamilyTag(IFD_TYPE_EXIF, tag, n); }
    virtual int16_t DeleteExifTag(int n, int i) { return DeleteFamilyTag(IFD_TYPE_EXIF, n, i); }
    virtual int16_t SearchAndDeleteExifTag(int n, uint16_t number)
        { return SearchAndDeleteFamilyTag(IFD_TYPE_EXIF, n, number); }
    // Interoperability IFDs.
    virtual int GetIOIFDCount() const { return GetFamilyIFDCount(IFD_TYPE_IO); }
    virtual int GetIOTagCount(int n) const { return GetFamilyTagCount(IFD_TYPE_IO, n); }
    virtual int16_t GetIOTag(KroZTiffExifTag* pOut, int n, int i) const
        { return GetFamilyTag(IFD_TYPE_IO, pOut, n, i); }
    virtual int16_t SetIOTag(KroZTiffExifTag const& tag, int n, int i) { return SetFamilyTag(IFD_TYPE_IO, tag, n, i); }
    virtual int16_t SearchIOTag(KroZTiffExifTag* pOut, int n, uint16_t number, int* pIndex = nullptr) const
        { return SearchFamilyTag(IFD_TYPE_IO, pOut, n, number, pIndex); }
    virtual int16_t InsertOrReplaceIOTag(KroZTiffExifTag const& tag, int n)
        { return InsertOrReplaceFamilyTag(IFD_TYPE_IO, tag, n); }
    virtual int16_t DeleteIOTag(int n, int i) { return DeleteFamilyTag(IFD_TYPE_IO, n, i); }
    virtual int16_t SearchAndDeleteIOTag(int n, uint16_t number)
        { return SearchAndDeleteFamilyTag(IFD_TYPE_IO, n, number); }
    // Sub IFDs.
    virtual int GetSubIFDCount() const { return GetFamilyIFDCount(IFD_TYPE_SUB); }
    virtual int GetSubTagCount(int n) const { return GetFamilyTagCount(IFD_TYPE_SUB, n); }
    virtual int16_t GetSubTag(KroZTiffExifTag* pOut, int n, int i) const
        { return GetFamilyTag(IFD_TYPE_SUB, pOut, n, i); }
    virtual int16_t SetSubTag(KroZTiffExifTag const& tag, int n, int i)
        { return SetFamilyTag(IFD_TYPE_SUB, tag, n, i); }
    virtual int16_t SearchSubTag(KroZTiffExifTag* pOut, int n, uint16_t number, int* pIndex = nullptr) const
        { return SearchFamilyTag(IFD_TYPE_SUB, pOut, n, number, pIndex); }
    virtual int16_t InsertOrReplaceSubTag(KroZTiffExifTag const& tag, int n)
        { return InsertOrReplaceFamilyTag(IFD_TYPE_SUB, tag, n); }
    virtual int16_t DeleteSubTag(int n, int i) { return DeleteFamilyTag(IFD_TYPE_SUB, n, i); }
    virtual int16_t SearchAndDeleteSubTag(int n, uint16_t number)
        { return SearchAndDeleteFamilyTag(IFD_TYPE_SUB, n, number); }
    // GPS IFDs.
    virtual int GetGPSIFDCount() const { return GetFamilyIFDCount(IFD_TYPE_GPS); }
    virtual int GetGPSTagCount(int n) const { return GetFamilyTagCount(IFD_TYPE_GPS, n); }
    virtual int16_t GetGPSTag(KroZTiffExifTag* pOut, int n, int i) const
        { return GetFamilyTag(IFD_TYPE_GPS, pOut, n, i); }
    virtual int16_t SetGPSTag(KroZTiffExifTag const& tag, int n, int i)
        { return SetFamilyTag(IFD_TYPE_GPS, tag, n, i); }
    virtual int16_t SearchGPSTag(KroZTiffExifTag* pOut, int n, uint16_t number, int* pIndex = nullptr) const
        { return SearchFamilyTag(IFD_TYPE_GPS, pOut, n, number, pIndex); }
    virtual int16_t InsertOrReplaceGPSTag(KroZTiffExifTag const& tag, int n)
        { return InsertOrReplaceFamilyTag(IFD_TYPE_GPS, tag, n); }
    virtual int16_t DeleteGPSTag(int n, int i) { return DeleteFamilyTag(IFD_TYPE_GPS, n, i); }
    virtual int16_t SearchAndDeleteGPSTag(int n, uint16_t number)
        { return SearchAndDeleteFamilyTag(IFD_TYPE_GPS, n, number); }

    virtual int16_t SearchSingleValue(int* pOut, int n, uint16_t number) const
        { return SearchFamilySingleValue(IFD_TYPE_MAIN, pOut, n, number); }
    virtual int16_t SearchSingleValue(double* pOut, int n, uint16_t number) const
        { return SearchFamilySingleValue(IFD_TYPE_MAIN, pOut, n, number); }
    virtual int16_t SearchExifSingleValue(int* pOut, int n, uint16_t number) const
        { return SearchFamilySingleValue(IFD_TYPE_EXIF, pOut, n, number); }
    virtual int16_t SearchExifSingleValue(double* pOut, int n, uint16_t number) const
        { return SearchFamilySingleValue(IFD_TYPE_EXIF, pOut, n, number); }
    virtual int16_t SearchSubSingleValue(int* pOut, int n, uint16_t number) const
        { return SearchFamilySingleValue(IFD_TYPE_SUB, pOut, n, number); }
    virtual int16_t SearchSubSingleValue(double* pOut, int n, uint16_t number) const
        { return SearchFamilySingleValue(IFD_TYPE_SUB, pOut, n, number); }

    // Clean-ups: the number of tags or directories deleted.
    int DeleteCountZeroTags(int n) { return DeleteFamilyCountZeroTags(IFD_TYPE_MAIN, n); }
    int DeleteCountZeroTagsAll() { return DeleteFamilyCountZeroTagsAll(IFD_TYPE_MAIN); }
    int DeleteExifCountZeroTags(int n) { return DeleteFamilyCountZeroTags(IFD_TYPE_EXIF, n); }
    int DeleteExifCountZeroTagsAll() { return DeleteFamilyCountZeroTagsAll(IFD_TYPE_EXIF); }
    int DeleteIOCountZeroTags(int n) { return DeleteFamilyCountZeroTags(IFD_TYPE_IO, n); }
    int DeleteIOCountZeroTagsAll() { return DeleteFamilyCountZeroTagsAll(IFD_TYPE_IO); }
    int DeleteGPSCountZeroTags(int n) { return DeleteFamilyCountZeroTags(IFD_TYPE_GPS, n); }
    int DeleteGPSCountZeroTagsAll() { return DeleteFamilyCountZeroTagsAll(IFD_TYPE_GPS); }
    int DeleteCountZeroIFD() { return DeleteFamilyCountZeroIFD(IFD_TYPE_MAIN); }
    int DeleteCountZeroExifIFD() { return DeleteFamilyCountZeroIFD(IFD_TYPE_EXIF); }
    int DeleteCountZeroIOIFD() { return DeleteFamilyCountZeroIFD(IFD_TYPE_IO); }
    int DeleteCountZeroSubIFD() { return DeleteFamilyCountZeroIFD(IFD_TYPE_SUB); }
    int DeleteCountZeroGPSIFD() { return DeleteFamilyCountZeroIFD(IFD_TYPE_GPS); }
    int DeleteCountZeroAllIFD();
    int16_t DeleteDNGTags(int n);
    // Deletes from main IFD n every tag not in the list: 0, -1 for a bad n, -99 when a tag cannot
    // be copied out, or the first failing deletion's status.
    int16_t ValidateTag(KroZTiffExifTagList const& keep, int n);

    // Baseline values of main IFD n; sentinels as kAbsentSize, kAbsentCode, kAbsentReal.
    virtual int GetNewSubFileType(int n) const;
    // With sub set, Sub IFD n. A document read from a JPEG stream falls back to the frame size.
    virtual int GetImageWidth(int n, uint8_t bSub = 0) const;
    virtual int GetImageLength(int n, uint8_t bSub = 0) const;
    virtual int GetBitsPerSample(int n) const;
    virtual int GetCompression(int n) const;
    virtual int GetPredictor(int n) const;
    virtual int GetPhotometricInterpretation(int n) const;
    virtual int16_t GetMake(KroZString* pOut, int n) const;
    virtual int16_t GetModel(KroZString* pOut, int n) const;
    virtual int16_t GetStripOffsets(KroZBuffer<unsigned int>* pOut, int n) const;
    virtual int GetOrientation(int n) const;
    virtual int16_t ReplaceOrientation(_ORIENTATION orientation, int n);
    virtual int16_t GetOrientation(int* pAngle, uint8_t* pMirror, int n) const;
    virtual int GetSamplesPerPixel(int n) const;
    virtual int GetRowsPerStrip(int n) const;
    virtual int16_t GetStripByteCounts(KroZBuffer<unsigned int>* pOut, int n) const;
    virtual int16_t GetMinSampleValue(KroZBuffer<unsigned short>* pOut, int n) const;
    virtual int16_t GetMaxSampleValue(KroZBuffer<unsigned short>* pOut, int n) const;
    virtual double GetXResolution(int n) const;
    virtual double GetYResolution(int n) const;
    virtual int GetResolutionUnit(int n) const;
    virtual KroZString GetSoftware(int n) const;
    virtual int16_t InsertOrReplaceSoftware(char const* text, int n);
    virtual KroZString GetDateTime(int n) const;
    virtual int GetJpegInterchangeFormat(int n) const;
    virtual int GetJpegInterchangeFormatLength(int n) const;
    virtual int16_t GetReferenceBlackWhite(KroZBuffer<unsigned int>* pOut, int n) const;
    int16_t InsertOrReplaceOrientation(_ORIENTATION orientation, int n);

    virtual int GetExifIFDOffset(int n) const;
    virtual int16_t GetXMPMetadata(KroZBuffer<unsigned char>* pOut) const;
    virtual int16_t SetXMPMetadata(KroZBuffer<unsigned char> const& packet);
    virtual bool IsXMPMetadataExist() const;
    virtual int16_t InsertOrReplaceMake(char const* text, int n);
    virtual int16_t InsertOrReplaceModel(char const* text, int n);

    // Tag 37510 of Exif IFD 0: an 8-byte character code, then the text.
    virtual int16_t InsertOrReplaceStringExifUserComment(_CCODE code, char const* text);
    virtual int16_t InsertOrReplaceStringExifUserComment(KroZString const& text);
    // EXIF CFAPattern of Exif IFD 0; either count may be null.
    virtual int16_t GetExifCFAPattern(int* pColumns, int* pRows, KroZBuffer<unsigned char>* pPattern) const;
    virtual int GetExifCFATopLeftColor() const;

    // Sub IFD n.
    virtual int GetSubNewSubFileType(int n) const;
    virtual int GetSubImageWidth(int n) const;
    virtual int GetSubImageLength(int n) const;
    virtual int GetSubBitsPerSample(int n) const;
    virtual int GetSubCompression(int n) const;
    virtual int GetSubPhotometricInterpretation(int n) const;
    virtual int16_t GetSubStripOffsets(KroZBuffer<unsigned int>* pOut, int n) const;
    virtual int GetSubSamplesPerPixel(int n) const;
    virtual int GetSubRowsPerStrip(int n) const;
    virtual int16_t GetSubStripByteCounts(KroZBuffer<unsigned int>* pOut, int n) const;
    virtual int GetSubOrientation(int n) const;
    virtual int GetSubJpegInterchangeFormat(int n) const;
    virtual int GetSubJpegInterchangeFormatLength(int n) const;
    virtual int16_t GetSubCFARepeatPatternDim(int* pColumns, int* pRows, int n) const;
    virtual int16_t GetSubCFAPattern(KroZBuffer<unsigned char>* pOut, int n) const;
    virtual int GetSubCFATopLeftColor(int n) const;

    // Shot values of Exif IFD 0; kAbsentReal, kAbsentCode or kAbsentSize when missing.
    virtual double GetExifExposureTime() const;
    virtual double GetExifFNumber() const;
    virtual int GetExifExposureProgram() const;
    virtual double GetExifShutterSpeedValue() const;
    virtual double GetExifApertureValue() const;
    virtual double GetExifBrightnessValue() const;
    virtual double GetExifExposureBiasValue() const;
    virtual double GetExifSubjectDistance() const;
    virtual int GetExifMeteringMode() const;
    virtual double GetExifFocalLength() const;
    virtual int GetExifColorSpace() const;
    virtual int GetExifPixelXDimension() const;
    virtual int GetExifPixelYDimension() const;
    virtual int GetExifFocalPlaneResolutionUnit() const;
    virtual double GetExifFocalLengthIn35mmFilm() const;
    virtual int GetExifWhiteBalance(int n) const;
    // The stored first value: 0, or -1 for a missing tag, another type or no values.
    virtual int16_t GetExifExposureTime(KroZTiffExifRational* pOut) const;
    virtual int16_t GetExifShutterSpeedValue(KroZTiffExifSrational* pOut) const;
    virtual int16_t GetExifFocalPlaneXResolution(KroZTiffExifRational* pOut) const;
    virtual int16_t GetExifFocalPlaneYResolution(KroZTiffExifRational* pOut) const;
    // As reals: 0 for a zero denominator.
    virtual double GetExifFocalPlaneXResolution() const;
    virtual double GetExifFocalPlaneYResolution() const;
    // 0 to 2 as stored, any other value 3; -1 when missing.
    virtual int GetExifExposureMode() const;
    // The EXIF 2.3 sensitivity tags; 0 when missing.
    virtual unsigned short GetSensitivityType() const;
    virtual unsigned int GetStandardOutputSensitivity() const;
    virtual unsigned int GetRecommendedExposureIndex() const;
    virtual unsigned int GetISOSpeed() const;
    // ISOSpeedRatings, or the EXIF 2.3 value its SensitivityType names when it is 65535 or absent.
    virtual int GetExifISOSpeedRatingsEx() const;
    virtual int GetExifISOSpeedRatings() const;
    // ISOSpeedRatings (65535 above that) and the EXIF 2.3 tags the type names.
    virtual int16_t SetExif23ISOSpeed(unsigned int iso, unsigned short sensitivityType);
    // The best exposure time and F-number of the tags and their APEX forms; kAbsentReal when none.
    virtual double GetExif_ExposureTime() const;
    virtual double GetExif_FNumber() const;
    // The APEX values of the shot, any pointer may be null; returns Ev.
    virtual double GetExif_AvTvSvBvEv(double* pAv, double* pTv, double* pSv, double* pBv, double* pEv) const;
    static double Cnv_Gain2Ev(double const& gain);
    static double Cnv_Ev2Gain(double const& ev);
    static double Cnv_ISO2Sv(double const& iso);
    static double Cnv_Sv2ISO(double const& sv);
    static double Cnv_APEX2ExposureTime(double const& tv);
    // Snaps to the marked F-numbers of whole, third and half stops.
    static double Cnv_APEX2FNumber(double const& av);
    // ASCII texts; empty when missing.
    virtual KroZString GetExifDateTimeOriginal() const;
    virtual KroZString GetExifDateTimeDigitized() const;
    virtual KroZString GetExifSubSecTimeOriginal() const;
    virtual KroZString GetExifSubSecTimeDigitized() const;
    virtual KroZString GetExifImageUniqueID() const;
    virtual KroZString GetExifLensModel() const;
    virtual KroZString GetExifCopyright() const;
    virtual KroZString GetExifArtist() const;
    virtual KroZString GetIOIndex() const;
    // The UNDEFINED version bytes as characters ("0230").
    virtual KroZString GetExifVersion() const;
    virtual KroZString GetIOVersion() const;
    virtual int GetIORelatedImageWidth() const;
    virtual int GetIORelatedImageLength() const;
    // The flash result (bits 0 to 2), -1 without the tag; the fields are set only when present.
    virtual int GetExifFlash(_EXIF_FLASH_STORBEMODE* pMode, _EXIF_FLASH_STORBEEXIST* pNoFunction,
                             _EXIF_FLASH_REDEYE* pRedEye) const;
    // The MakerNote bytes and their header-relative position.
    virtual int16_t GetExifMakerNote(KroZBuffer<unsigned char>* pOut, int* pValueOffset) const;
    // The mean of the raw luminance plane over a rectangle of the image; -1 for a rectangle
    // outside the plane or a plane too short for its own header.
    virtual int16_t AnalizeImageY(int* pMean, _KROZRECT rect) const;
    // 1 sRGB, 2 Adobe RGB, -1 not determined.
    virtual int JudgeColorSpace() const;
    virtual int GetColorSpace4Develop() const;

    // Reductions for output copies.
    virtual int16_t EraseGrovenikInfo4Jpeg();
    virtual int16_t EraseGrovenikInfo4Tiff();

    virtual uint8_t GetScreennailForDNG() const { return m_bScreennailForDNG; }
    virtual int16_t SetScreennailForDNG(uint8_t bScreennail, KroZBuffer<unsigned char> const& image,
                                        KroZTiffExifIFD const& ifd);
    virtual int16_t ValidateTiffExif();

    // Maker note and kinds.
    virtual int16_t SetTiffExifMakerNote(KroZObjContainer<KroZTiffExifWithMakerNote> const& holder);
    virtual KroZObjContainer<KroZTiffExifWithMakerNote>& GetTiffExifMakerNote() { return m_TiffExifMakerNote; }
    virtual KroZObjContainer<KroZTiffExifWithMakerNote> const& GetTiffExifMakerNote() const
        { return m_TiffExifMakerNote; }
    virtual void SetFileKind(_FILEKIND_ID kind) { m_FileKind = kind; }
    virtual _FILEKIND_ID GetFileKind() const { return m_FileKind; }
    virtual void SetAppFileKind(_APPFILEKIND_ID kind) { m_AppFileKind = kind; }
    virtual _APPFILEKIND_ID GetAppFileKind() const { return m_AppFileKind; }
    virtual void EnableReadMakerNote(uint8_t bRead) { m_bReadMakerNote = bRead; }
    virtual uint8_t IsReadMakerNote() const { return m_bReadMakerNote; }

    // Replaces every directory by one multi-picture index directory.
    virtual int16_t SetBaselineMPFTag4JPEGApp2(_WRITE_BASELINEMPF_TYPE type, uint32_t size1, uint32_t size2,
                                               uint32_t offset2);
    virtual int16_t EraseGrovenikInfoCommon();

    // Raw planes.
    bool HasYRaw() const { return m_YRaw.GetCount() > 0; }
    bool HasCbCrRaw() const { return m_CbCrRaw.GetCount() > 0; }
    int16_t GetYRaw(KroZBuffer<unsigned char>* pOut) const;
    int16_t GetCbCrRaw(KroZBuffer<unsigned char>* pOut) const;

    // Orientation arithmetic.
    static bool IsValidOrientation(int orientation);
    static int ConvOrientation(int value, uint8_t bDefault);
    static int ReverseOrientation(int orientation);
    static int AddOrientation(int first, int second);
    static int DiffOrientation(int from, int to);
    static int16_t CalcOrientation(int orientation, int* pAngle, uint8_t* pMirror);
    static int CalcOrientation(int angle, uint8_t bMirror);
    static _KROZPOINT ConvPoint(_KROZRECT const& rect, _KROZPOINT const& point, int orientation,
                                _KROZPOINT const& origin);
    static _KROZRECT CalcRectOnOrientationConvert(_KROZRECT const& rect, _KROZRECT const& frame, int orientation);
    static int ReadOrientation(KroZIniFileIOSection const* pSection, char const* key, int defaultValue);
    static int16_t WriteOrientation(KroZIniFileIOSection* pSection, char const* key, int orientation);
    static KroZIniFileIOSection::_ENUM_TABLE const s_OrientationEnumTable[9];

    // The 2 x 2 TIFF/EP pattern of a top-left colour code; -1 outside 0 to 11.
    static int16_t ConvCFATopLeftColorTo2x2Array(int code, unsigned char* pPattern);

    static unsigned char const s_pCCODE_ASCII[8];
    static unsigned char const s_pCCODE_JIS[8];
    static unsigned char const s_pCCODE_UNICODE[8];

    // Members in declaration order.
    uint8_t m_bWriteImage;
    uint8_t m_bWriteImageJPEG;
    int32_t m_nWriteImageWidth;
    int32_t m_nWriteImageStrips;
    KroZBuffer<unsigned char> m_WriteImage;
    uint8_t m_bCustomize;
    uint8_t m_bIFD1Jpeg;
    int32_t m_nIFD1Width;
    int32_t m_nIFD1Height;
    KroZBuffer<unsigned char> m_IFD1Image;
    KroZIptcRecord* m_pIPTCRecord;
    uint8_t m_bIPTCRecordLONG;
    KroZBuffer<unsigned char> m_ICCProfile;
    KroZBuffer<unsigned char> m_XMPMetadata;
    KroZBuffer<unsigned char> m_YRaw;
    KroZBuffer<unsigned char> m_CbCrRaw;
    uint8_t m_bReadIOIFD;
    uint8_t m_bReadSubIFD;
    _TAG_STRING_TBL const* m_pTagDumpStringTbl;
    KroZObjContainer<KroZTiffExifWithMakerNote> m_TiffExifMakerNote;
    _FILEKIND_ID m_FileKind;
    _APPFILEKIND_ID m_AppFileKind;
    uint8_t m_bReadMakerNote;
    mutable double m_LensInfo[4];
    uint8_t m_bIndeanBig;
    uint8_t m_bTIFF;
    uint16_t m_MagicNumber;
    int32_t m_nJpegSOIPos;
    int32_t m_nApp1ExifPos;
    int32_t m_nApp1ExifBytes;
    int32_t m_nJpegWidth;
    int32_t m_nJpegHeight;
    int32_t m_nIFDCount;
    KroZListTemplate<KroZTiffExifIFD> m_IFDList;
    int32_t m_nExifIFDCount;
    KroZListTemplate<KroZTiffExifIFD> m_ExifIFDList;
    int32_t m_nIOIFDCount;
    KroZListTemplate<KroZTiffExifIFD> m_IOIFDList;
    int32_t m_nSubIFDCount;
    KroZListTemplate<KroZTiffExifIFD> m_SubIFDList;
    int32_t m_nGPSIFDCount;
    KroZListTemplate<KroZTiffExifIFD> m_GPSIFDList;
    int32_t m_nTiffHeaderOffset;
    KroZColorProfile m_Profile;
    uint8_t m_bScreennailForDNG;
    KroZBuffer<unsigned char> m_ScreennailForDNG;
    KroZTiffExifIFD m_ScreennailIFD;

protected:
    // Keeps in IFD0 and Exif IFD 0 only the listed tag numbers (ascending).
    int16_t EraseTagsExcept(int const* pKeep0th, int keep0thCount, int const* pKeepExif, int keepExifCount);

private:
    int16_t ReadJpegMarkers(KroZStorage* pStorage, int32_t* pTiffPos);
    int16_t ReadTiffStructure(KroZStorage* pStorage);
    // Appends a directory of the family read at header-relative offset; deleted again on failure.
    int16_t ReadFamilyIFD(KroZStorage* pStorage, IFD_TYPE family, int64_t offset, int* pIndex);
    int16_t ReadIFD1Image(KroZStorage* pStorage);
    // IPTC record and ICC profile of a bare TIFF's IFD0.
    int16_t ReadTiffBlocks();

    struct FamilyRef {
        int32_t& count;
        KroZListTemplate<KroZTiffExifIFD>& list;
    };
    FamilyRef Family(IFD_TYPE family);
    FamilyRef Family(IFD_TYPE family) const { return const_cast<KroZTiffExif*>(this)->Family(family); }
    // The directory at n of the family, null when out of range.
    KroZTiffExifIFD* FamilyAt(IFD_TYPE family, int n) const;
    void CopyFamiliesFrom(KroZTiffExif const& other);
    // Every member but the maker-note holder, the lens values and the file kinds.
    void CopyMembersFrom(KroZTiffExif const& other);
    // The directory getters' value of main (or Sub) IFD n, or the absent value.
    template <class R, class F>
    R OnIFD(IFD_TYPE family, int n, R absent, F get) const;
    int ImageSize(int n, uint8_t bSub, uint16_t tag, int32_t frameSize) const;
    int16_t InsertOrReplaceASCII(uint16_t number, char const* text, int n);
    double ExifReal(uint16_t number) const;
    int ExifInt(uint16_t number, int absent) const;
    unsigned int ExifLong(uint16_t number) const;
    int16_t GetExifRational(uint16_t number, KroZTiffExifRational* pOut) const;
    double RationalReal(uint16_t number) const;
    KroZString FamilyASCII(IFD_TYPE family, uint16_t number) const;
    KroZString FamilyVersion(IFD_TYPE family, uint16_t number) const;
    int16_t PutUserComment(unsigned char const* pBytes, size_t length);
};

#include "KroZIptcRecord.h"
#include "KroZStringUni16.h"
#include "KroZTiffExif.h"
#include "KroZUnicode.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace {

constexpr uint16_t kTagUserComment = 37510;
constexpr uint16_t kTagXMLPacket = 700;
constexpr size_t kCodeBytes = 8;
constexpr size_t kMaxTagBytes = static_cast<size_t>(std::numeric_limits<int32_t>::max());

// Tags of IFD1 that describe uncompressed strips; a JPEG thumbnail replaces them.
constexpr uint16_t kStripTagsOfIFD1[] = {256, 257, 258, 262, 273, 277, 278, 279, 284, 530};

// Copies the source's valid elements; false (the target then empty) when memory is short.
template <class T>
bool CopyBuffer(KroZBuffer<T>* pDst, KroZBuffer<T> const& src)
{
    if (pDst == &src) {
        return true;
    }
    *pDst = src;
    return pDst->GetCount() == src.GetCount();
}

// Copies a non-empty plane into the caller's buffer; its own buffer answers 0 unchanged.
int16_t CopyPlane(KroZBuffer<unsigned char> const& plane, KroZBuffer<unsigned char>* pOut)
{
    if (pOut == nullptr || plane.GetCount() <= 0) {
        return -1;
    }
    return CopyBuffer(pOut, plane) ? 0 : -1;
}

bool IsPrintableASCII(char const* text)
{
    for (char const* p = text; p != nullptr && *p != '\0'; ++p) {
        unsigned char const c = static_cast<unsigned char>(*p);
        if (c < 32 || c > 126) {
            return false;
        }
    }
    return true;
}

int16_t PutRational(KroZTiffExifIFD* pIFD, uint16_t number, int value)
{
    KroZTiffExifTag tag;
    if (tag.SetRATIONAL(number, static_cast<uint32_t>(value), 1) != 0) {
        return -1;
    }
    return pIFD->InsertOrReplaceTag(tag);
}

int16_t PutShort(KroZTiffExifIFD* pIFD, uint16_t number, unsigned short value)
{
    KroZTiffExifTag tag;
    if (tag.SetSHORT(number, value) != 0) {
        return -1;
    }
    return pIFD->InsertOrReplaceTag(tag);
}

int16_t PutLong(KroZTiffExifIFD* pIFD, uint16_t number, unsigned int value)
{
    KroZTiffExifTag tag;
    if (tag.SetLONG(number, value) != 0) {
        return -1;
    }
    return pIFD->InsertOrReplaceTag(tag);
}

// The first non-zero status of a sequence of insertions.
int16_t FirstFailure(std::initializer_list<int16_t> statuses)
{
    for (int16_t status : statuses) {
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

}  // namespace

unsigned char const KroZTiffExif::s_pCCODE_ASCII[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
unsigned char const KroZTiffExif::s_pCCODE_JIS[8] = {'J', 'I', 'S', 0, 0, 0, 0, 0};
unsigned char const KroZTiffExif::s_pCCODE_UNICODE[8] = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0};

// ---------------------------------------------------------------------------------------------
// IFD1 thumbnail

bool KroZTiffExif::IsWriteIFD1Image() const
{
    return GetIFDCount() >= 2 && m_bCustomize != 0 && m_IFD1Image.GetCount() > 0;
}

bool KroZTiffExif::IsWriteIFD1JpegImage() const { return IsWriteIFD1Image() && m_bIFD1Jpeg != 0; }

bool KroZTiffExif::IsWriteIFD1UncompressedImage() const { return IsWriteIFD1Image() && m_bIFD1Jpeg == 0; }

int KroZTiffExif::GetIFD1ImageSize() const { return m_IFD1Image.GetCount(); }

int16_t KroZTiffExif::GetIFD1JpegImage(KroZBuffer<unsigned char>* pOut) const
{
    if (m_bIFD1Jpeg == 0) {
        return -1;
    }
    return CopyPlane(m_IFD1Image, pOut);
}

int16_t KroZTiffExif::GetIFD1UncompressedImage(KroZBuffer<unsigned char>* pOut, int* pWidth, int* pHeight) const
{
    if (m_bIFD1Jpeg != 0 || CopyPlane(m_IFD1Image, pOut) != 0) {
        return -1;
    }
    if (pWidth != nullptr) {
        *pWidth = m_nIFD1Width;
    }
    if (pHeight != nullptr) {
        *pHeight = m_nIFD1Height;
    }
    return 0;
}

int16_t KroZTiffExif::SetIFD1JpegImage(KroZBuffer<unsigned char> const* pJpeg, int xResolution, int yResolution)
{
    if (pJpeg == nullptr || pJpeg->GetCount() <= 0) {
        m_IFD1Image.DeleteFunc();
        return 0;
    }
    if (GetIFDCount() < 1) {
        return -1;
    }
    if (GetIFDCount() == 1 && InsertIFD(KroZTiffExifIFD(), -1) != 0) {
        return -1;
    }
    m_bCustomize = 1;
    KroZTiffExifIFD* pIFD1 = GetIFDPtr(nullptr, 1);
    if (!CopyBuffer(&m_IFD1Image, *pJpeg)) {
        return -1;
    }
    for (uint16_t number : kStripTagsOfIFD1) {
        pIFD1->SearchAndDeleteTag(number);
    }
    int16_t const status = FirstFailure({
        PutLong(pIFD1, 513, 0),
        PutLong(pIFD1, 514, static_cast<unsigned int>(m_IFD1Image.GetCount())),
        PutRational(pIFD1, 282, xResolution),
        PutRational(pIFD1, 283, yResolution),
        PutShort(pIFD1, 296, 2),
        PutShort(pIFD1, 259, 6),
    });
    if (status != 0) {
        // A thumbnail whose directory does not describe it must not be written.
        m_IFD1Image.DeleteFunc();
        return -1;
    }
    m_bIFD1Jpeg = 1;
    return 0;
}

int16_t KroZTiffExif::SetIFD1UncompressedImage(KroZBuffer<unsigned char> const* pRGB, int width, int height,
                                               int xResolution, int yResolution)
{
    if (pRGB == nullptr || pRGB->GetCount() <= 0) {
        m_IFD1Image.DeleteFunc();
        return 0;
    }
    size_t const rowBytes = static_cast<size_t>(width > 0 ? width : 0) * 3;
    size_t const bytes = rowBytes * static_cast<size_t>(height > 0 ? height : 0);
    if (width <= 0 || height <= 0 || bytes > kMaxTagBytes || static_cast<size_t>(pRGB->GetCount()) < bytes ||
        GetIFDCount() < 1) {
        return -1;
    }
    if (GetIFDCount() == 1 && InsertIFD(KroZTiffExifIFD(), -1) != 0) {
        return -1;
    }
    m_bCustomize = 1;
    KroZTiffExifIFD* pIFD1 = GetIFDPtr(nullptr, 1);
    if (!CopyBuffer(&m_IFD1Image, *pRGB)) {
        return -1;
    }
    m_IFD1Image.m_ValidSize = static_cast<int32_t>(bytes);
    pIFD1->SearchAndDeleteTag(513);
    pIFD1->SearchAndDeleteTag(514);
    unsigned short const bits[3] = {8, 8, 8};
    KroZTiffExifTag bitsTag;
    int16_t const status = FirstFailure({
        PutLong(pIFD1, 256, static_cast<unsigned int>(width)),
        PutLong(pIFD1, 257, static_cast<unsigned int>(height)),
        bitsTag.SetSHORT(258, bits, 3) == 0 ? pIFD1->InsertOrReplaceTag(bitsTag) : int16_t(-1),
        PutShort(pIFD1, 259, 1),
        PutShort(pIFD1, 262, 2),
        PutLong(pIFD1, 273, 0),
        PutShort(pIFD1, 277, 3),
        PutLong(pIFD1, 278, static_cast<unsigned int>(height)),
        PutLong(pIFD1, 279, static_cast<unsigned int>(bytes)),
        PutRational(pIFD1, 282, xResolution),
        PutRational(pIFD1, 283, yResolution),
        PutShort(pIFD1, 296, 2),
    });
    if (status != 0) {
        m_IFD1Image.DeleteFunc();
        return -1;
    }
    m_bIFD1Jpeg = 0;
    m_nIFD1Width = width;
    m_nIFD1Height = height;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// IPTC, profiles, XMP, raw planes, screennail

KroZIptcRecord* KroZTiffExif::GetIPTCRecord() const
{
    return m_pIPTCRecord != nullptr ? m_pIPTCRecord->Dup() : nullptr;
}

int16_t KroZTiffExif::SetIPTCRecord(KroZIptcRecord const* pRecord)
{
    delete m_pIPTCRecord;
    m_pIPTCRecord = nullptr;
    if (pRecord == nullptr) {
        return 0;
    }
    m_pIPTCRecord = pRecord->Dup();
    return m_pIPTCRecord != nullptr ? 0 : -1;
}

uint8_t KroZTiffExif::IsIPTCRecordLONG() const { return m_bIPTCRecordLONG; }

int16_t KroZTiffExif::SetIPTCRecordLONG(uint8_t bLong)
{
    m_bIPTCRecordLONG = bLong;
    return 0;
}

KroZColorProfile* KroZTiffExif::GetProfile() { return &m_Profile; }

int16_t KroZTiffExif::SetProfile(KroZColorProfile const& profile)
{
    m_Profile = profile;
    return 0;
}

KroZBuffer<unsigned char> const* KroZTiffExif::GetICCProfile() const
{
    return m_ICCProfile.GetCount() > 0 ? &m_ICCProfile : nullptr;
}

int16_t KroZTiffExif::SetICCProfile(unsigned char const* pBytes, int length)
{
    if (pBytes == nullptr || length <= 0) {
        m_ICCProfile.DeleteFunc();
        return 0;
    }
    unsigned char* p = m_ICCProfile.NewFunc(length, 1);
    if (p == nullptr) {
        return -1;
    }
    std::memcpy(p, pBytes, static_cast<size_t>(length));
    return 0;
}

int16_t KroZTiffExif::SetICCProfile(KroZBuffer<unsigned char> const* pProfile)
{
    if (pProfile == nullptr) {
        m_ICCProfile.DeleteFunc();
        return 0;
    }
    return CopyBuffer(&m_ICCProfile, *pProfile) ? 0 : -1;
}

int16_t KroZTiffExif::SetXMPMetadata(KroZBuffer<unsigned char> const& packet)
{
    return CopyBuffer(&m_XMPMetadata, packet) ? 0 : -1;
}

bool KroZTiffExif::IsXMPMetadataExist() const { return m_XMPMetadata.GetCount() > 0; }

int16_t KroZTiffExif::GetXMPMetadata(KroZBuffer<unsigned char>* pOut) const
{
    if (pOut == nullptr) {
        return -1;
    }
    if (IsXMPMetadataExist()) {
        return CopyBuffer(pOut, m_XMPMetadata) ? 0 : -1;
    }
    KroZTiffExifTag tag;
    if (SearchTag(&tag, 0, kTagXMLPacket) != 0) {
        return -1;
    }
    if (tag.m_nType == FIELD_BYTE) {
        return tag.GetBYTE(pOut);
    }
    if (tag.m_nType == FIELD_UNDEFINED) {
        return tag.GetUNDEFINED(pOut);
    }
    return -1;
}

int16_t KroZTiffExif::GetYRaw(KroZBuffer<unsigned char>* pOut) const { return CopyPlane(m_YRaw, pOut); }

int16_t KroZTiffExif::GetCbCrRaw(KroZBuffer<unsigned char>* pOut) const { return CopyPlane(m_CbCrRaw, pOut); }

int16_t KroZTiffExif::SetScreennailForDNG(uint8_t bScreennail, KroZBuffer<unsigned char> const& image,
                                          KroZTiffExifIFD const& ifd)
{
    m_bScreennailForDNG = bScreennail;
    bool const imageCopied = CopyBuffer(&m_ScreennailForDNG, image);
    bool ifdCopied = true;
    if (&ifd != &m_ScreennailIFD) {
        m_ScreennailIFD = ifd;
        ifdCopied = m_ScreennailIFD.IsCompleteCopyOf(ifd);
    }
    if (!imageCopied || !ifdCopied) {
        m_ScreennailForDNG.DeleteFunc();
        m_ScreennailIFD.DeleteTagAll();
        m_bScreennailForDNG = 0;
        return -1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Multi-picture index

int16_t KroZTiffExif::SetBaselineMPFTag4JPEGApp2(_WRITE_BASELINEMPF_TYPE type, uint32_t size1, uint32_t size2,
                                                 uint32_t offset2)
{
    struct Entry {
        uint32_t attribute;
        uint32_t size;
        uint32_t offset;
        uint16_t dependent1;
        uint16_t dependent2;
    };
    Entry entries[2];
    size_t images = 0;
    switch (type) {
    case WRITE_BASELINEMPF_PRIMARY:
        entries[0] = {0x20030000u, size1, 0, 0, 0};
        images = 1;
        break;
    case WRITE_BASELINEMPF_LARGETHUMBNAIL1:
    case WRITE_BASELINEMPF_LARGETHUMBNAIL2:
        entries[0] = {0xA0030000u, size1, 0, 2, 0};
        entries[1] = {0x40010002u, size2, offset2, 0, 0};
        images = 2;
        break;
    default:
        return -1;
    }
    constexpr size_t kEntryBytes = 16;
    unsigned char bytes[2 * kEntryBytes] = {};
    for (size_t i = 0; i < images; ++i) {
        unsigned char* p = bytes + i * kEntryBytes;
        Cnv_INT32UToLong(p, entries[i].attribute, m_bIndeanBig);
        Cnv_INT32UToLong(p + 4, entries[i].size, m_bIndeanBig);
        Cnv_INT32UToLong(p + 8, entries[i].offset, m_bIndeanBig);
        Cnv_INT16UToShort(p + 12, entries[i].dependent1, m_bIndeanBig);
        Cnv_INT16UToShort(p + 14, entries[i].dependent2, m_bIndeanBig);
    }
    unsigned char const version[4] = {'0', '1', '0', '0'};
    KroZTiffExifTag versionTag;
    KroZTiffExifTag countTag;
    KroZTiffExifTag entryTag;
    if (versionTag.SetUNDEFINED(45056, version, 4) != 0 ||
        countTag.SetLONG(45057, static_cast<unsigned int>(images)) != 0 ||
        entryTag.SetUNDEFINED(45058, bytes, static_cast<int32_t>(images * kEntryBytes)) != 0) {
        return -1;
    }
    KroZTiffExifIFD index;
    int16_t const status =
        FirstFailure({index.InsertOrReplaceTag(versionTag), index.InsertOrReplaceTag(countTag),
                      index.InsertOrReplaceTag(entryTag)});
    if (status != 0) {
        return status;
    }
    DeleteAllIFD();
    return InsertIFD(index, 0);
}

// ---------------------------------------------------------------------------------------------
// Editable texts

int16_t KroZTiffExif::InsertOrReplaceASCII(uint16_t number, char const* text, int n)
{
    KroZTiffExifTag tag;
    if (tag.SetASCII(number, text != nullptr ? text : "") != 0) {
        return -1;
    }
    return InsertOrReplaceTag(tag, n);
}

int16_t KroZTiffExif::InsertOrReplaceMake(char const* text, int n) { return InsertOrReplaceASCII(271, text, n); }
int16_t KroZTiffExif::InsertOrReplaceModel(char const* text, int n) { return InsertOrReplaceASCII(272, text, n); }
int16_t KroZTiffExif::InsertOrReplaceSoftware(char const* text, int n) { return InsertOrReplaceASCII(305, text, n); }

int16_t KroZTiffExif::PutUserComment(unsigned char const* pBytes, size_t length)
{
    if (length == 0 || length > kMaxTagBytes) {
        return -1;
    }
    KroZTiffExifTag tag;
    if (tag.SetUNDEFINED(kTagUserComment, pBytes, static_cast<int32_t>(length)) != 0) {
        return -1;
    }
    return InsertOrReplaceExifTag(tag, 0);
}

int16_t KroZTiffExif::InsertOrReplaceStringExifUserComment(_CCODE code, char const* text)
{
    if (code == CCODE_AUTO) {
        code = IsPrintableASCII(text) ? CCODE_ASCII : CCODE_UNDEFINED;
    }
    static unsigned char const kUndefined[kCodeBytes] = {};
    unsigned char const* pCode = nullptr;
    switch (code) {
    case CCODE_UNDEFINED:
        pCode = kUndefined;
        break;
    case CCODE_ASCII:
        pCode = s_pCCODE_ASCII;
        break;
    case CCODE_JIS:
        pCode = s_pCCODE_JIS;
        break;
    case CCODE_UNICODE:
        pCode = s_pCCODE_UNICODE;
        break;
    default:
        return -1;
    }
    size_t const textBytes = text != nullptr ? std::strlen(text) : 0;
    if (textBytes > kMaxTagBytes - kCodeBytes) {
        return -1;
    }
    KroZBuffer<unsigned char> bytes;
    unsigned char* p = bytes.NewFunc(static_cast<int32_t>(kCodeBytes + textBytes), 1);
    if (p == nullptr) {
        return -1;
    }
    std::memcpy(p, pCode, kCodeBytes);
    if (textBytes > 0) {
        std::memcpy(p + kCodeBytes, text, textBytes);
    }
    return PutUserComment(p, kCodeBytes + textBytes);
}

int16_t KroZTiffExif::InsertOrReplaceStringExifUserComment(KroZString const& text)
{
    KroZStringUni16 units;
    int16_t const status = KroZUnicode::MBCS2Unicode(&units, text, text.GetCodePage());
    if (status != 0) {
        return status;
    }
    // Code, byte-order mark, the units little-endian, a zero unit.
    size_t const count = static_cast<size_t>(units.GetLength() > 0 ? units.GetLength() : 0);
    if (count > (kMaxTagBytes - kCodeBytes - 4) / 2) {
        return -1;
    }
    size_t const length = kCodeBytes + 2 + 2 * (count + 1);
    KroZBuffer<unsigned char> bytes;
    unsigned char* p = bytes.NewFunc(static_cast<int32_t>(length), 1);
    if (p == nullptr) {
        return -1;
    }
    std::memcpy(p, s_pCCODE_UNICODE, kCodeBytes);
    p[8] = 0xFF;
    p[9] = 0xFE;
    unsigned short const* pUnits = units.GetString();
    for (size_t i = 0; i <= count; ++i) {
        Cnv_INT16UToShort(p + 10 + 2 * i, i < count ? pUnits[i] : 0, 0);
    }
    return PutUserComment(p, length);
}

// ---------------------------------------------------------------------------------------------
// Reductions

int16_t KroZTiffExif::EraseGrovenikInfoCommon()
{
    int16_t status = DeleteGPSIFDAll();
    if (status == 0) {
        status = DeleteSubIFDAll();
    }
    for (int n = GetIFDCount() - 1; status == 0 && n >= 2; --n) {
        status = DeleteIFD(n);
    }
    for (int n = GetExifIFDCount() - 1; status == 0 && n >= 1; --n) {
        status = DeleteExifIFD(n);
    }
    DeleteCountZeroTagsAll();
    DeleteExifCountZeroTagsAll();
    DeleteIOCountZeroTagsAll();
    DeleteGPSCountZeroTagsAll();
    return status;
}

int16_t KroZTiffExif::EraseTagsExcept(int const* pKeep0th, int keep0thCount, int const* pKeepExif, int keepExifCount)
{
    int16_t status = EraseGrovenikInfoCommon();
    if (status != 0) {
        return status;
    }
    struct Pass {
        IFD_TYPE family;
        int const* pKeep;
        int count;
    };
    Pass const passes[] = {{IFD_TYPE_MAIN, pKeep0th, keep0thCount}, {IFD_TYPE_EXIF, pKeepExif, keepExifCount}};
    for (Pass const& pass : passes) {
        KroZTiffExifTag tag;
        for (int i = GetFamilyTagCount(pass.family, 0) - 1; i >= 0; --i) {
            status = GetFamilyTag(pass.family, &tag, 0, i);
            if (status != 0) {
                return status;
            }
            if (std::find(pass.pKeep, pass.pKeep + pass.count, tag.m_nTag) == pass.pKeep + pass.count) {
                status = DeleteFamilyTag(pass.family, 0, i);
                if (status != 0) {
                    return status;
                }
            }
        }
    }
    return 0;
}

int16_t KroZTiffExif::EraseGrovenikInfo4Tiff()
{
    static constexpr int kKeep0th[] = {256, 257, 258, 259, 262, 273, 274, 277, 278, 279, 282, 283, 296, 305, 34665};
    static constexpr int kKeepExif[] = {36864, 40960, 40961, 41985};
    return EraseTagsExcept(kKeep0th, static_cast<int>(std::size(kKeep0th)), kKeepExif,
                           static_cast<int>(std::size(kKeepExif)));
}

int16_t KroZTiffExif::EraseGrovenikInfo4Jpeg()
{
    static constexpr int kKeep0th[] = {274, 282, 283, 296, 305, 531, 34665};
    static constexpr int kKeepExif[] = {36864, 37121, 40960, 40961, 40962, 40963, 41985};
    return EraseTagsExcept(kKeep0th, static_cast<int>(std::size(kKeep0th)), kKeepExif,
                           static_cast<int>(std::size(kKeepExif)));
}

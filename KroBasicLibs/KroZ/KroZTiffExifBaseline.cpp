#include "KroZTiffExif.h"

// Every getter here reads through the directory getters of KroZTiffExifIFD, so a missing
// directory reads like a missing tag.

template <class R, class F>
R KroZTiffExif::OnIFD(IFD_TYPE family, int n, R absent, F get) const
{
    KroZTiffExifIFD const* pIFD = GetConstFamilyIFDPtr(family, nullptr, n);
    return pIFD != nullptr ? get(*pIFD) : absent;
}

int KroZTiffExif::ImageSize(int n, uint8_t bSub, uint16_t tag, int32_t frameSize) const
{
    int value = 0;
    int16_t const status = bSub != 0 ? SearchSubSingleValue(&value, n, tag) : SearchSingleValue(&value, n, tag);
    if (status == 0) {
        return value;
    }
    // Metadata read from a JPEG stream may leave the size to the frame header.
    if (m_bTIFF != 0 || m_nJpegSOIPos < 0) {
        return kAbsentSize;
    }
    return frameSize;
}

int KroZTiffExif::GetImageWidth(int n, uint8_t bSub) const { return ImageSize(n, bSub, 256, m_nJpegWidth); }
int KroZTiffExif::GetImageLength(int n, uint8_t bSub) const { return ImageSize(n, bSub, 257, m_nJpegHeight); }

#define KROZ_MAIN_GETTER(Name, Type, Absent)                                                               \
    Type KroZTiffExif::Name(int n) const                                                                   \
    {                                                                                                      \
        return OnIFD<Type>(IFD_TYPE_MAIN, n, Absent, [](KroZTiffExifIFD const& ifd) { return ifd.Name(); }); \
    }
#define KROZ_SUB_GETTER(Name, IFDName, Absent)                                                               \
    int KroZTiffExif::Name(int n) const                                                                      \
    {                                                                                                        \
        return OnIFD<int>(IFD_TYPE_SUB, n, Absent, [](KroZTiffExifIFD const& ifd) { return ifd.IFDName(); }); \
    }
#define KROZ_ARRAY_GETTER(Name, IFDName, Family, Element)                                             \
    int16_t KroZTiffExif::Name(KroZBuffer<Element>* pOut, int n) const                                \
    {                                                                                                 \
        return OnIFD<int16_t>(Family, n, -1, [pOut](KroZTiffExifIFD const& ifd) { return ifd.IFDName(pOut); }); \
    }

KROZ_MAIN_GETTER(GetNewSubFileType, int, kAbsentCode)
KROZ_MAIN_GETTER(GetBitsPerSample, int, kAbsentSize)
KROZ_MAIN_GETTER(GetCompression, int, kAbsentCode)
KROZ_MAIN_GETTER(GetPhotometricInterpretation, int, kAbsentCode)
KROZ_MAIN_GETTER(GetSamplesPerPixel, int, kAbsentSize)
KROZ_MAIN_GETTER(GetRowsPerStrip, int, kAbsentSize)
KROZ_MAIN_GETTER(GetXResolution, double, kAbsentReal)
KROZ_MAIN_GETTER(GetYResolution, double, kAbsentReal)
KROZ_MAIN_GETTER(GetResolutionUnit, int, kAbsentCode)
KROZ_MAIN_GETTER(GetJpegInterchangeFormat, int, kAbsentSize)
KROZ_MAIN_GETTER(GetJpegInterchangeFormatLength, int, kAbsentSize)
KROZ_MAIN_GETTER(GetSoftware, KroZString, KroZString())
KROZ_MAIN_GETTER(GetDateTime, KroZString, KroZString())

KROZ_SUB_GETTER(GetSubNewSubFileType, GetNewSubFileType, kAbsentCode)
KROZ_SUB_GETTER(GetSubImageWidth, GetImageWidth, kAbsentSize)
KROZ_SUB_GETTER(GetSubImageLength, GetImageLength, kAbsentSize)
KROZ_SUB_GETTER(GetSubBitsPerSample, GetBitsPerSample, kAbsentSize)
KROZ_SUB_GETTER(GetSubCompression, GetCompression, kAbsentCode)
KROZ_SUB_GETTER(GetSubPhotometricInterpretation, GetPhotometricInterpretation, kAbsentCode)
KROZ_SUB_GETTER(GetSubOrientation, GetOrientation, kAbsentCode)
KROZ_SUB_GETTER(GetSubSamplesPerPixel, GetSamplesPerPixel, kAbsentSize)
KROZ_SUB_GETTER(GetSubRowsPerStrip, GetRowsPerStrip, kAbsentSize)
KROZ_SUB_GETTER(GetSubJpegInterchangeFormat, GetJpegInterchangeFormat, kAbsentSize)
KROZ_SUB_GETTER(GetSubJpegInterchangeFormatLength, GetJpegInterchangeFormatLength, kAbsentSize)

KROZ_ARRAY_GETTER(GetStripOffsets, GetStripOffsets, IFD_TYPE_MAIN, unsigned int)
KROZ_ARRAY_GETTER(GetStripByteCounts, GetStripByteCounts, IFD_TYPE_MAIN, unsigned int)
KROZ_ARRAY_GETTER(GetReferenceBlackWhite, GetReferenceBlackWhite, IFD_TYPE_MAIN, unsigned int)
KROZ_ARRAY_GETTER(GetMinSampleValue, GetMinSampleValue, IFD_TYPE_MAIN, unsigned short)
KROZ_ARRAY_GETTER(GetMaxSampleValue, GetMaxSampleValue, IFD_TYPE_MAIN, unsigned short)
KROZ_ARRAY_GETTER(GetSubStripOffsets, GetStripOffsets, IFD_TYPE_SUB, unsigned int)
KROZ_ARRAY_GETTER(GetSubStripByteCounts, GetStripByteCounts, IFD_TYPE_SUB, unsigned int)
KROZ_ARRAY_GETTER(GetSubCFAPattern, GetCFAPattern, IFD_TYPE_SUB, unsigned char)

#undef KROZ_MAIN_GETTER
#undef KROZ_SUB_GETTER
#undef KROZ_ARRAY_GETTER

int KroZTiffExif::GetPredictor(int n) const
{
    int value = 0;
    return SearchSingleValue(&value, n, 317) == 0 ? value : kAbsentCode;
}

int KroZTiffExif::GetExifIFDOffset(int n) const
{
    int value = 0;
    return SearchSingleValue(&value, n, 34665) == 0 ? value : kAbsentSize;
}

int16_t KroZTiffExif::GetMake(KroZString* pOut, int n) const
{
    return OnIFD<int16_t>(IFD_TYPE_MAIN, n, -1, [pOut](KroZTiffExifIFD const& ifd) { return ifd.GetMake(pOut); });
}

int16_t KroZTiffExif::GetModel(KroZString* pOut, int n) const
{
    return OnIFD<int16_t>(IFD_TYPE_MAIN, n, -1, [pOut](KroZTiffExifIFD const& ifd) { return ifd.GetModel(pOut); });
}

int16_t KroZTiffExif::GetSubCFARepeatPatternDim(int* pColumns, int* pRows, int n) const
{
    return OnIFD<int16_t>(IFD_TYPE_SUB, n, -1, [pColumns, pRows](KroZTiffExifIFD const& ifd) {
        return ifd.GetCFARepeatPatternDim(pColumns, pRows);
    });
}

int KroZTiffExif::GetSubCFATopLeftColor(int n) const
{
    int columns = 0;
    int rows = 0;
    KroZBuffer<unsigned char> pattern;
    if (GetSubCFARepeatPatternDim(&columns, &rows, n) != 0 || GetSubCFAPattern(&pattern, n) != 0 || columns != 2 ||
        rows != 2 || pattern.GetCount() < 4) {
        return kAbsentCode;
    }
    // The document knows only the four RGB layouts.
    return KroZTiffExifIFD::TopLeftColorOf2x2(pattern.GetBuffer(), 4);
}

int16_t KroZTiffExif::GetExifCFAPattern(int* pColumns, int* pRows, KroZBuffer<unsigned char>* pPattern) const
{
    KroZTiffExifTag tag;
    int16_t const status = SearchExifTag(&tag, 0, 41730);
    if (status != 0) {
        return status;
    }
    KroZBuffer<unsigned char> bytes;
    if (tag.m_nType != FIELD_UNDEFINED || tag.GetUNDEFINED(&bytes) != 0 || bytes.GetCount() < 4) {
        return -1;
    }
    unsigned char const* p = bytes.GetBuffer();
    size_t const length = static_cast<size_t>(bytes.GetCount());
    int columns = Cnv_ShortToINT16U(p, m_bIndeanBig);
    int rows = Cnv_ShortToINT16U(p + 2, m_bIndeanBig);
    if (length < 4 + static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        // Some cameras write the sizes big-endian inside a little-endian file.
        if (m_bIndeanBig != 0 || columns != 512 || rows != 512 || length != 8) {
            return -1;
        }
        columns = 2;
        rows = 2;
    }
    if (pPattern != nullptr) {
        int32_t const cells = columns * rows;
        unsigned char* pOut = pPattern->NewFunc(cells, 1);
        if (cells > 0 && pOut == nullptr) {
            return -1;
        }
        std::copy(p + 4, p + 4 + cells, pOut);
    }
    if (pColumns != nullptr) {
        *pColumns = columns;
    }
    if (pRows != nullptr) {
        *pRows = rows;
    }
    return 0;
}

int KroZTiffExif::GetExifCFATopLeftColor() const
{
    int columns = 0;
    int rows = 0;
    KroZBuffer<unsigned char> pattern;
    if (GetExifCFAPattern(&columns, &rows, &pattern) != 0 || columns != 2 || rows != 2) {
        return kAbsentCode;
    }
    return KroZTiffExifIFD::TopLeftColorOf2x2(pattern.GetBuffer(), 4);
}

int16_t KroZTiffExif::ConvCFATopLeftColorTo2x2Array(int code, unsigned char* pPattern)
{
    unsigned char const* pRow = KroZTiffExifIFD::TopLeftColorPattern(code);
    if (pRow == nullptr || pPattern == nullptr) {
        return -1;
    }
    std::copy(pRow, pRow + 4, pPattern);
    return 0;
}

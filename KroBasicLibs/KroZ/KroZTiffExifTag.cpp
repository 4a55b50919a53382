#include "KroZTiffExifTag.h"

#include "KroZDateTime.h"
#include "KroZString.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

using TD = KroZTiffExifTypeDefine;
using BF = KroZTiffExifBasicFunctions;

constexpr uint16_t kTagIptc = 33723;  // an IPTC record is a byte stream whatever its type
constexpr uint32_t kDumpValuesShown = 10;
constexpr uint32_t kDumpValuesMost = 4096;

// Byte size of count values of the type; false for an invalid type or a size that a buffer
// count cannot hold.
bool ValueBytesFor(int32_t type, uint64_t count, int32_t* pBytes)
{
    int32_t const size = KroZTiffExifTag::GetFieldBytes(type);
    if (size < 0) {
        return false;
    }
    uint64_t const bytes = count * static_cast<uint64_t>(size);
    if (bytes > static_cast<uint64_t>(INT32_MAX)) {
        return false;
    }
    *pBytes = static_cast<int32_t>(bytes);
    return true;
}

// Bytes of one byte-order unit of the type: rationals convert numerator and denominator apart.
int UnitBytes(int32_t type)
{
    if (type == TD::FIELD_RATIONAL || type == TD::FIELD_SRATIONAL) {
        return 4;
    }
    return KroZTiffExifTag::GetFieldBytes(type);
}

// File order to host order, unit by unit.
void LoadUnits(uint8_t* pDst, uint8_t const* pSrc, int32_t bytes, int unit, uint8_t bBigEndian)
{
    for (int32_t at = 0; at < bytes; at += unit) {
        if (unit == 2) {
            uint16_t const v = BF::Cnv_ShortToINT16U(pSrc + at, bBigEndian);
            std::memcpy(pDst + at, &v, 2);
        } else if (unit == 4) {
            uint32_t const v = BF::Cnv_LongToINT32U(pSrc + at, bBigEndian);
            std::memcpy(pDst + at, &v, 4);
        } else if (unit == 8) {
            double const v = BF::Cnv_DoubleToFLT64(pSrc + at, bBigEndian);
            std::memcpy(pDst + at, &v, 8);
        } else {
            pDst[at] = pSrc[at];
        }
    }
}

// Host order to file order, unit by unit.
void StoreUnits(uint8_t* pDst, uint8_t const* pSrc, int32_t bytes, int unit, uint8_t bBigEndian)
{
    for (int32_t at = 0; at < bytes; at += unit) {
        if (unit == 2) {
            uint16_t v;
            std::memcpy(&v, pSrc + at, 2);
            BF::Cnv_INT16UToShort(pDst + at, v, bBigEndian);
        } else if (unit == 4) {
            uint32_t v;
            std::memcpy(&v, pSrc + at, 4);
            BF::Cnv_INT32UToLong(pDst + at, v, bBigEndian);
        } else if (unit == 8) {
            double v;
            std::memcpy(&v, pSrc + at, 8);
            BF::Cnv_FLT64ToDouble(pDst + at, v, bBigEndian);
        } else {
            pDst[at] = pSrc[at];
        }
    }
}

template <class T>
T ElementAt(KroZBuffer<unsigned char> const& bytes, uint32_t index)
{
    T value;
    std::memcpy(&value, bytes.GetBuffer() + static_cast<size_t>(index) * sizeof(T), sizeof(T));
    return value;
}

// An integer-typed value widened to int: unsigned types zero-extended, signed sign-extended,
// 32-bit values as their bits.
int IntegerAt(KroZBuffer<unsigned char> const& bytes, int32_t type, uint32_t index)
{
    switch (type) {
    case TD::FIELD_SBYTE:
        return static_cast<signed char>(bytes.GetBuffer()[index]);
    case TD::FIELD_SHORT:
        return ElementAt<uint16_t>(bytes, index);
    case TD::FIELD_SSHORT:
        return ElementAt<int16_t>(bytes, index);
    case TD::FIELD_LONG:
    case TD::FIELD_SLONG:
    case TD::FIELD_IFD:
        return static_cast<int>(ElementAt<uint32_t>(bytes, index));
    default:
        return bytes.GetBuffer()[index];
    }
}

bool FitsInt(double value)
{
    return std::isfinite(value) && value > static_cast<double>(INT_MIN) - 1.0 &&
           value < static_cast<double>(INT_MAX) + 1.0;
}

char const* LookUpName(KroZTiffExifTag::_TAG_STRING_TBL const* pTable, uint16_t tag)
{
    for (auto const* row = pTable; row->nTag != 0; ++row) {
        if (row->nTag == tag) {
            return row->pString;
        }
    }
    return nullptr;
}

void AppendFormatted(KroZString* pOut, char const* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormatted(KroZString* pOut, char const* format, ...)
{
    char text[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    *pOut += text;
}

} // namespace

KroZTiffExifTypeDefine::_TAG_STRING_TBL const KroZTiffExifTag::s_TagStringTbl[] = {
    {254, "NewSubFileType"},
    {256, "ImageWidth"},
    {257, "ImageHeight"},
    {258, "BitsPerSample"},
    {259, "Compression"},
    {262, "PhotometricInterpretation"},
    {270, "ImageDescription"},
    {271, "Make"},
    {272, "Model"},
    {273, "StripOffsets"},
    {274, "Orientation"},
    {277, "SamplesPerPixel"},
    {278, "RowsPerStrip"},
    {279, "StripByteCounts"},
    {280, "MinSampleValue"},
    {281, "MaxSampleValue"},
    {282, "XResolution"},
    {283, "YResolution"},
    {284, "PlanarConfiguration"},
    {296, "ResolutionUnit"},
    {301, "TransferFunction"},
    {305, "Software"},
    {306, "DateTime"},
    {315, "Artist"},
    {317, "Predictor"},
    {318, "WhitePoint"},
    {319, "PrimaryChromaticities"},
    {322, "TileWidth"},
    {323, "TileLength"},
    {324, "TileOffsets"},
    {325, "TileByteCounts"},
    {330, "SubIFDOffset"},
    {513, "JPEGInterchangeFormat"},
    {514, "JPEGInterchangeFormatLength"},
    {529, "YCbCrCoefficients"},
    {530, "YCbCrSubSampling"},
    {531, "YCbCrPositioning"},
    {532, "ReferenceBlackWhite"},
    {700, "XML MetaData"},
    {33723, "IPTC IIM"},
    {34310, "Leaf MakerNote"},
    {34665, "ExifIFDPointer"},
    {34675, "ICCProfile"},
    {34853, "GPSIFDPointer"},
    {50341, "PIM"},
    {33421, "CFARepeatPatternDim"},
    {33422, "CFAPattern"},
    {34857, "Interlace"},
    {37390, "FocalPlaneXResolution"},
    {37391, "FocalPlaneYResolution"},
    {37392, "FocalPlaneResolutionUnit"},
    {37397, "ExposureIndex"},
    {37398, "TIFF/EP StandardID"},
    {37399, "SensingMethod"},
    {50706, "DNG Version"},
    {50707, "DNG Backward Version"},
    {50708, "Unique Camera Model"},
    {50709, "Localized Camera Model"},
    {50710, "CFA Plane Color"},
    {50711, "CFA Layout"},
    {50712, "Linearization Table"},
    {50713, "Black Level Repeat Dim"},
    {50714, "Black Level"},
    {50715, "Black Level Delta H"},
    {50716, "Black Level Delta V"},
    {50717, "White Level"},
    {50718, "Default Scale"},
    {50780, "Best Quality Scale"},
    {50719, "Default Crop Origin"},
    {50720, "Default Crop Size"},
    {50778, "Default Calibration Illuminant 1"},
    {50779, "Default Calibration Illuminant 2"},
    {50721, "Color Matrix 1"},
    {50722, "Color Matrix 2"},
    {50723, "Camera Calibration 1"},
    {50724, "Camera Calibration 2"},
    {50725, "Reduction Matrix 1"},
    {50726, "Reduction Matrix 2"},
    {50727, "Analog Balance"},
    {50728, "As Shot Neutral"},
    {50729, "As Shot White XY"},
    {50730, "Baseline Exposure"},
    {50731, "Baseline Noise"},
    {50732, "Baseline Sharpness"},
    {50733, "Bayer Green Split"},
    {50734, "Linear Responce Limit"},
    {50735, "Camera Serial No"},
    {50736, "Lens Info"},
    {50737, "Chroma Blur Radius"},
    {50738, "Anti Alias Strength"},
    {50740, "DNG Private Data"},
    {50741, "Maker Note Safety"},
    {50739, "Shadow Scale"},
    {50781, "Raw Data Unique ID"},
    {50827, "Original Raw File Name"},
    {50828, "Original Raw File Data"},
    {50829, "Active Area"},
    {50830, "Masked Areas"},
    {50831, "As Shot ICC Profile"},
    {50832, "As Shot Pre Profile Matrix"},
    {50833, "Current ICC Profile"},
    {50834, "Current Pre Profile Matrix"},
    {51008, "Opcode List 1"},
    {51009, "Opcode List 2"},
    {51022, "Opcode List 3"},
    {33432, "CopyRight"},
    {33434, "ExposureTime"},
    {33437, "FNumber"},
    {34850, "ExposureProgram"},
    {34852, "SpectralSensitivity"},
    {34855, "ISOSpeedRatings"},
    {34856, "OECF"},
    {36864, "ExifVersion"},
    {36867, "DateTimeOriginal"},
    {36868, "DateTimeDigitized"},
    {37121, "ComponentsConfiguration"},
    {37122, "CompressedBitsPerPixel"},
    {37377, "ShutterSpeedValue"},
    {37378, "ApertureValue"},
    {37379, "BrightnessValue"},
    {37380, "ExposureBiasValue"},
    {37381, "MaxApertureValue"},
    {37382, "SubjectDistance"},
    {37383, "MeteringMode"},
    {37384, "LightSource"},
    {37385, "Flash"},
    {37386, "FocalLength"},
    {37396, "SubjectArea"},
    {37500, "MakerNote"},
    {37510, "UserComment"},
    {37520, "SubSecTime"},
    {37521, "SubSecTimeOriginal"},
    {37522, "SubSecTimeDigitized"},
    {40960, "FlashPixVersion"},
    {40961, "ColorSpace"},
    {40962, "PixelXDimension"},
    {40963, "PixelYDimension"},
    {40964, "RelatedSoundFile"},
    {40965, "InterOperabilityIFDPointer"},
    {41483, "FlashEnergy"},
    {41484, "SpatialFrequencyResponse"},
    {41486, "FocalPlaneXResolution"},
    {41487, "FocalPlaneYResolution"},
    {41488, "FocalPlaneResolutionUnit"},
    {41492, "SubjectLocation"},
    {41493, "ExposureIndex"},
    {41495, "SensingMethod"},
    {41728, "FileSource"},
    {41729, "SceneType"},
    {41730, "CFAPattern"},
    {41985, "CustomRendered"},
    {41986, "ExposureMode"},
    {41987, "WhiteBalance"},
    {41988, "DigitalZoomRatio"},
    {41989, "FocalLength35mm"},
    {41990, "SceneCaptureType"},
    {41991, "GainControl"},
    {41992, "Contrast"},
    {41993, "Saturation"},
    {41994, "Sharpness"},
    {41995, "DeviceSettingDescription"},
    {41996, "SubjectDistanceRange"},
    {42016, "ImageUniqueID"},
    {42036, "LensModel"},
    {42240, "Gamma"},
    {1, "InteroperabilityIndex"},
    {2, "InteroperabilityVersion"},
    {4096, "RelatedImageFileFormat"},
    {4097, "RelatedImageWidth"},
    {4098, "RelatedImageLength"},
    {0, nullptr},
};

KroZTiffExifTag::KroZTiffExifTag() : m_nTag(0), m_nType(0), m_nCount(0), m_nValueOffset(0), m_nEntryIndex(-1) {}

KroZTiffExifTag::KroZTiffExifTag(KroZTiffExifTag const& other)
    : KroZTiffExifBasicFunctions(), m_nTag(0), m_nType(0), m_nCount(0), m_nValueOffset(0), m_nEntryIndex(-1)
{
    CopyFrom(other);
}

KroZTiffExifTag::~KroZTiffExifTag() = default;

KroZTiffExifTag& KroZTiffExifTag::operator=(KroZTiffExifTag const& other)
{
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

void KroZTiffExifTag::CopyFrom(KroZTiffExifTag const& other)
{
    m_nTag = other.m_nTag;
    m_nType = other.m_nType;
    m_nCount = other.m_nCount;
    m_nValueOffset = other.m_nValueOffset;
    m_nEntryIndex = other.m_nEntryIndex;
    m_Value.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    int32_t const n = other.m_Value.GetCount();
    if (n <= 0) {
        m_Value.DeleteFunc();
        return;
    }
    unsigned char* p = m_Value.NewFunc(n, 1);
    if (p == nullptr) {
        // The copy keeps the invariant: without its bytes it is an unbound tag of that count.
        return;
    }
    std::memcpy(p, other.m_Value.GetBuffer(), static_cast<size_t>(n));
}

int32_t KroZTiffExifTag::GetFieldBytes(int32_t type)
{
    switch (type) {
    case TD::FIELD_BYTE:
    case TD::FIELD_ASCII:
    case TD::FIELD_SBYTE:
    case TD::FIELD_UNDEFINED:
        return 1;
    case TD::FIELD_SHORT:
    case TD::FIELD_SSHORT:
        return 2;
    case TD::FIELD_LONG:
    case TD::FIELD_SLONG:
    case TD::FIELD_FLOAT:
    case TD::FIELD_IFD:
        return 4;
    case TD::FIELD_RATIONAL:
    case TD::FIELD_SRATIONAL:
    case TD::FIELD_DOUBLE:
        return 8;
    default:
        return -1;
    }
}

uint64_t KroZTiffExifTag::GetValueBytes() const
{
    int32_t const size = GetFieldBytes(m_nType);
    return size < 0 ? 0 : static_cast<uint64_t>(m_nCount) * static_cast<uint64_t>(size);
}

void KroZTiffExifTag::Unbind()
{
    m_Value.DeleteFunc();
}

template <class T>
int16_t KroZTiffExifTag::GetAs(KroZBuffer<T>* pOut, std::initializer_list<int32_t> accepted) const
{
    if (pOut == nullptr || !IsBound() || std::find(accepted.begin(), accepted.end(), m_nType) == accepted.end()) {
        return -1;
    }
    static_assert(std::is_trivially_copyable_v<T>);
    pOut->m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    T* p = pOut->NewFunc(static_cast<int32_t>(m_nCount), 1);
    if (p == nullptr) {
        return -1;
    }
    std::memcpy(p, m_Value.GetBuffer(), static_cast<size_t>(m_nCount) * sizeof(T));
    return 0;
}

int16_t KroZTiffExifTag::GetBYTE(KroZBuffer<unsigned char>* pOut) const { return GetAs(pOut, {TD::FIELD_BYTE}); }
int16_t KroZTiffExifTag::GetSHORT(KroZBuffer<unsigned short>* pOut) const { return GetAs(pOut, {TD::FIELD_SHORT}); }
int16_t KroZTiffExifTag::GetLONG(KroZBuffer<unsigned int>* pOut) const
{
    return GetAs(pOut, {TD::FIELD_LONG, TD::FIELD_IFD});
}
int16_t KroZTiffExifTag::GetRATIONAL(KroZBuffer<KroZTiffExifRational>* pOut) const
{
    return GetAs(pOut, {TD::FIELD_RATIONAL});
}
int16_t KroZTiffExifTag::GetSBYTE(KroZBuffer<signed char>* pOut) const { return GetAs(pOut, {TD::FIELD_SBYTE}); }
int16_t KroZTiffExifTag::GetUNDEFINED(KroZBuffer<unsigned char>* pOut) const
{
    return GetAs(pOut, {TD::FIELD_UNDEFINED});
}
int16_t KroZTiffExifTag::GetSSHORT(KroZBuffer<short>* pOut) const { return GetAs(pOut, {TD::FIELD_SSHORT}); }
int16_t KroZTiffExifTag::GetSLONG(KroZBuffer<int>* pOut) const { return GetAs(pOut, {TD::FIELD_SLONG}); }
int16_t KroZTiffExifTag::GetSRATIONAL(KroZBuffer<KroZTiffExifSrational>* pOut) const
{
    return GetAs(pOut, {TD::FIELD_SRATIONAL});
}
int16_t KroZTiffExifTag::GetFLOAT(KroZBuffer<float>* pOut) const { return GetAs(pOut, {TD::FIELD_FLOAT}); }
int16_t KroZTiffExifTag::GetDOUBLE(KroZBuffer<double>* pOut) const { return GetAs(pOut, {TD::FIELD_DOUBLE}); }

int16_t KroZTiffExifTag::GetASCII(KroZString* pOut) const
{
    if (pOut == nullptr || !IsBound() || m_nType != TD::FIELD_ASCII) {
        return -1;
    }
    pOut->SetString(reinterpret_cast<char const*>(m_Value.GetBuffer()), static_cast<int>(m_nCount));
    return 0;
}

int16_t KroZTiffExifTag::GetINT32U(KroZBuffer<unsigned int>* pOut) const
{
    if (pOut == nullptr || !IsBound()) {
        return -1;
    }
    if (m_nType == TD::FIELD_LONG || m_nType == TD::FIELD_IFD) {
        return GetLONG(pOut);
    }
    if (m_nType != TD::FIELD_BYTE && m_nType != TD::FIELD_SHORT) {
        return -1;
    }
    pOut->m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    unsigned int* p = pOut->NewFunc(static_cast<int32_t>(m_nCount), 1);
    if (p == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < m_nCount; ++i) {
        p[i] = m_nType == TD::FIELD_BYTE ? m_Value.GetBuffer()[i] : ElementAt<uint16_t>(m_Value, i);
    }
    return 0;
}

int16_t KroZTiffExifTag::GetFLT64(KroZBuffer<double>* pOut) const
{
    if (pOut == nullptr || !IsBound()) {
        return -1;
    }
    switch (m_nType) {
    case TD::FIELD_BYTE:
    case TD::FIELD_SHORT:
    case TD::FIELD_LONG:
    case TD::FIELD_IFD:
    case TD::FIELD_RATIONAL:
    case TD::FIELD_SRATIONAL:
        break;
    default:
        return -1;
    }
    pOut->m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    double* p = pOut->NewFunc(static_cast<int32_t>(m_nCount), 1);
    if (p == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < m_nCount; ++i) {
        switch (m_nType) {
        case TD::FIELD_BYTE:
            p[i] = m_Value.GetBuffer()[i];
            break;
        case TD::FIELD_SHORT:
            p[i] = ElementAt<uint16_t>(m_Value, i);
            break;
        case TD::FIELD_RATIONAL: {
            // No test of the denominator: 0 gives an infinity or NaN, as callers expect.
            auto const r = ElementAt<KroZTiffExifRational>(m_Value, i);
            p[i] = static_cast<double>(r.m_nNumerator) / static_cast<double>(r.m_nDenominator);
            break;
        }
        case TD::FIELD_SRATIONAL: {
            auto const r = ElementAt<KroZTiffExifSrational>(m_Value, i);
            p[i] = static_cast<double>(r.m_nNumerator) / static_cast<double>(r.m_nDenominator);
            break;
        }
        default:
            p[i] = ElementAt<uint32_t>(m_Value, i);
            break;
        }
    }
    return 0;
}

int16_t KroZTiffExifTag::GetSingleValue(int* pOut, uint32_t index) const
{
    if (pOut == nullptr || !IsBound() || index >= m_nCount) {
        return -1;
    }
    switch (m_nType) {
    case TD::FIELD_BYTE:
    case TD::FIELD_ASCII:
    case TD::FIELD_UNDEFINED:
    case TD::FIELD_SBYTE:
    case TD::FIELD_SHORT:
    case TD::FIELD_SSHORT:
    case TD::FIELD_LONG:
    case TD::FIELD_SLONG:
        *pOut = IntegerAt(m_Value, m_nType, index);
        return 0;
    case TD::FIELD_RATIONAL: {
        auto const r = ElementAt<KroZTiffExifRational>(m_Value, index);
        if (r.m_nDenominator == 0) {
            return -1;
        }
        *pOut = static_cast<int>(r.m_nNumerator / r.m_nDenominator);
        return 0;
    }
    case TD::FIELD_SRATIONAL: {
        auto const r = ElementAt<KroZTiffExifSrational>(m_Value, index);
        if (r.m_nDenominator == 0 || (r.m_nNumerator == INT_MIN && r.m_nDenominator == -1)) {
            return -1;
        }
        *pOut = r.m_nNumerator / r.m_nDenominator;
        return 0;
    }
    case TD::FIELD_FLOAT:
    case TD::FIELD_DOUBLE: {
        double const v = m_nType == TD::FIELD_FLOAT ? ElementAt<float>(m_Value, index)
                                                    : ElementAt<double>(m_Value, index);
        if (!FitsInt(v)) {
            return -1;
        }
        *pOut = static_cast<int>(v);
        return 0;
    }
    default:
        return -1;
    }
}

int16_t KroZTiffExifTag::GetSingleValue(double* pOut, uint32_t index) const
{
    if (pOut == nullptr || !IsBound() || index >= m_nCount) {
        return -1;
    }
    switch (m_nType) {
    case TD::FIELD_LONG:
        *pOut = ElementAt<uint32_t>(m_Value, index);
        return 0;
    case TD::FIELD_RATIONAL:
    case TD::FIELD_SRATIONAL: {
        int64_t numerator;
        int64_t denominator;
        if (m_nType == TD::FIELD_RATIONAL) {
            auto const r = ElementAt<KroZTiffExifRational>(m_Value, index);
            numerator = r.m_nNumerator;
            denominator = r.m_nDenominator;
        } else {
            auto const r = ElementAt<KroZTiffExifSrational>(m_Value, index);
            numerator = r.m_nNumerator;
            denominator = r.m_nDenominator;
        }
        if (denominator == 0) {
            *pOut = -1e10;
        } else if (numerator / denominator > 999999999) {
            *pOut = 1e9;
        } else if (numerator / denominator < -999999999) {
            *pOut = -1e9;
        } else {
            *pOut = static_cast<double>(numerator) / static_cast<double>(denominator);
        }
        return 0;
    }
    case TD::FIELD_FLOAT:
        *pOut = ElementAt<float>(m_Value, index);
        return 0;
    case TD::FIELD_DOUBLE:
        *pOut = ElementAt<double>(m_Value, index);
        return 0;
    default: {
        int value = 0;
        if (GetSingleValue(&value, index) != 0) {
            return -1;
        }
        *pOut = value;
        return 0;
    }
    }
}

template <class T>
int16_t KroZTiffExifTag::SetValues(uint16_t tag, int32_t type, T const* pValues, int64_t count)
{
    int32_t bytes = 0;
    unsigned char* p = nullptr;
    if (pValues != nullptr && count >= 1 && ValueBytesFor(type, static_cast<uint64_t>(count), &bytes)) {
        m_Value.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
        p = m_Value.NewFunc(bytes, 1);
    }
    if (p == nullptr) {
        Unbind();
        m_nCount = 0;
        return -1;
    }
    std::memcpy(p, pValues, static_cast<size_t>(bytes));
    m_nTag = tag;
    m_nType = type;
    m_nCount = static_cast<uint32_t>(count);
    return 0;
}

template <class T>
int16_t KroZTiffExifTag::SetFromBuffer(uint16_t tag, int32_t type, KroZBuffer<T> const& values)
{
    int32_t const count = values.GetCount();
    if (count <= 0 || values.GetBuffer() == nullptr) {
        return -1;
    }
    return SetValues(tag, type, values.GetBuffer(), count);
}

int16_t KroZTiffExifTag::SetBYTE(uint16_t tag, unsigned char const* pValues, int32_t count)
{
    return SetValues(tag, TD::FIELD_BYTE, pValues, count);
}
int16_t KroZTiffExifTag::SetBYTE(uint16_t tag, KroZBuffer<unsigned char> const& values)
{
    return SetFromBuffer(tag, TD::FIELD_BYTE, values);
}
int16_t KroZTiffExifTag::SetBYTE(uint16_t tag, unsigned char value) { return SetValues(tag, TD::FIELD_BYTE, &value, 1); }

int16_t KroZTiffExifTag::SetASCII(uint16_t tag, char const* text)
{
    if (text == nullptr) {
        return SetValues<char>(tag, TD::FIELD_ASCII, nullptr, 0);
    }
    return SetValues(tag, TD::FIELD_ASCII, text, static_cast<int64_t>(std::strlen(text)) + 1);
}
int16_t KroZTiffExifTag::SetASCII(uint16_t tag, KroZString const& text)
{
    return SetASCII(tag, static_cast<char const*>(text));
}

int16_t KroZTiffExifTag::SetSHORT(uint16_t tag, unsigned short const* pValues, int32_t count)
{
    return SetValues(tag, TD::FIELD_SHORT, pValues, count);
}
int16_t KroZTiffExifTag::SetSHORT(uint16_t tag, KroZBuffer<unsigned short> const& values)
{
    return SetFromBuffer(tag, TD::FIELD_SHORT, values);
}
int16_t KroZTiffExifTag::SetSHORT(uint16_t tag, unsigned short value) { return SetValues(tag, TD::FIELD_SHORT, &value, 1); }

int16_t KroZTiffExifTag::SetLONG(uint16_t tag, unsigned int const* pValues, int32_t count)
{
    return SetValues(tag, TD::FIELD_LONG, pValues, count);
}
int16_t KroZTiffExifTag::SetLONG(uint16_t tag, KroZBuffer<unsigned int> const& values)
{
    return SetFromBuffer(tag, TD::FIELD_LONG, values);
}
int16_t KroZTiffExifTag::SetLONG(uint16_t tag, unsigned int value) { return SetValues(tag, TD::FIELD_LONG, &value, 1); }

int16_t KroZTiffExifTag::SetRATIONAL(uint16_t tag, KroZBuffer<KroZTiffExifRational> const& values)
{
    return SetFromBuffer(tag, TD::FIELD_RATIONAL, values);
}
int16_t KroZTiffExifTag::SetRATIONAL(uint16_t tag, uint32_t numerator, uint32_t denominator)
{
    KroZTiffExifRational const value(numerator, denominator);
    return SetValues(tag, TD::FIELD_RATIONAL, &value, 1);
}

int16_t KroZTiffExifTag::SetUNDEFINED(uint16_t tag, unsigned char const* pValues, int32_t count)
{
    return SetValues(tag, TD::FIELD_UNDEFINED, pValues, count);
}
int16_t KroZTiffExifTag::SetUNDEFINED(uint16_t tag, KroZBuffer<unsigned char> const& values)
{
    return SetFromBuffer(tag, TD::FIELD_UNDEFINED, values);
}

int16_t KroZTiffExifTag::SetSSHORT(uint16_t tag, short const* pValues, int32_t count)
{
    return SetValues(tag, TD::FIELD_SSHORT, pValues, count);
}
int16_t KroZTiffExifTag::SetSSHORT(uint16_t tag, KroZBuffer<short> const& values)
{
    return SetFromBuffer(tag, TD::FIELD_SSHORT, values);
}
int16_t KroZTiffExifTag::SetSSHORT(uint16_t tag, short value) { return SetValues(tag, TD::FIELD_SSHORT, &value, 1); }

int16_t KroZTiffExifTag::SetSRATIONAL(uint16_t tag, KroZBuffer<KroZTiffExifSrational> const& values)
{
    return SetFromBuffer(tag, TD::FIELD_SRATIONAL, values);
}
int16_t KroZTiffExifTag::SetSRATIONAL(uint16_t tag, int32_t numerator, int32_t denominator)
{
    KroZTiffExifSrational const value(numerator, denominator);
    return SetValues(tag, TD::FIELD_SRATIONAL, &value, 1);
}

int16_t KroZTiffExifTag::SetASCII_NowDateTime(uint16_t tag)
{
    KroZDateTime now;
    int16_t status = now.SetNow();
    if (status != 0) {
        return status;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    status = now.GetTime(&year, &month, &day, &hour, &minute, &second);
    if (status != 0) {
        return status;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return SetASCII(tag, text);
}

int16_t KroZTiffExifTag::BindMemory(void const* pSrc, uint8_t bBigEndian)
{
    int32_t bytes = 0;
    if (pSrc == nullptr || IsBound() || m_nCount == 0 || !ValueBytesFor(m_nType, m_nCount, &bytes)) {
        return -1;
    }
    m_Value.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    unsigned char* p = m_Value.NewFunc(bytes, 1);
    if (p == nullptr) {
        return -1;
    }
    auto const* src = static_cast<uint8_t const*>(pSrc);
    if (m_nTag == kTagIptc) {
        std::memcpy(p, src, static_cast<size_t>(bytes));
    } else {
        LoadUnits(p, src, bytes, UnitBytes(m_nType), bBigEndian);
    }
    return 0;
}

int16_t KroZTiffExifTag::BindIFDEntry(_KROZTIFFEXIF_IFDENTRY const* pEntry, uint32_t entryPosition, uint8_t bBigEndian)
{
    if (pEntry == nullptr) {
        return -1;
    }
    // A tag holds only the values of its current entry.
    Unbind();
    m_nTag = Cnv_ShortToINT16U(pEntry->Tag, bBigEndian);
    m_nType = Cnv_ShortToINT16U(pEntry->Type, bBigEndian);
    m_nCount = Cnv_LongToINT32U(pEntry->Count, bBigEndian);
    m_nValueOffset = Cnv_LongToINT32U(pEntry->Value, bBigEndian);
    if (m_nCount == 0) {
        return 0;
    }
    if (GetFieldBytes(m_nType) < 0) {
        return -1;
    }
    if (GetValueBytes() > 4) {
        return 0;
    }
    m_nValueOffset = entryPosition + 8;
    return BindMemory(pEntry->Value, bBigEndian);
}

int16_t KroZTiffExifTag::IsNeedBindMemory(uint32_t* pPosition, uint32_t* pBytes) const
{
    if (IsBound()) {
        return 0;
    }
    int32_t bytes = 0;
    if (m_nCount == 0 || !ValueBytesFor(m_nType, m_nCount, &bytes)) {
        if (pPosition != nullptr) {
            *pPosition = 0;
        }
        if (pBytes != nullptr) {
            *pBytes = 0;
        }
        return 0;
    }
    if (pPosition != nullptr) {
        *pPosition = m_nValueOffset;
    }
    if (pBytes != nullptr) {
        *pBytes = static_cast<uint32_t>(bytes);
    }
    return 1;
}

int16_t KroZTiffExifTag::MakeWriteImageMemory(void* pDst, int* pLength, uint8_t bBigEndian) const
{
    int32_t bytes = 0;
    bool const sized = ValueBytesFor(m_nType, m_nCount, &bytes) && bytes < INT32_MAX;
    int const padded = sized ? bytes + (bytes & 1) : 0;
    if (pLength != nullptr) {
        *pLength = padded;
    }
    if (!sized) {
        return -1;
    }
    if (pDst == nullptr || bytes == 0) {
        return 0;
    }
    // Never read through a missing value.
    if (!IsBound()) {
        if (pLength != nullptr) {
            *pLength = 0;
        }
        return -1;
    }
    auto* dst = static_cast<uint8_t*>(pDst);
    if (m_nTag == kTagIptc) {
        std::memcpy(dst, m_Value.GetBuffer(), static_cast<size_t>(bytes));
    } else {
        StoreUnits(dst, m_Value.GetBuffer(), bytes, UnitBytes(m_nType), bBigEndian);
    }
    if (padded > bytes) {
        dst[bytes] = 0;
    }
    return 0;
}

int16_t KroZTiffExifTag::IsNeedMakeWriteImageMemory(int* pLength) const
{
    int length = 0;
    if (MakeWriteImageMemory(nullptr, &length, 0) != 0) {
        length = 0;
    }
    if (pLength != nullptr) {
        *pLength = length;
    }
    return length > 4 ? 1 : 0;
}

int16_t KroZTiffExifTag::MakeWriteImageIFDEntry(_KROZTIFFEXIF_IFDENTRY* pEntry, int valueOffset, uint8_t bBigEndian) const
{
    if (pEntry == nullptr || m_nCount == 0 || GetFieldBytes(m_nType) < 0) {
        return -1;
    }
    Cnv_INT16UToShort(pEntry->Tag, m_nTag, bBigEndian);
    Cnv_INT16UToShort(pEntry->Type, static_cast<uint16_t>(m_nType & 0xFFFF), bBigEndian);
    Cnv_INT32UToLong(pEntry->Count, m_nCount, bBigEndian);
    if (GetValueBytes() <= 4) {
        std::memset(pEntry->Value, 0, sizeof pEntry->Value);
        int length = 0;
        return MakeWriteImageMemory(pEntry->Value, &length, bBigEndian);
    }
    Cnv_INT32UToLong(pEntry->Value, static_cast<uint32_t>(valueOffset), bBigEndian);
    return 0;
}

int16_t KroZTiffExifTag::FormatStr(KroZString* pOut, _TAG_STRING_TBL const* pTable) const
{
    if (pOut == nullptr) {
        return 0;
    }
    pOut->Format("(%5u)[0x%08x] ", static_cast<unsigned>(m_nTag), static_cast<unsigned>(m_nValueOffset));
    char const* name = nullptr;
    if (m_nTag != 0) {
        if (pTable != nullptr) {
            name = LookUpName(pTable, m_nTag);
        }
        if (name == nullptr && pTable != s_TagStringTbl) {
            name = LookUpName(s_TagStringTbl, m_nTag);
        }
    }
    *pOut += name != nullptr ? name : "UNKNOWN";
    *pOut += ":";

    static char const* const kHeaders[] = {
        nullptr,           "BYTE[%d] = ",  "ASCII[%d] = ",     "SHORT[%d] = ", "LONG[%d] = ",
        "RATIONAL[%d] =", "SBYTE[%d] = ", "UNDEFINED[%d] = ", "SSHORT[%d] = ", "SLONG[%d] = ",
        "SRATIONAL[%d] =", "FLOAT[%d] =",  "DOUBLE[%d] =",     "IFD[%d] = ",
    };
    if (GetFieldBytes(m_nType) < 0) {
        *pOut += "UNKNOWN\n";
        return 0;
    }
    AppendFormatted(pOut, kHeaders[m_nType], static_cast<int>(m_nCount));
    if (!IsBound()) {
        *pOut += "No Data\n";
        return 0;
    }
    if (m_nType == TD::FIELD_ASCII) {
        KroZString text;
        GetASCII(&text);
        *pOut += "\"";
        *pOut += text;
        *pOut += "\"\n";
        return 0;
    }

    // Integer types: one item per value, the compact form when there are more than ten.
    struct IntegerDump {
        int32_t type;
        char const* compact;
        char const* full;
        bool bSigned;
    };
    static IntegerDump const kIntegerDumps[] = {
        {TD::FIELD_BYTE, " %02x", " 0x%02x(%3u)", false},   {TD::FIELD_SBYTE, " %02x", " 0x%02x(%4d)", true},
        {TD::FIELD_SHORT, " %04x", " 0x%04x(%5u)", false},  {TD::FIELD_SSHORT, " %04x", " 0x%04x(%6d)", true},
        {TD::FIELD_LONG, " %08x", " 0x%08x(%10u)", false},  {TD::FIELD_SLONG, " %08x", " 0x%08x(%11d)", true},
        {TD::FIELD_IFD, nullptr, " 0x%08x(%10u)", false},
    };
    IntegerDump const* pInteger = nullptr;
    for (IntegerDump const& row : kIntegerDumps) {
        if (row.type == m_nType) {
            pInteger = &row;
        }
    }
    bool const compactWhenMany = (pInteger != nullptr && pInteger->compact != nullptr) || m_nType == TD::FIELD_UNDEFINED;
    bool const compact = m_nCount > kDumpValuesShown && compactWhenMany;
    uint32_t const shown = m_nCount <= kDumpValuesShown ? m_nCount
                           : compact                    ? std::min(m_nCount, kDumpValuesMost)
                                                        : kDumpValuesShown;
    unsigned char const* bytes = m_Value.GetBuffer();
    for (uint32_t i = 0; i < shown; ++i) {
        if (pInteger != nullptr) {
            // Signed values are sign-extended to 32 bits first, so a negative one shows eight digits.
            int const value = IntegerAt(m_Value, m_nType, i);
            if (compact) {
                AppendFormatted(pOut, pInteger->compact, static_cast<unsigned>(value));
            } else if (pInteger->bSigned) {
                AppendFormatted(pOut, pInteger->full, static_cast<unsigned>(value), value);
            } else {
                AppendFormatted(pOut, pInteger->full, static_cast<unsigned>(value), static_cast<unsigned>(value));
            }
            continue;
        }
        switch (m_nType) {
        case TD::FIELD_UNDEFINED:
            if (compact) {
                AppendFormatted(pOut, " %02x", bytes[i]);
            } else {
                int const shownChar = bytes[i] >= 32 && bytes[i] <= 126 ? bytes[i] : 0xA5;
                AppendFormatted(pOut, " 0x%02x'%c'", bytes[i], shownChar);
            }
            break;
        case TD::FIELD_RATIONAL: {
            auto const r = ElementAt<KroZTiffExifRational>(m_Value, i);
            double const q = r.m_nDenominator != 0 ? static_cast<double>(r.m_nNumerator) / r.m_nDenominator : 0.0;
            AppendFormatted(pOut, " %u/%u(%10.4f)", r.m_nNumerator, r.m_nDenominator, q);
            break;
        }
        case TD::FIELD_SRATIONAL: {
            auto const r = ElementAt<KroZTiffExifSrational>(m_Value, i);
            double const q = r.m_nDenominator != 0 ? static_cast<double>(r.m_nNumerator) / r.m_nDenominator : 0.0;
            AppendFormatted(pOut, " %d/%d(%10.4f)", r.m_nNumerator, r.m_nDenominator, q);
            break;
        }
        case TD::FIELD_FLOAT:
            AppendFormatted(pOut, " %10.4f", static_cast<double>(ElementAt<float>(m_Value, i)));
            break;
        case TD::FIELD_DOUBLE:
            AppendFormatted(pOut, " %10.4f", ElementAt<double>(m_Value, i));
            break;
        default:
            break;
        }
    }
    *pOut += "\n";
    return 0;
}

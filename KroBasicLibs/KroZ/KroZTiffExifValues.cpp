#include "KroZTiffExif.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

constexpr double kInvLn2 = 1.4426950408889634;
constexpr double kAbsent = KroZTiffExif::kAbsentReal;

// Four entries per whole Av step: the stop, then +1/3, +1/2 and +2/3 of a stop.
constexpr double kFValueTable[37] = {1.0,  1.1,  1.2,  1.2,  1.4,  1.6,  1.7,  1.8,  2.0,  2.2,  2.4,  2.5, 2.8,
                                     3.2,  3.5,  3.5,  4.0,  4.5,  4.5,  5.0,  5.6,  6.3,  6.7,  7.1,  8.0, 9.0,
                                     9.5,  10.0, 11.0, 13.0, 13.0, 14.0, 16.0, 18.0, 19.0, 20.0, 22.0};

bool Within(double v, double low, double high) { return v >= low && v <= high; }

}  // namespace

double KroZTiffExif::ExifReal(uint16_t number) const
{
    double value = 0;
    return SearchExifSingleValue(&value, 0, number) == 0 ? value : kAbsentReal;
}

int KroZTiffExif::ExifInt(uint16_t number, int absent) const
{
    int value = 0;
    return SearchExifSingleValue(&value, 0, number) == 0 ? value : absent;
}

double KroZTiffExif::GetExifExposureTime() const { return ExifReal(33434); }
double KroZTiffExif::GetExifFNumber() const { return ExifReal(33437); }
int KroZTiffExif::GetExifExposureProgram() const { return ExifInt(34850, kAbsentCode); }
double KroZTiffExif::GetExifShutterSpeedValue() const { return ExifReal(37377); }
double KroZTiffExif::GetExifApertureValue() const { return ExifReal(37378); }
double KroZTiffExif::GetExifBrightnessValue() const { return ExifReal(37379); }
double KroZTiffExif::GetExifExposureBiasValue() const { return ExifReal(37380); }
double KroZTiffExif::GetExifSubjectDistance() const { return ExifReal(37382); }
int KroZTiffExif::GetExifMeteringMode() const { return ExifInt(37383, kAbsentCode); }
double KroZTiffExif::GetExifFocalLength() const { return ExifReal(37386); }
int KroZTiffExif::GetExifColorSpace() const { return ExifInt(40961, kAbsentCode); }
int KroZTiffExif::GetExifPixelXDimension() const { return ExifInt(40962, kAbsentSize); }
int KroZTiffExif::GetExifPixelYDimension() const { return ExifInt(40963, kAbsentSize); }
int KroZTiffExif::GetExifFocalPlaneResolutionUnit() const { return ExifInt(41488, kAbsentCode); }
double KroZTiffExif::GetExifFocalLengthIn35mmFilm() const { return ExifReal(41989); }

int KroZTiffExif::GetExifWhiteBalance(int n) const
{
    int value = 0;
    return SearchExifSingleValue(&value, n, 41987) == 0 ? value : kAbsentCode;
}

int16_t KroZTiffExif::GetExifRational(uint16_t number, KroZTiffExifRational* pOut) const
{
    KroZTiffExifTag tag;
    KroZBuffer<KroZTiffExifRational> values;
    if (pOut == nullptr || SearchExifTag(&tag, 0, number) != 0 || tag.m_nType != FIELD_RATIONAL ||
        tag.GetRATIONAL(&values) != 0 || values.GetCount() < 1) {
        return -1;
    }
    *pOut = values.GetBuffer()[0];
    return 0;
}

int16_t KroZTiffExif::GetExifExposureTime(KroZTiffExifRational* pOut) const { return GetExifRational(33434, pOut); }

int16_t KroZTiffExif::GetExifShutterSpeedValue(KroZTiffExifSrational* pOut) const
{
    KroZTiffExifTag tag;
    KroZBuffer<KroZTiffExifSrational> values;
    if (pOut == nullptr || SearchExifTag(&tag, 0, 37377) != 0 || tag.m_nType != FIELD_SRATIONAL ||
        tag.GetSRATIONAL(&values) != 0 || values.GetCount() < 1) {
        return -1;
    }
    *pOut = values.GetBuffer()[0];
    return 0;
}

int16_t KroZTiffExif::GetExifFocalPlaneXResolution(KroZTiffExifRational* pOut) const
{
    return GetExifRational(41486, pOut);
}

int16_t KroZTiffExif::GetExifFocalPlaneYResolution(KroZTiffExifRational* pOut) const
{
    return GetExifRational(41487, pOut);
}

double KroZTiffExif::RationalReal(uint16_t number) const
{
    KroZTiffExifRational r;
    if (GetExifRational(number, &r) != 0) {
        return kAbsentReal;
    }
    return r.m_nDenominator == 0 ? 0.0 : static_cast<double>(r.m_nNumerator) / r.m_nDenominator;
}

double KroZTiffExif::GetExifFocalPlaneXResolution() const { return RationalReal(41486); }
double KroZTiffExif::GetExifFocalPlaneYResolution() const { return RationalReal(41487); }

int KroZTiffExif::GetExifExposureMode() const
{
    KroZTiffExifTag tag;
    KroZBuffer<unsigned short> values;
    if (SearchExifTag(&tag, 0, 41986) != 0 || tag.m_nType != FIELD_SHORT || tag.GetSHORT(&values) != 0 ||
        values.GetCount() < 1) {
        return -1;
    }
    unsigned short mode = values.GetBuffer()[0];
    return mode <= 2 ? mode : 3;
}

unsigned short KroZTiffExif::GetSensitivityType() const
{
    KroZTiffExifTag tag;
    KroZBuffer<unsigned short> values;
    if (SearchExifTag(&tag, 0, 34864) != 0 || tag.m_nType != FIELD_SHORT || tag.GetSHORT(&values) != 0 ||
        values.GetCount() < 1) {
        return 0;
    }
    return values.GetBuffer()[0];
}

unsigned int KroZTiffExif::ExifLong(uint16_t number) const
{
    KroZTiffExifTag tag;
    KroZBuffer<unsigned int> values;
    if (SearchExifTag(&tag, 0, number) != 0 || tag.m_nType != FIELD_LONG || tag.GetLONG(&values) != 0 ||
        values.GetCount() < 1) {
        return 0;
    }
    return values.GetBuffer()[0];
}

unsigned int KroZTiffExif::GetStandardOutputSensitivity() const { return ExifLong(34865); }
unsigned int KroZTiffExif::GetRecommendedExposureIndex() const { return ExifLong(34866); }
unsigned int KroZTiffExif::GetISOSpeed() const { return ExifLong(34867); }

int KroZTiffExif::GetExifISOSpeedRatingsEx() const
{
    int ratings = ExifInt(34855, INT_MIN);
    if (ratings >= 1 && ratings != 65535) {
        return ratings;
    }
    int fallback = ratings == 65535 ? 65535 : INT_MIN;
    unsigned short type = GetSensitivityType();
    // The EXIF 2.3 values are 32-bit; an int result keeps what fits.
    auto asInt = [](unsigned int v) { return v > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(v); };
    int sos = asInt(GetStandardOutputSensitivity());
    int rei = asInt(GetRecommendedExposureIndex());
    int speed = asInt(GetISOSpeed());
    switch (type) {
    case 1:
    case 4:
    case 5:
    case 7:
        return sos;
    case 2:
    case 6:
        return rei;
    case 3:
        return speed;
    default:
        break;
    }
    if (speed != 0) {
        return speed;
    }
    if (rei != 0) {
        return rei;
    }
    return sos != 0 ? sos : fallback;
}

int KroZTiffExif::GetExifISOSpeedRatings() const { return GetExifISOSpeedRatingsEx(); }

int16_t KroZTiffExif::SetExif23ISOSpeed(unsigned int iso, unsigned short sensitivityType)
{
    if (sensitivityType == 0 && iso > 65535) {
        return 0;
    }
    KroZTiffExifTag tag;
    int16_t status = tag.SetSHORT(34855, static_cast<unsigned short>(iso > 65535 ? 65535 : iso));
    if (status == 0) {
        status = InsertOrReplaceExifTag(tag, 0);
    }
    if (status != 0) {
        return status;
    }
    struct Target {
        uint16_t number;
        std::initializer_list<int> types;
    };
    Target const targets[] = {{34865, {1, 4, 5, 7}}, {34866, {2, 4, 6, 7}}, {34867, {3, 5, 6, 7}}};
    for (Target const& t : targets) {
        bool wanted = false;
        for (int type : t.types) {
            wanted = wanted || type == sensitivityType;
        }
        if (!wanted) {
            continue;
        }
        status = tag.SetLONG(t.number, iso);
        if (status == 0) {
            status = InsertOrReplaceExifTag(tag, 0);
        }
        if (status != 0) {
            return status;
        }
    }
    return status;
}

double KroZTiffExif::Cnv_Gain2Ev(double const& gain) { return std::log(gain) / std::log(2.0); }
double KroZTiffExif::Cnv_Ev2Gain(double const& ev) { return std::pow(2.0, ev); }
double KroZTiffExif::Cnv_ISO2Sv(double const& iso) { return std::log(iso / 3.125) * kInvLn2; }
double KroZTiffExif::Cnv_Sv2ISO(double const& sv) { return std::pow(2.0, sv) * 3.125; }

double KroZTiffExif::Cnv_APEX2ExposureTime(double const& tv)
{
    return tv == kAbsent ? kAbsent : std::pow(2.0, -tv);
}

double KroZTiffExif::Cnv_APEX2FNumber(double const& av)
{
    if (av == kAbsent) {
        return av;
    }
    if (av < 0 || av > 9.001) {
        return std::pow(2.0, av * 0.5);
    }
    int k = static_cast<int>(std::floor(av));
    double d = av - k;
    int entry = -1;
    if (d >= 0.999) {
        entry = 4 * k + 4;
    } else if (d <= 0.001) {
        entry = 4 * k;
    } else if (Within(d, 0.332, 0.376)) {
        entry = 4 * k + 1;
    } else if (Within(d, 0.475, 0.525)) {
        entry = 4 * k + 2;
    } else if (Within(d, 0.624, 0.667)) {
        entry = 4 * k + 3;
    }
    // Av 9 plus a fraction of a stop has no entry of its own: the unrounded value then.
    if (entry < 0 || entry >= static_cast<int>(std::size(kFValueTable))) {
        return std::pow(2.0, av * 0.5);
    }
    return kFValueTable[entry];
}

double KroZTiffExif::GetExif_ExposureTime() const
{
    double t = GetExifExposureTime();
    if (Within(t, 1e-5, 10000)) {
        return t;
    }
    double tv = GetExifShutterSpeedValue();
    if (tv != kAbsent) {
        t = std::pow(2.0, -tv);
        if (Within(t, 1e-5, 10000)) {
            return t;
        }
    }
    return kAbsent;
}

double KroZTiffExif::GetExif_FNumber() const
{
    double f = GetExifFNumber();
    if (Within(f, 0.1, 100)) {
        return f;
    }
    double av = GetExifApertureValue();
    if (av != kAbsent) {
        f = Cnv_APEX2FNumber(av);
        if (Within(f, 0.1, 100)) {
            return f;
        }
    }
    return kAbsent;
}

double KroZTiffExif::GetExif_AvTvSvBvEv(double* pAv, double* pTv, double* pSv, double* pBv, double* pEv) const
{
    double av = GetExifApertureValue();
    double f = GetExifFNumber();
    if (av == kAbsent && f != kAbsent && f > 0) {
        av = 2 * std::log(f) / std::log(2.0);
    }
    double tv = GetExifShutterSpeedValue();
    double t = GetExifExposureTime();
    if (tv == kAbsent && t != kAbsent && t > 0) {
        tv = -std::log(t) / std::log(2.0);
    }
    int iso = GetExifISOSpeedRatings();
    double sv = iso == INT_MIN ? kAbsent : std::log(iso / 3.125) * kInvLn2;
    if (pAv != nullptr) {
        *pAv = av;
    }
    if (pTv != nullptr) {
        *pTv = tv;
    }
    if (pSv != nullptr) {
        *pSv = sv;
    }
    if (av == kAbsent && tv != kAbsent) {
        av = tv <= 6 ? 4.0 : (tv < 10 ? tv - 2 : 8.0);
    }
    double usedSv = sv == kAbsent ? 5.0 : sv;
    double bv = GetExifBrightnessValue();
    if (bv == kAbsent && av != kAbsent && tv != kAbsent) {
        bv = av + tv - usedSv;
    }
    double ev = av != kAbsent && tv != kAbsent ? av + tv : kAbsent;
    if (pBv != nullptr) {
        *pBv = bv;
    }
    if (pEv != nullptr) {
        *pEv = ev;
    }
    return ev;
}

KroZString KroZTiffExif::FamilyASCII(IFD_TYPE family, uint16_t number) const
{
    KroZString text;
    KroZTiffExifTag tag;
    if (SearchFamilyTag(family, &tag, 0, number, nullptr) != 0 || tag.m_nType != FIELD_ASCII ||
        tag.GetASCII(&text) != 0) {
        return KroZString();
    }
    return text;
}

KroZString KroZTiffExif::GetExifDateTimeOriginal() const { return FamilyASCII(IFD_TYPE_EXIF, 36867); }
KroZString KroZTiffExif::GetExifDateTimeDigitized() const { return FamilyASCII(IFD_TYPE_EXIF, 36868); }
KroZString KroZTiffExif::GetExifSubSecTimeOriginal() const { return FamilyASCII(IFD_TYPE_EXIF, 37521); }
KroZString KroZTiffExif::GetExifSubSecTimeDigitized() const { return FamilyASCII(IFD_TYPE_EXIF, 37522); }
KroZString KroZTiffExif::GetExifImageUniqueID() const { return FamilyASCII(IFD_TYPE_EXIF, 42016); }
KroZString KroZTiffExif::GetExifLensModel() const { return FamilyASCII(IFD_TYPE_EXIF, 42036); }
KroZString KroZTiffExif::GetExifCopyright() const { return FamilyASCII(IFD_TYPE_MAIN, 33432); }
KroZString KroZTiffExif::GetExifArtist() const { return FamilyASCII(IFD_TYPE_MAIN, 315); }
KroZString KroZTiffExif::GetIOIndex() const { return FamilyASCII(IFD_TYPE_IO, 1); }

KroZString KroZTiffExif::FamilyVersion(IFD_TYPE family, uint16_t number) const
{
    KroZTiffExifTag tag;
    KroZBuffer<unsigned char> bytes;
    std::string text;
    if (SearchFamilyTag(family, &tag, 0, number, nullptr) == 0 && tag.m_nType == FIELD_UNDEFINED &&
        tag.GetUNDEFINED(&bytes) == 0) {
        text.assign(reinterpret_cast<char const*>(bytes.GetBuffer()), static_cast<size_t>(bytes.GetCount()));
    }
    return KroZString(text.c_str());
}

KroZString KroZTiffExif::GetExifVersion() const { return FamilyVersion(IFD_TYPE_EXIF, 36864); }
KroZString KroZTiffExif::GetIOVersion() const { return FamilyVersion(IFD_TYPE_IO, 2); }

int KroZTiffExif::GetIORelatedImageWidth() const
{
    int value = 0;
    return SearchFamilySingleValue(IFD_TYPE_IO, &value, 0, 4097) == 0 ? value : -1;
}

int KroZTiffExif::GetIORelatedImageLength() const
{
    int value = 0;
    return SearchFamilySingleValue(IFD_TYPE_IO, &value, 0, 4098) == 0 ? value : -1;
}

int KroZTiffExif::JudgeColorSpace() const
{
    if (!IsTIFF()) {
        KroZString index = GetIOIndex();
        if (index == "R98") {
            return COLORSPACE_SRGB;
        }
        if (index == "R03") {
            return COLORSPACE_ADOBERGB;
        }
    }
    if (GetExifColorSpace() == 1) {
        return COLORSPACE_SRGB;
    }
    auto reals = [this](uint16_t number, KroZBuffer<double>* pOut) {
        KroZTiffExifTag tag;
        return SearchTag(&tag, 0, number) == 0 && tag.GetFLT64(pOut) == 0;
    };
    KroZBuffer<double> white;
    if (!reals(318, &white) || white.GetCount() < 2 || !Within(white.GetBuffer()[0], 0.309573, 0.315827) ||
        !Within(white.GetBuffer()[1], 0.32571, 0.33229)) {
        return -1;
    }
    static constexpr double kAdobeBounds[6][2] = {{0.6336, 0.6464}, {0.3267, 0.3333}, {0.2079, 0.2121},
                                                  {0.7029, 0.7171}, {0.1485, 0.1515}, {0.0594, 0.0606}};
    KroZBuffer<double> primaries;
    if (!reals(319, &primaries) || primaries.GetCount() < 6) {
        return -1;
    }
    for (int i = 0; i < 6; ++i) {
        if (!Within(primaries.GetBuffer()[i], kAdobeBounds[i][0], kAdobeBounds[i][1])) {
            return -1;
        }
    }
    return COLORSPACE_ADOBERGB;
}

int KroZTiffExif::GetColorSpace4Develop() const { return JudgeColorSpace(); }

int KroZTiffExif::GetExifFlash(_EXIF_FLASH_STORBEMODE* pMode, _EXIF_FLASH_STORBEEXIST* pNoFunction,
                               _EXIF_FLASH_REDEYE* pRedEye) const
{
    int flash = 0;
    if (SearchExifSingleValue(&flash, 0, 37385) != 0) {
        return -1;
    }
    if (pMode != nullptr) {
        *pMode = static_cast<_EXIF_FLASH_STORBEMODE>((flash >> 3) & 3);
    }
    if (pNoFunction != nullptr) {
        *pNoFunction = static_cast<_EXIF_FLASH_STORBEEXIST>((flash >> 5) & 1);
    }
    if (pRedEye != nullptr) {
        *pRedEye = static_cast<_EXIF_FLASH_REDEYE>((flash >> 6) & 1);
    }
    return flash & 7;
}

int16_t KroZTiffExif::GetExifMakerNote(KroZBuffer<unsigned char>* pOut, int* pValueOffset) const
{
    KroZTiffExifTag tag;
    int16_t status = SearchExifTag(&tag, 0, 37500);
    if (status != 0) {
        return status;
    }
    if (pOut == nullptr || tag.m_nType != FIELD_UNDEFINED || tag.GetUNDEFINED(pOut) != 0) {
        return -1;
    }
    if (pValueOffset != nullptr) {
        *pValueOffset = static_cast<int>(tag.m_nValueOffset);
    }
    return 0;
}

int16_t KroZTiffExif::AnalizeImageY(int* pMean, _KROZRECT rect) const
{
    constexpr int kHeaderBytes = 52;
    if (pMean == nullptr || !HasYRaw() || rect.bottom <= rect.top || rect.right <= rect.left) {
        return -1;
    }
    unsigned char const* p = m_YRaw.GetBuffer();
    int64_t planeBytes = m_YRaw.GetCount();
    if (planeBytes < kHeaderBytes) {
        return -1;
    }
    uint32_t rows = 0;
    uint32_t stride = 0;
    std::memcpy(&rows, p + 28, sizeof rows);
    std::memcpy(&stride, p + 32, sizeof stride);
    // The header comes from the file: the rows it claims must lie inside the plane.
    if (kHeaderBytes + static_cast<int64_t>(rows) * stride > planeBytes || rect.left < 0 || rect.top < 0 ||
        rect.right > static_cast<int64_t>(rows) || rect.bottom > static_cast<int64_t>(stride)) {
        return -1;
    }
    int64_t sum = 0;
    for (int x = rect.left; x < rect.right; ++x) {
        unsigned char const* row = p + kHeaderBytes + (static_cast<int64_t>(rows) - 1 - x) * stride;
        for (int y = rect.top; y < rect.bottom; ++y) {
            sum += row[y];
        }
    }
    int64_t count = static_cast<int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
    *pMean = static_cast<int>(sum / count);
    return 0;
}

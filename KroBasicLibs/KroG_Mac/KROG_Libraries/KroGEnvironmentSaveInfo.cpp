// The one- or two-line description of how an image is saved under the output settings. Short
// of memory, the text is empty.
#include <cstdio>
#include <string>

#include "KroGConstString.h"
#include "KroGEnvironment.h"
#include "KroZGlobalFlags.h"
#include "KroZNoThrowAlloc.h"

namespace {
constexpr int kLabelCount = 16;
constexpr int kIccProfileLabel = 331;

enum Label : int {
    FILE_TYPE_LABEL = 0,
    EXIF_TIFF_LABEL = 1,
    TIFF8_LABEL = 2,
    TIFF16_LABEL = 3,
    WITH_EXIF_IFD_LABEL = 4,
    EXIF_JPEG422_LABEL = 5,
    EXIF_JPEG420_LABEL = 6,
    JFIF444_EXIF_LABEL = 7,
    QUALITY_FORMAT = 8,
    RESOLUTION_FORMAT = 9,
    ROTATION_LABEL = 10,
    ON_LABEL = 11,
    OFF_LABEL = 12,
    ICC_LABEL = 13,
    SRGB_LABEL = 14,
    ADOBE_RGB_LABEL = 15,
};

// Exactly one "%d" and no other conversion ("%%" is text): anything else would read arguments
// that are not there.
bool IsOneNumberFormat(std::string const& format)
{
    int numbers = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (next == 'd')
            ++numbers;
        else if (next != '%')
            return false;
        ++i;
    }
    return numbers == 1;
}

std::string Formatted(std::string const& format, int value)
{
    if (!IsOneNumberFormat(format))
        return format;
    char text[512];
    const int length = std::snprintf(text, sizeof text, format.c_str(), value);
    if (length < 0)
        return std::string();
    if (static_cast<size_t>(length) < sizeof text)
        return std::string(text, static_cast<size_t>(length));
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(large.data(), large.size(), format.c_str(), value);
    large.resize(static_cast<size_t>(length));
    return large;
}

std::string Text(KroZString const& s) { return std::string(static_cast<char const*>(s)); }
}  // namespace

template <class LabelOf>
KroZString KroGEnvironment::BuildSaveInfo(LabelOf const& labelOf, unsigned char bLineBreak, FMT_INFO_TYPE type,
                                          KroZString const* iccLabel) const
{
    auto L = [&labelOf](Label index) { return Text(labelOf(index)); };
    const std::string quality = Formatted(L(QUALITY_FORMAT), m_nJpegQuality);
    const std::string resolution = Formatted(L(RESOLUTION_FORMAT), m_nExifDpi);
    std::string part;
    switch (GetFileType(type)) {
    case EXIF_TIFF:
        part = L(EXIF_TIFF_LABEL) + resolution;
        break;
    case TIFF8:
        part = L(TIFF8_LABEL);
        break;
    case TIFF16:
        part = L(TIFF16_LABEL) + (m_bEXIFIFD4TIFF != 0 ? L(WITH_EXIF_IFD_LABEL) + resolution : std::string(", "));
        break;
    case EXIF_JPEG422:
        part = L(EXIF_JPEG422_LABEL) + quality + ", " + resolution;
        break;
    case EXIF_JPEG420:
        part = L(EXIF_JPEG420_LABEL) + quality + ", " + resolution;
        break;
    case JFIF444:
        part = m_bEXIFIFD4JFIF != 0 ? L(JFIF444_EXIF_LABEL) + quality + ", " + resolution
                                    : "JPEG(YCC444, " + quality + "), ";
        break;
    default:
        break;
    }
    if (bLineBreak != 0) {
        // The separator closing the file-type part becomes the line break.
        part.resize(part.size() >= 2 ? part.size() - 2 : 0);
        part += "\r\n";
    }
    const KroZString first = labelOf(FILE_TYPE_LABEL);
    std::string text = Text(first) + part;
    text += L(ROTATION_LABEL) + L(m_bRotateOnDevelop != 0 ? ON_LABEL : OFF_LABEL) + ", ";
    text += L(ICC_LABEL) + L(m_bEnbeddingICC != 0 ? ON_LABEL : OFF_LABEL);
    if (m_SaveColorSpace == COLOR_SPACE_SRGB)
        text += L(SRGB_LABEL);
    else if (m_SaveColorSpace == COLOR_SPACE_ADOBE_RGB)
        text += L(ADOBE_RGB_LABEL);
    else if (m_SaveColorSpace == COLOR_SPACE_ICC_PROFILE && iccLabel != nullptr)
        text += Text(*iccLabel);
    if (KroZGlobalFlags::m_bMultiLanguage.load() && KroGConstString::s_bInit)
        return KroGConstString::ConvertString(text.c_str());
    return KroZString(text.c_str(), 0x7FFFFFFF, first.GetCodePage());
}

KroZString KroGEnvironment::GetSaveInfo(unsigned char bLineBreak, KROG_LANGUAGE language, FMT_INFO_TYPE type) const
{
    const KroZString icc = GetKroGString(static_cast<STR_INDEX>(kIccProfileLabel), language);
    auto labelOf = [language](Label index) { return GetKroGString(static_cast<STR_INDEX>(index), language); };
    KroZString text;
    KroZTryAllocate([&] { text = BuildSaveInfo(labelOf, bLineBreak, type, &icc); });
    return text;
}

KroZString KroGEnvironment::GetSaveInfo(KroZStringList const& labels, unsigned char bLineBreak,
                                        FMT_INFO_TYPE type) const
{
    auto labelOf = [&labels](Label index) {
        return index < kLabelCount && index < labels.GetNum() ? labels.Get(index) : KroZString();
    };
    KroZString text;
    KroZTryAllocate([&] { text = BuildSaveInfo(labelOf, bLineBreak, type, nullptr); });
    return text;
}

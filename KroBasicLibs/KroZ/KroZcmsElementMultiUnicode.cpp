#include "KroZcmsElementMultiUnicode.h"

#include "TextEncoding.h"

#include <string>

using MultiUnicode = KroZcmsProfile::KroZcmsElementMultiUnicode;

MultiUnicode::KroZcmsElementMultiUnicode(uint8_t* pData, uint32_t size)
{
    if (pData == nullptr) {
        AllocBlank(kRecordsOffset, icSigMultiLocalizedUnicodeType);
    } else if (size > 15) {
        Adopt(pData, size);
    }
}

bool MultiUnicode::IsValidData() const
{
    uint64_t const size = GetSize();
    uint32_t const count = GetCount();
    uint64_t const strings = Record(count);
    if (Data() == nullptr || size < strings) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t const offset = OffsetOf(i);
        uint64_t const end = offset + LengthOf(i);
        if (offset < strings || offset >= size || end < strings || end > size) {
            return false;
        }
    }
    return true;
}

uint16_t* MultiUnicode::StringOf(uint32_t index) const
{
    uint32_t const length = LengthOf(index);
    uint64_t const offset = OffsetOf(index);
    if (index >= GetCount() || length == 0 || !Inside(offset, length)) {
        return nullptr;
    }
    uint32_t const units = length / 2;
    uint16_t* const text = KroZNewArrayNoThrow<uint16_t>(uint64_t{units} + 1);
    if (text == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < units; ++i) {
        text[i] = ReadU16(offset + 2 * uint64_t{i});
    }
    text[units] = 0;
    return text;
}

uint16_t* MultiUnicode::FirstWith(uint64_t codeOffset, uint16_t code, unsigned* pLength) const
{
    uint32_t const count = GetCount();
    for (uint32_t i = 0; i < count && Inside(Record(i), kRecordBytes); ++i) {
        if (ReadU16(Record(i) + codeOffset) == code) {
            if (pLength != nullptr) {
                *pLength = LengthOf(i);
            }
            return StringOf(i);
        }
    }
    return nullptr;
}

uint16_t* MultiUnicode::GetStringFor(uint16_t language, unsigned* pLength) const
{
    return FirstWith(0, language, pLength);
}

uint16_t* MultiUnicode::GetStringForCountry(uint16_t country, unsigned* pLength) const
{
    return FirstWith(2, country, pLength);
}

bool MultiUnicode::DumpTo(KroZString& text) const
{
    uint32_t count = GetCount();
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Add("total %d Language\r\n", static_cast<int>(count));
        for (uint32_t i = 0; i < count && Inside(Record(i), kRecordBytes); ++i) {
            uint16_t const language = LanguageCodeOf(i);
            uint16_t const country = CountryCodeOf(i);
            out.Add("%d: %c%c / %c%c (%d bytes)\r\n", static_cast<int>(i + 1), static_cast<char>(language >> 8),
                    static_cast<char>(language), static_cast<char>(country >> 8), static_cast<char>(country),
                    static_cast<int>(LengthOf(i)));
            uint16_t* const units = StringOf(i);
            std::string converted;
            if (units != nullptr) {
                std::size_t length = 0;
                while (units[length] != 0) {
                    ++length;
                }
                // A string the system code page cannot hold shows as nothing.
                TextEncodingConvert(TextEncodingUTF16(), TextEncodingForCodePage(-1), units, 2 * length, converted);
                delete[] units;
            }
            out.Append(converted.data(), converted.size());
            out.Append("\r\n", 2);
        }
    });
}

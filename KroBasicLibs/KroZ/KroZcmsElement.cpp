#include "KroZcmsElement.h"

#include "KroZEndian.h"
#include "KroZNoThrowAlloc.h"
#include "KroZcmsDumpText.h"
#include "KroZcmsElementCrdInfo.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementDateTime.h"
#include "KroZcmsElementFixed16Array.h"
#include "KroZcmsElementLut.h"
#include "KroZcmsElementMeasurement.h"
#include "KroZcmsElementMultiUnicode.h"
#include "KroZcmsElementNamedColor2.h"
#include "KroZcmsElementProfileSequenceDesc.h"
#include "KroZcmsElementScreening.h"
#include "KroZcmsElementSignature.h"
#include "KroZcmsElementText.h"
#include "KroZcmsElementTxtDesc.h"
#include "KroZcmsElementUIArray.h"
#include "KroZcmsElementUcrBg.h"
#include "KroZcmsElementView.h"
#include "KroZcmsElementXYZ.h"

#include <cstring>

using Element = KroZcmsProfile::KroZcmsElement;

Element::~KroZcmsElement()
{
    Purge();
}

icTagTypeSignature Element::TagType() const
{
    return static_cast<icTagTypeSignature>(ReadU32(0));
}

uint32_t Element::GetSize() const
{
    return m_nSize;
}

bool Element::DumpTo(KroZString& text) const
{
    char const* const existing = text;
    DumpWithHeader(text, existing, std::strlen(existing));
    return false;
}

bool Element::DumpDetail(KroZString& text) const
{
    text.Empty();
    return false;
}

bool Element::WriteNativeData(void* pDest, uint32_t destLength) const
{
    uint32_t const size = GetSize();
    if (size > destLength || (size != 0 && pDest == nullptr)) {
        return false;
    }
    if (size != 0) {
        std::memcpy(pDest, m_pData, size);
    }
    return true;
}

bool Element::IsValidData() const
{
    return true;
}

void Element::SetTagType(icTagTypeSignature type)
{
    WriteU32(0, type);
}

icTagTypeSignature Element::TagTypeOf(void const* pData)
{
    return static_cast<icTagTypeSignature>(KroZEndianBig::GetDWORD(pData));
}

uint8_t* Element::Detach(uint32_t* pSize)
{
    if (pSize != nullptr) {
        *pSize = m_nSize;
    }
    uint8_t* const data = m_pData;
    m_pData = nullptr;
    m_nSize = 0;
    return data;
}

namespace {

template <class T>
Element* Make(uint8_t* pData, uint32_t size)
{
    return KroZNewNoThrow<T>(pData, size);
}

struct Maker {
    uint32_t type;
    Element* (*make)(uint8_t*, uint32_t);
};

constexpr Maker kMakers[] = {
    {icSigXYZType, Make<KroZcmsProfile::KroZcmsElementXYZ>},
    {icSigXYZLegacyType, Make<KroZcmsProfile::KroZcmsElementXYZ>},
    {icSigUcrBgType, Make<KroZcmsProfile::KroZcmsElementUcrBg>},
    {icSigCrdInfoType, Make<KroZcmsProfile::KroZcmsElementCrdInfo>},
    {icSigCurveType, Make<KroZcmsProfile::KroZcmsElementCurve>},
    {icSigTextDescriptionType, Make<KroZcmsProfile::KroZcmsElementTxtDesc>},
    {icSigDateTimeType, Make<KroZcmsProfile::KroZcmsElementDateTime>},
    {icSigMeasurementType, Make<KroZcmsProfile::KroZcmsElementMeasurement>},
    {icSigLut8Type, Make<KroZcmsProfile::KroZcmsElementLut8>},
    {icSigLut16Type, Make<KroZcmsProfile::KroZcmsElementLut16>},
    {icSigMultiLocalizedUnicodeType, Make<KroZcmsProfile::KroZcmsElementMultiUnicode>},
    {icSigNamedColor2Type, Make<KroZcmsProfile::KroZcmsElementNamedColor2>},
    {icSigProfileSequenceDescType, Make<KroZcmsProfile::KroZcmsElementProfileSequenceDesc>},
    {icSigScreeningType, Make<KroZcmsProfile::KroZcmsElementScreening>},
    {icSigS15Fixed16ArrayType, Make<KroZcmsProfile::KroZcmsElementS15Fixed16Array>},
    {icSigSignatureType, Make<KroZcmsProfile::KroZcmsElementSignature>},
    {icSigTextType, Make<KroZcmsProfile::KroZcmsElementText>},
    {icSigU16Fixed16ArrayType, Make<KroZcmsProfile::KroZcmsElementU16Fixed16Array>},
    {icSigUInt8ArrayType, Make<KroZcmsProfile::KroZcmsElementUI8Array>},
    {icSigUInt16ArrayType, Make<KroZcmsProfile::KroZcmsElementUI16Array>},
    {icSigUInt32ArrayType, Make<KroZcmsProfile::KroZcmsElementUI32Array>},
    {icSigViewingConditionsType, Make<KroZcmsProfile::KroZcmsElementView>},
};

} // namespace

Element* Element::CreateInstance(icTagTypeSignature type)
{
    switch (type) {
    case icSigCurveType:
        return KroZNewNoThrow<KroZcmsElementCurve>(nullptr, 0u);
    case icSigTextType:
        return KroZNewNoThrow<KroZcmsElementText>(nullptr, 0u);
    case icSigXYZType:
        return KroZNewNoThrow<KroZcmsElementXYZ>(nullptr, 0u);
    default:
        return nullptr;
    }
}

Element* Element::Attach(uint8_t* pData, uint32_t size, bool* pbTaken)
{
    if (pbTaken != nullptr) {
        *pbTaken = false;
    }
    if (pData == nullptr || size < 4) {
        return nullptr;
    }
    uint32_t const type = KroZcmsBytes{pData, size}.ReadU32(0);
    Element* element = nullptr;
    for (Maker const& maker : kMakers) {
        if (maker.type == type) {
            element = maker.make(pData, size);
            break;
        }
    }
    if (element == nullptr) {
        return nullptr;
    }
    if (!element->IsValidData()) {
        // The caller's block goes back untouched; a body the element made itself goes with it.
        if (element->Holds(pData)) {
            element->Detach();
        }
        delete element;
        return nullptr;
    }
    if (pbTaken != nullptr) {
        *pbTaken = element->Holds(pData);
    }
    return element;
}

void Element::Adopt(uint8_t* pData, uint32_t size)
{
    Purge();
    m_pData = pData;
    m_nSize = pData != nullptr ? size : 0;
}

bool Element::AllocBlank(uint32_t size, icTagTypeSignature type)
{
    Purge();
    uint8_t* const block = KroZNewArrayNoThrow<uint8_t>(size);
    if (block == nullptr) {
        return false;
    }
    Adopt(block, size);
    SetTagType(type);
    return true;
}

void Element::AdoptExactOrBlank(uint8_t* pData, uint32_t size, uint32_t bytes, icTagTypeSignature type)
{
    if (pData != nullptr && size == bytes) {
        Adopt(pData, size);
    } else {
        AllocBlank(bytes, type);
    }
}

void Element::WriteBytes(uint64_t offset, void const* pSource, std::size_t count)
{
    if (uint8_t* const p = At(offset, count)) {
        std::memcpy(p, pSource, count);
    }
}

void Element::ReadBytes(uint64_t offset, void* pDest, std::size_t count) const
{
    if (uint8_t const* const p = At(offset, count)) {
        std::memcpy(pDest, p, count);
    }
}

void Element::Purge()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_nSize = 0;
}

bool Element::DumpWithHeader(KroZString& text, char const* detail, std::size_t length) const
{
    uint32_t const type = TagType();
    char letters[4];
    for (int i = 0; i < 4; ++i) {
        // A zero byte would end the text there; it shows as a space.
        char const letter = static_cast<char>(type >> (24 - 8 * i));
        letters[i] = letter != '\0' ? letter : ' ';
    }
    return KroZTryAllocate([&] {
        KroZcmsDumpText all;
        all.Reserve(length + 48);
        all.Add("[%c%c%c%c] total:%d bytes\r\n", letters[0], letters[1], letters[2], letters[3],
                static_cast<int>(GetSize()));
        all.Append(detail, length);
        text = all.c_str();
    });
}

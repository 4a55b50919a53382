#include "KroZcmsProfile.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KroZNoThrowAlloc.h"
#include "KroZUnicode.h"
#include "KroZcmsBytes.h"
#include "KroZcmsElement.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementMultiUnicode.h"
#include "KroZcmsElementText.h"
#include "KroZcmsElementTxtDesc.h"
#include "KroZcmsElementXYZ.h"
#include "KroZcmsProfileAdobeRGB.h"
#include "KroZcmsProfileData.h"
#include "KroZcmsProfileHead.h"
#include "KroZcmsProfileSRGB.h"
#include "KroZcmsValueTag.h"

namespace {
constexpr uint32_t kTagCountOffset = 128;
constexpr uint32_t kTagTableOffset = 132;
constexpr uint32_t kTagEntryBytes = 12;
// A profile needs its header, a tag count and at least one tag entry.
constexpr uint32_t kMinimumLength = 140;
constexpr uint16_t kLanguageEnglish = 0x656E;

template <class T>
T const* ElementAs(KroZcmsProfile::ElementHolder const& holder)
{
    return dynamic_cast<T const*>(holder.Get());
}

// The engine's marked-Unicode bytes: ASCII as it is, any other unit as four bytes that never
// hold zero.
void AppendMarkedUnicode(KroZString& text, uint16_t const* units)
{
    std::string bytes;
    for (; *units != 0; ++units) {
        uint16_t const u = *units;
        if (u < 0x80) {
            bytes.push_back(static_cast<char>(u));
            continue;
        }
        bytes.push_back(static_cast<char>(0x90 | (u >> 12)));
        bytes.push_back(static_cast<char>(0xA0 | ((u >> 8) & 15)));
        bytes.push_back(static_cast<char>(0xE0 | ((u >> 4) & 15)));
        bytes.push_back(static_cast<char>(0xB0 | (u & 15)));
    }
    text.SetString(bytes.c_str(), static_cast<int>(bytes.size()));
}

// UTF-16 text in the string's own code page; the string stays empty when conversion fails.
void SetFromUnicode(KroZString& text, uint16_t const* units)
{
    KroZString::_CODEPAGE const codePage = text.GetCodePage();
    if (codePage == KroZStringTypeDefine::CODEPAGE_UNISHIFTJIS) {
        KroZTryAllocate([&] { AppendMarkedUnicode(text, units); });
        return;
    }
    std::size_t count = 0;
    while (units[count] != 0)
        ++count;
    if (count != 0) {
        std::vector<char> buffer;
        if (KroZTryAllocate([&] { buffer.resize(6 * count + 6); }) &&
            KroZUnicode::WideCharToMultiByte(units, buffer.data(), static_cast<int>(buffer.size()), 0, codePage, 0) == 0)
            text = buffer.data();
    }
    text.SetCodePage(codePage);
}

bool WithinTolerance(double value, double reference, double relative, double absolute)
{
    double const t = std::fabs(reference) >= 1.0 ? std::fabs(reference) * relative : absolute;
    return reference - t <= value && value <= reference + t;
}
} // namespace

KroZcmsProfile::KroZcmsProfile() = default;

KroZcmsProfile::KroZcmsProfile(KroZcmsProfileData const& data) : m_pData(data.Dup()) {}

KroZcmsProfile::KroZcmsProfile(KroZcmsProfile const& other)
    : KroZObjContents(other), m_pData(other.m_pData != nullptr ? other.m_pData->Dup() : nullptr)
{
}

KroZcmsProfile& KroZcmsProfile::operator=(KroZcmsProfile const& other)
{
    if (this == &other || IsOpen())
        return *this;
    init();
    if (other.m_pData != nullptr)
        Attach(*other.m_pData);
    return *this;
}

KroZcmsProfile::~KroZcmsProfile() = default;

void KroZcmsProfile::init()
{
    m_bOpen = 0;
    m_nOpenMode = 0;
    m_pBytes = nullptr;
    m_nTagCount = 0;
    m_pTags.reset();
    m_pHeader.reset();
}

KroZcmsProfile* KroZcmsProfile::Dup() const
{
    KroZcmsProfile* pCopy = KroZNewNoThrow<KroZcmsProfile>();
    if (pCopy != nullptr && m_pData != nullptr)
        pCopy->Attach(*m_pData);
    return pCopy;
}

int16_t KroZcmsProfile::Attach(KroZcmsProfileData const& data)
{
    if (IsOpen())
        return -1;
    m_pData.reset();
    m_pData.reset(data.Dup());
    return m_pData != nullptr ? 0 : -1;
}

int16_t KroZcmsProfile::Open(unsigned char mode)
{
    if (IsOpen())
        return -1;
    int16_t const r = OpenInternal(mode);
    if (r != 0)
        return r;
    m_bOpen = 1;
    m_nOpenMode = mode;
    return 0;
}

int16_t KroZcmsProfile::Close()
{
    if (!IsOpen())
        return -1;
    int16_t const r = CloseInternal();
    m_bOpen = 0;
    return r;
}

int16_t KroZcmsProfile::OpenInternal(unsigned char mode)
{
    if (IsOpen() || mode != kModeRead)
        return -1;
    if (m_pData == nullptr || m_pData->Bytes() == nullptr)
        return -1;
    uint8_t const* const pBytes = m_pData->Bytes();
    uint32_t const length = m_pData->Length();
    if (length < kMinimumLength)
        return -1;
    KroZcmsBytes const view{const_cast<uint8_t*>(pBytes), length};
    uint32_t const count = view.ReadU32(kTagCountOffset);
    if (count == 0)
        return -1;
    uint64_t const tableEnd = kTagTableOffset + uint64_t{kTagEntryBytes} * count;
    if (tableEnd >= length)
        return -1;
    auto const entryAt = [&](uint32_t i) {
        return KroZcmsValueTag::FromBytes(view.At(kTagTableOffset + uint64_t{kTagEntryBytes} * i, kTagEntryBytes));
    };
    for (uint32_t i = 0; i < count; ++i) {
        if (!entryAt(i).IsValidTag(length, static_cast<uint32_t>(tableEnd)))
            return -1;
    }
    std::unique_ptr<KroZcmsValueTagShare[]> pTags(KroZNewArrayNoThrow<KroZcmsValueTagShare>(count));
    if (pTags == nullptr)
        return -1;
    for (uint32_t i = 0; i < count; ++i)
        pTags[i] = entryAt(i);
    m_pTags = std::move(pTags);
    m_pBytes = pBytes;
    m_nTagCount = count;
    return 0;
}

int16_t KroZcmsProfile::CloseInternal()
{
    if (!IsOpen())
        return -1;
    m_pBytes = nullptr;
    m_nTagCount = 0;
    m_pTags.reset();
    m_pHeader.reset();
    return 0;
}

void* KroZcmsProfile::GetHandle() const { return nullptr; }
bool KroZcmsProfile::IsValid() const { return true; }

char const* KroZcmsProfile::FileLocation() const
{
    return m_pData != nullptr ? m_pData->FileLocation() : nullptr;
}

KroZcmsProfileHead* KroZcmsProfile::GetHeader() const
{
    if (!IsOpen() || m_pBytes == nullptr)
        return nullptr;
    if (m_pHeader == nullptr)
        m_pHeader.reset(KroZNewNoThrow<KroZcmsProfileHead>(m_pBytes));
    return m_pHeader.get();
}

unsigned KroZcmsProfile::CountElement() const { return IsOpen() ? m_nTagCount : 0; }

icTagSignature KroZcmsProfile::GetElementTagSignature(unsigned index) const
{
    KroZcmsValueTagShare const* pTag = TagOf(index);
    return pTag != nullptr ? pTag->Signature() : static_cast<icTagSignature>(0);
}

int KroZcmsProfile::searchTag(icTagSignature signature) const
{
    if (!IsOpen())
        return -1;
    unsigned const count = CountElement();
    for (unsigned i = 0; i < count; ++i) {
        if (GetElementTagSignature(i) == signature)
            return static_cast<int>(i);
    }
    return -1;
}

bool KroZcmsProfile::HasTag(icTagSignature signature) const { return IsOpen() && searchTag(signature) >= 0; }

KroZcmsValueTagShare* KroZcmsProfile::TagOf(unsigned index)
{
    return IsOpen() && index < m_nTagCount ? &m_pTags[index] : nullptr;
}

KroZcmsValueTagShare const* KroZcmsProfile::TagOf(unsigned index) const
{
    return IsOpen() && index < m_nTagCount ? &m_pTags[index] : nullptr;
}

icTag const* KroZcmsProfile::tagAddressFor(unsigned index) const
{
    if (!IsOpen() || index >= m_nTagCount)
        return nullptr;
    return reinterpret_cast<icTag const*>(m_pBytes + kTagTableOffset + kTagEntryBytes * index);
}

uint8_t const* KroZcmsProfile::dataAddressFor(unsigned index) const
{
    KroZcmsValueTagShare const* pTag = TagOf(index);
    return pTag != nullptr ? m_pBytes + pTag->Offset() : nullptr;
}

uint32_t KroZcmsProfile::dataLengthFor(unsigned index) const
{
    KroZcmsValueTagShare const* pTag = TagOf(index);
    return pTag != nullptr ? pTag->Size() : 0;
}

uint8_t* KroZcmsProfile::GetNthElementData(int index, unsigned& size) const
{
    if (!IsOpen() || index < 0 || static_cast<unsigned>(index) >= CountElement())
        return nullptr;
    size = dataLengthFor(static_cast<unsigned>(index));
    uint8_t const* pSource = dataAddressFor(static_cast<unsigned>(index));
    if (size == 0 || pSource == nullptr)
        return nullptr;
    uint8_t* pCopy = KroZNewArrayNoThrow<uint8_t>(size);
    if (pCopy != nullptr)
        std::memcpy(pCopy, pSource, size);
    return pCopy;
}

uint8_t* KroZcmsProfile::GetElementData(icTagSignature signature, unsigned& size) const
{
    int const index = searchTag(signature);
    return index >= 0 ? GetNthElementData(index, size) : nullptr;
}

KroZcmsProfile::KroZcmsElement* KroZcmsProfile::MakeElement(uint8_t const* pBytes, uint32_t size)
{
    if (pBytes == nullptr || size == 0)
        return nullptr;
    uint8_t* pCopy = KroZNewArrayNoThrow<uint8_t>(size);
    if (pCopy == nullptr)
        return nullptr;
    std::memcpy(pCopy, pBytes, size);
    bool taken = false;
    KroZcmsElement* pElement = KroZcmsElement::Attach(pCopy, size, &taken);
    if (!taken)
        delete[] pCopy;
    return pElement;
}

int16_t KroZcmsProfile::PutElement(int index, ElementHolder& holder) const
{
    if (!IsOpen() || index < 0 || static_cast<unsigned>(index) >= CountElement())
        return -1;
    KroZcmsElement* pElement =
        MakeElement(dataAddressFor(static_cast<unsigned>(index)), dataLengthFor(static_cast<unsigned>(index)));
    if (pElement == nullptr)
        return -1;
    holder.ReleaseAndSet(pElement, static_cast<uint32_t>(sizeof(KroZcmsElement)) + pElement->GetSize());
    return 0;
}

int16_t KroZcmsProfile::GetElement(icTagSignature signature, ElementHolder& holder) const
{
    return PutElement(searchTag(signature), holder);
}

int16_t KroZcmsProfile::GetNthElement(int index, ElementHolder& holder) const
{
    return PutElement(index, holder);
}

bool KroZcmsProfile::ReadTagString(icTagSignature signature, KroZString& text) const
{
    ElementHolder holder;
    if (GetElement(signature, holder) != 0)
        return false;
    if (auto const* pDesc = ElementAs<KroZcmsElementTxtDesc>(holder)) {
        char const* ascii = pDesc->ReferDesc();
        text = ascii != nullptr ? ascii : "";
        return true;
    }
    if (auto const* pText = ElementAs<KroZcmsElementText>(holder)) {
        char const* body = pText->GetText();
        text = body != nullptr ? body : "";
        return true;
    }
    return false;
}

KroZString KroZcmsProfile::GetProfileDescription() const
{
    KroZString result;
    ElementHolder holder;
    if (!IsOpen() || GetElement(icSigProfileDescriptionTag, holder) != 0)
        return result;
    if (auto const* pDesc = ElementAs<KroZcmsElementTxtDesc>(holder)) {
        char const* ascii = pDesc->ReferDesc();
        result = ascii != nullptr ? ascii : "";
        result.SetCodePage(KroZStringTypeDefine::CODEPAGE_SYSTEM);
    } else if (auto const* pMluc = ElementAs<KroZcmsElementMultiUnicode>(holder)) {
        std::unique_ptr<uint16_t[]> units(pMluc->GetStringFor(kLanguageEnglish));
        if (units == nullptr)
            units.reset(pMluc->StringOf(0));
        if (units != nullptr)
            SetFromUnicode(result, units.get());
    }
    return result;
}

bool KroZcmsProfile::compareHeader(KroZcmsProfile const& reference) const
{
    if (!IsOpen() || !reference.IsOpen())
        return false;
    KroZcmsProfileHead const* mine = GetHeader();
    KroZcmsProfileHead const* theirs = reference.GetHeader();
    return mine != nullptr && theirs != nullptr && mine->Pcs() == theirs->Pcs() &&
           mine->ColorSpace() == theirs->ColorSpace();
}

namespace {
// The tag's elements in both profiles as class T; both null unless both profiles are open and
// both give an element of that class.
template <class T>
struct ElementPair {
    ElementPair(KroZcmsProfile const& mine, KroZcmsProfile const& theirs, icTagSignature signature)
    {
        if (!mine.IsOpen() || !theirs.IsOpen() || mine.GetElement(signature, m_Mine) != 0 ||
            theirs.GetElement(signature, m_Theirs) != 0)
            return;
        a = ElementAs<T>(m_Mine);
        b = ElementAs<T>(m_Theirs);
        if (a == nullptr || b == nullptr)
            a = b = nullptr;
    }
    explicit operator bool() const { return a != nullptr; }

    KroZcmsProfile::ElementHolder m_Mine;
    KroZcmsProfile::ElementHolder m_Theirs;
    T const* a = nullptr;
    T const* b = nullptr;
};
} // namespace

bool KroZcmsProfile::compareToneCurve(icTagSignature signature, KroZcmsProfile const& reference) const
{
    ElementPair<KroZcmsElementCurve> const curves(*this, reference, signature);
    if (!curves || curves.a->m_nCount != curves.b->m_nCount)
        return false;
    if (curves.a->m_nCount == 0)
        return true;
    if (curves.a->m_nCount == 1)
        return WithinTolerance(curves.a->GetGammaValue(), curves.b->GetGammaValue(), 0.01, 0.01);
    return *curves.a == *curves.b;
}

bool KroZcmsProfile::compareXYZvalue(icTagSignature signature, KroZcmsProfile const& reference) const
{
    ElementPair<KroZcmsElementXYZ> const xyz(*this, reference, signature);
    return xyz && WithinTolerance(xyz.a->X(), xyz.b->X(), 0.001, 0.001) &&
           WithinTolerance(xyz.a->Y(), xyz.b->Y(), 0.001, 0.001) &&
           WithinTolerance(xyz.a->Z(), xyz.b->Z(), 0.001, 0.001);
}

namespace {
template <class BuiltIn>
bool MatchesBuiltIn(KroZcmsProfile const& profile, std::initializer_list<icTagSignature> xyzTags)
{
    BuiltIn reference;
    if (!reference.Init())
        return false;
    bool same = profile.compareHeader(reference);
    for (icTagSignature tag : xyzTags)
        same = same && profile.compareXYZvalue(tag, reference);
    for (icTagSignature tag : {icSigRedTRCTag, icSigGreenTRCTag, icSigBlueTRCTag})
        same = same && profile.compareToneCurve(tag, reference);
    reference.Close();
    return same;
}
} // namespace

bool KroZcmsProfile::Is_sRGB() const
{
    return MatchesBuiltIn<KroZcmsProfileSRGB>(*this, {icSigMediaWhitePointTag, icSigRedColorantTag,
                                                      icSigGreenColorantTag, icSigBlueColorantTag,
                                                      icSigLuminanceTag});
}

bool KroZcmsProfile::Is_AdobeRGB() const
{
    return MatchesBuiltIn<KroZcmsProfileAdobeRGB>(
        *this, {icSigMediaWhitePointTag, icSigRedColorantTag, icSigGreenColorantTag, icSigBlueColorantTag});
}

uint32_t KroZcmsProfile::TagTypeFor(icTagSignature signature)
{
    switch (signature) {
    case icSigRedTRCTag:
    case icSigGreenTRCTag:
    case icSigBlueTRCTag:
        return icSigCurveType;
    case icSigMediaWhitePointTag:
    case icSigMediaBlackPointTag:
    case icSigLuminanceTag:
    case icSigRedColorantTag:
    case icSigGreenColorantTag:
    case icSigBlueColorantTag:
        return icSigXYZType;
    case icSigCopyrightTag:
        return icSigTextType;
    case icSigProfileDescriptionTag:
    case icSigDeviceMfgDescTag:
    case icSigDeviceModelDescTag:
    case icSigProfileSequenceDescTag:
    case icSigViewingCondDescTag:
        return icSigTextDescriptionType;
    case icSigMeasurementTag:
        return icSigMeasurementType;
    case icSigTechnologyTag:
        return icSigSignatureType;
    case icSigViewingConditionsTag:
        return icSigViewingConditionsType;
    }
    return 0xFFFFFFFFu;
}

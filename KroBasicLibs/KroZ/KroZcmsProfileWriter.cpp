#include "KroZcmsProfileWriter.h"

#include <cstring>

#include "KroZEndian.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStorage.h"
#include "KroZcmsElement.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementText.h"
#include "KroZcmsElementTxtDesc.h"
#include "KroZcmsElementXYZ.h"

namespace {
constexpr uint32_t kTagTableOffset = 132;
constexpr uint32_t kTagEntryBytes = 12;
constexpr uint32_t kVersion210 = 0x02100000;

uint64_t Padded(uint64_t size) { return (size + 3) & ~uint64_t{3}; }

bool WriteAll(KroZStorage& storage, void const* pBytes, std::size_t count)
{
    if (count > 0x7FFFFFFF)
        return false;
    int32_t n = static_cast<int32_t>(count);
    return storage.Write(pBytes, n) == 0 && n == static_cast<int32_t>(count);
}
} // namespace

char const* const KroZcmsProfileWriter::kCopyright = "Copyright (c) Lumivane. All rights reserved.";

KroZcmsProfileWriter::TagAdd::TagAdd(icTagSignature signature, KroZcmsValueTagShare const& target)
    : m_Entry(signature)
{
    m_Entry.Offset(target.Offset());
    m_Entry.Size(target.Size());
    m_Entry.SetSharedSignature(target.Signature());
}

bool KroZcmsProfileWriter::TagAdd::writeTag(icTagSignature signature, KroZcmsElement const* pElement)
{
    if (pElement == nullptr)
        return false;
    uint32_t const size = pElement->GetSize();
    if (size == 0)
        return false;
    std::vector<uint8_t> data;
    if (!KroZTryAllocate([&] { data.assign(Padded(size), 0); }) ||
        !pElement->WriteNativeData(data.data(), static_cast<uint32_t>(data.size())))
        return false;
    m_Data.swap(data);
    m_Entry.Signature(signature);
    m_Entry.Size(size);
    return true;
}

KroZcmsProfileWriter::KroZcmsProfileWriter() = default;

KroZcmsProfileWriter::KroZcmsProfileWriter(KroZcmsProfileData const& data) : KroZcmsProfile(data) {}

KroZcmsProfileWriter::KroZcmsProfileWriter(KroZcmsProfileWriter const& other)
    : KroZcmsProfile(other)
{
    KroZTryAllocate([&] { m_Tags = other.m_Tags; });
}

KroZcmsProfileWriter::~KroZcmsProfileWriter() = default;

int16_t KroZcmsProfileWriter::OpenInternal(unsigned char) { return 0; }
int16_t KroZcmsProfileWriter::CloseInternal() { return 0; }
KroZcmsProfileHead* KroZcmsProfileWriter::GetHeader() const { return m_pHeader.get(); }
unsigned KroZcmsProfileWriter::CountElement() const { return static_cast<unsigned>(m_Tags.size()); }

icTagSignature KroZcmsProfileWriter::GetElementTagSignature(unsigned index) const
{
    return index < m_Tags.size() ? m_Tags[index].m_Entry.Signature() : static_cast<icTagSignature>(0);
}

KroZcmsValueTagShare* KroZcmsProfileWriter::TagOf(unsigned index)
{
    return index < m_Tags.size() ? &m_Tags[index].m_Entry : nullptr;
}

KroZcmsValueTagShare const* KroZcmsProfileWriter::TagOf(unsigned index) const
{
    return index < m_Tags.size() ? &m_Tags[index].m_Entry : nullptr;
}

icTag const* KroZcmsProfileWriter::tagAddressFor(unsigned index) const
{
    return index < m_Tags.size() ? static_cast<icTag const*>(m_Tags[index].m_Entry) : nullptr;
}

uint32_t KroZcmsProfileWriter::dataLengthFor(unsigned index) const
{
    return index < m_Tags.size() ? m_Tags[index].m_Entry.Size() : 0;
}

int KroZcmsProfileWriter::dataOwnerOf(unsigned index) const
{
    int current = static_cast<int>(index);
    for (std::size_t steps = 0; steps <= m_Tags.size(); ++steps) {
        icTagSignature const shared = m_Tags[static_cast<std::size_t>(current)].m_Entry.GetSharedSignature();
        if (shared == 0)
            return current;
        int next = -1;
        for (std::size_t i = 0; i < m_Tags.size(); ++i) {
            if (m_Tags[i].m_Entry.Signature() == shared) {
                next = static_cast<int>(i);
                break;
            }
        }
        if (next < 0)
            return -1;
        current = next;
    }
    return -1;
}

uint8_t const* KroZcmsProfileWriter::dataAddressFor(unsigned index) const
{
    if (index >= m_Tags.size())
        return nullptr;
    int const owner = dataOwnerOf(index);
    if (owner < 0)
        return nullptr;
    std::vector<uint8_t> const& data = m_Tags[static_cast<std::size_t>(owner)].m_Data;
    return data.empty() ? nullptr : data.data();
}

int16_t KroZcmsProfileWriter::SetHeader(KroZcmsProfileHead const& header)
{
    if (!IsWritable())
        return -1;
    m_pHeader.reset(KroZNewNoThrow<KroZcmsProfileHead>(header));
    return m_pHeader != nullptr ? 0 : -1;
}

bool KroZcmsProfileWriter::AddElement(icTagSignature signature, KroZcmsElement const* pElement)
{
    if (!IsWritable())
        return false;
    TagAdd tag;
    if (!tag.writeTag(signature, pElement))
        return false;
    return KroZTryAllocate([&] { m_Tags.push_back(std::move(tag)); });
}

bool KroZcmsProfileWriter::AddShareElement(icTagSignature signature, icTagSignature target)
{
    if (!IsWritable() || searchTag(signature) >= 0)
        return false;
    int const index = searchTag(target);
    if (index < 0)
        return false;
    TagAdd tag(signature, m_Tags[static_cast<std::size_t>(index)].m_Entry);
    return KroZTryAllocate([&] { m_Tags.push_back(std::move(tag)); });
}

bool KroZcmsProfileWriter::SetElement(icTagSignature signature, KroZcmsElement const* pElement)
{
    if (!IsWritable() || pElement == nullptr || pElement->GetSize() == 0)
        return false;
    int const index = searchTag(signature);
    bool ok = false;
    if (index < 0) {
        ok = AddElement(signature, pElement);
    } else {
        TagAdd& tag = m_Tags[static_cast<std::size_t>(index)];
        ok = tag.writeTag(signature, pElement);
        // New data written to a tag that used another's would never reach the file.
        if (ok)
            tag.m_Entry.SetSharedSignature(static_cast<icTagSignature>(0));
    }
    if (ok)
        recalcDataSize();
    return ok;
}

bool KroZcmsProfileWriter::writeTagTo(int index, icTagSignature signature, KroZcmsElement const* pElement)
{
    if (!IsWritable() || index < 0 || static_cast<std::size_t>(index) >= m_Tags.size())
        return false;
    return m_Tags[static_cast<std::size_t>(index)].writeTag(signature, pElement);
}

bool KroZcmsProfileWriter::SetDescription(KroZString const& description)
{
    // A copy is taken under the string's own lock, so the text cannot change while it is read.
    KroZString const text(description);
    KroZcmsElementTxtDesc element(nullptr, 0);
    return element.SetDesc(static_cast<char const*>(text)) && SetElement(icSigProfileDescriptionTag, &element);
}

bool KroZcmsProfileWriter::SetGammaValue(icTagSignature signature, double gamma)
{
    KroZcmsElementCurve element(nullptr, 0);
    element.SetGammaValue(gamma);
    return element.m_nCount == 1 && SetElement(signature, &element);
}

bool KroZcmsProfileWriter::SetXYZValue(icTagSignature signature, KroZVector3 const& xyz)
{
    KroZcmsElementXYZ element(nullptr, 0);
    element.SetXYZ(xyz);
    return SetElement(signature, &element);
}

bool KroZcmsProfileWriter::SetCopyright()
{
    KroZcmsElementText element(nullptr, 0);
    return element.SetText(kCopyright) && SetElement(icSigCopyrightTag, &element);
}

bool KroZcmsProfileWriter::AddDescription(icTagSignature signature, char const* text, bool withScript)
{
    KroZcmsElementTxtDesc element(nullptr, 0);
    return element.SetDesc(text) && (!withScript || element.SetScript(text)) && AddElement(signature, &element);
}

bool KroZcmsProfileWriter::AddXYZ(icTagSignature signature, uint32_t x, uint32_t y, uint32_t z)
{
    KroZcmsElementXYZ element(nullptr, 0);
    element = KroZcmsXYZNumber(x, y, z);
    return AddElement(signature, &element);
}

bool KroZcmsProfileWriter::AddText(icTagSignature signature, char const* text)
{
    KroZcmsElementText element(nullptr, 0);
    return element.SetText(text) && AddElement(signature, &element);
}

bool KroZcmsProfileWriter::recalcDataSize()
{
    if (!IsWritable() || m_pHeader == nullptr)
        return false;
    uint64_t pos = kTagTableOffset + uint64_t{kTagEntryBytes} * m_Tags.size();
    for (TagAdd& tag : m_Tags) {
        if (tag.m_Entry.GetSharedSignature() != 0)
            continue;
        tag.m_Entry.Offset(static_cast<uint32_t>(pos));
        pos += Padded(tag.m_Entry.Size());
    }
    for (std::size_t i = 0; i < m_Tags.size(); ++i) {
        if (m_Tags[i].m_Entry.GetSharedSignature() == 0)
            continue;
        int const owner = dataOwnerOf(static_cast<unsigned>(i));
        if (owner < 0)
            continue;
        m_Tags[i].m_Entry.Offset(m_Tags[static_cast<std::size_t>(owner)].m_Entry.Offset());
        m_Tags[i].m_Entry.Size(m_Tags[static_cast<std::size_t>(owner)].m_Entry.Size());
    }
    if (pos > 0xFFFFFFFFu)
        return false;
    KroZcmsProfileHead header(*m_pHeader);
    header.SetSize(static_cast<uint32_t>(pos));
    return SetHeader(header) == 0;
}

bool KroZcmsProfileWriter::WriteToStrage(KroZStorage& storage)
{
    if (!recalcDataSize())
        return false;
    uint8_t count[4];
    KroZEndianBig::Set(count, static_cast<unsigned int>(m_Tags.size()));
    if (!WriteAll(storage, m_pHeader->Bytes(), KroZcmsProfileHead::kBytes) || !WriteAll(storage, count, 4))
        return false;
    for (TagAdd const& tag : m_Tags) {
        if (!WriteAll(storage, static_cast<icTag const*>(tag.m_Entry), kTagEntryBytes))
            return false;
    }
    for (TagAdd const& tag : m_Tags) {
        if (tag.m_Entry.GetSharedSignature() == 0 && !WriteAll(storage, tag.m_Data.data(), tag.m_Data.size()))
            return false;
    }
    return storage.Flush() == 0;
}

KroZcmsProfileHead KroZcmsProfileWriter::BuiltInHeader(icPlatformSignature platform, uint32_t model)
{
    KroZcmsProfileHead header;
    header.SetVersion(kVersion210);
    header.SetDeviceClass(icSigDisplayClass);
    header.SetColorSpace(icSigRgbData);
    header.SetPcs(icSigXYZData);
    header.MakeCurrentLocalTime();
    header.SetPlatform(platform);
    header.SetManufacturer(kKroZcmsEngineSignature);
    header.SetModel(model);
    header.SetIlluminant(KroZcmsXYZNumber(0xF6D6, 0x10000, 0xD32D));
    header.SetCreator(kKroZcmsEngineSignature);
    return header;
}

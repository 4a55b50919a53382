#include "KroZPSImageResource.h"

#include <algorithm>
#include <cstring>

#include "ByteReader.h"
#include "KroZEndian.h"
#include "KroZIptcRecord.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

namespace {

constexpr char kSignature[4] = {'8', 'B', 'I', 'M'};
constexpr uint32_t kFixedBytes = 10;  // signature, id and data length

int32_t NameField(int32_t nameLength)
{
    return (nameLength + 2) & ~1;
}

}  // namespace

KroZPSImageResourceElem::KroZPSImageResourceElem() : m_nID(0) {}

KroZPSImageResourceElem::KroZPSImageResourceElem(KroZPSImageResourceElem const& other)
    : KroZContainer(other), m_Name(other.m_Name), m_nID(other.m_nID)
{
}

KroZPSImageResourceElem& KroZPSImageResourceElem::operator=(KroZPSImageResourceElem const& other)
{
    if (this != &other) {
        KroZContainer::operator=(other);
        m_Name = other.m_Name;
        m_nID = other.m_nID;
    }
    return *this;
}

KroZPSImageResourceElem::~KroZPSImageResourceElem() = default;

KroZContainer* KroZPSImageResourceElem::Dup() const { return DupOf(*this); }

int32_t KroZPSImageResourceElem::NameLength() const
{
    return std::min(KroZString::strlen(static_cast<char const*>(m_Name)), kNameMax);
}

int32_t KroZPSImageResourceElem::lengthOfString(KroZString const& name) const
{
    return NameField(std::min(KroZString::strlen(static_cast<char const*>(name)), kNameMax));
}

int32_t KroZPSImageResourceElem::HeaderLength() const
{
    return static_cast<int32_t>(kFixedBytes) + NameField(NameLength());
}

int32_t KroZPSImageResourceElem::TotalLength() const
{
    int64_t const data = m_nLength > 0 ? m_nLength : 0;
    return static_cast<int32_t>((data + 1 + HeaderLength()) & ~int64_t{1});
}

uint32_t KroZPSImageResourceElem::ReadFromMemory(uint8_t const* p, uint32_t length)
{
    ByteReader in(p, length);
    // The covered length counts the final pad byte even when the bytes end before it.
    return Read(in) == KROZ_OK ? static_cast<uint32_t>((in.Position() + 1) & ~size_t{1}) : 0;
}

int16_t KroZPSImageResourceElem::Read(ByteReader& in)
{
    ByteReader block = in;
    uint8_t signature[4] = {};
    uint16_t id = 0;
    uint8_t nameBytes = 0;
    if (block.Remaining() <= 6 || block.GetBytes(signature, sizeof signature) != KROZ_OK ||
        block.GetU16BE(&id) != KROZ_OK || block.PeekU8(&nameBytes) != KROZ_OK ||
        in.Remaining() < nameBytes + kFixedBytes || std::memcmp(signature, kSignature, 4) != 0) {
        return KROZ_ERR_FAILED;
    }
    uint8_t const* pascalName = nullptr;
    if (block.Take(1u + nameBytes, &pascalName) != KROZ_OK) {
        return KROZ_ERR_FAILED;
    }
    KroZString name;
    name.CopyFromPStr(pascalName);
    // The field is measured on the name as copied, up to its first zero byte.
    size_t const field = static_cast<size_t>(NameField(KroZString::strlen(static_cast<char const*>(name))));
    uint32_t data = 0;
    uint8_t const* bytes = nullptr;
    if (block.Seek(in.Position() + 6 + field) != KROZ_OK || block.GetU32BE(&data) != KROZ_OK ||
        data > INT32_MAX || block.Take(data, &bytes) != KROZ_OK) {
        return KROZ_ERR_FAILED;
    }
    if (SetData(bytes, static_cast<int32_t>(data)) != KROZ_OK) {
        return KROZ_ERR_FAILED;
    }
    m_nID = id;
    m_Name = name;
    if ((block.Position() - in.Position()) % 2 != 0 && !block.AtEnd()) {
        (void)block.Skip(1);
    }
    in = block;
    return KROZ_OK;
}

int16_t KroZPSImageResourceElem::WriteToMemory(uint8_t* p, int32_t size) const
{
    int32_t const total = TotalLength();
    if (p == nullptr || size < total) {
        return KROZ_ERR_FAILED;
    }
    std::memset(p, 0, static_cast<size_t>(total));
    std::memcpy(p, kSignature, 4);
    KroZEndianBig::Set(p + 4, static_cast<unsigned short>(m_nID));
    int32_t const n = NameLength();
    p[6] = static_cast<uint8_t>(n);
    if (n > 0) {
        std::memcpy(p + 7, static_cast<char const*>(m_Name), static_cast<size_t>(n));
    }
    int32_t const field = NameField(n);
    int32_t const data = m_nLength > 0 ? m_nLength : 0;
    KroZEndianBig::Set(p + 6 + field, static_cast<unsigned int>(data));
    if (data > 0) {
        std::memcpy(p + kFixedBytes + field, m_pData, static_cast<size_t>(data));
    }
    return KROZ_OK;
}

KroZPSImageResource::~KroZPSImageResource() = default;

int16_t KroZPSImageResource::Read(KroZStorage* storage, int32_t length)
{
    if (storage == nullptr || length <= 0) {
        return KROZ_ERR_FAILED;
    }
    // The declared length is the file's word: allocate no more than the storage can deliver.
    if (static_cast<int64_t>(length) > static_cast<int64_t>(storage->GetLength()) - storage->GetMarker()) {
        return KROZ_ERR_FAILED;
    }
    KroZBuffer<uint8_t> section;
    if (section.NewFunc(length, 1) == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int32_t count = length;
    int16_t const status = storage->Read(section.GetBuffer(), count);
    if (status != KROZ_OK) {
        return status;
    }
    if (count < length) {
        return KROZ_ERR_FAILED;
    }
    return static_cast<int16_t>(ReadFromMemory(section.GetBuffer(), length));
}

int32_t KroZPSImageResource::ReadFromMemory(uint8_t const* p, int32_t length)
{
    RemoveAll();
    ByteReader in(p, static_cast<size_t>(std::max(length, 0)));
    while (!in.AtEnd()) {
        auto* pElem = KroZNewNoThrow<KroZPSImageResourceElem>();
        if (pElem == nullptr) {
            break;
        }
        if (pElem->Read(in) != KROZ_OK) {
            delete pElem;
            break;
        }
        if (Add(pElem) < 0) {
            break;
        }
    }
    return GetSize() > 0 || length <= 0 ? KROZ_OK : KROZ_ERR_FAILED;
}

int16_t KroZPSImageResource::WriteToMemory(uint8_t* p, int32_t size) const
{
    int32_t offset = 0;
    for (int32_t i = 0; i < GetSize(); ++i) {
        KroZPSImageResourceElem const* pElem = NthResource(i);
        int16_t const status = pElem->WriteToMemory(p + offset, size - offset);
        if (status != KROZ_OK) {
            return status;
        }
        offset += pElem->TotalLength();
    }
    return KROZ_OK;
}

int32_t KroZPSImageResource::TotalLength() const
{
    int64_t total = 0;
    for (int32_t i = 0; i < GetSize(); ++i) {
        total += NthResource(i)->TotalLength();
    }
    return total > INT32_MAX ? -1 : static_cast<int32_t>(total);
}

int16_t KroZPSImageResource::WriteWithOffset(KroZBuffer<uint8_t>* buffer, int32_t offset) const
{
    int32_t const total = TotalLength();
    if (buffer == nullptr || total <= 0 || total > INT32_MAX - offset) {
        return KROZ_ERR_FAILED;
    }
    if (buffer->NewFunc(total + offset, 1) == nullptr) {
        return KROZ_ERR_FAILED;
    }
    std::memcpy(buffer->GetBuffer(), kJpegSignature, static_cast<size_t>(offset));
    int16_t const status = WriteToMemory(buffer->GetBuffer() + offset, total);
    if (status != KROZ_OK) {
        buffer->DeleteFunc();
    }
    return status;
}

int16_t KroZPSImageResource::WriteToMemory(KroZBuffer<uint8_t>* buffer) const
{
    return WriteWithOffset(buffer, 0);
}

int32_t KroZPSImageResource::WriteToMemoryJpeg(KroZBuffer<uint8_t>* buffer) const
{
    return WriteWithOffset(buffer, kJpegSignatureBytes);
}

KroZPSImageResourceElem* KroZPSImageResource::NthResource(int32_t index)
{
    return static_cast<KroZPSImageResourceElem*>(GetAt(index));
}

KroZPSImageResourceElem const* KroZPSImageResource::NthResource(int32_t index) const
{
    return static_cast<KroZPSImageResourceElem const*>(GetAt(index));
}

int32_t KroZPSImageResource::SearchPos(uint16_t id, int32_t after) const
{
    for (int32_t i = std::max(after + 1, 0); i < GetSize(); ++i) {
        if (NthResource(i)->m_nID == id) {
            return i;
        }
    }
    return -1;
}

KroZPSImageResourceElem* KroZPSImageResource::Search(uint16_t id)
{
    return NthResource(SearchPos(id, -1));
}

KroZPSImageResourceElem const* KroZPSImageResource::Search(uint16_t id) const
{
    return NthResource(SearchPos(id, -1));
}

KroZIptcRecord* KroZPSImageResource::GetIptcRecord() const
{
    KroZPSImageResourceElem const* pBlock = Search(KroZPSImageResourceElem::kIptcId);
    if (pBlock == nullptr) {
        return nullptr;
    }
    auto* pRecord = KroZNewNoThrow<KroZIptcRecord>();
    if (pRecord != nullptr) {
        pRecord->ReadFromMemory(pBlock->m_pData, pBlock->m_nLength);
    }
    return pRecord;
}

int16_t KroZPSImageResource::SetIptcRecord(KroZIptcRecord const* record)
{
    int32_t const index = SearchPos(KroZPSImageResourceElem::kIptcId, -1);
    if (index >= 0) {
        RemoveAt(index);
    }
    if (record == nullptr) {
        return KROZ_OK;
    }
    int32_t const bytes = record->TotalLength();
    KroZBuffer<uint8_t> data;
    if (bytes > 0 && (data.NewFunc(bytes, 1) == nullptr || record->WriteToMemory(data.GetBuffer(), bytes) != KROZ_OK)) {
        return KROZ_ERR_FAILED;
    }
    auto* pBlock = KroZNewNoThrow<KroZPSImageResourceElem>();
    if (pBlock == nullptr || pBlock->SetData(data.GetBuffer(), bytes) != KROZ_OK) {
        delete pBlock;
        return KROZ_ERR_FAILED;
    }
    pBlock->m_nID = KroZPSImageResourceElem::kIptcId;
    return Add(pBlock) >= 0 ? KROZ_OK : KROZ_ERR_FAILED;
}

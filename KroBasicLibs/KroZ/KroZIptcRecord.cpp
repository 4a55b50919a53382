#include "KroZIptcRecord.h"

#include <algorithm>
#include <cstring>

#include "ByteReader.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

namespace {

constexpr int32_t kShortLengthMax = 0x7FFF;
constexpr int32_t kHeadBytes = 5;
constexpr int32_t kExtendedLengthBytes = 4;

}  // namespace

KroZIptcElem::KroZIptcElem() : m_nRecord(0), m_nDataSet(0) {}

KroZIptcElem::KroZIptcElem(uint8_t record, uint8_t dataSet, void const* pData, int32_t length)
    : m_nRecord(record), m_nDataSet(dataSet)
{
    SetData(pData, length);
}

KroZIptcElem::~KroZIptcElem() = default;

KroZContainer* KroZIptcElem::Dup() const { return DupOf(*this); }

int32_t KroZIptcElem::TotalLength() const
{
    int32_t const data = m_nLength > 0 ? m_nLength : 0;
    return kHeadBytes + (data > kShortLengthMax ? kExtendedLengthBytes : 0) + data;
}

int32_t KroZIptcElem::ReadFromMemory(uint8_t const* p, int32_t length)
{
    ByteReader in(p, static_cast<size_t>(std::max(length, 0)));
    return Read(in) == KROZ_OK ? static_cast<int32_t>(in.Position()) : 0;
}

int16_t KroZIptcElem::Read(ByteReader& in)
{
    ByteReader set = in;
    uint8_t marker = 0;
    uint8_t record = 0;
    uint8_t dataSet = 0;
    uint16_t shortLength = 0;
    if (set.GetU8(&marker) != KROZ_OK || marker != kTagMarker || set.GetU8(&record) != KROZ_OK ||
        set.GetU8(&dataSet) != KROZ_OK || set.GetU16BE(&shortLength) != KROZ_OK) {
        return KROZ_ERR_FAILED;
    }
    uint64_t data = shortLength;
    if (shortLength & 0x8000) {
        // The extended form: the low bits count the length bytes that follow.
        uint32_t const lengthBytes = shortLength & 0x7FFF;
        if (lengthBytes < 1 || lengthBytes > kExtendedLengthBytes) {
            return KROZ_ERR_FAILED;
        }
        data = 0;
        for (uint32_t i = 0; i < lengthBytes; ++i) {
            uint8_t byte = 0;
            if (set.GetU8(&byte) != KROZ_OK) {
                return KROZ_ERR_FAILED;
            }
            data = (data << 8) | byte;
        }
    }
    uint8_t const* bytes = nullptr;
    if (data > INT32_MAX || set.Take(static_cast<size_t>(data), &bytes) != KROZ_OK ||
        SetData(bytes, static_cast<int32_t>(data)) != KROZ_OK) {
        return KROZ_ERR_FAILED;
    }
    m_nRecord = record;
    m_nDataSet = dataSet;
    in = set;
    return KROZ_OK;
}

int16_t KroZIptcElem::WriteToMemory(uint8_t* p, int32_t size) const
{
    int32_t const total = TotalLength();
    if (p == nullptr || size < total) {
        return KROZ_ERR_FAILED;
    }
    int32_t const data = total - kHeadBytes - (total - kHeadBytes > kShortLengthMax ? kExtendedLengthBytes : 0);
    p[0] = kTagMarker;
    p[1] = m_nRecord;
    p[2] = m_nDataSet;
    int32_t head = kHeadBytes;
    if (data > kShortLengthMax) {
        p[3] = 0x80;
        p[4] = kExtendedLengthBytes;
        for (int32_t i = 0; i < kExtendedLengthBytes; ++i) {
            p[kHeadBytes + i] = static_cast<uint8_t>(static_cast<uint32_t>(data) >> (8 * (3 - i)));
        }
        head += kExtendedLengthBytes;
    } else {
        p[3] = static_cast<uint8_t>(data >> 8);
        p[4] = static_cast<uint8_t>(data);
    }
    if (data > 0) {
        std::memcpy(p + head, m_pData, static_cast<size_t>(data));
    }
    return KROZ_OK;
}

KroZIptcRecord* KroZIptcRecord::Dup() const
{
    auto* pCopy = KroZNewNoThrow<KroZIptcRecord>();
    if (pCopy == nullptr) {
        return nullptr;
    }
    *pCopy = *this;
    if (pCopy->GetSize() != GetSize()) {
        delete pCopy;
        return nullptr;
    }
    return pCopy;
}

int32_t KroZIptcRecord::TotalLength() const
{
    int64_t total = 0;
    for (int32_t i = 0; i < GetSize(); ++i) {
        total += GetAt(i)->TotalLength();
    }
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

int16_t KroZIptcRecord::WriteToMemory(uint8_t* p, int32_t size) const
{
    int32_t const total = TotalLength();
    if (p == nullptr || size < total) {
        return KROZ_ERR_FAILED;
    }
    int32_t offset = 0;
    for (int32_t i = 0; i < GetSize(); ++i) {
        KroZIptcElem const* pElem = NthTag(i);
        if (pElem == nullptr || pElem->WriteToMemory(p + offset, size - offset) != KROZ_OK) {
            return KROZ_ERR_FAILED;
        }
        offset += pElem->TotalLength();
    }
    return offset == total ? KROZ_OK : KROZ_ERR_FAILED;
}

int16_t KroZIptcRecord::ReadFromMemory(uint8_t const* p, int32_t length)
{
    RemoveAll();
    ByteReader in(p, static_cast<size_t>(std::max(length, 0)));
    while (!in.AtEnd()) {
        auto* pElem = KroZNewNoThrow<KroZIptcElem>();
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
    return GetSize() > 0 || length == 0 ? KROZ_OK : KROZ_ERR_FAILED;
}

KroZIptcElem* KroZIptcRecord::NthTag(int32_t index)
{
    return static_cast<KroZIptcElem*>(GetAt(index));
}

KroZIptcElem const* KroZIptcRecord::NthTag(int32_t index) const
{
    return static_cast<KroZIptcElem const*>(GetAt(index));
}

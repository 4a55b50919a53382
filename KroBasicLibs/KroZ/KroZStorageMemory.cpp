#include "KroZStorageMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include "KroZMem.h"
#include "KroZStatus.h"

namespace {

// A negative count moves nothing.
bool RefuseNegative(int32_t& count)
{
    if (count >= 0) {
        return false;
    }
    count = 0;
    return true;
}

// A transfer within [marker, length): count shrinks to the bytes left, and a marker at or past
// the length moves nothing and reports the end.
int16_t ClipToLength(int32_t& count, int32_t marker, int32_t length)
{
    if (RefuseNegative(count)) {
        return KROZ_ERR_INVALID_ARG;
    }
    if (marker >= length) {
        count = 0;
        return KROZ_ERR_STORAGE_END;
    }
    count = std::min(count, length - marker);
    return KROZ_OK;
}

// Whole steps of kBlockBytes holding bytes, at least one.
int64_t StepsFor(int64_t bytes)
{
    int64_t step = KroZStorageMemoryWrite::kBlockBytes;
    return std::max<int64_t>(1, (bytes + step - 1) / step);
}

}  // namespace

bool KroZStorageMemoryBlock::Replace(int64_t bytes, uint8_t const* pOld, int32_t keepBytes)
{
    if (bytes <= 0 || bytes > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    auto* p = static_cast<uint8_t*>(KroZMem::Alloc(static_cast<size_t>(bytes), alignof(std::max_align_t)));
    if (p == nullptr) {
        return false;
    }
    int64_t keep = pOld != nullptr ? std::clamp<int64_t>(keepBytes, 0, bytes) : 0;
    if (keep > 0) {
        std::memcpy(p, pOld, static_cast<size_t>(keep));
    }
    std::memset(p + keep, 0, static_cast<size_t>(bytes - keep));
    Release();
    m_p = p;
    return true;
}

void KroZStorageMemoryBlock::Release()
{
    if (m_p != nullptr) {
        KroZMem::Free(m_p);
        m_p = nullptr;
    }
}

void KroZStorageMemoryBlock::Swap(KroZStorageMemoryBlock& other) { std::swap(m_p, other.m_p); }

// ---------------------------------------------------------------------------------------------

KroZStorageMemBrowse::KroZStorageMemBrowse(void const* pBuffer, uint32_t length) : m_pBuffer(nullptr)
{
    SetBuffer(pBuffer, static_cast<int32_t>(std::min<uint32_t>(length, std::numeric_limits<int32_t>::max())));
}

int32_t KroZStorageMemBrowse::GetType() const { return kTypeMemBrowse; }

int16_t KroZStorageMemBrowse::SetLength(int32_t) { return KROZ_ERR_STORAGE_LENGTH; }

int16_t KroZStorageMemBrowse::Read(void* pDst, int32_t& count)
{
    int16_t status = ClipToLength(count, m_nMarker, m_nLength);
    if (status != KROZ_OK) {
        return status;
    }
    if (count > 0) {
        std::memcpy(pDst, m_pBuffer + m_nMarker, static_cast<size_t>(count));
        SetMarker(count, EStorageFrom_Current);
    }
    return KROZ_OK;
}

int32_t KroZStorageMemBrowse::GetAttribute() const { return kAttrReadable | kAttrCopyBoth | kAttrCopySource; }

void KroZStorageMemBrowse::SetBuffer(void const* pBuffer, int32_t length)
{
    // The view never writes through the pointer; only KroZStorageMemory, which is handed a
    // writable block, does.
    m_pBuffer = static_cast<uint8_t*>(const_cast<void*>(pBuffer));
    m_nLength = (pBuffer == nullptr || length < 0) ? 0 : length;
    m_nMarker = std::min(m_nMarker, m_nLength);
}

uint8_t const* KroZStorageMemBrowse::GetBuffer() const { return m_pBuffer; }

int16_t KroZStorageMemBrowse::GetCacheManKey(KroZCacheManKey* pKey) const
{
    if (pKey == nullptr || m_CacheManKey.IsEmpty()) {
        return KroZStorage::GetCacheManKey(pKey);
    }
    *pKey = m_CacheManKey;
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------

KroZStorageMemory::KroZStorageMemory(void* pBuffer, int32_t length)
    : KroZStorageMemBrowse(pBuffer, static_cast<uint32_t>(std::max(length, 0)))
{
}

KroZStorageMemory::~KroZStorageMemory() = default;

int32_t KroZStorageMemory::GetType() const { return kTypeMemory; }

int16_t KroZStorageMemory::SetLength(int32_t length)
{
    if (length < 0) {
        return KROZ_ERR_STORAGE_LENGTH;
    }
    KroZStorageMemoryBlock fresh;
    if (length > 0 && !fresh.Replace(length, m_pBuffer, std::min(length, m_nLength))) {
        return KROZ_ERR_STORAGE_LENGTH;
    }
    m_Owned.Swap(fresh);
    SetBuffer(m_Owned.Get(), length);
    return KROZ_OK;
}

int16_t KroZStorageMemory::Write(void const* pSrc, int32_t& count)
{
    int16_t status = ClipToLength(count, m_nMarker, m_nLength);
    if (status != KROZ_OK) {
        return status;
    }
    if (count > 0) {
        std::memcpy(m_pBuffer + m_nMarker, pSrc, static_cast<size_t>(count));
        SetMarker(count, EStorageFrom_Current);
    }
    return KROZ_OK;
}

int32_t KroZStorageMemory::GetAttribute() const { return kAttrDefault; }

void KroZStorageMemory::purgeBuffer()
{
    if (m_Owned.Get() != nullptr) {
        m_Owned.Release();
        SetBuffer(nullptr, 0);
    }
}

// ---------------------------------------------------------------------------------------------

KroZMemoryStorage::KroZMemoryStorage() : m_pBuffer(nullptr), m_nBlockBytes(0) {}

KroZMemoryStorage::KroZMemoryStorage(void* pBuffer, int32_t length) : m_pBuffer(nullptr), m_nBlockBytes(0)
{
    SetBuffer(pBuffer, length);
}

int16_t KroZMemoryStorage::Span(int32_t& count, int16_t beyondStatus) const
{
    if (RefuseNegative(count)) {
        return KROZ_ERR_INVALID_ARG;
    }
    if (static_cast<int64_t>(m_nMarker) + count > m_nLength) {
        count = std::max(m_nLength - m_nMarker, 0);
        return beyondStatus;
    }
    return KROZ_OK;
}

int16_t KroZMemoryStorage::Read(void* pDst, int32_t& count)
{
    int16_t status = Span(count, KROZ_ERR_STORAGE_READ_BEYOND);
    if (count > 0) {
        std::memcpy(pDst, m_pBuffer + m_nMarker, static_cast<size_t>(count));
        SetMarker(count, EStorageFrom_Current);
    }
    return status;
}

int16_t KroZMemoryStorage::Write(void const* pSrc, int32_t& count)
{
    int16_t status = Span(count, KROZ_ERR_STORAGE_WRITE_BEYOND);
    if (count > 0) {
        std::memcpy(m_pBuffer + m_nMarker, pSrc, static_cast<size_t>(count));
        SetMarker(count, EStorageFrom_Current);
    }
    return status;
}

int16_t KroZMemoryStorage::SetLength(int32_t length)
{
    if (length > m_nBlockBytes) {
        return KROZ_ERR_STORAGE_LENGTH;
    }
    return KroZStorage::SetLength(length);
}

void KroZMemoryStorage::SetBuffer(void* pBuffer, int32_t length)
{
    // A block that is not there has no bytes to reach.
    m_pBuffer = static_cast<uint8_t*>(pBuffer);
    m_nBlockBytes = pBuffer == nullptr || length < 0 ? 0 : length;
    KroZStorage::SetLength(m_nBlockBytes);
}

uint8_t* KroZMemoryStorage::GetBuffer() { return m_pBuffer; }

// ---------------------------------------------------------------------------------------------

KroZStorageMemoryWrite::KroZStorageMemoryWrite() : m_nCapacity(0), m_nBlocks(0), m_nEstimateSize(kBlockBytes) {}

int32_t KroZStorageMemoryWrite::GetType() const { return kTypeMemoryWrite; }

int16_t KroZStorageMemoryWrite::SetMarker(int32_t offset, EStorageFrom from)
{
    int64_t target = 0;
    switch (from) {
    case EStorageFrom_Begin:
        target = offset;
        break;
    case EStorageFrom_End:
        target = static_cast<int64_t>(m_nLength) + offset;
        break;
    case EStorageFrom_Current:
        target = static_cast<int64_t>(m_nMarker) + offset;
        break;
    default:
        return KROZ_OK;
    }
    int16_t status = (target < 0 || target > m_nLength) ? KROZ_ERR_INVALID_ARG : KROZ_OK;
    m_nMarker = static_cast<int32_t>(std::clamp<int64_t>(target, 0, m_nLength));
    return status;
}

int32_t KroZStorageMemoryWrite::GetMarker() const { return m_nMarker; }

int16_t KroZStorageMemoryWrite::SetLength(int32_t length)
{
    if (length < 0) {
        return KROZ_ERR_STORAGE_LENGTH;
    }
    if (length > m_nLength) {
        // Always one step more than needed, so that writing on after the new end rarely grows.
        int64_t steps = length / kBlockBytes + 1;
        KroZStorageMemoryBlock fresh;
        if (!fresh.Replace(steps * kBlockBytes, m_Block.Get(), std::min(m_nLength, m_nCapacity))) {
            return KROZ_ERR_NO_MEMORY;
        }
        m_Block.Swap(fresh);
        m_nBlocks = static_cast<int32_t>(steps);
        m_nCapacity = static_cast<int32_t>(steps * kBlockBytes);
    }
    m_nLength = length;
    return KROZ_OK;
}

int32_t KroZStorageMemoryWrite::GetLength() const { return m_nLength; }

int16_t KroZStorageMemoryWrite::Read(void* pDst, int32_t& count)
{
    int16_t status = ClipToLength(count, m_nMarker, m_nLength);
    if (status != KROZ_OK) {
        return status;
    }
    // Without a block the length is 0, so a block is there whenever bytes are delivered.
    if (count > 0) {
        std::memcpy(pDst, m_Block.Get() + m_nMarker, static_cast<size_t>(count));
    }
    m_nMarker += count;
    return KROZ_OK;
}

bool KroZStorageMemoryWrite::Grow(int64_t needBytes)
{
    if (m_Block.Get() == nullptr) {
        int64_t steps = StepsFor(needBytes);
        int64_t capacity = m_nEstimateSize > 0 ? m_nEstimateSize : steps * kBlockBytes;
        if (!m_Block.Replace(capacity, nullptr, 0)) {
            return false;
        }
        m_nBlocks = static_cast<int32_t>(steps);
        m_nCapacity = static_cast<int32_t>(capacity);
    }
    if (needBytes > m_nCapacity) {
        int64_t steps = StepsFor(needBytes);
        KroZStorageMemoryBlock fresh;
        if (!fresh.Replace(steps * kBlockBytes, m_Block.Get(), m_nCapacity)) {
            return false;
        }
        m_Block.Swap(fresh);
        m_nBlocks = static_cast<int32_t>(steps);
        m_nCapacity = static_cast<int32_t>(steps * kBlockBytes);
    }
    return true;
}

int16_t KroZStorageMemoryWrite::Write(void const* pSrc, int32_t& count)
{
    if (RefuseNegative(count)) {
        return KROZ_ERR_INVALID_ARG;
    }
    int64_t end = static_cast<int64_t>(m_nMarker) + count;
    if (!Grow(end)) {
        count = 0;
        return KROZ_ERR_NO_MEMORY;
    }
    if (count > 0) {
        std::memcpy(m_Block.Get() + m_nMarker, pSrc, static_cast<size_t>(count));
    }
    m_nMarker = static_cast<int32_t>(end);
    m_nLength = std::max(m_nLength, m_nMarker);
    return KROZ_OK;
}

int32_t KroZStorageMemoryWrite::GetAttribute() const { return kAttrDefault; }

uint8_t* KroZStorageMemoryWrite::GetDataPtr(int32_t* pRemainBytes)
{
    if (pRemainBytes != nullptr) {
        *pRemainBytes = std::max(m_nLength - m_nMarker, 0);
    }
    if (m_Block.Get() == nullptr) {
        return nullptr;
    }
    // After a shrink the marker may stand beyond the block; never point past its end.
    return m_Block.Get() + std::min(m_nMarker, m_nCapacity);
}

void KroZStorageMemoryWrite::SetEstimateSize(int32_t bytes) { m_nEstimateSize = bytes; }

uint8_t* KroZStorageMemoryWrite::GetPointer() const { return m_Block.Get(); }

void KroZStorageMemoryWrite::Shrink()
{
    if (m_Block.Get() == nullptr) {
        return;
    }
    if (m_nLength == 0) {
        m_Block.Release();
        m_nCapacity = 0;
        return;
    }
    KroZStorageMemoryBlock fresh;
    if (fresh.Replace(m_nLength, m_Block.Get(), m_nLength)) {
        m_Block.Swap(fresh);
        m_nCapacity = m_nLength;
    }
}

#include "KroZStorageCache.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "KroZStatus.h"

KroZStorageCache::KroZStorageCache(KroZStorage* pStorage, int32_t sizeKiB, bool bAutoDelete)
    : m_pStorage(pStorage),
      m_bAutoDelete(bAutoDelete),
      m_nCapacity(0),
      m_nBase(0),
      m_nCursor(0),
      m_nSize(0),
      m_bChanged(false)
{
    AllocateBuffer(sizeKiB);
    LoadFromStorage();
}

KroZStorageCache::~KroZStorageCache()
{
    if (m_pStorage != nullptr) {
        if (m_bAutoDelete) {
            SaveToStorage();
            delete m_pStorage;
        } else {
            Detach();
        }
    }
}

int32_t KroZStorageCache::GetType() const { return kTypeCache; }

bool KroZStorageCache::HasCache() const { return m_Buffer.GetBuffer() != nullptr && m_nCapacity > 0; }

int32_t KroZStorageCache::CapacityFor(int32_t sizeKiB) const
{
    int64_t bytes = sizeKiB == -1 ? WrappedLength() : static_cast<int64_t>(sizeKiB) * 1024;
    if (bytes <= 0 || bytes > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    return static_cast<int32_t>(bytes);
}

void KroZStorageCache::AllocateBuffer(int32_t sizeKiB)
{
    m_Buffer.DeleteFunc();
    m_nCapacity = CapacityFor(sizeKiB);
    if (m_nCapacity > 0 && m_Buffer.NewFunc(m_nCapacity, 1) == nullptr) {
        m_nCapacity = 0;  // no memory for a buffer: pass everything through
    }
    m_nCursor = 0;
    m_nSize = 0;
    m_bChanged = false;
}

int32_t KroZStorageCache::WrappedLength() const
{
    if (m_pStorage == nullptr) {
        return 0;
    }
    return std::max(m_pStorage->GetLength(), 0);
}

bool KroZStorageCache::SaveToStorage()
{
    if (!m_bChanged) {
        return true;
    }
    if (m_pStorage == nullptr || m_pStorage->SetMarker(m_nBase, EStorageFrom_Begin) != KROZ_OK) {
        return false;
    }
    int32_t n = m_nSize;
    if (m_pStorage->Write(m_Buffer.GetBuffer(), n) != KROZ_OK || n != m_nSize) {
        return false;
    }
    m_bChanged = false;
    return true;
}

bool KroZStorageCache::LoadFromStorage()
{
    if (m_pStorage == nullptr || !SaveToStorage()) {
        return false;
    }
    m_nBase = m_pStorage->GetMarker();
    if (!HasCache()) {
        return true;
    }
    int64_t remaining = static_cast<int64_t>(WrappedLength()) - m_nBase;
    int32_t n = static_cast<int32_t>(std::clamp<int64_t>(remaining, 0, m_nCapacity));
    m_nCursor = 0;
    if (n > 0) {
        int16_t status = m_pStorage->Read(m_Buffer.GetBuffer(), n);
        if (status == KROZ_OK || status == KROZ_ERR_STORAGE_END) {
            m_nSize = std::clamp(n, 0, m_nCapacity);
            return true;
        }
    }
    m_nSize = 0;
    return false;
}

int32_t KroZStorageCache::GetC()
{
    if (!HasCache()) {
        uint8_t byte = 0;
        int32_t n = 1;
        return (Read(&byte, n) == KROZ_OK && n == 1) ? byte : -1;
    }
    if (m_nCursor >= m_nSize && (!LoadFromStorage() || m_nSize == 0)) {
        return -1;
    }
    return m_Buffer.GetBuffer()[m_nCursor++];
}

int32_t KroZStorageCache::GetMarker() const
{
    if (HasCache()) {
        return m_nBase + m_nCursor;
    }
    return m_pStorage != nullptr ? m_pStorage->GetMarker() : m_nMarker;
}

int16_t KroZStorageCache::SetMarker(int32_t offset, EStorageFrom from)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_STORAGE_POSITION;
    }
    if (!HasCache()) {
        return m_pStorage->SetMarker(offset, from);
    }
    int32_t length = WrappedLength();
    int64_t target = GetMarker();
    switch (from) {
    case EStorageFrom_Begin:
        target = offset;
        break;
    case EStorageFrom_End:
        target = static_cast<int64_t>(length) - offset;
        break;
    case EStorageFrom_Current:
        target += offset;
        break;
    }
    int32_t position = static_cast<int32_t>(std::clamp<int64_t>(target, 0, length));
    m_nMarker = position;
    if (position >= m_nBase && position - m_nBase < m_nSize) {
        m_nCursor = position - m_nBase;
        return KROZ_OK;
    }
    if (!SaveToStorage()) {
        return KROZ_ERR_STORAGE_WRITE_BEYOND;
    }
    int16_t status = m_pStorage->SetMarker(position, EStorageFrom_Begin);
    if (status != KROZ_OK) {
        return status;
    }
    // At the very end there is nothing to load, and that is no failure.
    if (!LoadFromStorage() && position < length) {
        return KROZ_ERR_STORAGE_READ_BEYOND;
    }
    return KROZ_OK;
}

int16_t KroZStorageCache::SetLength(int32_t length)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FILTER_NO_STORAGE;
    }
    int16_t status = m_pStorage->SetLength(length);
    if (status != KROZ_OK) {
        return status;
    }
    // Buffered bytes beyond the new end must not be written back over it.
    if (HasCache() && static_cast<int64_t>(m_nBase) + m_nSize > length) {
        m_nSize = std::max(length - m_nBase, 0);
        m_nCursor = std::min(m_nCursor, m_nSize);
    }
    m_nLength = length;
    if (GetMarker() > length) {
        return SetMarker(length, EStorageFrom_Begin);
    }
    return KROZ_OK;
}

int32_t KroZStorageCache::GetLength() const { return m_pStorage != nullptr ? m_pStorage->GetLength() : 0; }

int16_t KroZStorageCache::Read(void* pDst, int32_t& count)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_STORAGE_READ_BEYOND;
    }
    if (!HasCache()) {
        return m_pStorage->Read(pDst, count);
    }
    int32_t wanted = count;
    count = 0;
    if (wanted < 1) {
        return KROZ_ERR_STORAGE_END;
    }
    auto* pOut = static_cast<uint8_t*>(pDst);
    while (count < wanted) {
        if (m_nCursor >= m_nSize && (!LoadFromStorage() || m_nSize == 0)) {
            break;
        }
        int32_t n = std::min(m_nSize - m_nCursor, wanted - count);
        std::memcpy(pOut + count, m_Buffer.GetBuffer() + m_nCursor, static_cast<size_t>(n));
        m_nCursor += n;
        count += n;
    }
    return count > 0 ? static_cast<int16_t>(KROZ_OK) : static_cast<int16_t>(KROZ_ERR_STORAGE_END);
}

int16_t KroZStorageCache::Write(void const* pSrc, int32_t& count)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FILTER_NO_STORAGE;
    }
    if (!HasCache()) {
        return m_pStorage->Write(pSrc, count);
    }
    int32_t wanted = count;
    count = 0;
    auto const* pIn = static_cast<uint8_t const*>(pSrc);
    while (count < wanted) {
        if (m_nCursor >= m_nCapacity && !LoadFromStorage()) {
            return KROZ_ERR_STORAGE_WRITE_BEYOND;
        }
        int32_t n = std::min(m_nCapacity - m_nCursor, wanted - count);
        std::memcpy(m_Buffer.GetBuffer() + m_nCursor, pIn + count, static_cast<size_t>(n));
        m_nCursor += n;
        m_nSize = std::max(m_nSize, m_nCursor);
        m_bChanged = true;
        count += n;
    }
    return KROZ_OK;
}

int16_t KroZStorageCache::Flush()
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FILTER_NO_STORAGE;
    }
    if (!SaveToStorage()) {
        return KROZ_ERR_STORAGE_WRITE_BEYOND;
    }
    return m_pStorage->Flush();
}

int32_t KroZStorageCache::GetAttribute() const { return m_pStorage != nullptr ? m_pStorage->GetAttribute() : 0; }

void KroZStorageCache::HandBackPosition()
{
    if (HasCache()) {
        m_pStorage->SetMarker(m_nBase + m_nCursor, EStorageFrom_Begin);
    }
}

KroZStorage* KroZStorageCache::Attach(KroZStorage* pStorage, bool bAutoDelete)
{
    KroZStorage* pPrevious = m_pStorage;
    if (pPrevious != nullptr) {
        Flush();
    }
    m_pStorage = pStorage;
    m_bAutoDelete = bAutoDelete;
    m_nCursor = 0;
    m_nSize = 0;
    m_bChanged = false;
    LoadFromStorage();
    return pPrevious;
}

KroZStorage* KroZStorageCache::Detach()
{
    KroZStorage* pStorage = m_pStorage;
    if (pStorage != nullptr) {
        // Written back first: the write-back itself moves the wrapped storage.
        SaveToStorage();
        HandBackPosition();
        pStorage->Flush();
    }
    m_pStorage = nullptr;
    m_bAutoDelete = true;
    m_nCursor = 0;
    m_nSize = 0;
    m_bChanged = false;
    return pStorage;
}

void KroZStorageCache::reserveCacheBuf(int32_t sizeKiB)
{
    int32_t position = GetMarker();
    AllocateBuffer(sizeKiB);
    m_nBase = position;
    if (m_pStorage != nullptr) {
        m_pStorage->SetMarker(position, EStorageFrom_Begin);
    }
}

void KroZStorageCache::purgeCacheBuf() { reserveCacheBuf(0); }

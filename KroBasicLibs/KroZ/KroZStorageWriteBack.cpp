#include "KroZStorageWriteBack.h"

#include <algorithm>
#include <cstring>

#include "KroZStatus.h"

KroZStorageWriteBack::KroZStorageWriteBack(KroZStorageFile* pStorage, bool bAutoDelete, int32_t bufferBytes)
    : KroZStorageFile(static_cast<KroZFileSpecify4html const*>(nullptr)),
      m_pStorage(pStorage),
      m_nCount(0),
      m_nHigh(0),
      m_nBase(pStorage != nullptr ? pStorage->GetMarker() : 0),
      m_bAutoDelete(bAutoDelete)
{
    AllocateBuffer(bufferBytes);
}

KroZStorageWriteBack::~KroZStorageWriteBack() { DetachStorage(); }

void KroZStorageWriteBack::AllocateBuffer(int32_t bufferBytes)
{
    // Without a buffer every write passes straight through.
    m_Buffer.DeleteFunc();
    if (bufferBytes > 0) {
        m_Buffer.NewFunc(bufferBytes, 1);
    }
}

void KroZStorageWriteBack::Rebase() { m_nBase = m_pStorage->GetMarker(); }

int32_t KroZStorageWriteBack::GetType() const { return kTypeWriteBack; }

int16_t KroZStorageWriteBack::Flush()
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    if (m_nHigh == 0) {
        return KROZ_OK;
    }
    int32_t n = m_nHigh;
    int16_t status = m_pStorage->Write(m_Buffer.GetBuffer(), n);
    if (status == KROZ_OK && n != m_nHigh) {
        status = KROZ_ERR_FAILED;
    }
    if (status != KROZ_OK) {
        // The bytes stay buffered; the next flush must write them where they belong.
        m_pStorage->SetMarker(m_nBase, EStorageFrom_Begin);
        return status;
    }
    if (m_nCount != m_nHigh) {
        status = m_pStorage->SetMarker(m_nBase + m_nCount, EStorageFrom_Begin);
    }
    m_nCount = 0;
    m_nHigh = 0;
    Rebase();
    return status;
}

int16_t KroZStorageWriteBack::Write(void const* pSrc, int32_t& count)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int32_t capacity = Capacity();
    if (count >= capacity) {
        int16_t status = Flush();
        if (status != KROZ_OK) {
            count = 0;
            return status;
        }
        status = m_pStorage->Write(pSrc, count);
        Rebase();
        return status;
    }
    int32_t wanted = count;
    count = 0;
    auto const* pIn = static_cast<uint8_t const*>(pSrc);
    int16_t status = KROZ_OK;
    while (count < wanted) {
        int32_t piece = std::min(capacity - m_nCount, wanted - count);
        std::memcpy(m_Buffer.GetBuffer() + m_nCount, pIn + count, static_cast<size_t>(piece));
        m_nCount += piece;
        m_nHigh = std::max(m_nHigh, m_nCount);
        count += piece;
        if (m_nCount == capacity) {
            status = Flush();
            if (status != KROZ_OK) {
                break;
            }
        }
    }
    return status;
}

int16_t KroZStorageWriteBack::SetMarker(int32_t offset, EStorageFrom from)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    if (from != EStorageFrom_End) {
        int64_t target = m_nCount;
        if (from == EStorageFrom_Begin) {
            target = static_cast<int64_t>(offset) - m_nBase;
        } else if (from == EStorageFrom_Current) {
            target += offset;
        }
        // Only inside the buffered data: a move beyond it would write stale buffer bytes over
        // what the file holds there.
        if (target >= 0 && target <= m_nHigh && target < Capacity()) {
            m_nCount = static_cast<int32_t>(target);
            return KROZ_OK;
        }
    }
    int16_t status = Flush();
    if (status != KROZ_OK) {
        return status;
    }
    status = m_pStorage->SetMarker(offset, from);
    Rebase();
    return status;
}

int32_t KroZStorageWriteBack::GetMarker() const { return m_pStorage != nullptr ? m_nBase + m_nCount : -1; }

int16_t KroZStorageWriteBack::SetLength(int32_t length)
{
    return m_pStorage != nullptr ? m_pStorage->SetLength(length) : static_cast<int16_t>(KROZ_ERR_FAILED);
}

int32_t KroZStorageWriteBack::GetLength() const { return m_pStorage != nullptr ? m_pStorage->GetLength() : -1; }

int16_t KroZStorageWriteBack::Read(void* pDst, int32_t& count)
{
    if (m_pStorage == nullptr) {
        count = 0;
        return KROZ_ERR_FAILED;
    }
    int16_t status = Flush();
    if (status != KROZ_OK) {
        count = 0;
        return status;
    }
    status = m_pStorage->Read(pDst, count);
    Rebase();
    return status;
}

int16_t KroZStorageWriteBack::GetItsFileLocation(KroZFileSpecify4html* pSpec) const
{
    return m_pStorage != nullptr ? m_pStorage->GetItsFileLocation(pSpec) : static_cast<int16_t>(KROZ_ERR_FAILED);
}

int16_t KroZStorageWriteBack::GetCacheManKey(KroZCacheManKey* pKey) const
{
    return m_pStorage != nullptr ? m_pStorage->GetCacheManKey(pKey) : static_cast<int16_t>(KROZ_ERR_FAILED);
}

int16_t KroZStorageWriteBack::Open(EOpenPerm perm)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int16_t status = m_pStorage->Open(perm);
    Rebase();
    return status;
}

int16_t KroZStorageWriteBack::CreateOpen(EOpenPerm perm)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int16_t status = m_pStorage->CreateOpen(perm);
    Rebase();
    return status;
}

int16_t KroZStorageWriteBack::Close()
{
    if (m_pStorage == nullptr) {
        return KROZ_OK;
    }
    int16_t status = Flush();
    if (status != KROZ_OK) {
        return status;
    }
    status = m_pStorage->Close();
    m_nBase = -1;
    return status;
}

void KroZStorageWriteBack::AttachStorage(KroZStorageFile* pStorage, bool bAutoDelete, int32_t bufferBytes)
{
    DetachStorage();
    m_pStorage = pStorage;
    m_bAutoDelete = bAutoDelete;
    if (bufferBytes != Capacity()) {
        AllocateBuffer(bufferBytes);
    }
    m_nCount = 0;
    m_nHigh = 0;
    m_nBase = pStorage != nullptr ? pStorage->GetMarker() : 0;
}

void KroZStorageWriteBack::DetachStorage()
{
    if (m_pStorage == nullptr) {
        return;
    }
    Flush();
    if (m_bAutoDelete) {
        m_pStorage->Close();
        delete m_pStorage;
    }
    m_pStorage = nullptr;
    m_nCount = 0;
    m_nHigh = 0;
}

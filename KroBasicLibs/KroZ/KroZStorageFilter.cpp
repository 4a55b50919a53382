#include "KroZStorageFilter.h"

#include "KroZStatus.h"

KroZStorageFilter::KroZStorageFilter(KroZStorage* pStorage) : m_pStorage(pStorage)
{
    if (m_pStorage != nullptr) {
        m_nMarker = m_pStorage->GetMarker();
    }
}

int32_t KroZStorageFilter::GetType() const { return kTypeFilter; }

void KroZStorageFilter::Resync() { m_nMarker = m_pStorage->GetMarker(); }

int16_t KroZStorageFilter::SetMarker(int32_t offset, EStorageFrom from)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FILTER_NO_STORAGE;
    }
    int16_t status = m_pStorage->SetMarker(offset, from);
    Resync();
    return status;
}

int32_t KroZStorageFilter::GetMarker() const
{
    return m_pStorage != nullptr ? m_nMarker : static_cast<int32_t>(KROZ_ERR_FILTER_NO_STORAGE);
}

int16_t KroZStorageFilter::SetLength(int32_t length)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FILTER_NO_STORAGE;
    }
    int16_t status = m_pStorage->SetLength(length);
    Resync();
    return status;
}

int32_t KroZStorageFilter::GetLength() const { return m_pStorage != nullptr ? m_pStorage->GetLength() : 0; }

int16_t KroZStorageFilter::Write(void const* pSrc, int32_t& count)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FILTER_NO_STORAGE;
    }
    int16_t status = m_pStorage->Write(pSrc, count);
    if (status == KROZ_OK) {
        m_nMarker += count;
    } else {
        Resync();
    }
    return status;
}

int16_t KroZStorageFilter::Read(void* pDst, int32_t& count)
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FILTER_NO_STORAGE;
    }
    int16_t status = m_pStorage->Read(pDst, count);
    if (status == KROZ_OK) {
        m_nMarker += count;
    } else {
        Resync();
    }
    return status;
}

int16_t KroZStorageFilter::Flush()
{
    return m_pStorage != nullptr ? m_pStorage->Flush() : static_cast<int16_t>(KROZ_ERR_FILTER_NO_STORAGE);
}

int32_t KroZStorageFilter::GetAttribute() const { return m_pStorage != nullptr ? m_pStorage->GetAttribute() : 0; }

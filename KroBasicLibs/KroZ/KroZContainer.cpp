#include "KroZContainer.h"

#include <cstring>
#include <new>

#include "KroZStatus.h"

KroZContainer::KroZContainer() : m_nLength(0), m_pData(nullptr), m_bOwned(false) {}

KroZContainer::KroZContainer(KroZContainer const& other) : KroZContainer() { CopyFrom(other); }

KroZContainer& KroZContainer::operator=(KroZContainer const& other)
{
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

void KroZContainer::CopyFrom(KroZContainer const& other)
{
    if (other.m_pData == nullptr) {
        purgeBuf();
        m_nLength = other.m_nLength;
        return;
    }
    SetData(other.m_pData, other.m_nLength);
}

KroZContainer* KroZContainer::Dup() const
{
    auto* pCopy = new (std::nothrow) KroZContainer(*this);
    if (pCopy != nullptr && m_pData != nullptr && pCopy->m_pData == nullptr) {
        delete pCopy;  // the bytes could not be copied
        return nullptr;
    }
    return pCopy;
}

KroZContainer::~KroZContainer() { purgeBuf(); }

int32_t KroZContainer::TotalLength() const { return m_nLength; }

int16_t KroZContainer::allocBuf(int32_t n)
{
    purgeBuf();
    m_nLength = 0;
    if (n < 0) {
        return KROZ_ERR_INVALID_ARG;
    }
    m_pData = new (std::nothrow) uint8_t[static_cast<size_t>(n) + 1]();
    if (m_pData == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    m_bOwned = true;
    m_nLength = n;
    return KROZ_OK;
}

int16_t KroZContainer::SetData(void const* pSrc, int32_t n)
{
    int16_t status = allocBuf(n);
    if (status == KROZ_OK && n > 0) {
        std::memcpy(m_pData, pSrc, static_cast<size_t>(n));
    }
    return status;
}

void KroZContainer::purgeBuf()
{
    if (m_bOwned) {
        delete[] m_pData;
    }
    m_pData = nullptr;
    m_bOwned = false;
}

// ---------------------------------------------------------------------------------------------

KroZContainerHolder::KroZContainerHolder() : m_nCount(0), m_ppEntries(nullptr), m_nCapacity(0) {}

KroZContainerHolder::KroZContainerHolder(KroZContainerHolder const& other) : KroZContainerHolder()
{
    AppendCopiesOf(other);
}

KroZContainerHolder& KroZContainerHolder::operator=(KroZContainerHolder const& other)
{
    if (this != &other) {
        RemoveAll();
        AppendCopiesOf(other);
    }
    return *this;
}

KroZContainerHolder::~KroZContainerHolder() { RemoveAll(); }

void KroZContainerHolder::AppendCopiesOf(KroZContainerHolder const& other)
{
    for (int32_t i = 0; i < other.m_nCount; ++i) {
        KroZContainer const* pEntry = other.m_ppEntries[i];
        Add(pEntry != nullptr ? pEntry->Dup() : nullptr);
    }
}

int32_t KroZContainerHolder::GetSize() const { return m_nCount; }

KroZContainer* KroZContainerHolder::GetAt(int32_t index)
{
    return (index < 0 || index >= m_nCount) ? nullptr : m_ppEntries[index];
}

KroZContainer const* KroZContainerHolder::GetAt(int32_t index) const
{
    return (index < 0 || index >= m_nCount) ? nullptr : m_ppEntries[index];
}

int32_t KroZContainerHolder::Add(KroZContainer* pContainer)
{
    if (m_nCount == m_nCapacity) {
        auto** ppGrown = new (std::nothrow) KroZContainer*[static_cast<size_t>(m_nCount) + 10]();
        if (ppGrown == nullptr) {
            delete pContainer;
            return -1;
        }
        if (m_nCount > 0) {
            std::memcpy(ppGrown, m_ppEntries, static_cast<size_t>(m_nCount) * sizeof(KroZContainer*));
        }
        delete[] m_ppEntries;
        m_ppEntries = ppGrown;
        m_nCapacity = m_nCount + 10;
    }
    m_ppEntries[m_nCount] = pContainer;
    return m_nCount++;
}

void KroZContainerHolder::RemoveAt(int32_t index)
{
    if (index < 0 || index >= m_nCount) {
        return;
    }
    delete m_ppEntries[index];
    for (int32_t i = index; i + 1 < m_nCount; ++i) {
        m_ppEntries[i] = m_ppEntries[i + 1];
    }
    m_ppEntries[--m_nCount] = nullptr;
}

void KroZContainerHolder::RemoveAll()
{
    for (int32_t i = 0; i < m_nCount; ++i) {
        delete m_ppEntries[i];
    }
    delete[] m_ppEntries;
    m_ppEntries = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
}

#include "KroZLookUpTable.h"

#include <cstring>
#include <functional>
#include <new>

KroZLookUpTable::KroZLookUpTable(const KroZLookUpTable& other)
{
    Copy(other);
}

KroZLookUpTable::~KroZLookUpTable() = default;

bool KroZLookUpTable::OwnsBytes(const void* p) const
{
    if (!m_Storage || p == nullptr)
        return false;
    const std::less_equal<const void*> le;
    return le(m_Storage.get(), p) && !le(m_Storage.get() + m_Length, p);
}

int KroZLookUpTable::Init(uint32_t n)
{
    if (m_Storage && m_Length == n)
        return 1;
    return CreateTable(n);
}

int KroZLookUpTable::CreateTable(uint32_t n)
{
    DeleteTable();
    if (n == 0)
        return 0;
    m_Storage.reset(new (std::nothrow) uint8_t[n]);
    if (!m_Storage)
        return 0;
    m_Data = m_Storage.get();
    m_Length = n;
    return 1;
}

int KroZLookUpTable::Copy(const KroZLookUpTable& other)
{
    if (other.m_Data == nullptr) {
        DeleteTable();
        return 1;
    }
    if (m_Storage && m_Length == other.m_Length) {
        std::memmove(m_Data, other.m_Data, m_Length);
        return 1;
    }
    // Allocated before anything is freed: the other may borrow this handle's bytes, or be it.
    std::unique_ptr<uint8_t[]> storage(new (std::nothrow) uint8_t[other.m_Length]);
    if (!storage) {
        DeleteTable();
        return 0;
    }
    std::memcpy(storage.get(), other.m_Data, other.m_Length);
    m_Length = other.m_Length;
    m_Storage = std::move(storage);
    m_Data = m_Storage.get();
    return 1;
}

KroZLookUpTable& KroZLookUpTable::operator=(const KroZLookUpTable& other)
{
    Copy(other);
    return *this;
}

int KroZLookUpTable::Handle(const KroZLookUpTable& other)
{
    return Handle(other.m_Data, other.m_Length);
}

int KroZLookUpTable::Handle(void* pData, uint32_t length)
{
    if (pData == nullptr || length == 0 || OwnsBytes(pData))
        return 0;
    m_Storage.reset();
    m_Data = static_cast<uint8_t*>(pData);
    m_Length = length;
    return 1;
}

void KroZLookUpTable::DeleteTable()
{
    m_Storage.reset();
    m_Data = nullptr;
    m_Length = 0;
}

int KroZLookUpTable::End()
{
    DeleteTable();
    return 1;
}

int KroZLookUpTable::Equal(const KroZLookUpTable& other) const
{
    if (m_Data == nullptr || other.m_Data == nullptr || m_Length != other.m_Length)
        return 0;
    return std::memcmp(m_Data, other.m_Data, m_Length) == 0 ? 1 : 0;
}

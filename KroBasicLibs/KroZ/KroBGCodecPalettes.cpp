#include "KroBGCodecPalettes.h"

#include <cstdint>
#include <cstring>
#include <new>

void KroBGPalette::Set(const void* pBytes)
{
    std::memcpy(this, pBytes, 4);
}

void KroBGPalette::Get(void* pBytes) const
{
    std::memcpy(pBytes, this, 4);
}

KroBGCodecPalettes::KroBGCodecPalettes(const KroBGCodecPalettes& other) : KroBGCodecPalettes()
{
    InitByCount(other.m_pEntries, other.m_nCount);
}

KroBGCodecPalettes& KroBGCodecPalettes::operator=(const KroBGCodecPalettes& other)
{
    if (this != &other)
        InitByCount(other.m_pEntries, other.m_nCount);
    return *this;
}

KroBGCodecPalettes::~KroBGCodecPalettes()
{
    Free();
}

void KroBGCodecPalettes::Free()
{
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_nCount = 0;
}

void KroBGCodecPalettes::InitByCount(const KroBGPalette* pEntries, int nCount)
{
    Free();
    // The table's byte size must stay a positive int.
    if (nCount <= 0 || nCount > INT32_MAX / 4)
        return;
    m_pEntries = new (std::nothrow) KroBGPalette[static_cast<size_t>(nCount)];
    if (m_pEntries == nullptr)
        return;
    m_nCount = nCount;
    if (pEntries != nullptr)
        std::memcpy(m_pEntries, pEntries, static_cast<size_t>(nCount) * 4);
}

void KroBGCodecPalettes::Init(const void* pBytes, int nBytes)
{
    const int count = nBytes / 4;
    InitByCount(static_cast<const KroBGPalette*>(pBytes), count);
}

void KroBGCodecPalettes::Set(const KroBGPalette& entry, int nIndex)
{
    if (nIndex >= 0 && nIndex < m_nCount)
        m_pEntries[nIndex] = entry;
}

uint8_t KroBGCodecPalettes::Get(int nIndex, int nComponent) const
{
    if (nIndex < 0 || nIndex >= m_nCount || nComponent < 0 || nComponent > 3)
        return 0;
    const uint8_t bytes[4] = {m_pEntries[nIndex].m_Blue, m_pEntries[nIndex].m_Green, m_pEntries[nIndex].m_Red,
                              m_pEntries[nIndex].m_Reserved};
    return bytes[nComponent];
}

uint32_t KroBGCodecPalettes::Get(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return 0;
    return static_cast<uint32_t>(Get(nIndex, 0)) | static_cast<uint32_t>(Get(nIndex, 1)) << 8 |
           static_cast<uint32_t>(Get(nIndex, 2)) << 16 | static_cast<uint32_t>(Get(nIndex, 3)) << 24;
}

void KroBGCodecPalettes::Get(void* pDest) const
{
    if (m_nCount > 0)
        std::memcpy(pDest, m_pEntries, static_cast<size_t>(m_nCount) * 4);
}

uint8_t KroBGCodecPalettes::GetByte(int nByteIndex) const
{
    if (nByteIndex < 0)
        return 0;
    return Get(nByteIndex / 4, nByteIndex % 4);
}

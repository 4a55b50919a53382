#include "KroZBitFlag.h"

#include <bit>
#include <new>

#include "KroZMemAlloc.h"

KROZSTATUS KroZBitFlag::Init(int bits)
{
    if (bits <= 0)
        return KROZ_ERR_BLOCK_INIT;
    const int words = static_cast<int>((static_cast<int64_t>(bits) + 31) / 32);
    m_pWords.reset(new (std::nothrow) uint32_t[static_cast<size_t>(words)]());
    if (!m_pWords) {
        m_nBitNum = 0;
        m_nWordNum = 0;
        return KROZ_ERR_BLOCK_INIT;
    }
    m_nBitNum = bits;
    m_nWordNum = words;
    return KROZ_OK;
}

void KroZBitFlag::Set(int bit, unsigned char value)
{
    if (bit < 0 || bit >= m_nBitNum)
        return;
    const uint32_t mask = 1u << (bit % 32);
    if (value != 0)
        m_pWords[bit / 32] |= mask;
    else
        m_pWords[bit / 32] &= ~mask;
}

int KroZBitFlag::ScanForward(int start, unsigned char value, int last) const
{
    int n = m_nBitNum;
    int w = m_nWordNum;
    if (last >= 0 && last < n) {
        n = last + 1;
        w = static_cast<int>((static_cast<int64_t>(last) + 32) / 32);
    }
    if (start < 0 || start >= n)
        return -1;
    // Looking for a clear bit is looking for a set bit in the inverted word.
    const uint32_t flip = value != 0 ? 0u : 0xFFFFFFFFu;
    int word = start / 32;
    uint32_t bits = (m_pWords[word] ^ flip) & (0xFFFFFFFFu << (start % 32));
    while (bits == 0) {
        if (++word >= w)
            return -1;
        bits = m_pWords[word] ^ flip;
    }
    const int index = word * 32 + std::countr_zero(bits);
    return index < n ? index : -1;
}

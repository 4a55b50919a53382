#pragma once
// Keys of the keyed object cache: two 32-bit hash accumulators into which callers mix every
// parameter that determines a cached object. The mixing and the 13-character text form are
// stored in cache file names and thumbnail footers, so both must stay bit-exact.

#include <cstdint>

#include "KroZRect.h"
#include "KroZString.h"

class KroZColorNonlinear;

class KroZCacheManKey32 {
public:
    virtual ~KroZCacheManKey32() = default;

    // Mixes one 16-bit unit into the accumulator.
    void Append(unsigned short v);

    // 0 means nothing has been mixed in yet.
    uint32_t m_Key = 0;

    // A permutation of 0-255 that scrambles the bytes fed to the high accumulator.
    static const unsigned char m_LUT[256];
};

class KroZCacheManKey {
public:
    KroZCacheManKey() = default;
    KroZCacheManKey(const KroZCacheManKey& other) = default;
    virtual ~KroZCacheManKey() = default;
    virtual KroZCacheManKey& operator=(const KroZCacheManKey& other);

    bool operator==(const KroZCacheManKey& other) const
    {
        return m_Low.m_Key == other.m_Low.m_Key && m_High.m_Key == other.m_High.m_Key;
    }
    bool operator!=(const KroZCacheManKey& other) const { return !(*this == other); }

    // m_High * 2^32 + m_Low.
    uint64_t GetValue() const { return (static_cast<uint64_t>(m_High.m_Key) << 32) | m_Low.m_Key; }
    bool IsEmpty() const { return m_Low.m_Key == 0 && m_High.m_Key == 0; }

    void Append16(unsigned short v);
    // Low 16 bits, then high 16 bits.
    void Append(unsigned int w);
    // Low 32 bits, then high 32 bits.
    void SetINT64(unsigned long long v);
    void SetBoolean(unsigned char b);
    // An integral double adds the same as the integer; others add mantissa digits and exponent.
    void SetFLT64(double x);
    void Set(unsigned int a, double x, double y);
    void SetRect(const _KROZRECT& r);
    void SetSize(const _KROZPOINT& p);
    KroZCacheManKey& operator+=(const KroZCacheManKey& k);

    // Appends a curve's own (memoised) key; any curve class offering GetCacheManKey() fits.
    template <class PolyLine>
    void SetPolyLine(const PolyLine& c)
    {
        *this += c.GetCacheManKey();
    }
    // The blue, green and red curves in that order, or nothing when no curve has two points; the
    // set's scale values are left to the caller.
    void SetNonLinear(const KroZColorNonlinear& n);

    // 0, or -1 (key unchanged) for a null text, one shorter than 13 characters or one holding a
    // character outside the alphabet within its first 13.
    int SetKeyNoString(const char* text);
    KroZString GetKeyNoString() const;
    // The 13 characters and a terminating zero.
    void GetKeyText(char (&text)[14]) const;

    KroZCacheManKey32 m_Low;
    KroZCacheManKey32 m_High;

    // Digit values 0-31; 0, 1, I and O are left out so that keys read back unambiguously.
    static const char s_CharSet[33];
};

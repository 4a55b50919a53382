#include "KroZCacheManKey.h"

#include "KroZColorNonlinear.h"

#include <cmath>
#include <cstring>

const unsigned char KroZCacheManKey32::m_LUT[256] = {
    0xE0, 0x9E, 0x83, 0xFD, 0x41, 0x85, 0x29, 0x5E, 0x6D, 0x47, 0xE7, 0x2C, 0x75, 0x0F, 0xCA, 0x8A,
    0x70, 0x3F, 0xFC, 0xA0, 0x9F, 0xAC, 0x09, 0x2B, 0x4B, 0xDF, 0x0C, 0xCB, 0x74, 0x86, 0x14, 0x10,
    0x01, 0x1B, 0xCC, 0x71, 0xCE, 0x66, 0x2D, 0xE3, 0x1F, 0xEE, 0x80, 0x06, 0xB9, 0x4D, 0x55, 0x9A,
    0x90, 0xD7, 0x23, 0xDA, 0x8F, 0xFB, 0x12, 0x59, 0xBF, 0x8E, 0xC5, 0x20, 0xFE, 0x40, 0x32, 0x7E,
    0x7B, 0x6A, 0x98, 0x07, 0x81, 0x26, 0x7F, 0x76, 0xA7, 0x2A, 0x4C, 0xC2, 0x17, 0xDD, 0x84, 0x22,
    0x33, 0xB4, 0xBB, 0x97, 0x93, 0xE9, 0x30, 0x2F, 0x46, 0xD9, 0x13, 0x3D, 0xF1, 0x35, 0xD2, 0xD3,
    0xA2, 0xDB, 0xBA, 0x15, 0xB5, 0x61, 0xAA, 0xBE, 0x2E, 0x38, 0x63, 0x58, 0xEC, 0xB7, 0x0A, 0xF9,
    0x72, 0xCF, 0xD5, 0xD1, 0xF0, 0x91, 0x5C, 0xA1, 0x96, 0xE6, 0xF3, 0x3E, 0x43, 0xF2, 0x4A, 0x50,
    0xC0, 0x92, 0x9C, 0x1C, 0xF4, 0x42, 0x31, 0xE2, 0xBD, 0xFA, 0xD8, 0xC9, 0xC6, 0xC3, 0x53, 0xA8,
    0xAF, 0x0B, 0x44, 0x5D, 0xC1, 0x24, 0x4F, 0x73, 0xC8, 0x11, 0x94, 0x7C, 0x5A, 0xF6, 0x8D, 0x6C,
    0x54, 0x77, 0x68, 0xAD, 0x52, 0x95, 0x03, 0xDE, 0x1E, 0x19, 0xB1, 0x5B, 0x6B, 0xB3, 0x28, 0x56,
    0x79, 0x1A, 0x3C, 0x7D, 0x57, 0x60, 0x34, 0x27, 0x9B, 0x21, 0x69, 0x88, 0xFF, 0xD4, 0xA3, 0xA5,
    0x3A, 0xAE, 0xA9, 0xB8, 0x0E, 0x3B, 0x08, 0xBC, 0x51, 0xF7, 0x49, 0xC4, 0x02, 0xF5, 0x64, 0xB0,
    0x0D, 0xA4, 0x9D, 0xCD, 0x99, 0x6F, 0x4E, 0x48, 0x82, 0xF8, 0x67, 0xAB, 0xA6, 0xE4, 0x78, 0x18,
    0xEA, 0xEF, 0x25, 0x65, 0x36, 0xB6, 0x6E, 0xB2, 0x04, 0xD0, 0xEB, 0x7A, 0x1D, 0xD6, 0xC7, 0xE5,
    0xDC, 0x8C, 0xED, 0xE8, 0x45, 0x62, 0xE1, 0x5F, 0x16, 0x00, 0x05, 0x37, 0x89, 0x8B, 0x87, 0x39,
};

const char KroZCacheManKey::s_CharSet[33] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

namespace {
constexpr uint32_t kSeed = 0x2E33D850u;
constexpr uint32_t kZeroReplacement = 0xCCCCCCCCu;
constexpr int kTextLength = 13;
// The engine's numeric tolerance for "this double is an integer".
constexpr double kAllowance = 1e-10;

uint32_t Round(uint32_t x)
{
    const uint32_t rotated = (x << 15) | (x >> 17);
    return rotated ^ (x & 0x7FFFu);
}

int CharIndex(char c)
{
    const char* hit = c != '\0' ? std::strchr(KroZCacheManKey::s_CharSet, c) : nullptr;
    return hit != nullptr ? static_cast<int>(hit - KroZCacheManKey::s_CharSet) : -1;
}

int32_t ClampToInt32(double v)
{
    if (!(v >= -2147483648.0))
        return INT32_MIN;
    if (v > 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}
}

void KroZCacheManKey32::Append(unsigned short v)
{
    if (m_Key == 0)
        m_Key = kSeed;
    const uint32_t b = m_Key;
    uint32_t d = Round(Round(~Round(b)));
    if (d == 0)
        d = kZeroReplacement;
    for (int extra = 0; extra < 2 && ((d >> 16) == 0 || (d >> 16) == (b >> 16)); ++extra)
        d = Round(d);
    m_Key = d ^ v;
}

KroZCacheManKey& KroZCacheManKey::operator=(const KroZCacheManKey& other)
{
    m_Low.m_Key = other.m_Low.m_Key;
    m_High.m_Key = other.m_High.m_Key;
    return *this;
}

void KroZCacheManKey::Append16(unsigned short v)
{
    m_Low.Append(v);
    const unsigned hi = KroZCacheManKey32::m_LUT[v >> 8];
    const unsigned lo = KroZCacheManKey32::m_LUT[v & 0xFFu];
    m_High.Append(static_cast<unsigned short>(hi * 256u + lo));
}

void KroZCacheManKey::Append(unsigned int w)
{
    Append16(static_cast<unsigned short>(w & 0xFFFFu));
    Append16(static_cast<unsigned short>(w >> 16));
}

void KroZCacheManKey::SetINT64(unsigned long long v)
{
    Append(static_cast<unsigned int>(v & 0xFFFFFFFFu));
    Append(static_cast<unsigned int>(v >> 32));
}

void KroZCacheManKey::SetBoolean(unsigned char b) { Append16(b != 0 ? 1 : 0); }

void KroZCacheManKey::SetFLT64(double x)
{
    const int32_t r = ClampToInt32(std::floor(x + 0.5));
    const double d = r;
    const double tol = std::fabs(x * kAllowance);
    if (x - tol <= d && d <= x + tol) {
        Append(static_cast<unsigned int>(r));
        return;
    }
    int e = 0;
    const double m = std::frexp(x, &e);
    Append(static_cast<unsigned int>(ClampToInt32(std::floor(m * 1000000.0 + 1e-10))));
    Append(static_cast<unsigned int>(e));
}

void KroZCacheManKey::SetNonLinear(const KroZColorNonlinear& n)
{
    if (!n.IsActive())
        return;
    for (const KroZCnvPolyLine& curve : n.m_Curve)
        SetPolyLine(curve);
}

void KroZCacheManKey::Set(unsigned int a, double x, double y)
{
    Append(a);
    SetFLT64(x);
    SetFLT64(y);
}

void KroZCacheManKey::SetRect(const _KROZRECT& r)
{
    Append(static_cast<unsigned int>(r.left));
    Append(static_cast<unsigned int>(r.top));
    Append(static_cast<unsigned int>(r.right));
    Append(static_cast<unsigned int>(r.bottom));
}

void KroZCacheManKey::SetSize(const _KROZPOINT& p)
{
    Append(static_cast<unsigned int>(p.x));
    Append(static_cast<unsigned int>(p.y));
}

KroZCacheManKey& KroZCacheManKey::operator+=(const KroZCacheManKey& k)
{
    // Read first: k may be this key.
    const uint32_t low = k.m_Low.m_Key;
    const uint32_t high = k.m_High.m_Key;
    Append(low);
    Append(high);
    return *this;
}

int KroZCacheManKey::SetKeyNoString(const char* text)
{
    if (text == nullptr)
        return -1;
    uint64_t n = 0;
    for (int i = 0; i < kTextLength; ++i) {
        const int index = CharIndex(text[i]);
        if (index < 0)
            return -1;
        n = (n << 5) | static_cast<uint64_t>(index);
    }
    m_Low.m_Key = static_cast<uint32_t>(n);
    m_High.m_Key = static_cast<uint32_t>(n >> 32);
    return 0;
}

void KroZCacheManKey::GetKeyText(char (&text)[14]) const
{
    const uint64_t n = GetValue();
    for (int p = 0; p < kTextLength; ++p)
        text[p] = s_CharSet[(n >> (5 * (kTextLength - 1 - p))) & 31u];
    text[kTextLength] = '\0';
}

KroZString KroZCacheManKey::GetKeyNoString() const
{
    char text[14];
    GetKeyText(text);
    return KroZString(text);
}

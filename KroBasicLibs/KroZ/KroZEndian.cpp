#include "KroZEndian.h"

namespace {
// Reads or writes `count` bytes, most significant first when bigEndian.
uint32_t Read(const void* p, int count, bool bigEndian)
{
    const auto* b = static_cast<const unsigned char*>(p);
    uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | b[bigEndian ? i : count - 1 - i];
    return v;
}

void Write(void* p, uint32_t value, int count, bool bigEndian)
{
    auto* b = static_cast<unsigned char*>(p);
    for (int i = 0; i < count; ++i) {
        const int shift = 8 * (bigEndian ? count - 1 - i : i);
        b[i] = static_cast<unsigned char>(value >> shift);
    }
}
}

uint16_t KroZEndian::GetWORD(const void* p) const { return static_cast<uint16_t>(Read(p, 2, m_bBigEndian != 0)); }
uint32_t KroZEndian::GetDWORD(const void* p) const { return Read(p, 4, m_bBigEndian != 0); }
void KroZEndian::Set(void* p, unsigned int value) const { Write(p, value, 4, m_bBigEndian != 0); }
void KroZEndian::Set(void* p, unsigned short value) const { Write(p, value, 2, m_bBigEndian != 0); }

uint16_t KroZEndianBig::GetWORD(const void* p) { return static_cast<uint16_t>(Read(p, 2, true)); }
uint32_t KroZEndianBig::GetDWORD(const void* p) { return Read(p, 4, true); }
void KroZEndianBig::Set(void* p, unsigned int value) { Write(p, value, 4, true); }
void KroZEndianBig::Set(void* p, unsigned short value) { Write(p, value, 2, true); }

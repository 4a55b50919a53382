#include "KroZCRC32.h"

#include <cstddef>
#include <cstring>
#include <mutex>

uint64_t KroZCRC32::m_crcTable[256];

namespace {
constexpr uint32_t kReflectedPolynomial = 0xEDB88320u;

uint64_t Crc(const unsigned char* data, size_t length)
{
    static std::once_flag once;
    std::call_once(once, KroZCRC32::crcGen);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ static_cast<uint32_t>(KroZCRC32::m_crcTable[(crc ^ data[i]) & 0xFFu]);
    return crc ^ 0xFFFFFFFFu;
}
}

void KroZCRC32::crcGen()
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? kReflectedPolynomial ^ (c >> 1) : c >> 1;
        m_crcTable[n] = c;
    }
}

uint64_t KroZCRC32::CalcCRC32(const unsigned char* data, int length)
{
    if (data == nullptr || length <= 0)
        return 0;
    return Crc(data, static_cast<size_t>(length));
}

uint64_t KroZCRC32::CalcCRC32(const char* text)
{
    if (text == nullptr)
        return 0;
    return Crc(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

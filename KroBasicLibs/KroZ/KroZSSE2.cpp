#include "KroZSSE2.h"

#include <cstring>

__m128i KroZSSE2::m_zero;
__m128i KroZSSE2::m_x32u0x00000001;
__m128i KroZSSE2::m_x32u0x00000002;
__m128i KroZSSE2::m_x32uINT16UMAX;
__m128i KroZSSE2::m_x32uINT32UMAX;
__m128i KroZSSE2::m_mask0010;
__m128i KroZSSE2::m_mask0011;
__m128i KroZSSE2::m_mask0101;
__m128i KroZSSE2::m_mask1010;
__m128i KroZSSE2::m_00000000_00000000_00000000_00008000;
__m128i KroZSSE2::m_00000000_00000000_00000000_0000FFFF;
__m128i KroZSSE2::m_00000000_00000000_0000FFFF_00000000;
__m128i KroZSSE2::m_00000000_0000FFFF_00000000_00000000;
__m128i KroZSSE2::m_00000000_0000FFFF_0000FFFF_0000FFFF;
__m128i KroZSSE2::m_0000FFFF_0000FFFF_0000FFFF_0000FFFF;

namespace {

struct Constant {
    __m128i* target;
    uint32_t lanes[4];  // lane 0 first, as they lie in memory
};

constexpr uint32_t kOnes = 0xFFFFFFFFu;

const Constant kConstants[] = {
    {&KroZSSE2::m_zero, {0, 0, 0, 0}},
    {&KroZSSE2::m_x32u0x00000001, {1, 1, 1, 1}},
    {&KroZSSE2::m_x32u0x00000002, {2, 2, 2, 2}},
    {&KroZSSE2::m_x32uINT16UMAX, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    {&KroZSSE2::m_x32uINT32UMAX, {kOnes, kOnes, kOnes, kOnes}},
    {&KroZSSE2::m_mask0010, {0, kOnes, 0, 0}},
    {&KroZSSE2::m_mask0011, {kOnes, kOnes, 0, 0}},
    {&KroZSSE2::m_mask0101, {kOnes, 0, kOnes, 0}},
    {&KroZSSE2::m_mask1010, {0, kOnes, 0, kOnes}},
    {&KroZSSE2::m_00000000_00000000_00000000_00008000, {0x8000, 0, 0, 0}},
    {&KroZSSE2::m_00000000_00000000_00000000_0000FFFF, {0xFFFF, 0, 0, 0}},
    {&KroZSSE2::m_00000000_00000000_0000FFFF_00000000, {0, 0xFFFF, 0, 0}},
    {&KroZSSE2::m_00000000_0000FFFF_00000000_00000000, {0, 0, 0xFFFF, 0}},
    {&KroZSSE2::m_00000000_0000FFFF_0000FFFF_0000FFFF, {0xFFFF, 0xFFFF, 0xFFFF, 0}},
    {&KroZSSE2::m_0000FFFF_0000FFFF_0000FFFF_0000FFFF, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
};

}  // namespace

int16_t KroZSSE2::Init()
{
    for (const Constant& c : kConstants)
        std::memcpy(c.target, c.lanes, sizeof c.lanes);
    return 0;
}

KroZString KroZSSE2::FormatStringXMM(const __m128i& value, const char* pFormat)
{
    uint16_t lanes[8];
    std::memcpy(lanes, &value, sizeof lanes);
    KroZString text;
    const char* format = pFormat != nullptr ? pFormat : "|%04x|%04x|%04x|%04x|%04x|%04x|%04x|%04x|";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    text.Format(format, unsigned{lanes[7]}, unsigned{lanes[6]}, unsigned{lanes[5]}, unsigned{lanes[4]},
                unsigned{lanes[3]}, unsigned{lanes[2]}, unsigned{lanes[1]}, unsigned{lanes[0]});
#pragma GCC diagnostic pop
    return text;
}

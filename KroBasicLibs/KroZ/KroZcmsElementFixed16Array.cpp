#include "KroZcmsElementFixed16Array.h"

#include "KroZcmsValueS15Fixed16.h"
#include "KroZcmsValueU16Fixed16.h"

#include <cstring>

using Fixed16Array = KroZcmsProfile::KroZcmsElementFixed16Array;

Fixed16Array::KroZcmsElementFixed16Array(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size >= kHeaderBytes) {
        Adopt(pData, size);
        m_nCount = (size - kHeaderBytes) / 4;
    }
}

uint8_t const* Fixed16Array::ptr(uint32_t index) const
{
    return index < m_nCount ? At(kHeaderBytes + 4 * uint64_t{index}, 4) : nullptr;
}

// The entry's word as stored, big-endian bytes and all; 0 out of range.
uint32_t Fixed16Array::Stored(uint32_t index) const
{
    uint32_t stored = 0;
    if (index < m_nCount) {
        ReadBytes(kHeaderBytes + 4 * uint64_t{index}, &stored, sizeof stored);
    }
    return stored;
}

bool Fixed16Array::DumpTo(KroZString& text) const
{
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        uint32_t const count = GetNum();
        out.Add("count:%d", static_cast<int>(count));
        for (uint32_t i = 0; i < count; ++i) {
            out.Add("\r\n%3d:%f", static_cast<int>(i), Get(i));
        }
    });
}

double KroZcmsProfile::KroZcmsElementS15Fixed16Array::Get(uint32_t index) const
{
    return KroZcmsValueS15Fixed16::ToFLT64(Stored(index));
}

double KroZcmsProfile::KroZcmsElementU16Fixed16Array::Get(uint32_t index) const
{
    return KroZcmsValueU16Fixed16::ToFLT64(Stored(index));
}

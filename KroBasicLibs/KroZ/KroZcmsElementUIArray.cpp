#include "KroZcmsElementUIArray.h"

#include <algorithm>
#include <cstring>

using UI8Array = KroZcmsProfile::KroZcmsElementUI8Array;
using UI16Array = KroZcmsProfile::KroZcmsElementUI16Array;
using UI32Array = KroZcmsProfile::KroZcmsElementUI32Array;

namespace {

// "n elems", then the entries four to a line, each written by entry(out, index).
template <class Entry>
void DumpFourToALine(KroZcmsDumpText& out, uint32_t count, std::size_t entryBytes, Entry&& entry)
{
    out.Reserve(16 + entryBytes * count);
    out.Add("%d elems", static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i) {
        if (i % 4 == 0) {
            out.Append("\r\n", 2);
        }
        entry(out, i);
    }
}

} // namespace

UI8Array::KroZcmsElementUI8Array(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size >= kHeaderBytes) {
        Adopt(pData, size);
        m_nCount = size - kHeaderBytes;
    }
}

uint8_t UI8Array::Get(uint32_t index) const
{
    return index < m_nCount ? ReadU8(kHeaderBytes + uint64_t{index}) : 0;
}

bool UI8Array::DumpTo(KroZString& text) const
{
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Reserve(16 + 4 * static_cast<std::size_t>(m_nCount));
        out.Add("%d elems", static_cast<int>(m_nCount));
        for (uint32_t i = 0; i < m_nCount; ++i) {
            if (i % 16 == 0) {
                out.Add("\r\n%08lX :", static_cast<unsigned long>(i));
            }
            out.Add(" %02X", static_cast<unsigned>(Get(i)));
        }
    });
}

UI16Array::KroZcmsElementUI16Array(uint8_t* pData, uint32_t size)
{
    _attach(pData, size);
}

void UI16Array::_attach(uint8_t* pData, uint32_t size)
{
    if (Data() == nullptr && pData != nullptr && size >= kHeaderBytes) {
        Adopt(pData, size);
        m_nCount = (size - kHeaderBytes) / 2;
    }
}

uint16_t UI16Array::Get(uint32_t index) const
{
    return index < m_nCount ? ReadU16(kHeaderBytes + 2 * uint64_t{index}) : 0;
}

bool UI16Array::Set(uint32_t index, uint16_t value)
{
    if (index >= m_nCount) {
        return false;
    }
    WriteU16(kHeaderBytes + 2 * uint64_t{index}, value);
    return true;
}

uint32_t UI16Array::SetNum(uint32_t count)
{
    if (count == m_nCount) {
        return count;
    }
    uint64_t const size = kHeaderBytes + 2 * uint64_t{count};
    if (size > UINT32_MAX) {
        return m_nCount;
    }
    uint8_t* const block = KroZNewArrayNoThrow<uint8_t>(size);
    if (block == nullptr) {
        return m_nCount;
    }
    uint32_t oldSize = 0;
    uint8_t* const old = Detach(&oldSize);
    if (old != nullptr) {
        std::memcpy(block, old, std::min<uint64_t>(size, oldSize));
        delete[] old;
    }
    Adopt(block, static_cast<uint32_t>(size));
    if (old == nullptr) {
        SetTagType(icSigUInt16ArrayType);
    }
    m_nCount = count;
    return count;
}

bool UI16Array::DumpTo(KroZString& text) const
{
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        DumpFourToALine(out, m_nCount, 11, [&](KroZcmsDumpText& line, uint32_t i) {
            line.Add("%3d:%04X ", static_cast<int>(i), static_cast<unsigned>(Get(i)));
        });
    });
}

UI32Array::KroZcmsElementUI32Array(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size >= kHeaderBytes + 4) {
        Adopt(pData, size);
        m_nCount = (size - kHeaderBytes) / 4;
    }
}

uint32_t UI32Array::Get(uint32_t index) const
{
    return index < m_nCount ? ReadU32(kHeaderBytes + 4 * uint64_t{index}) : 0;
}

bool UI32Array::DumpTo(KroZString& text) const
{
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        DumpFourToALine(out, m_nCount, 15, [&](KroZcmsDumpText& line, uint32_t i) {
            line.Add("%3d:%08lX ", static_cast<int>(i), static_cast<unsigned long>(Get(i)));
        });
    });
}

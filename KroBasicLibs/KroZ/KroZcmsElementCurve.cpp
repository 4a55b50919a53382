#include "KroZcmsElementCurve.h"

#include "KroZcmsValueGamma.h"
#include "KroZcmsValueU8Fixed8.h"

#include <cstring>

using Curve = KroZcmsProfile::KroZcmsElementCurve;

namespace {

constexpr uint32_t kEntriesOffset = 12;

} // namespace

Curve::KroZcmsElementCurve(uint8_t* pData, uint32_t size)
{
    if (pData == nullptr) {
        AllocBlank(kEntriesOffset, icSigCurveType);
        return;
    }
    if (size < kEntriesOffset) {
        return;
    }
    Adopt(pData, size);
    uint32_t const count = ReadU32(8);
    if (uint64_t{kEntriesOffset} + 2 * uint64_t{count} != size) {
        Detach();  // the block stays the caller's
        return;
    }
    m_nCount = count;
}

uint16_t Curve::Get(uint32_t index) const
{
    return index < m_nCount ? ReadU16(kEntriesOffset + 2 * uint64_t{index}) : 0;
}

void Curve::Set(uint32_t index, uint16_t value)
{
    if (index < m_nCount) {
        WriteU16(kEntriesOffset + 2 * uint64_t{index}, value);
    }
}

void Curve::SetNum(uint32_t count)
{
    uint64_t const size = kEntriesOffset + 2 * uint64_t{count};
    if (size > UINT32_MAX) {
        return;
    }
    uint8_t* const block = KroZNewArrayNoThrow<uint8_t>(size);
    if (block == nullptr) {
        return;
    }
    Adopt(block, static_cast<uint32_t>(size));
    SetTagType(icSigCurveType);
    WriteU32(8, count);
    m_nCount = count;
}

void Curve::SetGammaValue(double gamma)
{
    if (m_nCount != 1) {
        SetNum(1);
    }
    if (m_nCount == 1) {
        uint16_t const stored = KroZcmsValueU8Fixed8::FromFLT64(gamma);
        WriteBytes(kEntriesOffset, &stored, sizeof stored);
    }
}

double Curve::GetGammaValue() const
{
    uint16_t stored = 0;
    ReadBytes(kEntriesOffset, &stored, sizeof stored);
    return KroZcmsValueU8Fixed8::ToFLT64(stored);
}

KroZcmsValueGamma* Curve::GetGammaTbl(uint32_t entries) const
{
    KroZcmsValueGamma* const table = KroZNewNoThrow<KroZcmsValueGamma>();
    if (table == nullptr) {
        return nullptr;
    }
    bool built;
    if (m_nCount == 0) {
        built = table->BuildSimpleGamma();
    } else if (m_nCount == 1) {
        built = table->BuildGamma(entries, GetGammaValue());
    } else {
        built = table->AllocGammaTbl(m_nCount);
        for (uint32_t i = 0; built && i < m_nCount; ++i) {
            table->SetValue(i, Get(i));
        }
    }
    if (!built) {
        delete table;
        return nullptr;
    }
    return table;
}

bool Curve::operator==(Curve const& other) const
{
    if (m_nCount != other.m_nCount) {
        return false;
    }
    for (uint32_t i = 0; i < m_nCount; ++i) {
        if (Get(i) != other.Get(i)) {
            return false;
        }
    }
    return true;
}

bool Curve::DumpTo(KroZString& text) const
{
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Add("total:%d", static_cast<int>(m_nCount));
        if (m_nCount == 1) {
            out.Add("\r\nGamma=%1.5f\r\n", GetGammaValue());
            return;
        }
        if (m_nCount > 1) {
            out.Reserve(16 + 6 * static_cast<std::size_t>(m_nCount) * 2);
        }
        for (uint32_t i = 0; m_nCount > 1 && i < m_nCount; ++i) {
            if (i % 5 == 0) {
                out.Add("\r\n[%5d]:", static_cast<int>(i));
            }
            out.Add(" %5d", static_cast<int>(Get(i)));
        }
    });
}

#include "KroZcmsElementLut.h"

#include <cstring>

using Lut = KroZcmsProfile::KroZcmsElementLut;
using Lut8 = KroZcmsProfile::KroZcmsElementLut8;
using Lut16 = KroZcmsProfile::KroZcmsElementLut16;

namespace {

constexpr uint64_t kNone = UINT64_MAX;

// a x b, saturating at kNone.
uint64_t Times(uint64_t a, uint64_t b)
{
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kNone : product;
}

uint64_t Plus(uint64_t a, uint64_t b)
{
    uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? kNone : sum;
}

} // namespace

void Lut::calcCounts()
{
    if (Data() == nullptr) {
        m_nInputElemCount = m_nClutElemCount = m_nOutputElemCount = 0;
        m_nInputs = m_nOutputs = m_nGrid = m_nInputEntries = m_nOutputEntries = 0;
        return;
    }
    m_nInputs = _InputChannel();
    m_nOutputs = _OutputChannel();
    m_nGrid = ClutNum();
    m_nInputEntries = _InputEntry();
    m_nOutputEntries = _OutputEntry();
    m_nInputElemCount = Times(m_nInputEntries, m_nInputs);
    m_nOutputElemCount = Times(m_nOutputEntries, m_nOutputs);
    uint64_t clut = m_nOutputs;
    for (uint32_t i = 0; i < m_nInputs; ++i) {
        clut = Times(clut, m_nGrid);
    }
    m_nClutElemCount = clut;
}

uint64_t Lut::_ClutPoint(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const
{
    uint64_t const g = m_nGrid;
    uint64_t const point = Plus(Times(Plus(Times(Plus(Times(a, g), b), g), c), m_nOutputs), d);
    return Plus(m_nInputElemCount, point);
}

uint16_t Lut::ValueAt(uint64_t index) const
{
    // No block reaches 2^33 bytes, so a larger index (kNone among them) reads nothing.
    if (index >= uint64_t{1} << 33) {
        return 0;
    }
    uint64_t const offset = m_nTableOffset + index * m_nValueBytes;
    return m_nValueBytes == 1 ? ReadU8(offset) : ReadU16(offset);
}

uint64_t Lut::InputIndex(uint32_t channel, uint32_t entry) const
{
    if (channel >= m_nInputs || entry >= m_nInputEntries) {
        return kNone;
    }
    return uint64_t{entry} + uint64_t{channel} * m_nInputEntries;
}

uint64_t Lut::ClutIndex(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const
{
    uint32_t const g = m_nGrid;
    if (a >= g || b >= g || c >= g || d >= m_nOutputs) {
        return kNone;
    }
    // Indices below the grid size (at most 255) cannot overflow.
    uint64_t const point = m_nInputElemCount + d + uint64_t{m_nOutputs} * (c + uint64_t{g} * (b + uint64_t{a} * g));
    // Fewer than three inputs: a point of the three-index grid may lie past the CLUT.
    return point < Plus(m_nInputElemCount, m_nClutElemCount) ? point : kNone;
}

uint64_t Lut::OutputIndex(uint32_t channel, uint32_t entry) const
{
    if (channel >= m_nOutputs || entry >= m_nOutputEntries) {
        return kNone;
    }
    return Plus(Plus(m_nInputElemCount, m_nClutElemCount), uint64_t{entry} + uint64_t{channel} * m_nOutputEntries);
}

double Lut::MatrixAt(uint32_t row, uint32_t column) const
{
    if (row > 2 || column > 2) {
        return 0.0;
    }
    uint32_t stored = 0;
    ReadBytes(12 + 4 * (3 * row + column), &stored, sizeof stored);
    return KroZcmsValueS15Fixed16::ToFLT64(stored);
}

void Lut::e_matrix(double matrix[9]) const
{
    for (uint32_t column = 0; column < 3; ++column) {
        for (uint32_t row = 0; row < 3; ++row) {
            matrix[3 * column + row] = e(row, column);
        }
    }
}

bool Lut::TablesFit() const
{
    uint64_t const values = Plus(Plus(m_nInputElemCount, m_nClutElemCount), m_nOutputElemCount);
    return Data() != nullptr && Inside(m_nTableOffset, Times(values, m_nValueBytes));
}

bool Lut::DumpTo(KroZString& text) const
{
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Add("channels:i=%d o=%d\r\nentries :i=%d o=%d c=%d\r\n--- matrix ---\r\n"
                "%f %f %f\r\n%f %f %f\r\n%f %f %f\r\n",
                static_cast<int>(InputChannel()), static_cast<int>(OutputChannel()),
                static_cast<int>(InputEntry()), static_cast<int>(OutputEntry()), static_cast<int>(ClutNum()),
                e(0, 0), e(0, 1), e(0, 2), e(1, 0), e(1, 1), e(1, 2), e(2, 0), e(2, 1), e(2, 2));
    });
}

bool Lut::DumpDetail(KroZString& text) const
{
    text.Empty();
    if (!TablesFit()) {
        return false;
    }
    uint32_t const inputs = InputChannel();
    uint32_t const outputs = OutputChannel();
    uint64_t const g = ClutNum();
    // The grid is walked over three indices; with fewer inputs only the points that exist.
    uint64_t points = 1;
    for (uint32_t i = 0; i < 3 && i < inputs; ++i) {
        points *= g;
    }
    if (inputs == 0 || outputs == 0) {
        points = 0;
    }
    KroZcmsDumpText out;
    bool const built = KroZTryAllocate([&] {
        out.Reserve(static_cast<std::size_t>(8 * m_nInputElemCount + 14 * points * outputs + 8 * m_nOutputElemCount +
                                             8 * (InputEntry() + OutputEntry()) + 16 * points + 128));
        out.Add("--- Input Table ---");
        for (uint32_t entry = 0; entry < InputEntry(); ++entry) {
            out.Add("\r\n%5d :", static_cast<int>(entry));
            for (uint32_t channel = 0; channel < inputs; ++channel) {
                out.Add(" %5d", static_cast<int>(InputTableOf(channel, entry)));
            }
        }
        out.Add("\r\n--- CLUT:Color LookUp Table ---");
        for (uint64_t p = 0; p < points; ++p) {
            auto const a = static_cast<uint32_t>(p / (g * g));
            auto const b = static_cast<uint32_t>(p / g % g);
            auto const c = static_cast<uint32_t>(p % g);
            if (c == 0) {
                out.Add("\r\n[%5d,%5d]", static_cast<int>(a), static_cast<int>(b));
            }
            out.Add("\r\n%5d :", static_cast<int>(c));
            for (uint32_t d = 0; d < outputs; ++d) {
                uint16_t const value = CLUTof(a, b, c, d);
                out.Add(" %5d[%04X]", static_cast<int>(value), static_cast<unsigned>(value));
            }
        }
        out.Add("\r\n--- Output Table ---");
        for (uint32_t entry = 0; entry < OutputEntry(); ++entry) {
            out.Add("\r\n%5d :", static_cast<int>(entry));
            for (uint32_t channel = 0; channel < outputs; ++channel) {
                out.Add(" %5d", static_cast<int>(OutputTableOf(channel, entry)));
            }
        }
    });
    return built && KroZTryAllocate([&] { text = out.c_str(); });
}

void Lut::AdoptTables(uint8_t* pData, uint32_t size, uint32_t minimum)
{
    if (pData != nullptr && size > minimum) {
        Adopt(pData, size);
        calcCounts();
    }
}

Lut8::KroZcmsElementLut8(uint8_t* pData, uint32_t size) : KroZcmsElementLut(48, 1)
{
    AdoptTables(pData, size, 50);
}

uint16_t Lut8::CLUTof(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const
{
    return static_cast<uint16_t>(ValueAt(ClutIndex(a, b, c, d)) << 8);
}

Lut16::KroZcmsElementLut16(uint8_t* pData, uint32_t size) : KroZcmsElementLut(52, 2)
{
    AdoptTables(pData, size, 53);
}

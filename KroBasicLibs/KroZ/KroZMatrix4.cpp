#include "KroZMatrix4.h"

#include "KroZNumberText.h"

#include <string>

namespace {

constexpr const char* kDefaultFormat =
    "| %8.3f %8.3f %8.3f %8.3f |\n| %8.3f %8.3f %8.3f %8.3f |\n"
    "| %8.3f %8.3f %8.3f %8.3f |\n| %8.3f %8.3f %8.3f %8.3f |\n";

constexpr KroZMatrix4 MakeUnit()
{
    KroZMatrix4 m;
    for (int i = 0; i < 4; ++i)
        m.m_Columns[i].v[i] = 1.0;
    return m;
}

double Det3(const KroZMatrix4& m, int skipRow, int skipColumn)
{
    int rows[3], columns[3];
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != skipRow)
            rows[r++] = i;
        if (i != skipColumn)
            columns[c++] = i;
    }
    const auto a = [&](int r, int c) { return m.At(rows[r], columns[c]); };
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1))
         - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0))
         + a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

} // namespace

constinit const KroZMatrix4 KroZMatrix4::m_zero{};
constinit const KroZMatrix4 KroZMatrix4::m_unit{MakeUnit()};

double KroZMatrix4::Det() const
{
    double det = 0.0;
    for (int c = 0; c < 4; ++c) {
        const double term = At(0, c) * Det3(*this, 0, c);
        det += (c % 2 == 0) ? term : -term;
    }
    return det;
}

void KroZMatrix4::SolveInternal(_KROZVECTOR4* x, const _KROZVECTOR4& b, const double& det) const
{
    for (int j = 0; j < 4; ++j) {
        KroZMatrix4 aj = *this;
        aj.m_Columns[j] = b;
        x->v[j] = aj.Det() / det;
    }
}

int KroZMatrix4::FormatStr(void* buffer, size_t size, const void* format) const
{
    const char* fmt = format ? static_cast<const char*>(format) : kDefaultFormat;
    const int length = KroZNumberText::CopyOut(KroZNumberText::RowsText<4>(*this, fmt), buffer, size);
    return KroZNumberText::IsDoubleFormat(fmt, 16) ? length : -1;
}

KroZString KroZMatrix4::FormatString(const void* format) const
{
    const char* fmt = format ? static_cast<const char*>(format) : kDefaultFormat;
    return KroZString(KroZNumberText::RowsText<4>(*this, fmt).c_str());
}

#pragma once
// The engine's 4x4 matrix of doubles, stored as four column vectors like KroZMatrix3.

#include "KroZString.h"

#include <cstddef>
#include <cstdint>

struct _KROZVECTOR4 {
    double v[4];
};

class KroZMatrix4 {
public:
    constexpr KroZMatrix4() : m_Columns{} {}

    static const KroZMatrix4 m_zero;
    static const KroZMatrix4 m_unit;

    double& At(int row, int column) { return m_Columns[column].v[row]; }
    double At(int row, int column) const { return m_Columns[column].v[row]; }

    // Determinant by cofactor expansion.
    double Det() const;
    // Solves this * x = b by Cramer's rule with the caller's determinant of this matrix; the
    // caller has checked it is not 0.
    void SolveInternal(_KROZVECTOR4* x, const _KROZVECTOR4& b, const double& det) const;

    // As KroZMatrix3::FormatStr with sixteen values, four lines.
    int FormatStr(void* buffer, size_t size, const void* format = nullptr) const;
    KroZString FormatString(const void* format = nullptr) const;

    _KROZVECTOR4 m_Columns[4];
};

#pragma once
// The engine's 3x3 matrix of doubles, stored as three column vectors: element (r, c) is component
// r of stored vector c, and a matrix multiplies a column vector from the left.

#include "KroZString.h"
#include "KroZVector2.h"

#include <cstddef>
#include <cstdint>

struct _KROZVECTOR3 {
    double v[3];
};

struct _KROZMATRIX3 {
    _KROZVECTOR3 v[3];
};

class KroZVector3 : public _KROZVECTOR3 {
public:
    constexpr KroZVector3() : _KROZVECTOR3{{0.0, 0.0, 0.0}} {}
    constexpr KroZVector3(double a, double b, double c) : _KROZVECTOR3{{a, b, c}} {}
    constexpr KroZVector3(const _KROZVECTOR3& o) : _KROZVECTOR3(o) {}

    KroZVector3 operator+(const _KROZVECTOR3& b) const { return {v[0] + b.v[0], v[1] + b.v[1], v[2] + b.v[2]}; }
    KroZVector3 operator-(const _KROZVECTOR3& b) const { return {v[0] - b.v[0], v[1] - b.v[1], v[2] - b.v[2]}; }
    KroZVector3 operator*(double s) const { return {v[0] * s, v[1] * s, v[2] * s}; }
    double Dot(const _KROZVECTOR3& b) const { return v[0] * b.v[0] + v[1] * b.v[1] + v[2] * b.v[2]; }
    KroZVector3 Cross(const _KROZVECTOR3& b) const
    {
        return {v[1] * b.v[2] - v[2] * b.v[1], v[2] * b.v[0] - v[0] * b.v[2], v[0] * b.v[1] - v[1] * b.v[0]};
    }
    double Length() const;
    // |this - b| <= |this| * KroZMath::m_allowance: relative to this vector, so not symmetric,
    // and the zero vector equals only itself.
    bool IsSameAllowance(const _KROZVECTOR3& b) const;
};

class KroZMatrix3 : public _KROZMATRIX3 {
public:
    constexpr KroZMatrix3() : _KROZMATRIX3{} {}
    constexpr KroZMatrix3(const _KROZMATRIX3& m) : _KROZMATRIX3(m) {}

    static const KroZMatrix3 m_zero;
    static const KroZMatrix3 m_unit;

    double& At(int row, int column) { return v[column].v[row]; }
    double At(int row, int column) const { return v[column].v[row]; }

    KroZMatrix3 operator*(const _KROZMATRIX3& b) const;
    KroZMatrix3 Mul(const _KROZMATRIX3& b) const { return *this * b; }
    // this * x for a column vector x.
    KroZVector3 operator*(const _KROZVECTOR3& x) const;
    double Det() const;

    // Inverse; KROZ_ERR_SINGULAR (out untouched) when the determinant is exactly 0.
    int16_t Rev(_KROZMATRIX3* out) const;
    // As Rev, but refuses a determinant of magnitude at most KroZMath::m_allowance.
    int16_t RevAllowance(_KROZMATRIX3* out) const;
    // Each stored vector within its own length times the tolerance of the other's.
    bool IsSameAllowance(const _KROZMATRIX3& b) const;

    // Saturation matrix: the plain mean of the three channels is kept; 1 is the identity, 0
    // replaces each channel by the mean; a negative s is taken as 0.
    int16_t MakeUpSaturation(double s);
    // out = Rz(az) * Ry(ay) * Rx(ax); an angle within the tolerance contributes nothing.
    static void MakeUpRotationMatrix(_KROZMATRIX3* out, double ax, double ay, double az);
    // White-balance ratio (R/G, B/G) of device 1 against device 2 for a white point, both given as
    // device-to-XYZ matrices.
    static int16_t CalcWBAdjustXYZ(_KROZVECTOR2* out, const _KROZMATRIX3& m1, const _KROZMATRIX3& m2,
                                   const _KROZVECTOR2& white);
    // The same for device-to-linear-sRGB matrices: both are carried to XYZ through the colour
    // subsystem's linear sRGB to XYZ matrix. -1 while no such matrix is registered.
    static int16_t CalcWBAdjustsRGB(_KROZVECTOR2* out, const _KROZMATRIX3& m1, const _KROZMATRIX3& m2,
                                    const _KROZVECTOR2& white);
    // Where CalcWBAdjustsRGB gets the linear sRGB to XYZ matrix (called with 0: not normalised).
    // The colour subsystem registers its own at start-up; returns the previous source.
    using SRGB2XYZSource = _KROZMATRIX3 (*)(unsigned char normalised);
    static SRGB2XYZSource SetsRGB2XYZSource(SRGB2XYZSource source);
    // The matrix for a white point, interpolated with inverse squared-distance weights from count
    // matrices, matrix i belonging to white point i.
    int16_t MakeUpColorMatchingMatrix(const _KROZVECTOR2& white, const _KROZMATRIX3* matrices,
                                      const _KROZVECTOR2* points, int count);

    // The matrix row by row with format (default three lines of "| %8.3f %8.3f %8.3f |") into a
    // buffer of size bytes; the character count, or -1 when the format does not print exactly
    // nine doubles.
    int FormatStr(void* buffer, size_t size, const void* format = nullptr) const;
    // The same text as an engine string; empty when the format is refused.
    KroZString FormatString(const void* format = nullptr) const;
};

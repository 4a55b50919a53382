#pragma once
// Maps points of one plane onto another through a 3x3 homogeneous matrix set from four point
// correspondences (affine for parallelograms, projective otherwise), keeps the reverse matrix, a
// zoom applied after the forward mapping, and a fixed-point form of the reverse mapping for use
// per pixel.
//
// Here stored vector i of a KroZMatrix3 is read as row i: a point (x, y) is the row vector
// (x, y, 1) multiplied by the matrix on its right, so rows 0 and 1 weigh x and y, row 2 holds the
// constant terms and column 2 gives the homogeneous divisor. That is exactly KroZMatrix3's column
// product applied to the column vector; the arithmetic on the stored elements is the same.

#include "KroZMatrix3.h"
#include "KroZVector2.h"

#include <cstdint>

class KroZAffin {
public:
    KroZAffin();

    // Forward mapping with the zoom, and the reverse; points pass unchanged while the mapping is
    // the identity.
    _KROZVECTOR2 Convert(const _KROZVECTOR2& p) const;
    _KROZVECTOR2 Rconvert(const _KROZVECTOR2& p) const;

    // Maps the four source corners onto the four destination corners. KROZ_ERR_SINGULAR when a
    // matrix cannot be built; the mapping is then off.
    int16_t SetMapping(const KroZVector2* src, const KroZVector2* dst);
    // Maps a quadrilateral onto an axis-aligned rectangle about its centre.
    int16_t SetMapping(const KroZVector2* box);
    int16_t SetZoom(double zoom);
    // Recomputes the fixed-point reverse mapping from the reverse matrix and 1 / zoom. A caller
    // with destination offsets |dx|, |dy| <= 32768 forms q = c02 dx + c12 dy + low32(k22) in 32
    // bits and the 16.16 source coordinates ((c00 dx + c10 dy) 65536 + k20) / q and
    // ((c01 dx + c11 dy) 65536 + k21) / q in 64 bits, with c = m_nIntCoef and k = m_llIntConst.
    int16_t CalcIntegerConvert();

    // The matrix that maps the four source points onto the four destination points, unnormalised.
    static int16_t CalcMatrix(KroZMatrix3* result, const KroZVector2* src, const KroZVector2* dst);
    // Whether the corners form a convex quadrilateral in order.
    static bool IsValidBox(const KroZVector2* corners);
    // Unit normal of the plane spanned by the forward matrix's first two rows, their third
    // components scaled by scale.
    KroZVector3 GetHosenVector(double scale) const;

    KroZMatrix3 m_Matrix;    // forward
    KroZMatrix3 m_RMatrix;   // reverse: destination to source
    double m_dZoom = 1.0;
    double m_dRZoom = 1.0;
    uint8_t m_bConvert = 0;
    int32_t m_nIntCoef[6] = {};      // r00, r01, r02, r10, r11, r12
    int64_t m_llIntConst[3] = {};    // r20, r21, r22
};

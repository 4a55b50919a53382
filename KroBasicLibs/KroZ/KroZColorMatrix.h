#pragma once
// Estimates the 3x3 matrix that carries measured colours onto target colours: an evolutionary
// search, seeded with every exact three-pair solution, for the matrix whose weighted mean colour
// difference over all pairs is smallest. Every candidate can be held to a normalisation of its
// column sums throughout.
//
// Matrices act on row vectors: output j = sum over i of input i * M[i][j], M[i][j] stored as
// v[i].v[j]. The column sums are therefore the output for a neutral input.
//
// One thread uses an estimator at a time; it has no lock. Each search draws from the estimator's
// own generator, reseeded with 0 when the search starts, so searches are repeatable whatever
// other threads draw.

#include <cstdint>
#include <random>
#include <vector>

#include "KroZMatrix3.h"
#include "KroZVector2.h"

struct _KROZCOLORMATRIX_COLORS {
    _KROZVECTOR3 measured;
    _KROZVECTOR3 target;
    double weight;
};

struct _KROZCOLORMATRIX_CELL {
    _KROZMATRIX3 matrix;
    double score;
};

class KroZColorMatrix {
public:
    enum _ESTIMATE_METHOD : int32_t {
        EM_RGB = 0,
        EM_HUEDIFF = 1,
        EM_EQUAL_ENERGY = 2,
        EM_CIE_UV = 3,
        EM_CIE_LUV = 4,
        EM_CIE_LUV_LCH = 5,
        EM_CIE_LAB = 6,
        EM_CIE_LAB_LCH = 7,
    };
    enum _CALC_METHOD : int32_t {
        CM_NONE = 0,
        CM_KEEP_NEUTRAL = 1,   // each column scaled to the mean column sum
        CM_UNIT_GAIN = 2,      // the whole matrix divided by the mean column sum
        CM_UNIT_COLUMNS = 3,   // every column sums to 1
    };
    // Largest value of the search's generator.
    static constexpr double kRandomMax = 2147483647.0;

    KroZColorMatrix();
    KroZColorMatrix(const KroZColorMatrix& other) = default;
    virtual KroZColorMatrix& operator=(const KroZColorMatrix& other);
    virtual ~KroZColorMatrix() = default;
    // A heap copy owned by the caller; null when memory runs out.
    KroZColorMatrix* Dup() const;

    // "EstimateMethod=RGB" and so on; "EstimateMethod=Unknown" for other values.
    static const char* GetEstimateMethodName(int32_t method);

    void SetEstimateMethod(_ESTIMATE_METHOD method, const double* weights);
    _ESTIMATE_METHOD GetEstimateMethod(double* weights) const;
    void SetCalcMethod(_CALC_METHOD method);
    _CALC_METHOD GetCalcMethod() const { return m_CalcMethod; }
    // -1, nothing changed, for a level that is not positive.
    int16_t SetClippingLevel(double level);
    double GetClippingLevel() const { return m_ClippingLevel; }
    void SetIdenCnt(int32_t count);
    int32_t GetIdenCnt() const { return m_IdenCnt; }
    void SetFactTH(double fact);
    double GetFactTH() const { return m_FactTH; }
    // -1, nothing changed, below 1.
    int16_t SetAlive(int32_t alive);
    int32_t GetAlive() const { return m_Alive; }
    int32_t GetLastImprovement() const { return m_LastImprovement; }

    // -1 when the copy cannot be made, including a count below 1.
    int16_t SetColorMatching(const _KROZCOLORMATRIX_COLORS* pairs, int32_t count);
    int16_t GetColorMatching(_KROZCOLORMATRIX_COLORS* out) const;
    int32_t GetColorMatchingCount() const { return static_cast<int32_t>(m_Colors.size()); }

    // Methods 0 and 1 unsquared; other methods give 0.
    double CalcColorDiff(const _KROZVECTOR3& a, const _KROZVECTOR3& b) const;
    // The squared difference by the estimate method; white XYZ and matrix to XYZ serve methods
    // 3 to 7 (a missing one measures 0 there).
    virtual double CalcColorDiff2(const _KROZVECTOR3& a, const _KROZVECTOR3& b, const _KROZVECTOR3* whiteXYZ,
                                  const _KROZMATRIX3* toXYZ) const;
    // Weighted mean difference of the pairs transformed by the matrix and clipped; NaN for none.
    double EstimateMatrix(const _KROZMATRIX3& matrix, const _KROZCOLORMATRIX_COLORS* pairs, int32_t count,
                          const _KROZVECTOR3* whiteXYZ, const _KROZMATRIX3* toXYZ) const;

    int16_t CalcOneMatrix(_KROZMATRIX3* out, const _KROZCOLORMATRIX_COLORS& p1, const _KROZCOLORMATRIX_COLORS& p2,
                          const _KROZCOLORMATRIX_COLORS& p3) const;
    static int16_t NormalizeMatrix(_KROZMATRIX3* out, const _KROZMATRIX3& in, int32_t calcMethod);
    // The element-wise mean, normalised; out untouched on failure.
    int16_t CombineMatrix(_KROZMATRIX3* out, const _KROZMATRIX3& m1, const _KROZMATRIX3& m2) const;
    // Moves every element by its column's amplitude times a draw of the search's generator.
    void TotsuzenHeniMatrix(_KROZMATRIX3* m) const;

    // The search; stores the result and its score.
    int16_t CalcMatrix(const _KROZVECTOR3* whiteXYZ, const _KROZMATRIX3* toXYZ) const;
    // The result (searching first when needed), composed with a conversion into an RGB space when
    // a matrix to XYZ is given.
    int16_t GetColorMatrix(_KROZMATRIX3* out, double* error, const _KROZVECTOR3* whiteXYZ, const _KROZMATRIX3* toXYZ,
                           const _KROZVECTOR2* primaries, const _KROZVECTOR2* white);

private:
    void Changed() { m_bComputed = 0; }

    _ESTIMATE_METHOD m_EstimateMethod = EM_RGB;
    double m_EstimateWeight[3];
    std::vector<_KROZCOLORMATRIX_COLORS> m_Colors;
    _CALC_METHOD m_CalcMethod = CM_UNIT_COLUMNS;
    double m_ClippingLevel = 255.0;
    double m_FactTH = 0.004;
    int32_t m_IdenCnt = 20000;
    int32_t m_Alive = 7;
    int32_t m_TimeLimit = -1;
    mutable KroZMatrix3 m_ResultMatrix;
    mutable double m_ResultScore = 0.0;
    unsigned char m_bComputed = 0;
    mutable int32_t m_LastImprovement = 0;
    // The search's own generator: 31-bit draws, reseeded with 0 by every search.
    mutable std::mt19937 m_Random;
};

#pragma once
// The engine's numeric functions: the shared tolerance, saturating rounding, the error function
// and its inverse, the normal distribution and normally distributed random numbers.

#include <cstdint>

enum : int16_t {
    KROZ_ERR_DOMAIN = -10007,           // argument outside a function's domain
    KROZ_ERR_SINGULAR = -10101,         // singular matrix or degenerate geometry
    KROZ_ERR_PAIRS_TOO_MANY = -10204,   // the caller's pair buffer is too small
};

class KroZMath {
public:
    KroZMath() = delete;

    // Tolerance for comparisons with zero and for equality; each caller says whether it uses it
    // absolutely (|v| <= m_allowance) or relatively (|a - b| <= |a| * m_allowance).
    static constexpr double m_allowance = 1e-10;

    // floor(x + 0.5), saturated to the 32-bit range; NaN gives INT32_MIN.
    static int32_t CnvINT32S(double x);
    // x saturated to the 32-bit range after truncation toward zero; NaN gives INT32_MIN.
    // Callers round first (floor, ceil) and use this only to stay inside the range.
    static int32_t SaturateINT32S(double x);

    static int16_t SinCos(double t, double* sinOut, double* cosOut);

    // x^y. For x in [0, 1] the value is interpolated on a 512-sample table of the exponent, the
    // tables of the eight exponents used last being kept; x outside [0, 1], or a call meeting the
    // tables in use by another thread, gets the exact power instead. No caller ever waits.
    // Built on the fast polyline lookups, and defined with them.
    static double PowHS(const double& x, const double& y);
    // Whether a table for exponent y is kept; false also while another thread uses the tables.
    static bool HasPowTable(const double& y);

    static double Erf(double x, int* terms = nullptr);
    static int16_t ErfInv(double* out, double z, int* terms = nullptr);

    static double NormalDistribution(const double& x, const double& mean, const double& sigma);
    static double Cdf(const double& x, const double& mean, const double& sigma);
    static int16_t CdfInv(double* out, const double& p, const double& mean, const double& sigma);
    static int16_t SolveNormalDistribution(double* meanOut, double* sigmaOut, const double& x1,
                                           const double& p1, const double& x2, const double& p2);

    // Half-width of the ellipse with semi-axes a and b at height y; 1 when written, 0 outside.
    static int IntersectOval(double* out, double a, double b, double y);

    static int GetND12RandINT32S(int lo, int hi);
    static double GetNDBMRandFLT64(double mean, double sigma);
    static int GetNDBMRandINT32S(double mean, double sigma);
    static double GetNDCIRandFLT64(double mean, double sigma);
    static int GetNDCIRandINT32S(double mean, double sigma);
};

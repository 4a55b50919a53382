#pragma once
// The develop colour profile: the whole colour conversion of one develop as a chain of optional
// stages, each a flag (the stage differs from identity) and its value:
//   front half   first-transform offset and matrix, front gamma and reverse tone, front matrix,
//                nonlinear curves;
//   linear stage per-channel gains and a colour matrix (combined into one matrix);
//   after half   after matrix, tone curve, after tone, after gamma, second after-nonlinear set,
//                average-luminance tone, hue-preserving colour limit, output reduction.
// Colour vectors are (blue, green, red); a matrix M acts on row vectors, output j = sum over i of
// input i * M[i][j], with M[i][j] stored as v[i].v[j].
//
// From the settings the profile builds, on first use, 16-bit look-up tables and 1024-based
// integer matrices (the conversion cache) and converts pixel lines through them. Owners write the
// colour-limit members, the oversampling rate, the output maximum and the final-dither flag
// directly and call DisposeCache afterwards.
//
// Threads: settings are changed by one thread while nobody converts. m_Lock guards the cache:
// builds and DisposeCache take it; conversions check m_bCacheValid (released after the tables are
// complete) and read the tables without the lock, building them first when the flag is clear.
// Copies never share tables.
//
// Sources: KroZColorProfile.cpp (settings), KroZColorProfileConvert.cpp (reference conversions,
// cache, key), KroZColorProfileTemplate.cpp (pixel lines), KroZColorProfileText.cpp (text form).

#include "KroZBuffer.h"
#include "KroZCacheManKey.h"
#include "KroZCnvPolyLine.h"
#include "KroZColorNonlinear.h"
#include "KroZMatrix3.h"
#include "KroZPixel.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"

#include <atomic>
#include <cstdint>

class KroZProgress;
class KroZStorage;

// Nine fixed-point coefficients (1024 = one), column by column: out[3j + i] weighs input i for
// output j. The middle element of each column absorbs the rounding, so each column sums to its
// rounded sum and a neutral stays neutral.
void MakeUpIntegerMatrix(int* out, const _KROZMATRIX3& m);

class KroZColorProfile {
public:
    KroZColorProfile();
    // Every setting; tables, key and lock are the copy's own.
    KroZColorProfile(const KroZColorProfile& other);
    KroZColorProfile& operator=(const KroZColorProfile& other);
    ~KroZColorProfile();

    void Init();

    // Linear stage.
    KROZSTATUS SetLinear(const _KROZMATRIX3* matrix, const double* ratioR, const double* ratioB, const double* green);
    KROZSTATUS GetLinear(_KROZMATRIX3* matrix, double* ratioR, double* ratioB, double* green) const;
    KROZSTATUS ResetLinear();
    KROZSTATUS SetLinearColorBalance(double red, double green, double blue, double scale, unsigned char bNormalize);
    KROZSTATUS SetLinearWhiteBalance(double ratioR, double ratioB);
    KROZSTATUS SetLinearExposureBias(double ev);
    KROZSTATUS SetLinearHueRotate(double degrees);
    KROZSTATUS SetLinearSaturation(double saturation);
    // Weights (B, G, R), default (1, 6, 3): every output is the weighted luminance.
    KROZSTATUS SetLinearMono(const _KROZVECTOR3* weights = nullptr);
    // Mono, then output j scaled by 3 * tint j / tint sum; tint default (56, 146, 230).
    KROZSTATUS SetLinearSepia(const _KROZVECTOR3* weights = nullptr, const _KROZVECTOR3* tint = nullptr);
    void CalcConvertMatrix();

    // Nonlinear sets: copied, their scale taken from the environment (the after tone: unit
    // scale); null resets.
    KROZSTATUS SetNonLinear(const KroZColorNonlinear* set);
    KROZSTATUS SetAfterNonLinear0(const KroZColorNonlinear* set);
    KROZSTATUS SetAfterTone(const KroZColorNonlinear* set);
    KROZSTATUS SetAfterNonLinear1(const KroZColorNonlinear* set);
    KROZSTATUS ResetNonLinear() { return SetNonLinear(nullptr); }
    KROZSTATUS ResetAfterNonLinear0() { return SetAfterNonLinear0(nullptr); }
    KROZSTATUS ResetAfterTone() { return SetAfterTone(nullptr); }
    KROZSTATUS ResetAfterNonLinear1() { return SetAfterNonLinear1(nullptr); }
    KROZSTATUS GetNonLinear(KroZColorNonlinear* set) const;
    KROZSTATUS GetAfterNonLinear0(KroZColorNonlinear* set) const;
    KROZSTATUS GetAfterTone(KroZColorNonlinear* set) const;
    KROZSTATUS GetAfterNonLinear1(KroZColorNonlinear* set) const;

    // Tone and gamma.
    KROZSTATUS SetTone(const KroZCnvPolyLine* tone);
    KROZSTATUS ResetTone() { return SetTone(nullptr); }
    KROZSTATUS SetAvgTone(const KroZCnvPolyLine* tone);
    KROZSTATUS ResetAvgTone() { return SetAvgTone(nullptr); }
    KROZSTATUS SetGamma(double gamma);
    // -1 (nothing changes) below 0 or not a number; within the allowance of 1 stores exactly 1.
    KROZSTATUS SetAfterGamma(double value);
    KROZSTATUS ResetAfterGamma();
    double GetAfterGamma() const { return m_AfterGamma; }
    KROZSTATUS SetPointxMax(double x);
    KROZSTATUS SetEnvironment(double gamma, double pointxMax, const KroZCnvPolyLine* tone, double rangePercent,
                              double redMult, double blueMult, double commonMult);

    // Matrices; null stores the unit matrix.
    KROZSTATUS SetFrontMatrix(const _KROZMATRIX3* matrix);
    KROZSTATUS SetAfterMatrix(const _KROZMATRIX3* matrix);
    KROZSTATUS ResetFrontMatrix() { return SetFrontMatrix(nullptr); }
    KROZSTATUS ResetAfterMatrix() { return SetAfterMatrix(nullptr); }
    KroZMatrix3 GetFrontMatrix() const { return m_FrontMatrix; }
    KroZMatrix3 GetAfterMatrix() const { return m_AfterMatrix; }
    // One matrix given: the other becomes its inverse (-10101, nothing changed, when singular).
    KROZSTATUS SetFrontAfterMatrix(const _KROZMATRIX3* front, const _KROZMATRIX3* after);
    // Null matrix: unit; null offset: zero. The offset is a fraction of the table size.
    KROZSTATUS SetFirstTransform(const _KROZMATRIX3* matrix, const _KROZVECTOR3* offset);
    KROZSTATUS ResetFirstTransform() { return SetFirstTransform(nullptr, nullptr); }
    KROZSTATUS SetFinalMatrix(const _KROZMATRIX3* matrix);

    // Releases the N-entry tables and clears the cache-valid flag, under the lock.
    void DisposeCache() const;
    // A copy whose linear stage is other's combined matrix followed by this one's, unit gains.
    KroZColorProfile operator+(const KroZColorProfile& other) const;

    // Reference conversions in doubles, on the point-x maximum's scale.
    _KROZVECTOR3 ConvertFrontGammaTone(const _KROZVECTOR3& v) const;
    _KROZVECTOR3 ConvertAfterGammaToneNonLinear1(const _KROZVECTOR3& v) const;
    // The whole after half, scaled to the output maximum when there is one.
    _KROZVECTOR3 ConvertAfter(const _KROZVECTOR3& v) const;
    // Per channel by bisection (32 halvings at most); tolerance relative to the target (below 0:
    // the engine allowance).
    _KROZVECTOR3 RconvertAfterGammaToneNonLinear1(const _KROZVECTOR3& target, double tolerance) const;
    KROZSTATUS RconvertAfter(const _KROZVECTOR3& target, _KROZVECTOR3* out) const;

    // 0 built or already valid, 1 cancelled, -1 failed (allocation, oversampling rate other than
    // 1 or 16, a point-x maximum or gamma that is not a positive finite number).
    KROZSTATUS MakeUpConvertCacheInternal(KroZProgress* progress, unsigned char bFromKey) const;
    KroZCacheManKey GetCacheManKey(unsigned char bWithOutput) const;
    bool IsCacheValid() const { return m_bCacheValid.load(std::memory_order_acquire) != 0; }

    // Pixel lines, converted in place; 0, or the failed build's status with the line untouched.
    // The channel-type argument only selects the instance.
    template <class PIXEL, class CH>
    KROZSTATUS ConvertFront(PIXEL* p, int count, CH) const;
    template <class PIXEL, class CH>
    KROZSTATUS ConvertFrontInternal(PIXEL* p, int count, CH, unsigned char bFrontMatrix,
                                    unsigned char bNonLinear) const;
    template <class PIXEL, class CH>
    KROZSTATUS ConvertFrontInternal(PIXEL* p, int count, CH, unsigned char bFrontMatrix, unsigned char bNonLinear,
                                    unsigned char bFirstMatrix, unsigned char bFirstOffset) const;
    template <class PIXEL, class CH>
    KROZSTATUS ConvertFrontWithoutLimitInternal(PIXEL* p, int count, CH, unsigned char bFrontMatrix,
                                                unsigned char bNonLinear) const;
    template <class PIXEL, class CH>
    KROZSTATUS ConvertFrontSignedInternal(PIXEL* p, int count, CH, unsigned char bFrontMatrix,
                                          unsigned char bNonLinear) const;
    template <class PIXEL, class CH>
    KROZSTATUS ConvertAfterInternal(PIXEL* p, int count, CH, unsigned char bAfterMatrix, int y, int x) const;
    template <class PIXEL, class CH>
    KROZSTATUS ConvertAfterWithoutLimitInternal(PIXEL* p, int count, CH, unsigned char bAfterMatrix, int y,
                                                int x) const;
    template <class PIXEL, class CH>
    KROZSTATUS ConvertAfterAvgToneInternal(PIXEL* p, int count, CH, unsigned char bAfterMatrix, int y, int x) const;

    // Oversampled, colour-limited after kernels (after matrix on): divisor 1024 / step, sub-step
    // 16 / step, final table or null. The _SSE2 forms truncate the blue and red matrix terms one
    // by one, so those outputs may differ from the plain forms by up to 2 index units.
    template <class PIXEL, class CH>
    void ConvertAfterMT_OS_HS_Sub(PIXEL* p, int count, CH, int x, int y4, int divisor, int subStep,
                                  const unsigned short* finalTbl) const;
    template <class PIXEL, class CH>
    void ConvertAfterMT_OS_Ex4_Sub(PIXEL* p, int count, CH, int x, int y4, int divisor, int subStep,
                                   const unsigned short* finalTbl) const;
    template <class PIXEL, class CH>
    void ConvertAfterMT_OS_HS_Sub_SSE2(PIXEL* p, int count, CH, int x, int y4, int divisor, int subStep,
                                       const unsigned short* finalTbl) const;
    template <class PIXEL, class CH>
    void ConvertAfterMT_OS_Ex4_Sub_SSE2(PIXEL* p, int count, CH, int x, int y4, int divisor, int subStep,
                                        const unsigned short* finalTbl) const;

    // Linear and nonlinear stages as text, and back.
    KROZSTATUS WriteToTextFile(KroZStorage* storage) const;
    KROZSTATUS ReadFromTextFile(KroZStorage* storage);

    // Builds a profile and runs every conversion beside its reference; the results are dropped.
    static void TestCode();

    // 4x4 ordered dither per channel; pixel (x, y) uses [y mod 4][x mod 4].
    static const int m_DitherTbl44[3][4][4];

    // Settings.
    KroZMatrix3 m_LinearMatrix;
    KroZVector3 m_LinearGain{1.0, 1.0, 1.0};  // B, G, R
    unsigned char m_bLinear = 0;
    KroZMatrix3 m_ConvertMatrix;  // row i = gain i * linear row i
    unsigned char m_bNonLinear = 0;
    KroZColorNonlinear m_NonLinear;
    unsigned char m_bAfterNonLinear0 = 0;
    KroZColorNonlinear m_AfterNonLinear0;
    unsigned char m_bAfterTone = 0;
    KroZColorNonlinear m_AfterTone;
    unsigned char m_bAfterGamma = 0;
    double m_AfterGamma = 1.0;
    unsigned char m_bAfterNonLinear1 = 0;
    KroZColorNonlinear m_AfterNonLinear1;
    unsigned char m_bAvgToneMode = 0;
    KroZCnvPolyLine m_AvgTone;
    double m_PointxMax = 255.0;
    double m_Gamma = 1.0;
    int m_ColorLimitLuminanceFact = -1;  // below 0: no colour limit
    int m_ColorLimitHueFact = -1;
    int m_ColorLimitHighest = 2147483647;
    unsigned char m_ColorLimitMode = 0;  // 1: LimitForHueSaveEx4
    KroZCnvPolyLine m_Tone;
    KroZCnvPolyLine m_ReverseTone;
    unsigned char m_bFrontMatrix = 0;
    KroZMatrix3 m_FrontMatrix;
    unsigned char m_bAfterMatrix = 0;
    KroZMatrix3 m_AfterMatrix;
    unsigned char m_bFirstTransform = 0;
    KroZMatrix3 m_FirstTransform;
    unsigned char m_bFirstOffset = 0;
    KroZVector3 m_FirstOffset;
    unsigned char m_bFinalMatrix = 0;
    KroZMatrix3 m_FinalMatrix;
    double m_EnvRangePercent = 100.0;
    double m_EnvRedMult = 1.0;
    double m_EnvBlueMult = 1.0;
    double m_EnvCommonMult = 1.0;
    unsigned char m_bToe = 1;
    int m_nOverSampling = 1;  // 1 or 16
    int m_nOutputMax = -1;    // 0 or less: the point-x maximum's range
    double m_AfterExponent = 1.0;
    unsigned char m_bFinalDither = 0;

    // The conversion cache, guarded by m_Lock while built or released.
    mutable std::atomic<uint8_t> m_bCacheValid{0};
    mutable KroZBuffer<unsigned short> m_FrontTbl;
    mutable KroZBuffer<unsigned short> m_NonLinearTbl[3];
    mutable int m_FrontMatrixINT[9] = {};
    mutable int m_LinearMatrixINT[9] = {};
    mutable KroZBuffer<unsigned short> m_AfterNonLinear0Tbl[3];
    mutable int m_AfterMatrixINT[9] = {};
    mutable KroZBuffer<unsigned short> m_AfterTbl[3];
    mutable KroZBuffer<unsigned short> m_AfterOSTbl[3];
    mutable int m_nStep = 1;
    mutable int m_nSubStep = 1;
    mutable KroZBuffer<unsigned short> m_FinalTbl;
    mutable KroZBuffer<_KROZPIXEL48> m_WorkBuffer;
    mutable int m_DitherThreshold[3][4][4] = {};
    mutable int m_FirstTransformINT[9] = {};
    mutable int m_FirstOffsetINT[3] = {};
    mutable int m_FinalMatrixINT[9] = {};
    mutable KroZCnvPolyLine m_ReverseAvgTone;
    mutable KroZCacheManKey m_CacheManKey;
    mutable KroZSemaphoreX m_Lock;

private:
    void CopySettings(const KroZColorProfile& other);
    void CopyEnvironment(const KroZColorProfile& other);
    KROZSTATUS SetNonLinearSet(KroZColorNonlinear& target, unsigned char& flag, const KroZColorNonlinear* set,
                               bool bUnitScale);
    void ScaleNonLinearSets(double pointxMax);
    KROZSTATUS SetMatrixStage(KroZMatrix3& target, unsigned char& flag, const _KROZMATRIX3* matrix);
    double GammaWithToe(double x, double p) const;
    KROZSTATUS BuildCache(KroZProgress* progress, unsigned char bFromKey) const;
    KROZSTATUS BuildOverSampled(KroZProgress* progress, int n) const;
    void ComputeCacheKey() const;
    void ReleaseTables() const;
    // Builds the cache when its flag is clear.
    KROZSTATUS EnsureCache() const;

    template <class PIXEL>
    void FrontLine(PIXEL* p, int count, bool bFrontMatrix, bool bNonLinear, bool bFirstMatrix,
                   bool bFirstOffset) const;
    template <class PIXEL>
    void AfterLine(PIXEL* p, int count, bool bAfterMatrix, bool bLimit, int y, int x) const;
    template <class PIXEL, bool kSSE2, bool kEx4>
    void AfterKernel(PIXEL* p, int count, int x, int y4, int divisor, int subStep,
                     const unsigned short* finalTbl) const;
    // The colour limit of the plain matrix-free and rate-1 paths on a triple, maximum given.
    void Limit(int* v, int max) const;
    // The limiter of the oversampled matrix kernels.
    void LimitOverSampled(int* v, int max, bool bEx4) const;
    // Output of one channel from an oversampled (or plain) entry value.
    unsigned short Final(int c, unsigned entry, int cell) const;
};

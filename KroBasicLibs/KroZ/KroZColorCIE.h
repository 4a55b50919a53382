#pragma once
// The engine's CIE colorimetry, one class of static operations and constant tables: chromaticity
// coordinates and lightness, colour temperature and tint, RGB colour spaces and their matrices,
// chromatic adaptation and colour-matrix tools. White balance, spectral data, raw inputs, profiles
// and the pixel converters call it directly from their own threads.
//
// Conventions: results go through the first (pointer) argument and are written only on success;
// statuses are 0, -1, or a matrix status (KROZ_ERR_SINGULAR) passed on. A double counts as zero
// within KroZMath::m_allowance. Matrices act on column vectors; chromaticities are xy (CIE 1931),
// uv (CIE 1960) or u'v' (CIE 1976, "1976" in names).
//
// Threads: every operation may run on any thread. Init builds the colour-temperature tables once
// under its own lock and publishes them with m_bInit, set last; the temperature operations read
// the tables only after seeing the flag. The fixed RGB matrices are built once on first request
// (std::call_once). CalcColorAdaptation and the D50/D65 adaptations hold their own locks.
//
// Sources: KroZColorCIE.cpp (coordinates, lightness), KroZColorCIETemperature.cpp (temperature,
// daylight, WDGF, light-source texts), KroZColorCIERGB.cpp (RGB spaces, cached matrices, sRGB
// curve), KroZColorCIEAdaptation.cpp (adaptation, matrix tools).

#include "KroZBuffer.h"
#include "KroZCnvPolyLine.h"
#include "KroZMath.h"
#include "KroZMatrix3.h"
#include "KroZPixel.h"
#include "KroZVector2.h"

#include <atomic>
#include <cstdint>

class KroZColorCIE {
public:
    enum _STANDARD_ILLUMINANT : int {
        ILLUMINANT_A = 0,
        ILLUMINANT_B = 1,
        ILLUMINANT_C = 2,
        ILLUMINANT_D50 = 3,
        ILLUMINANT_D55 = 4,
        ILLUMINANT_D65 = 5,
        ILLUMINANT_D75 = 6,
    };

    KroZColorCIE() {}
    ~KroZColorCIE() {}

    // ---- Coordinates and lightness --------------------------------------------------------
    static const _KROZVECTOR2 m_StandardIlluminantTbl[7];

    // -1 (nothing written) outside 0..6.
    static int16_t GetxyStandardIlluminant(_KROZVECTOR2* out, _STANDARD_ILLUMINANT illuminant);
    // A tristimulus value whose X + Y + Z is zero takes the chromaticity (1/3, 1/3).
    static int16_t XYZ2xy(_KROZVECTOR2* out, const _KROZVECTOR3& xyz);
    static int16_t XYZ2xyY(_KROZVECTOR3* out, const _KROZVECTOR3& xyz);
    // y = 0 is black for Y = 0 and -1 otherwise.
    static int16_t xyY2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& xyY);
    // A denominator that counts as zero gives -1 with nothing written.
    static int16_t xy2uv(_KROZVECTOR2* out, const _KROZVECTOR2& xy);
    static int16_t uv2xy(_KROZVECTOR2* out, const _KROZVECTOR2& uv);
    static int16_t xy2uv1976(_KROZVECTOR2* out, const _KROZVECTOR2& xy);
    static int16_t uv2xy1976(_KROZVECTOR2* out, const _KROZVECTOR2& uv);
    static int16_t XYZ2uvY(_KROZVECTOR3* out, const _KROZVECTOR3& xyz);
    static int16_t uvY2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& uvY);
    static int16_t XYZ2uvY1976(_KROZVECTOR3* out, const _KROZVECTOR3& xyz);
    static int16_t uvY2XYZ1976(_KROZVECTOR3* out, const _KROZVECTOR3& uvY);
    static int16_t xyY2uvY1976(_KROZVECTOR3* out, const _KROZVECTOR3& xyY);
    // L* of Y/Yn and back, with the engine's kappa 903.296295513077.
    static double CalcL(double yRatio);
    static double CalcY_Yn(double lightness);
    // Relative to a white XYZ; a white with a component that counts as zero gives -1.
    static int16_t XYZ2LAB(_KROZVECTOR3* out, const _KROZVECTOR3& xyz, const _KROZVECTOR3& white);
    static int16_t LAB2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& lab, const _KROZVECTOR3& white);
    static int16_t XYZ2LUV(_KROZVECTOR3* out, const _KROZVECTOR3& xyz, const _KROZVECTOR3& white);
    // L* at or below zero is black.
    static int16_t LUV2XYZ(_KROZVECTOR3* out, const _KROZVECTOR3& luv, const _KROZVECTOR3& white);
    // (chroma, hue) about a centre, hue in [0, 2 pi).
    static int16_t uv2ch(_KROZVECTOR2* out, const _KROZVECTOR2& uv, const _KROZVECTOR2& centre);
    static int16_t ch2uv(_KROZVECTOR2* out, const _KROZVECTOR2& ch, const _KROZVECTOR2& centre);

    // ---- Colour temperature and tint --------------------------------------------------------
    // Rows (mired, u, v, t) of the black-body locus every 10 mired from 0 to 640; the
    // isotemperature line through (u, v) has direction (1, 1/t). Ends with a negative mired.
    static const double m_BlackBodyTbl[66][4];
    static constexpr double m_BlackBodyTblMiredStep = 10.0;
    // The locus interpolated linearly in mired, and crossing point k of the isotemperature lines
    // of rows k and k + 1. Written by Init only, before m_bInit is set. They live until the
    // process ends: their storage comes from the engine allocator, which is a static itself.
    static KroZCnvPolyLine& m_Mired2u;
    static KroZCnvPolyLine& m_Mired2v;
    static KroZBuffer<_KROZVECTOR2>& m_CrossingPoint;
    static std::atomic<bool> m_bInit;

    static int16_t Kelvin2Mired(double* out, double kelvin);
    static int16_t Mired2Kelvin(double* out, double mired);
    // MD units: (mired * 0.219590162, duv * 662.3207097).
    static int16_t Mired2MD(_KROZVECTOR2* out, double mired, double duv);
    static int16_t MD2Mired(double* outMired, const _KROZVECTOR2& md, double* outDuv);
    static int16_t Kelvin2MD(_KROZVECTOR2* out, double kelvin, double duv);
    // Writes duv before it tests the mired.
    static int16_t MD2Kelvin(double* outKelvin, const _KROZVECTOR2& md, double* outDuv);
    static int16_t uv2MDUV(_KROZVECTOR2* out, const _KROZVECTOR2& uv);
    static int16_t MDUV2uv(_KROZVECTOR2* out, const _KROZVECTOR2& md);

    // Builds the locus polylines and crossing points once; any number of threads may call it. A
    // failure leaves m_bInit clear so that a later call tries again.
    static int16_t Init();
    // The point at a temperature and a signed distance from the locus (positive: green side).
    // -1 before Init and for a mired outside [0, 640].
    static int16_t Mired2uv(_KROZVECTOR2* out, double mired, double duv);
    static int16_t Kelvin2uv(_KROZVECTOR2* out, double kelvin, double duv);
    static int16_t Mired2xy(_KROZVECTOR2* out, double mired, double duv);
    static int16_t Kelvin2xy(_KROZVECTOR2* out, double kelvin, double duv);
    // Correlated temperature and distance of a point; -1 before Init and for a point no locus
    // segment accepts.
    static int16_t uv2Mired(double* outMired, const _KROZVECTOR2& uv, double* outDuv);
    static int16_t xy2Mired(double* outMired, const _KROZVECTOR2& xy, double* outDuv);
    // Both write duv before they test the mired found.
    static int16_t uv2Kelvin(double* outKelvin, const _KROZVECTOR2& uv, double* outDuv);
    static int16_t xy2Kelvin(double* outKelvin, const _KROZVECTOR2& xy, double* outDuv);
    // The CIE daylight chromaticity for 3000 to 25000 K.
    static int16_t CalcxyDaylight(_KROZVECTOR2* out, double kelvin);
    // The daylight point's distance from the black-body locus; 0 below 3000 K.
    static int16_t CalcDeltaBlackBodyDaylight(double* out, double kelvin);
    // WDGF pair (T, G) <-> uv offset (du, dv): du = w1/(T + w2) - w3, dv = (G - 1) T g.
    static int16_t CalcuvDelta2WDGF(double* outT, double* outG, const _KROZVECTOR2& delta);
    static int16_t CalcWDGF2uvDelta(_KROZVECTOR2* out, double t, double g);
    static int16_t Calcxy2WDGF(double* outT, double* outG, const _KROZVECTOR2& xy, const _KROZVECTOR2& reference);
    static int16_t CalcWDGF2xy(_KROZVECTOR2* out, const _KROZVECTOR2& reference, double t, double g);
    // A point by its temperature and distance when it lies near the locus at up to 10000 K,
    // otherwise by a daylight reference (kelvin, distance) and a WDGF pair from it, found in at
    // most count search steps. Outputs may be null.
    static int16_t Calcuv2DaylightWDGF(double* outT, double* outG, double* outKelvin, double* outDuv,
                                       const _KROZVECTOR2& uv, int count);
    static int16_t Calcxy2DaylightWDGF(double* outT, double* outG, double* outKelvin, double* outDuv,
                                       const _KROZVECTOR2& xy, int count);
    // Light-source text: "A", "B", "C", "D50".."D75" (prefix), "D:<kelvin>[K<duv>]" (daylight
    // distance unless given), or "[B:]<kelvin>[K<duv>]" (distance 0 unless given). Numbers are
    // read in the C locale; not-a-number and infinite values are refused.
    static int16_t Str2KelvinDBB(double* outKelvin, double* outDuv, const char* text);

    // ---- RGB colour spaces and matrices -----------------------------------------------------
    // Primaries R, G, B and white, all xy.
    static const _KROZVECTOR2 m_V3sRGB[3];
    static const _KROZVECTOR2 m_WPsRGB;
    static const _KROZVECTOR2 m_V3adobeRGB[3];
    static const _KROZVECTOR2 m_WPadobeRGB;
    static const _KROZVECTOR2 m_V3KRORGB[3];
    static const _KROZVECTOR2 m_WPKRORGB;

    static int16_t GetsRGB(_KROZVECTOR2* primaries, _KROZVECTOR2* white);
    static int16_t GetadobeRGB(_KROZVECTOR2* primaries, _KROZVECTOR2* white);
    static int16_t GetKRORGB(_KROZVECTOR2* primaries, _KROZVECTOR2* white);
    static KroZVector3 GetsRGBLuminanceFactor();
    static KroZVector3 GetsBGRLuminanceFactor();

    // The plain matrix maps RGB (1, 1, 1) to three times the white's xyz; normalised, the white
    // has Y = 1.
    static int16_t CalcvRGB2XYZMatrix(_KROZMATRIX3* out, const _KROZVECTOR2* primaries, const _KROZVECTOR2& white,
                                      unsigned char normalize);
    static int16_t CalcXYZ2vRGBMatrix(_KROZMATRIX3* out, const _KROZVECTOR2* primaries, const _KROZVECTOR2& white,
                                      unsigned char normalize);
    // With check set, a colour outside the primaries' triangle gives -1. A black triple takes
    // the chromaticity (1/3, 1/3).
    static int16_t rgb2xy(_KROZVECTOR2* out, const _KROZVECTOR3& rgb, const _KROZVECTOR2* primaries,
                          const _KROZVECTOR2& white, unsigned char check);
    // The RGB of the colour with X + Y + Z = 1, scaled so that the white is (1/3, 1/3, 1/3).
    static int16_t xy2rgb(_KROZVECTOR3* out, const _KROZVECTOR2& xy, const _KROZVECTOR2* primaries,
                          const _KROZVECTOR2& white, unsigned char check);
    static int16_t sRGB2xy(_KROZVECTOR2* out, const _KROZVECTOR3& rgb);
    static int16_t xy2sRGB(_KROZVECTOR3* out, const _KROZVECTOR2& xy);
    static int16_t xy2adobeRGB(_KROZVECTOR3* out, const _KROZVECTOR2& xy);
    // The xy of each column of m read as an RGB triple of the space; out holds three points.
    static int16_t rgb2vRGB(_KROZVECTOR2* out, const _KROZMATRIX3& m, const _KROZVECTOR2* primaries,
                            const _KROZVECTOR2& white);
    static int16_t sRGB2vRGB(_KROZVECTOR2* out, const _KROZMATRIX3& m);
    static int16_t Kelvin2rgb(_KROZVECTOR3* out, const _KROZVECTOR2* primaries, const _KROZVECTOR2& white,
                              double kelvin, double duv);
    static int16_t rgb2Kelvin(double* outKelvin, const _KROZVECTOR3& rgb, const _KROZVECTOR2* primaries,
                              const _KROZVECTOR2& white, double* outDuv);
    // From one RGB space to another without chromatic adaptation.
    static int16_t CalcColorMatrix(_KROZMATRIX3* out, const _KROZVECTOR2* srcPrimaries, _KROZVECTOR2 srcWhite,
                                   const _KROZVECTOR2* dstPrimaries, _KROZVECTOR2 dstWhite);

    // The fixed matrices, each built once on first request.
    static KroZMatrix3 GetsRGB2XYZ(unsigned char normalize);
    static KroZMatrix3 GetXYZ2sRGB(unsigned char normalize);
    static KroZMatrix3 GetadobeRGB2XYZ(unsigned char normalize);
    static KroZMatrix3 GetXYZ2adobeRGB(unsigned char normalize);
    static KroZMatrix3 GetKRORGB2XYZ(unsigned char normalize);
    static KroZMatrix3 GetXYZ2KRORGB(unsigned char normalize);
    static KroZMatrix3 GetsRGB2KRORGB();
    static KroZMatrix3 GetKRORGB2sRGB();
    static KroZMatrix3 GetadobeRGB2KRORGB();
    static KroZMatrix3 GetKRORGB2adobeRGB();

    // The sRGB curve with the engine's thresholds: 0.0034 on the linear value and
    // 0.0034 * 12.92 on the encoded one.
    static double ConvsRGBGamma(double v);
    static double RconvsRGBGamma(double v);
    static KroZVector3 ConvsRGBGammaV(const _KROZVECTOR3& v);
    static KroZVector3 RconvsRGBGammaV(const _KROZVECTOR3& v);
    // sRGB to XYZ scaled so that RGB (1, 1, 1) is the given white, and back.
    static KroZVector3 sRGB2XYZ(const _KROZVECTOR3& rgb, const _KROZVECTOR3& white, unsigned char encoded);
    static KroZVector3 sRGB2XYZPixel(const _KROZPIXEL32& pixel, const _KROZVECTOR3& white);
    static KroZVector3 XYZ2sRGB(const _KROZVECTOR3& xyz, const _KROZVECTOR3& white, unsigned char encode);
    static _KROZPIXEL32 XYZ2sRGBPixel(const _KROZVECTOR3& xyz, const _KROZVECTOR3& white);
    // No sRGB component below zero (within the tolerance); no upper bound.
    static bool IsInsidesRGB(const _KROZVECTOR3& xyz);

    // ---- Chromatic adaptation and colour-matrix tools ---------------------------------------
    // Bradford adaptation from srcWhite to dstWhite at the source white's luminance. The last
    // matrix is kept and reused for the same whites.
    static int16_t CalcColorAdaptation(_KROZVECTOR3* out, const _KROZVECTOR3& in, const _KROZVECTOR3& dstWhite,
                                       const _KROZVECTOR3& srcWhite);
    // Bradford between D50 and D65 (Y = 1); the matrix forms adapt each column. out may be null
    // in the vector forms.
    static int16_t XYZD50toXYZD65(_KROZVECTOR3* out, const _KROZVECTOR3& in);
    static int16_t XYZD65toXYZD50(_KROZVECTOR3* out, const _KROZVECTOR3& in);
    static int16_t XYZD50toXYZD65(_KROZMATRIX3* out, const _KROZMATRIX3& in);
    static int16_t XYZD65toXYZD50(_KROZMATRIX3* out, const _KROZMATRIX3& in);
    // N = m with each row divided by its sum; gains g and residual R so that m = R N diag(g).
    static int16_t NormalizeColorMatrix(_KROZMATRIX3* out, const _KROZMATRIX3& m, _KROZVECTOR3* outGain,
                                        _KROZMATRIX3* outResidual);
    // The XYZ matrix from what the second camera matrix and gains give to what the first gives;
    // the camera matrices hold B, G, R order.
    static int16_t CalcConversionMatrix(KroZMatrix3* out, const _KROZMATRIX3& m1, double gain1R, double gain1B,
                                        const _KROZMATRIX3& m2, double gain2R, double gain2B);
    // Solves s E0 + (1 - p) E1 = q E2 + (1 - q) E3; outCoef gets (p, 1 - p, q, 1 - q).
    static int16_t CalcCrossColorMatching(double* outCoef, double* outRatio, KroZVector3* outMix,
                                          const _KROZVECTOR3* colours);

private:
    // Crossing points Init built; the temperature operations use only these.
    static int32_t m_nCrossingPointNum;
};

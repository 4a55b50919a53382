#pragma once
// Wide pixels (16-bit or double channels) to 8-bit pixels through per-channel gamma-and-scale
// curves, an optional 3x3 matrix and a separate curve for the fourth channel.
//
// The 16-bit path reads one 65536-entry byte table per curve, built by the setters from the
// double path itself, so both give the same bytes.
//
// Conversions are const and may run on any number of threads at once; setters, copies and
// destruction must not overlap them. A converter handed to another thread goes as a Dup.

#include "KroZGammaScaleConvert.h"
#include "KroZPixel.h"

#include <cstdint>
#include <memory>

class KroZFileFormat;

class KroZColorConvert {
public:
    KroZColorConvert();
    // Deep: every curve with its own table. Throws std::bad_alloc when a copy cannot be made.
    KroZColorConvert(const KroZColorConvert& other);
    KroZColorConvert& operator=(const KroZColorConvert&) = delete;
    ~KroZColorConvert();

    // A new deep copy owned by the caller; null when memory for it or any of its tables is short.
    KroZColorConvert* Dup() const;

    // Switches the shared front curve on and sets it (65536 table entries); the curve's status.
    int16_t SetFrontGammaScale(double power, double inLow, double inHigh, double outLow, double outHigh);
    // Switches the fourth-channel curve on and sets it linear; the curve's status.
    int16_t SetScaleA(double inLow, double inHigh, double outLow, double outHigh);

    _KROZPIXEL256F ConvertTo256F(const _KROZPIXEL256F& pixel) const;
    _KROZPIXEL32 ConvertTo32(const _KROZPIXEL256F& pixel) const;
    _KROZPIXEL32 ConvertTo32(const _KROZPIXEL64& pixel) const;
    // count pixels (none for count <= 0); 0.
    int ConvertTo32(_KROZPIXEL32* dst, const _KROZPIXEL64* src, int count) const;

    // Not offered: zeros, and -1 without touching the file.
    _KROZPIXEL64 ConvertTo64(const _KROZPIXEL32& pixel) const;
    int16_t WriteTo(KroZFileFormat* file) const;
    int16_t ReadFrom(KroZFileFormat* file);

private:
    static constexpr size_t kByteTableSize = 65536;
    enum { kByteTableColour = 0, kByteTableAlpha = 1, kByteTableCount = 2 };

    // The curve of channel c (0..2) in a front or back set, null when none.
    static const KroZGammaScaleConvert* CurveOf(bool shared, const std::unique_ptr<KroZGammaScaleConvert> (&curves)[3],
                                                int c);
    static int16_t SetCurve(std::unique_ptr<KroZGammaScaleConvert>& curve, double power, double inLow, double inHigh,
                            double outLow, double outHigh);
    // One channel through ConvertTo32's last step.
    static uint8_t ToByte(double v);
    // The byte tables of the 16-bit path when the channels do not mix; otherwise none, and that
    // path converts through doubles.
    void RebuildByteTables();

    bool m_bFrontOn = false;
    bool m_bFrontShared = true;
    std::unique_ptr<KroZGammaScaleConvert> m_pFront[3];
    bool m_bBackOn = false;
    bool m_bBackShared = true;
    std::unique_ptr<KroZGammaScaleConvert> m_pBack[3];
    bool m_bAlphaOn = false;
    std::unique_ptr<KroZGammaScaleConvert> m_pAlpha;
    bool m_bMatrixOn = false;
    double m_Matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // [input channel][output channel]

    std::unique_ptr<uint8_t[]> m_pByteTables;  // kByteTableCount x kByteTableSize, or null
};

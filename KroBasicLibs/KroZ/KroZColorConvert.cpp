#include "KroZColorConvert.h"

#include "KroZStatus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
std::unique_ptr<KroZGammaScaleConvert> CopyCurve(const std::unique_ptr<KroZGammaScaleConvert>& curve)
{
    return curve != nullptr ? std::make_unique<KroZGammaScaleConvert>(*curve) : nullptr;
}

double Through(const KroZGammaScaleConvert* curve, double v) { return curve != nullptr ? curve->Convert(v) : v; }
}

KroZColorConvert::KroZColorConvert() { RebuildByteTables(); }

KroZColorConvert::KroZColorConvert(const KroZColorConvert& other)
    : m_bFrontOn(other.m_bFrontOn),
      m_bFrontShared(other.m_bFrontShared),
      m_bBackOn(other.m_bBackOn),
      m_bBackShared(other.m_bBackShared),
      m_bAlphaOn(other.m_bAlphaOn),
      m_pAlpha(CopyCurve(other.m_pAlpha)),
      m_bMatrixOn(other.m_bMatrixOn)
{
    for (int c = 0; c < 3; ++c) {
        m_pFront[c] = CopyCurve(other.m_pFront[c]);
        m_pBack[c] = CopyCurve(other.m_pBack[c]);
    }
    std::memcpy(m_Matrix, other.m_Matrix, sizeof(m_Matrix));
    if (other.m_pByteTables != nullptr) {
        m_pByteTables = std::make_unique<uint8_t[]>(kByteTableCount * kByteTableSize);
        std::memcpy(m_pByteTables.get(), other.m_pByteTables.get(), kByteTableCount * kByteTableSize);
    }
}

KroZColorConvert::~KroZColorConvert() = default;

KroZColorConvert* KroZColorConvert::Dup() const
{
    try {
        auto copy = std::make_unique<KroZColorConvert>(*this);
        const KroZGammaScaleConvert* curves[] = {copy->m_pFront[0].get(), copy->m_pFront[1].get(),
                                                 copy->m_pFront[2].get(), copy->m_pBack[0].get(),
                                                 copy->m_pBack[1].get(),  copy->m_pBack[2].get(),
                                                 copy->m_pAlpha.get()};
        for (const KroZGammaScaleConvert* curve : curves)
            if (curve != nullptr && !curve->HasTableItNeeds())
                return nullptr;
        return copy.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int16_t KroZColorConvert::SetCurve(std::unique_ptr<KroZGammaScaleConvert>& curve, double power, double inLow,
                                   double inHigh, double outLow, double outHigh)
{
    if (curve == nullptr) {
        curve.reset(new (std::nothrow) KroZGammaScaleConvert);
        if (curve == nullptr)
            return KROZ_ERR_NO_MEMORY;
    }
    return static_cast<int16_t>(curve->SetGammaScale(power, inLow, inHigh, outLow, outHigh, 65536));
}

int16_t KroZColorConvert::SetFrontGammaScale(double power, double inLow, double inHigh, double outLow, double outHigh)
{
    m_bFrontOn = true;
    m_bFrontShared = true;
    const int16_t status = SetCurve(m_pFront[0], power, inLow, inHigh, outLow, outHigh);
    RebuildByteTables();
    return status;
}

int16_t KroZColorConvert::SetScaleA(double inLow, double inHigh, double outLow, double outHigh)
{
    m_bAlphaOn = true;
    const int16_t status = SetCurve(m_pAlpha, 1.0, inLow, inHigh, outLow, outHigh);
    RebuildByteTables();
    return status;
}

const KroZGammaScaleConvert* KroZColorConvert::CurveOf(bool shared,
                                                       const std::unique_ptr<KroZGammaScaleConvert> (&curves)[3], int c)
{
    return (shared ? curves[0] : curves[c]).get();
}

_KROZPIXEL256F KroZColorConvert::ConvertTo256F(const _KROZPIXEL256F& pixel) const
{
    double v[4] = {pixel.b, pixel.g, pixel.r, pixel.a};
    if (m_bFrontOn)
        for (int c = 0; c < 3; ++c)
            v[c] = Through(CurveOf(m_bFrontShared, m_pFront, c), v[c]);
    if (m_bMatrixOn) {
        double mixed[3];
        for (int j = 0; j < 3; ++j)
            mixed[j] = v[0] * m_Matrix[0][j] + v[1] * m_Matrix[1][j] + v[2] * m_Matrix[2][j];
        std::copy(mixed, mixed + 3, v);
    }
    if (m_bBackOn)
        for (int c = 0; c < 3; ++c)
            v[c] = Through(CurveOf(m_bBackShared, m_pBack, c), v[c]);
    if (m_bAlphaOn)
        v[3] = Through(m_pAlpha.get(), v[3]);
    return {v[0], v[1], v[2], v[3]};
}

uint8_t KroZColorConvert::ToByte(double v)
{
    if (!(v > 0.0))
        return 0;  // negative or NaN
    if (v > 255.0)
        return 255;
    return static_cast<uint8_t>(v);
}

_KROZPIXEL32 KroZColorConvert::ConvertTo32(const _KROZPIXEL256F& pixel) const
{
    const _KROZPIXEL256F out = ConvertTo256F(pixel);
    return {ToByte(out.b), ToByte(out.g), ToByte(out.r), ToByte(out.a)};
}

_KROZPIXEL32 KroZColorConvert::ConvertTo32(const _KROZPIXEL64& pixel) const
{
    if (m_pByteTables != nullptr) {
        const uint8_t* colour = m_pByteTables.get() + kByteTableColour * kByteTableSize;
        const uint8_t* alpha = m_pByteTables.get() + kByteTableAlpha * kByteTableSize;
        return {colour[pixel.b], colour[pixel.g], colour[pixel.r], alpha[pixel.a]};
    }
    return ConvertTo32(_KROZPIXEL256F{static_cast<double>(pixel.b), static_cast<double>(pixel.g),
                                      static_cast<double>(pixel.r), static_cast<double>(pixel.a)});
}

int KroZColorConvert::ConvertTo32(_KROZPIXEL32* dst, const _KROZPIXEL64* src, int count) const
{
    for (int i = 0; i < count; ++i)
        dst[i] = ConvertTo32(src[i]);
    return 0;
}

void KroZColorConvert::RebuildByteTables()
{
    m_pByteTables.reset();
    const bool channelsIndependent = !m_bMatrixOn && (!m_bFrontOn || m_bFrontShared) && (!m_bBackOn || m_bBackShared);
    if (!channelsIndependent)
        return;
    m_pByteTables.reset(new (std::nothrow) uint8_t[kByteTableCount * kByteTableSize]);
    if (m_pByteTables == nullptr)
        return;  // the double path serves
    uint8_t* colour = m_pByteTables.get() + kByteTableColour * kByteTableSize;
    uint8_t* alpha = m_pByteTables.get() + kByteTableAlpha * kByteTableSize;
    for (size_t v = 0; v < kByteTableSize; ++v) {
        const double d = static_cast<double>(v);
        const _KROZPIXEL32 out = ConvertTo32(_KROZPIXEL256F{d, d, d, d});
        colour[v] = out.b;
        alpha[v] = out.a;
    }
}

_KROZPIXEL64 KroZColorConvert::ConvertTo64(const _KROZPIXEL32&) const { return {0, 0, 0, 0}; }

int16_t KroZColorConvert::WriteTo(KroZFileFormat*) const { return KROZ_ERR_FAILED; }

int16_t KroZColorConvert::ReadFrom(KroZFileFormat*) { return KROZ_ERR_FAILED; }

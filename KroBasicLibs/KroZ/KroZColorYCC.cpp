#include "KroZColorYCC.h"

#include "KroZMath.h"
#include "KroZSemaphoreX.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZColorYCC";

KroZMatrix3 FromRows(const double (&rows)[3][3])
{
    KroZMatrix3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.At(i, j) = rows[i][j];
    return m;
}

void ToFixedPoint(int32_t (&out)[3][3], const KroZMatrix3& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = KroZMath::CnvINT32S(static_cast<double>(KroZColorYCC::m_normalize) * m.At(i, j));
}

int RoundClamp(double v, int lo, int hi) { return std::clamp(KroZMath::CnvINT32S(v), lo, hi); }

} // namespace

std::atomic<bool> KroZColorYCC::m_is_init{false};
KroZMatrix3 KroZColorYCC::m_matrix_rgb2ycc;
KroZMatrix3 KroZColorYCC::m_matrix_ycc2rgb;
int32_t KroZColorYCC::m_rgb2ycc[3][3] = {};
int32_t KroZColorYCC::m_ycc2rgb[3][3] = {};

int16_t KroZColorYCC::Init()
{
    if (m_is_init.load(std::memory_order_acquire))
        return 0;
    static KroZSemaphoreX s_sem;
    KroZStBlock<KroZSemaphoreX> lock(&s_sem, __LINE__, kSourcePath);
    // A caller that waited finds the matrices set and leaves them alone while others read them.
    if (m_is_init.load(std::memory_order_relaxed))
        return 0;
    static const double kRgb2Ycc[3][3] = {
        {0.299, 0.587, 0.114},
        {-0.168736, -0.331264, 0.5},
        {0.5, -0.418688, -0.081312},
    };
    static const double kYcc2Rgb[3][3] = {
        {1.0, 0.0, 1.402},
        {1.0, -0.34414, -0.71414},
        {1.0, 1.772, 0.0},
    };
    m_matrix_rgb2ycc = FromRows(kRgb2Ycc);
    m_matrix_ycc2rgb = FromRows(kYcc2Rgb);
    ToFixedPoint(m_rgb2ycc, m_matrix_rgb2ycc);
    ToFixedPoint(m_ycc2rgb, m_matrix_ycc2rgb);
    m_is_init.store(true, std::memory_order_release);
    return 0;
}

KroZMatrix3 KroZColorYCC::CalcHueRotationMatrix(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rows[3][3] = {{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}};
    return FromRows(rows);
}

int16_t KroZColorYCC::RotateHue(const _KROZPIXEL24YCC& src, double angle, _KROZPIXEL24YCC* dst)
{
    if (dst == nullptr)
        return -1;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double cb = src.cb;
    const double cr = src.cr;
    _KROZPIXEL24YCC out;
    out.y = static_cast<uint8_t>(RoundClamp(src.y, 0, 255));
    out.cb = static_cast<int8_t>(RoundClamp(c * cb - s * cr, -128, 127));
    out.cr = static_cast<int8_t>(RoundClamp(s * cb + c * cr, -128, 127));
    *dst = out;
    return 0;
}

#include "KroZMatrix3.h"

#include "KroZMath.h"
#include "KroZNumberText.h"

#include <atomic>
#include <cmath>
#include <string>

namespace {

constexpr const char* kDefaultFormat =
    "| %8.3f %8.3f %8.3f |\n| %8.3f %8.3f %8.3f |\n| %8.3f %8.3f %8.3f |\n";

constexpr _KROZMATRIX3 kUnit{{{{1.0, 0.0, 0.0}}, {{0.0, 1.0, 0.0}}, {{0.0, 0.0, 1.0}}}};

// A 3x3 matrix given by its rows.
KroZMatrix3 FromRows(const double (&rows)[3][3])
{
    KroZMatrix3 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.At(r, c) = rows[r][c];
    return m;
}

// Solves this * X = b for X given a non-zero determinant: the adjugate over the determinant
// applied to b.
KroZMatrix3 SolveWithDet(const KroZMatrix3& a, double det, const KroZMatrix3& b)
{
    KroZMatrix3 inv;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Cofactor of element (c, r): the 2x2 minor of the rows and columns other than c, r.
            const int r0 = (c + 1) % 3, r1 = (c + 2) % 3;
            const int c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            inv.At(r, c) = (a.At(r0, c0) * a.At(r1, c1) - a.At(r0, c1) * a.At(r1, c0)) / det;
        }
    return inv * b;
}

double Distance3(const _KROZVECTOR3& a, const _KROZVECTOR3& b)
{
    return KroZVector3(a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2]).Length();
}

} // namespace

constinit const KroZMatrix3 KroZMatrix3::m_zero{};
constinit const KroZMatrix3 KroZMatrix3::m_unit{kUnit};

double KroZVector3::Length() const
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

bool KroZVector3::IsSameAllowance(const _KROZVECTOR3& b) const
{
    return Distance3(*this, b) <= Length() * KroZMath::m_allowance;
}

KroZMatrix3 KroZMatrix3::operator*(const _KROZMATRIX3& b) const
{
    const KroZMatrix3 bm(b);
    KroZMatrix3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.At(r, c) = At(r, 0) * bm.At(0, c) + At(r, 1) * bm.At(1, c) + At(r, 2) * bm.At(2, c);
    return out;
}

KroZVector3 KroZMatrix3::operator*(const _KROZVECTOR3& x) const
{
    KroZVector3 out;
    for (int r = 0; r < 3; ++r)
        out.v[r] = At(r, 0) * x.v[0] + At(r, 1) * x.v[1] + At(r, 2) * x.v[2];
    return out;
}

double KroZMatrix3::Det() const
{
    const auto a = [this](int r, int c) { return At(r, c); };
    return a(0, 0) * a(1, 1) * a(2, 2) + a(0, 2) * a(1, 0) * a(2, 1) + a(0, 1) * a(1, 2) * a(2, 0)
         - a(0, 2) * a(1, 1) * a(2, 0) - a(1, 0) * a(0, 1) * a(2, 2) - a(0, 0) * a(1, 2) * a(2, 1);
}

int16_t KroZMatrix3::Rev(_KROZMATRIX3* out) const
{
    const double det = Det();
    if (det == 0.0)
        return KROZ_ERR_SINGULAR;
    *out = SolveWithDet(*this, det, m_unit);
    return 0;
}

int16_t KroZMatrix3::RevAllowance(_KROZMATRIX3* out) const
{
    const double det = Det();
    if (std::fabs(det) <= KroZMath::m_allowance)
        return KROZ_ERR_SINGULAR;
    *out = SolveWithDet(*this, det, m_unit);
    return 0;
}

bool KroZMatrix3::IsSameAllowance(const _KROZMATRIX3& b) const
{
    for (int c = 0; c < 3; ++c)
        if (Distance3(v[c], b.v[c]) > KroZVector3(v[c]).Length() * KroZMath::m_allowance)
            return false;
    return true;
}

int16_t KroZMatrix3::MakeUpSaturation(double s)
{
    const double off = s >= 0 ? (1.0 - s) / 3.0 : 1.0 / 3.0;
    const double diag = 1.0 - 2.0 * off;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            At(r, c) = r == c ? diag : off;
    return 0;
}

void KroZMatrix3::MakeUpRotationMatrix(_KROZMATRIX3* out, double ax, double ay, double az)
{
    const double a = KroZMath::m_allowance;
    KroZMatrix3 m = m_unit;
    if (std::fabs(az) > a) {
        const double c = std::cos(az), s = std::sin(az);
        m = FromRows({{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}});
    }
    if (std::fabs(ay) > a) {
        const double c = std::cos(ay), s = std::sin(ay);
        m = m * FromRows({{c, 0.0, s}, {0.0, 1.0, 0.0}, {-s, 0.0, c}});
    }
    if (std::fabs(ax) > a) {
        const double c = std::cos(ax), s = std::sin(ax);
        m = m * FromRows({{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}});
    }
    *out = m;
}

int16_t KroZMatrix3::CalcWBAdjustXYZ(_KROZVECTOR2* out, const _KROZMATRIX3& m1, const _KROZMATRIX3& m2,
                                     const _KROZVECTOR2& white)
{
    if (!out)
        return -1;
    // The white point at luminance 100 in XYZ, which has none for y within the tolerance of 0.
    constexpr double kLuminance = 100.0;
    if (std::fabs(white.y) <= KroZMath::m_allowance)
        return -1;
    const KroZVector3 xyz(white.x * kLuminance / white.y, kLuminance,
                          (1.0 - white.x - white.y) * kLuminance / white.y);
    const KroZMatrix3 a(m1), b(m2);
    const double det1 = a.Det();
    if (det1 == 0.0)
        return KROZ_ERR_SINGULAR;
    const double det2 = b.Det();
    if (det2 == 0.0)
        return KROZ_ERR_SINGULAR;
    const KroZVector3 c1 = SolveWithDet(a, det1, m_unit) * xyz;
    const KroZVector3 c2 = SolveWithDet(b, det2, m_unit) * xyz;
    out->x = c1.v[0] * c2.v[1] / (c2.v[0] * c1.v[1]);
    out->y = c1.v[2] * c2.v[1] / (c2.v[2] * c1.v[1]);
    return 0;
}

namespace {

std::atomic<KroZMatrix3::SRGB2XYZSource> s_sRGB2XYZ{nullptr};

} // namespace

KroZMatrix3::SRGB2XYZSource KroZMatrix3::SetsRGB2XYZSource(SRGB2XYZSource source)
{
    return s_sRGB2XYZ.exchange(source);
}

int16_t KroZMatrix3::CalcWBAdjustsRGB(_KROZVECTOR2* out, const _KROZMATRIX3& m1, const _KROZMATRIX3& m2,
                                      const _KROZVECTOR2& white)
{
    if (!out)
        return -1;
    const SRGB2XYZSource source = s_sRGB2XYZ.load();
    if (!source)
        return -1;
    const KroZMatrix3 s(source(0));
    return CalcWBAdjustXYZ(out, s * m1, s * m2, white);
}

int16_t KroZMatrix3::MakeUpColorMatchingMatrix(const _KROZVECTOR2& white, const _KROZMATRIX3* matrices,
                                               const _KROZVECTOR2* points, int count)
{
    if (count < 1)
        return -1;
    if (count == 1) {
        *this = KroZMatrix3(matrices[0]);
        return 0;
    }
    double total = 0.0;
    KroZMatrix3 sum;
    for (int i = 0; i < count; ++i) {
        const double dx = points[i].x - white.x;
        const double dy = points[i].y - white.y;
        const double d2 = dx * dx + dy * dy;
        if (std::fabs(d2) <= KroZMath::m_allowance) {
            *this = KroZMatrix3(matrices[i]);
            return 0;
        }
        const double w = 1.0 / d2;
        total += w;
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                sum.v[c].v[r] += w * matrices[i].v[c].v[r];
    }
    const double scale = 1.0 / total;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            v[c].v[r] = sum.v[c].v[r] * scale;
    return 0;
}

int KroZMatrix3::FormatStr(void* buffer, size_t size, const void* format) const
{
    const char* fmt = format ? static_cast<const char*>(format) : kDefaultFormat;
    const int length = KroZNumberText::CopyOut(KroZNumberText::RowsText<3>(*this, fmt), buffer, size);
    return KroZNumberText::IsDoubleFormat(fmt, 9) ? length : -1;
}

KroZString KroZMatrix3::FormatString(const void* format) const
{
    const char* fmt = format ? static_cast<const char*>(format) : kDefaultFormat;
    return KroZString(KroZNumberText::RowsText<3>(*this, fmt).c_str());
}

#include "KroZCnvPolarPolyLine.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "KroZStatus.h"

namespace {

constexpr double kPi = std::numbers::pi;

double AngleOf(double dx, double dy, double r)
{
    return r == 0.0 ? 0.0 : std::atan2(dy, dx);
}

}  // namespace

KroZCnvPolarPolyLine::Polar KroZCnvPolarPolyLine::ToPolar(const _KROZVECTOR2& center, double x, double y,
                                                        double lightness)
{
    const double dx = x - center.x;
    const double dy = y - center.y;
    const double r = std::hypot(dx, dy);
    return {r, AngleOf(dx, dy, r), lightness};
}

void KroZCnvPolarPolyLine::SortAndWrap(Polar* src, Polar* obj, int n)
{
    for (int k = 1; k < n; ++k)
        for (int l = k + 1; l <= n; ++l)
            if (src[l].theta < src[k].theta) {
                std::swap(src[l], src[k]);
                std::swap(obj[l], obj[k]);
            }
    src[0] = src[n];
    src[0].theta -= 2.0 * kPi;
    obj[0] = obj[n];
    src[n + 1] = src[1];
    src[n + 1].theta += 2.0 * kPi;
    obj[n + 1] = obj[1];
}

int16_t KroZCnvPolarPolyLine::SetCurves(const Polar* src, const Polar* obj, int count, KroZCnvPolyLine* slope)
{
    std::vector<_KROZVECTOR2> gain, offset, light;
    try {
        gain.resize(static_cast<size_t>(count));
        offset.resize(static_cast<size_t>(count));
        light.resize(slope != nullptr ? static_cast<size_t>(count) : 0);
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    for (int i = 0; i < count; ++i) {
        double delta = obj[i].theta - src[i].theta;
        if (delta <= -kPi)
            delta += 2.0 * kPi;
        else if (delta > kPi)
            delta -= 2.0 * kPi;
        gain[i] = {src[i].theta, obj[i].r / src[i].r};
        offset[i] = {src[i].theta, delta};
        if (slope != nullptr)
            light[i] = {src[i].theta, (obj[i].lightness / src[i].lightness - 1.0) / src[i].r + 1.0};
    }
    int16_t status = m_RadiusGain.SetPoint(gain.data(), count, 1);
    if (status == KROZ_OK)
        status = m_AngleOffset.SetPoint(offset.data(), count, 1);
    if (status == KROZ_OK && slope != nullptr)
        status = slope->SetPoint(light.data(), count, 1);
    return status;
}

int16_t KroZCnvPolarPolyLine::SetPolar(const _KROZVECTOR2& center, int n, const PolarPair& pair,
                                       KroZCnvPolyLine* slope)
{
    if (n == 0) {
        m_RadiusGain.ResetPoint();
        m_AngleOffset.ResetPoint();
        if (slope != nullptr)
            slope->ResetPoint();
        m_Center = center;
        return KROZ_OK;
    }
    if (n < 0)
        return KROZ_ERR_FAILED;
    std::vector<Polar> s, o;
    try {
        s.resize(static_cast<size_t>(n) + 2);
        o.resize(static_cast<size_t>(n) + 2);
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    for (int i = 0; i < n; ++i) {
        pair(i, &s[i + 1], &o[i + 1]);
        // Neither the gain nor the slope has a value at the centre or at lightness 0.
        if (s[i + 1].r == 0.0 || (slope != nullptr && s[i + 1].lightness == 0.0))
            return KROZ_ERR_FAILED;
    }
    SortAndWrap(s.data(), o.data(), n);
    const int16_t status = SetCurves(s.data(), o.data(), n + 2, slope);
    if (status == KROZ_OK)
        m_Center = center;
    return status;
}

int16_t KroZCnvPolarPolyLine::Set(const KroZVector2& center, const KroZVector2* src, const KroZVector2* obj, int n)
{
    if (n > 0 && (src == nullptr || obj == nullptr))
        return KROZ_ERR_FAILED;
    return SetPolar(center, n, [&](int i, Polar* s, Polar* o) {
        *s = ToPolar(center, src[i].x, src[i].y, 0.0);
        *o = ToPolar(center, obj[i].x, obj[i].y, 0.0);
    }, nullptr);
}

KroZVector2 KroZCnvPolarPolyLine::Convert(const _KROZVECTOR2& p) const
{
    if (m_RadiusGain.GetPointNum() < 2)
        return p;
    const Polar polar = ToPolar(m_Center, p.x, p.y, 0.0);
    const double theta = polar.theta + m_AngleOffset.Convert(polar.theta, 0);
    const double r = m_RadiusGain.Convert(polar.theta, 0) * polar.r;
    return {m_Center.x + r * std::cos(theta), m_Center.y + r * std::sin(theta)};
}

int16_t KroZCnvPolarPolyLine25D::Set(const _KROZVECTOR2& center, const _KROZVECTOR3* src, const _KROZVECTOR3* obj,
                                     int n)
{
    if (n > 0 && (src == nullptr || obj == nullptr))
        return KROZ_ERR_FAILED;
    return SetPolar(center, n, [&](int i, Polar* s, Polar* o) {
        *s = ToPolar(center, src[i].v[0], src[i].v[1], src[i].v[2]);
        *o = ToPolar(center, obj[i].v[0], obj[i].v[1], obj[i].v[2]);
    }, &m_LightnessSlope);
}

KroZVector2 KroZCnvPolarPolyLine25D::Convert(const _KROZVECTOR2& p, double* lightnessFactor) const
{
    double factor = 1.0;
    if (m_RadiusGain.GetPointNum() >= 2) {
        const Polar polar = ToPolar(m_Center, p.x, p.y, 0.0);
        factor = 1.0 + (m_LightnessSlope.Convert(polar.theta, 0) - 1.0) * polar.r;
    }
    if (lightnessFactor != nullptr)
        *lightnessFactor = factor;
    return KroZCnvPolarPolyLine::Convert(p);
}

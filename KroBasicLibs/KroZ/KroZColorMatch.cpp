#include "KroZColorMatch.h"

#include <cmath>
#include <vector>

#include "KroZColorChart.h"
#include "KroZColorMatrix.h"
#include "KroZColorNonlinear.h"
#include "KroZColorProfile.h"
#include "KroZMath.h"
#include "KroZStatus.h"

namespace {

bool IsZero(const _KROZVECTOR3& v)
{
    return v.v[0] == 0.0 && v.v[1] == 0.0 && v.v[2] == 0.0;
}

bool IsZero(const _KROZMATRIX3& m)
{
    return IsZero(m.v[0]) && IsZero(m.v[1]) && IsZero(m.v[2]);
}

// Index of the largest (or smallest) measured green, the first of equals; skip is left out and
// only greens above 0 count when positive is set. -1 when none qualifies.
int PickByGreen(const std::vector<_KROZCOLORMATRIX_COLORS>& list, bool largest, int skip, bool positive)
{
    int best = -1;
    for (int i = 0; i < int(list.size()); ++i) {
        const double g = list[size_t(i)].measured.v[1];
        if (i == skip || (positive && !(g > 0.0)))
            continue;
        if (best < 0 || (largest ? g > list[size_t(best)].measured.v[1] : g < list[size_t(best)].measured.v[1]))
            best = i;
    }
    return best;
}

KroZColorNonlinear CurveSet(double fullScale, double percent)
{
    KroZColorNonlinear set;
    set.SetScale(percent > 0.0 ? percent : 100.0, fullScale, 1.0, 1.0, 1.0);
    return set;
}

}  // namespace

int16_t KroZColorMatch::ColorMatching(KroZColorProfile* profile, const KroZColorChart& chart,
                                      unsigned char bUseNonLinear, double fullScale, double percent,
                                      unsigned char bBlackLevelCorrect)
{
    if (profile == nullptr || m_pEstimator == nullptr || chart.m_Scans.empty())
        return KROZ_ERR_FAILED;
    std::vector<_KROZCOLORMATRIX_COLORS> neutrals, chromatic;
    try {
        for (const KroZColorPatchScan& s : chart.m_Scans) {
            if (s.m_nValid <= 0 || !(s.m_Weight > 0.0))
                continue;
            const _KROZCOLORMATRIX_COLORS pair{s.Measured(), s.m_Target, s.m_Weight};
            (s.m_bGray != 0 ? neutrals : chromatic).push_back(pair);
        }
    } catch (...) {
        return KROZ_ERR_FAILED;
    }

    // Gains from the second-brightest neutral.
    double gG = 1.0, gR = 1.0, gB = 1.0, offset = 0.0;
    int reference = -1;
    if (!neutrals.empty()) {
        const int brightest = PickByGreen(neutrals, true, -1, false);
        reference = PickByGreen(neutrals, true, brightest, true);
        if (reference < 0)
            reference = 0;
        const _KROZCOLORMATRIX_COLORS& r = neutrals[size_t(reference)];
        if (r.measured.v[0] >= 1.0 && r.measured.v[1] >= 1.0 && r.measured.v[2] >= 1.0) {
            gG = r.target.v[1] / r.measured.v[1];
            gR = (r.target.v[2] / r.measured.v[2]) / gG;
            gB = (r.target.v[0] / r.measured.v[0]) / gG;
        }
    }
    if (bBlackLevelCorrect != 0 && bUseNonLinear == 0 && reference >= 0) {
        const _KROZCOLORMATRIX_COLORS& d = neutrals[size_t(PickByGreen(neutrals, false, -1, false))];
        const _KROZCOLORMATRIX_COLORS& r = neutrals[size_t(reference)];
        const double l = (d.target.v[0] + d.target.v[1] + d.target.v[2]) / 3.0;
        const double k = (d.measured.v[0] * gB + d.measured.v[1] + d.measured.v[2] * gR) / 3.0;
        // With the darkest neutral as the reference the line through both has no slope to fit.
        if (std::fabs(k - r.measured.v[1]) > KroZMath::m_allowance * std::fabs(r.measured.v[1])) {
            gG = (l - r.target.v[1]) / (k - r.measured.v[1]);
            offset = k * gG - l;
        }
    }

    KroZColorNonlinear curves = CurveSet(fullScale, percent);
    if (bUseNonLinear != 0 && neutrals.size() >= 2) {
        std::vector<_KROZVECTOR2> points[3];
        try {
            for (auto& p : points)
                p.reserve(neutrals.size());
        } catch (...) {
            return KROZ_ERR_FAILED;
        }
        for (const auto& n : neutrals)
            for (int c = 0; c < 3; ++c)
                points[c].push_back({n.measured.v[c], n.target.v[c]});
        const int count = int(neutrals.size());
        const int16_t status =
            curves.SetPoint(points[0].data(), count, points[1].data(), count, points[2].data(), count);
        if (status != KROZ_OK)
            return status;
    }

    KroZMatrix3 matrix = KroZMatrix3::m_unit;
    if (chromatic.size() == 1 || chromatic.size() == 2)
        return KROZ_ERR_FAILED;
    if (chromatic.size() > 2) {
        const double gain[3] = {gB * gG, gG, gR * gG};
        for (auto& p : chromatic) {
            const _KROZVECTOR3 v = curves.Convert(p.measured);
            for (int c = 0; c < 3; ++c)
                p.measured.v[c] = v.v[c] * gain[c] - offset;
        }
        const _KROZVECTOR3* white =
            chart.m_bColorimetric != 0 && !IsZero(chart.m_WhitePoint) ? &chart.m_WhitePoint : nullptr;
        const _KROZMATRIX3* toXYZ = IsZero(chart.m_Matrix) ? nullptr : &chart.m_Matrix;
        int16_t status = m_pEstimator->SetColorMatching(chromatic.data(), int32_t(chromatic.size()));
        if (status == KROZ_OK)
            status = m_pEstimator->GetColorMatrix(&matrix, &m_Error, white, toXYZ,
                                                  m_bUsePrimaries != 0 ? m_Primaries : nullptr,
                                                  m_White.Length() > KroZMath::m_allowance ? &m_White : nullptr);
        if (status != KROZ_OK)
            return status;
    }

    int16_t status = profile->SetLinear(&matrix, &gR, &gB, &gG);
    if (status == KROZ_OK)
        status = profile->SetNonLinear(&curves);
    if (status == KROZ_OK && offset > KroZMath::m_allowance) {
        // Cuts the black level and stretches the rest back to full scale.
        KroZColorNonlinear cut = CurveSet(fullScale, percent);
        const _KROZVECTOR2 points[3] = {{0.0, 0.0}, {offset, 0.0}, {fullScale, fullScale}};
        status = cut.SetPoint(points, 3, points, 3, points, 3);
        if (status == KROZ_OK)
            status = profile->SetAfterNonLinear0(&cut);
    }
    return status;
}

int16_t KroZColorMatch::ColorMatching(KroZColorProfile* profile, const KroZColorChart& chart,
                                      const KroZColorChart& reference, unsigned char bUseNonLinear, double fullScale,
                                      double percent)
{
    if (chart.m_Scans.empty() || reference.m_Scans.size() < chart.m_Scans.size())
        return KROZ_ERR_FAILED;
    KroZColorChart copy;
    try {
        copy = chart;
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    for (size_t i = 0; i < copy.m_Scans.size(); ++i) {
        const KroZColorPatchScan& r = reference.m_Scans[i];
        KroZColorPatchScan& s = copy.m_Scans[i];
        if (r.m_nValid < 1) {
            s.m_Weight = 0.0;
            s.m_nValid = 0;
        } else {
            s.m_Target = r.Measured();
        }
    }
    return ColorMatching(profile, copy, bUseNonLinear, fullScale, percent, 0);
}

#pragma once
// Fits a develop colour profile to a scanned colour chart: channel gains from a neutral patch,
// optional tone curves through the neutrals, an optional black-level offset, and the colour
// matrix the estimator finds for the chromatic patches. A second form fits one chart's scan to
// another's measurements.
//
// A plain record owned by the caller, used by one thread at a time together with its estimator
// and the profile it fills.

#include <cstdint>

#include "KroZVector2.h"

class KroZColorChart;
class KroZColorMatrix;
class KroZColorProfile;

class KroZColorMatch {
public:
    // The caller's estimator with its method and weights; never null during matching.
    KroZColorMatrix* m_pEstimator = nullptr;
    // Out: the square root of the best score after a matching that fitted a matrix.
    double m_Error = 0.0;
    // Red, green and blue of the output space, used when m_bUsePrimaries is set (else sRGB).
    KroZVector2 m_Primaries[3];
    unsigned char m_bUsePrimaries = 0;
    // White of the output space; (0, 0): the chart's own white.
    KroZVector2 m_White;

    // fullScale and percent (0 or less: 100) scale the curve sets made here.
    int16_t ColorMatching(KroZColorProfile* profile, const KroZColorChart& chart, unsigned char bUseNonLinear,
                          double fullScale, double percent, unsigned char bBlackLevelCorrect);
    // The chart's scan fitted to the reference's measurements; records the reference could not
    // measure drop out.
    int16_t ColorMatching(KroZColorProfile* profile, const KroZColorChart& chart, const KroZColorChart& reference,
                          unsigned char bUseNonLinear, double fullScale, double percent);
};

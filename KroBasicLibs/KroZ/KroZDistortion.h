#pragma once
// Radial distortion models around a centre: a destination point at offset d from the centre
// takes its colour from centre + d * f(|d|^2), f being DistortionFunc of the squared distance.
// DistortionFunc is const and keeps no state, so one model may serve several threads; the
// setters run before a model is shared.

#include "KroZCnvPolyLine.h"
#include "KroZStatus.h"
#include "KroZVector2.h"

class KroZDistortion {
public:
    KroZDistortion() = default;
    virtual ~KroZDistortion() = default;

    // The base returns its argument: a plain KroZDistortion is not the identity transform (a new
    // KroZDistortion2 is).
    virtual double DistortionFunc(double rho) const;

    _KROZVECTOR2 m_Center = {0.0, 0.0};
};

// f(rho) = rho * k + c, fitted to two radial correspondences.
class KroZDistortion2 : public KroZDistortion {
public:
    double DistortionFunc(double rho) const override;

    // Fits k and c so that a point at a1's distance from the centre is scaled by |b1 - C| / |a1 - C|
    // and one at a2's distance by |b2 - C| / |a2 - C|. -1 (nothing changed, centre included) when a
    // reference point lies on the centre or both lie at the same distance.
    KROZSTATUS SetMapping(const _KROZVECTOR2& center, const _KROZVECTOR2* pair1, const _KROZVECTOR2* pair2);

    double m_k = 0.0;
    double m_c = 1.0;
};

// f given by a conversion curve of the squared distance, converted without clamping.
class KroZDistortionPolyLine : protected KroZDistortion {
public:
    using KroZDistortion::m_Center;

    double DistortionFunc(double rho) const override;
    // The curve's points and keys become the model's.
    void SetPolyLine(const KroZCnvPolyLine& curve);
    const KroZDistortion& GetDistortion() const { return *this; }

private:
    KroZCnvPolyLine m_PolyLine;
};

#pragma once
// A bend of a 2-D plane about a centre, from pairs of source and target points: as functions of
// the source angle, a radius gain and an angle offset; the 2.5-D form adds a lightness slope that
// scales a third coordinate by a factor growing linearly with the distance from the centre.
//
// Set replaces the curves; conversion only reads them (each curve keeps a relaxed search hint),
// so Set must not overlap with conversions.

#include <cstdint>
#include <functional>

#include "KroZCnvPolyLine.h"
#include "KroZMatrix3.h"
#include "KroZObjContainer.h"
#include "KroZVector2.h"

class KroZCnvPolarPolyLine : public KroZObjContents {
public:
    KroZCnvPolarPolyLine() = default;
    ~KroZCnvPolarPolyLine() override = default;

    // n = 0 empties the curves. -1 for n < 0, missing arrays, a source point at the centre or a
    // failed allocation (curves unchanged); a curve that cannot be set gives its status.
    int16_t Set(const KroZVector2& center, const KroZVector2* src, const KroZVector2* obj, int n);

    // The point bent about the centre; unchanged while the curves hold fewer than 2 points.
    KroZVector2 Convert(const _KROZVECTOR2& p) const;

    KroZVector2 m_Center;
    KroZCnvPolyLine m_RadiusGain;   // x: source angle, y: target radius / source radius
    KroZCnvPolyLine m_AngleOffset;  // x: source angle, y: target angle - source angle

protected:
    // One point in polar form about the centre, with the lightness it carries.
    struct Polar {
        double r;
        double theta;
        double lightness;
    };
    static Polar ToPolar(const _KROZVECTOR2& center, double x, double y, double lightness);
    // Sorts entries 1..n by source angle and wraps entries 0 and n+1 around by 2 pi.
    static void SortAndWrap(Polar* src, Polar* obj, int n);
    int16_t SetCurves(const Polar* src, const Polar* obj, int count, KroZCnvPolyLine* slope);
    // The whole of Set: pair(i, source, target) gives pair i in polar form; slope is the
    // lightness curve of the 2.5-D form, null in 2-D.
    using PolarPair = std::function<void(int, Polar*, Polar*)>;
    int16_t SetPolar(const _KROZVECTOR2& center, int n, const PolarPair& pair, KroZCnvPolyLine* slope);
};

class KroZCnvPolarPolyLine25D : public KroZCnvPolarPolyLine {
public:
    // As the 2-D Set with a lightness carried in v[2]; -1 also for a source lightness of 0.
    int16_t Set(const _KROZVECTOR2& center, const _KROZVECTOR3* src, const _KROZVECTOR3* obj, int n);

    // The chroma coordinates bent as in 2-D and the factor the lightness is multiplied by, which
    // at a source point is exactly target lightness / source lightness.
    KroZVector2 Convert(const _KROZVECTOR2& p, double* lightnessFactor) const;

    KroZCnvPolyLine m_LightnessSlope;  // x: source angle, y: (Lt / Ls - 1) / source radius + 1
};

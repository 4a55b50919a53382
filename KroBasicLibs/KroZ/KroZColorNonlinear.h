#pragma once
// Three per-channel correction curves (blue, green, red) that map one colour vector to another.
// The curves live in a normalised domain; the scale values map pixel values into it and back, so
// one set serves any value range once its owner has written the scale:
//   s = range percentage / 100 * common multiplier * full-scale value,
//   blue scale s * blue multiplier, green scale s, red scale s * red multiplier.
// A set is active when some curve has two points or more; a curve with fewer maps values to
// themselves.
//
// No lock: a set is read by many threads only while nobody changes it.

#include "KroZCnvPolyLine.h"
#include "KroZMatrix3.h"
#include "KroZStatus.h"
#include "KroZVector2.h"

class KroZStorage;

class KroZColorNonlinear {
public:
    KroZColorNonlinear() = default;
    KroZColorNonlinear(const KroZColorNonlinear& other);
    KroZColorNonlinear& operator=(const KroZColorNonlinear& other);
    // The curves end in reverse order: red, green, blue.
    ~KroZColorNonlinear() = default;

    // Each channel through its curve, unclamped: values beyond the end points follow the end
    // segments.
    _KROZVECTOR3 Convert(const _KROZVECTOR3& v) const;

    // Replaces the curves from point lists in pixel units. In each list the first point with the
    // largest x is pulled onto the diagonal (every y is rescaled by x/y of that point), then both
    // coordinates are divided by the channel scale. An empty list empties its curve. -1 with no
    // curve changed when a list's largest-x point has y 0 (nothing to rescale by); otherwise the
    // first failing curve's status, the curves before it keeping their new points.
    KROZSTATUS SetPoint(const _KROZVECTOR2* blue, int nBlue, const _KROZVECTOR2* green, int nGreen,
                        const _KROZVECTOR2* red, int nRed);
    // The rescaling of SetPoint on one list: x / divisor * factor and y / ymax * xmax / divisor *
    // factor.
    static void Normalize(_KROZVECTOR2* out, const _KROZVECTOR2* in, double divisor, int count, double factor);

    // This set applied after other, channel by channel; the scale values are this set's.
    KroZColorNonlinear operator*(const KroZColorNonlinear& other) const;

    bool IsActive() const;

    // Red, green and blue curves under "NonLinearR=", "NonLinearG=", "NonLinearB=". Both stop at
    // the first failing curve; curves read before it keep their new points.
    KROZSTATUS WriteToTextFile(KroZStorage* storage) const;
    KROZSTATUS ReadFromTextFile(KroZStorage* storage);

    double ScaleBlue() const { return CommonScale() * m_BlueMultiplier; }
    double ScaleGreen() const { return CommonScale(); }
    double ScaleRed() const { return CommonScale() * m_RedMultiplier; }
    // Scale of channel 0 (blue), 1 (green) or 2 (red).
    double Scale(int channel) const;
    void SetScale(double rangePercent, double fullScale, double redMultiplier, double blueMultiplier,
                  double commonMultiplier);

    KroZCnvPolyLine m_Curve[3];  // blue, green, red

    // Written directly by the owner before setting points or converting.
    double m_RangePercent = 100.0;
    double m_FullScale = 65535.0;
    double m_RedMultiplier = 1.0;
    double m_BlueMultiplier = 1.0;
    double m_CommonMultiplier = 1.0;

private:
    double CommonScale() const { return m_RangePercent / 100.0 * m_CommonMultiplier * m_FullScale; }
};

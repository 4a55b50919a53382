#pragma once
// A parametric spline that also takes exactly two control points: such a curve is the straight
// segment between them, answered here, since the natural spline needs at least three points.
// With any other number of points every query goes to KroZSpline.
//
// Like KroZSpline, a spline belongs to one owner and serves one walk at a time.

#include "KroZSpline.h"

#include <cstdint>

class KroZSpline2 : public KroZSpline {
public:
    KroZSpline2() = default;
    ~KroZSpline2() override = default;

    // Two points enter two-point mode and return 2 (step and count are not used); any other n
    // leaves it and returns the spline's result.
    int Init(int n, const double* x, const double* y, double step, int count);
    int Init(const KroZPolygon2& polygon, double step, int count);
    bool Init(int n);
    int Init2(int n, const double* x, const double* y, double step, int count);
    int Init2(const KroZPolygon2& polygon, double step, int count);

    using KroZSpline::SplineFor;
    // Two-point mode: P0 + (P1 - P0) t for t in [0, 1] (false otherwise, NaN included), with the
    // constant derivative P1 - P0.
    bool SplineFor(double t, double* x, double* y, double* dx, double* dy) const;
    bool SplineFor(double t, KroZVector2& point, double* dx, double* dy) const;

    // Two-point mode walks P0, then P1, then ends.
    bool GetFirstPoint(double* x, double* y, double* dx, double* dy) const;
    bool GetFirstPoint(KroZVector2& point, double* dx, double* dy) const;
    bool GetNextPoint(double* x, double* y, double* dx, double* dy) const;
    bool GetNextPoint(KroZVector2& point, double* dx, double* dy) const;

    // 2 in two-point mode, otherwise ceil(1 / parameter step); 0 before any Init.
    int GetPointCount() const;
    // Two-point mode: 0.0 and 1.0 for the two points, -1.0 for any other index.
    double GetControlPoint(int i) const;
    void getDelta(double* dx, double* dy) const;
    double calcTotalLength() const;
    // Frees the spline tables; the mode stays.
    void PurgeSplineData();

private:
    void EnterTwoPoint(double x0, double y0, double x1, double y1);
    void WriteEnd(double px, double py, double* x, double* y, double* dx, double* dy) const;

    uint8_t m_bTwoPoint = 0;
    double m_dX0 = 0.0;
    double m_dY0 = 0.0;
    double m_dX1 = 0.0;
    double m_dY1 = 0.0;
    mutable uint8_t m_bNextPending = 0;
};

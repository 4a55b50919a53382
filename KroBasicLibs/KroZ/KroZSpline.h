#pragma once
// A cubic spline through control points in the plane, parameterised by normalised chord length:
// open (natural end conditions) or closed (periodic). It evaluates a point and its tangent at a
// parameter t in [0, 1], walks the curve in equal parameter steps, and, for curves whose x grows
// with t, finds y for a given x (the tone-curve road).
//
// Control points that repeat their predecessor (zero-length chords) share its parameter; the
// tables are solved over the distinct knots only, so they never divide by a zero interval.
//
// A spline belongs to one owner. Evaluation is const and keeps no state; a walk moves the cursor,
// so one spline serves one walk at a time.

#include "KroZBuffer.h"
#include "KroZPolygon2.h"
#include "KroZRectW.h"
#include "KroZVector2.h"

#include <cstdint>

class KroZSpline {
public:
    KroZSpline() = default;
    KroZSpline(const KroZSpline&) = delete;
    KroZSpline& operator=(const KroZSpline&) = delete;
    virtual ~KroZSpline();

    // Frees the tables and sets the point count to 0; the kind stays, so a deleted spline must be
    // initialised again before use.
    void Delete();
    // Tables for n points (n + 1 doubles each); false for n below 3 or a failed allocation. Keeps
    // the tables when n is the current count.
    bool Init(int n);

    // Open and closed splines through n points. The result is the number of points a walk
    // returns (closed: without the final repeat of the first point), 0 when refused: a negative
    // step or count, no step with a count of 2 or less, fewer than 3 points, or a degenerate
    // control polygon (open: fewer than 2 chords of non-zero length; closed: fewer than 3).
    int Init(int n, const double* x, const double* y, double step, int count);
    int Init2(int n, const double* x, const double* y, double step, int count);
    int Init(const KroZPolygon2& polygon, double step, int count);
    int Init2(const KroZPolygon2& polygon, double step, int count);

    // Point and tangent at t in [0, 1] (closed: tangents are 0); false outside [0, 1]. Null
    // outputs are skipped.
    bool SplineFor(double t, double* x, double* y, double* dx, double* dy) const;
    bool SplineFor(double t, KroZVector2& point, double* dx, double* dy) const;
    // y of an open curve at x, for curves whose x grows with t. Outside the control x range, or
    // when the parameter search does not converge, false with the bracketing points in lower and
    // upper (when both are given) for the caller to interpolate.
    bool SplineFor(double x, double* y, double* dxdt, double* dydt, KroZVector2* lower, KroZVector2* upper) const;

    // A walk: the first point at t = 0, then one step of m_dDelta per call, ending exactly at
    // t = 1. An open walk returns exactly m_nStepNum points; a closed one m_nStepNum + 1, the last
    // being the first again. GetNextPoint right after initialisation starts at t = 0.
    bool GetFirstPoint(double* x, double* y, double* dx, double* dy) const;
    bool GetFirstPoint(KroZVector2& point, double* dx, double* dy) const;
    bool GetNextPoint(double* x, double* y, double* dx, double* dy) const;
    bool GetNextPoint(KroZVector2& point, double* dx, double* dy) const;

    // Parameter of control point i; -1.0 outside 0 .. n-1.
    double GetControlPoint(int i) const;
    // Bounding rectangle of the control points and the curve's extremes between them.
    KroZRectW GetValidRectW() const;

    // Tables over knots u and values v of the current point count (periodic: n + 1 entries,
    // v[n] = v[0]); z receives one sixth of the second derivative at each knot.
    void maketable(const double* u, const double* v, double* z);
    bool maketable3(const double* u, const double* v, double* z);
    // Chord-length parameters and the coefficient tables of the open and the closed spline;
    // false for a degenerate control polygon.
    bool maketable2(double* t, const double* x, const double* y, double* zx, double* zy);
    bool maketable4(double* t, const double* x, const double* y, double* zx, double* zy);
    // Evaluation on a natural and a periodic table; the periodic derivative is reported as 0.
    double spline(double s, const double* u, const double* v, const double* z, double* derivative) const;
    double spline3(double s, const double* u, const double* v, const double* z, double* derivative) const;
    // Parametric evaluation by kind (kind 0 gives x = y = 0).
    void spline2(double t, double* x, double* y, const double* tt, const double* px, const double* py,
                 const double* zx, const double* zy, double* dx, double* dy) const;

    // The same on the spline's own arrays: y as a function of x (m_pX, m_pY, m_pZ).
    void maketable();
    double spline(double s, double* derivative) const;
    bool maketable2();
    bool maketable4();
    void spline2(double t, double* x, double* y, double* dx, double* dy) const;

    int32_t m_nPointNum = 0;
    double* m_pH = nullptr;   // work: knot intervals
    double* m_pD = nullptr;   // work: diagonal of the system
    double* m_pW = nullptr;   // work: extra column of the cyclic system, and slopes
    double* m_pT = nullptr;   // parameter of each control point (closed: m_pT[n] = 1)
    double* m_pZX = nullptr;  // coefficients of x(t)
    double* m_pZY = nullptr;  // coefficients of y(t)
    double* m_pX = nullptr;   // control x (closed: m_pX[n] = m_pX[0])
    double* m_pY = nullptr;   // control y (the same)
    double* m_pZ = nullptr;   // coefficients of y(x)
    double m_dStep = 0.0;
    double m_dLength = 0.0;
    double m_dDelta = 0.0;
    mutable double m_dCur = 0.0;   // parameter the walk returned last
    int32_t m_nStepNum = 0;
    int32_t m_nKind = 0;           // 0 not initialised, 1 open, 2 closed

private:
    enum { kKindNone = 0, kKindOpen = 1, kKindClosed = 2 };

    // Common initialisation; fill copies the n control points into m_pX and m_pY.
    template <class Fill>
    int InitWith(int n, double step, int count, bool bClosed, Fill fill);
    int InitFromArrays(int n, const double* x, const double* y, double step, int count, bool bClosed);
    int InitFromPolygon(const KroZPolygon2& polygon, double step, int count, bool bClosed);
    // Chord parameters of nChords chords; false when fewer than minChords are non-zero or the
    // total is zero.
    bool ChordParameters(double* t, const double* x, const double* y, int nChords, int minChords);
    // Gathers the first knot of every run of equal knots among u[0 .. last] into m_pKnotIndex;
    // the number of distinct knots.
    int GatherDistinctKnots(const double* u, int last);
    // Spreads compact coefficients z[0 .. m-1] to their knots, repeats within runs taking the
    // coefficient of the run's first knot.
    void ScatterCoefficients(const double* u, double* z, int m, int last) const;
    double EvaluateAt(double s, const double* u, const double* v, const double* z, int last,
                      double* derivative) const;
    bool WalkPoint(double t, double* x, double* y, double* dx, double* dy) const;
    KroZVector2 PointAt(double t) const;
    // The kind, or none while there are no tables (after Delete).
    int Kind() const { return m_nPointNum >= 3 ? m_nKind : kKindNone; }

    KroZBuffer<double> m_Tables;        // the nine arrays, n + 1 doubles each
    KroZBuffer<int32_t> m_KnotIndex;    // distinct knots while a table is solved
    mutable int32_t m_nCurStep = -1;    // index of the point the walk returned last
};

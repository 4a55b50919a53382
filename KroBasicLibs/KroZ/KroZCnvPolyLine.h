#pragma once
// The engine's conversion curve: y = f(x) given by points and evaluated by linear interpolation
// between neighbours, or along a spline through them. Tone, gamma, contrast, colour, shading and
// distortion curves are all such curves, converted per pixel value and per table entry.
//
// A curve carries two keys: m_PointKey fingerprints its points, m_MakeKey records how it was made
// (generator and parameters, or operation and operands). Expensive curves are kept in the
// process-wide curve cache under their make key, so asking again for the same gamma, inverse or
// composition copies the cached result.
//
// Threads: a curve is changed by one thread at a time (holders and modify handles arrange that).
// Convert, the fast lookups and the spline conversion may run on many threads at once: the segment
// hint is a relaxed atomic (any value is only a starting guess), the spline is built once under
// the object's lock, and the point key is computed under it too.
//
// Sources: KroZCnvPolyLine.cpp (points, conversion, keys, cache), KroZCnvPolyLineOperation.cpp
// (derived curves), KroZCnvPolyLineMake.cpp (generators), KroZCnvPolyLineText.cpp (stored forms).

#include "KroZCacheMan.h"
#include "KroZCacheManKey.h"
#include "KroZObjContainer.h"
#include "KroZSpline.h"
#include "KroZStatus.h"
#include "KroZVector2.h"

#include <atomic>
#include <cstdint>

class KroZStorage;
class KroZIniFileIO;
class KroZIniFileIOSection;

// The segment search shared by the curve and its fast lookups: the index i in 0 .. n-2 of the
// segment [x(i), x(i+1)) that holds x (n >= 2), starting from hint when it lies in that range,
// else from the middle. Converting neighbouring values thus costs a few comparisons each. Below
// the first point it ends at segment 0, at or beyond the last at segment n-2.
template <class XAt, class V>
inline int KroZCnvPolyLineSearchSegment(XAt xAt, int n, V x, int hint)
{
    int lo = 0;
    int hi = n - 2;
    int i = (hint >= 0 && hint <= hi) ? hint : (n - 1) >> 1;
    for (;;) {
        if (xAt(i) <= x) {
            if (i >= hi || x < xAt(i + 1))
                return i;
            lo = i;
            i = (hi + 1 + i) / 2;
        } else {
            if (i <= lo)
                return i;
            if (xAt(i - 1) <= x)
                return i - 1;
            hi = i - 1;
            i = (lo - 1 + i) / 2;
        }
    }
}

class KroZCnvPolyLine : public KroZObjContents {
public:
    // Operation codes of CalcMixKeyFast.
    enum _OPERATION : int32_t {
        OPERATION_MULTIPLY = 200,
        OPERATION_MERGE_DISTORTION = 201,
    };
    // Camera models of MakeCameraTone; both get the same tone curve.
    enum _CAMERA_MODEL : int32_t {
        CAMERA_MODEL_10 = 10,
        CAMERA_MODEL_11 = 11,
    };

    KroZCnvPolyLine();
    // The other's points, unsorted, then both keys.
    KroZCnvPolyLine(const KroZCnvPolyLine& other);
    ~KroZCnvPolyLine() override;
    KroZCnvPolyLine& operator=(const KroZCnvPolyLine& other);

    virtual KroZCacheManKey GetCacheManKey() const;
    // -1 (nothing changes) for a count of 1 or below 0; otherwise SetPointInternal.
    virtual KROZSTATUS SetPoint(const _KROZVECTOR2* pts, int n, unsigned char bSort);
    virtual KROZSTATUS ResetPoint();

    // Replaces the points; sorts by x when asked, then gives the points of the start group (same
    // x as point 0) the group's smallest y and those of the end group the largest, the outer
    // points keeping theirs. -1 for a negative count or a failed allocation (curve unchanged).
    KROZSTATUS SetPointInternal(const _KROZVECTOR2* pts, int n, unsigned char bSort);
    // Appends points and sets the whole list again, sorted.
    KROZSTATUS AddPoint(const _KROZVECTOR2* pts, int n);

    // Value at x; with bClamp, x outside the points gives the end y and an interpolated value is
    // limited to [0, 1]. Fewer than 2 points: x.
    double Convert(const double& x, unsigned char bClamp) const;
    // Value along the spline through the points (built on first use); with bClamp, x outside the
    // points gives the end y, and every result is limited to [0, 1]. Points that hold no spline
    // (fewer than 3 distinct ones) convert along their straight segments, as Convert does.
    double ConvertSpline(const double& x, double unused, unsigned char bClamp) const;
    KROZSTATUS SetSplinePoint() const;

    bool IsLinearPoints() const;
    bool IsEqualConvert(const KroZCnvPolyLine& other, unsigned char bCheckEnds) const;
    bool operator==(const KroZCnvPolyLine& other) const;

    static KroZCacheManKey CalcMixKeyFast(const KroZCnvPolyLine& a, const KroZCnvPolyLine& b, _OPERATION op);
    // Looks key up in the curve cache: true (holder and handle on the cached curve) on a hit whose
    // curve is free. On a miss a new empty entry is registered and, when a handle is given, held
    // under its modify lock for the caller to fill. An empty key or a switched-off cache: false.
    static bool CacheSetGet(const KroZCacheManKey& key, KroZObjContainer<KroZCnvPolyLine>* holder,
                            KroZObjContainerModify<KroZCnvPolyLine>* modify);

    int GetPointNum() const { return m_nPointNum; }
    const _KROZVECTOR2* GetPoints() const { return m_pPoint; }
    const KroZCacheManKey& GetMakeKey() const { return m_MakeKey; }

    // Derived curves.
    KROZSTATUS Set(const KroZCnvPolyLine& source, double a, double b);
    KROZSTATUS SetForShading(const KroZCnvPolyLine& source, double k);
    KROZSTATUS SetReverse(const KroZCnvPolyLine& q);
    KroZCnvPolyLine operator*(const KroZCnvPolyLine& b) const;
    static KROZSTATUS Solve(KroZCnvPolyLine* out, const KroZCnvPolyLine& p, const KroZCnvPolyLine& q);
    static KROZSTATUS MergeDistortion(KroZCnvPolyLine* out, const KroZCnvPolyLine& p, const KroZCnvPolyLine& q);
    KROZSTATUS Optimize(double tolerance);
    KROZSTATUS Smoothing(double width, double step, double tolerance);

    // Generators: n samples at t = i / (n - 1) stored as (scale * t, scale * f(t)); n below 1
    // selects 1024, counts from 1 up to the generator's minimum are refused with -1.
    KROZSTATUS MakeGammaCurve(int n, double gamma, double toeSlope, double scale);
    KROZSTATUS MakesRGBCurve(int n, double scale);
    KROZSTATUS MakeITU_R_BT_709(int n, double scale);
    KROZSTATUS MakeContrastCurve(int n, double exponent, double pivot, double scale);
    KROZSTATUS MakeContrastGammaCurve(int n, double gamma, double exponent, double pivot, double toeSlope,
                                      double scale);
    KROZSTATUS MakeContrastGammaCurveReverse(int n, double gamma, double exponent, double pivot, double toeSlope,
                                             double scale);
    KROZSTATUS MakeUpContrastGammaDelta(const double& exponent, const double& pivot, const double& gamma,
                                        double curExponent, double curPivot, double curGamma);
    // Gain and knee go out before the curve is made; n from 0 to 15 makes no curve and answers 1
    // when an out was given. A range below 1 is refused with -1 (nothing written).
    KROZSTATUS MakeDynamicRangeConvertCurve(int n, double range, double* gain, double* base, double scale);
    KROZSTATUS MakeCameraTone(_CAMERA_MODEL model);
    KROZSTATUS MakeGROVENIK3Tone4sRGB(double gamma, double exponent, double pivot);
    KROZSTATUS MakeGROVENIK3Tone4adobeRGB(double gamma, double exponent, double pivot);
    KROZSTATUS MakeSplineCurve(int n, const double* controlX, const double* controlY, int controlCount,
                               double range);

    // Text form: a header line (name, tab, count) and one "x<TAB>y" line per point, CR LF ended.
    KROZSTATUS WriteToTextFile(KroZStorage* storage, const char* name) const;
    KROZSTATUS WriteToTextFile(const void* fileSpec, const char* name) const;
    KROZSTATUS ReadFromTextFile(KroZStorage* storage, const char* name);

    // Ini form: a count item ("%d") and an item of 2n doubles x0,y0,x1,y1,... ("%.15g") of one
    // section. The file forms find the section by name, ignoring case; Write makes it when missing.
    // Reading needs exactly one count and exactly 2n numbers, else -1 with the curve unchanged.
    KROZSTATUS Write(KroZIniFileIOSection* section, const char* countKey, const char* pointsKey) const;
    KROZSTATUS Write(KroZIniFileIO* ini, const char* sectionName, const char* countKey, const char* pointsKey) const;
    KROZSTATUS Read(const KroZIniFileIOSection* section, const char* countKey, const char* pointsKey);
    KROZSTATUS Read(const KroZIniFileIO* ini, const char* sectionName, const char* countKey, const char* pointsKey);

    // The process-wide curve cache; m_CacheMax 0 (the start value) switches it off.
    static KroZCacheMan<KroZCnvPolyLine> m_CacheMan;
    static std::atomic<int32_t> m_CacheMax;

    static constexpr int kInlinePoints = 16;

protected:
    int32_t m_nPointNum = 0;
    _KROZVECTOR2* m_pPoint = nullptr;  // m_InlinePoint for up to 16 points, else owned
    _KROZVECTOR2 m_InlinePoint[kInlinePoints] = {};
    mutable std::atomic<int32_t> m_nLastSeg{-1};
    mutable std::atomic<uint8_t> m_bSplineReady{0};
    mutable KroZSpline m_Spline;
    mutable KroZCacheManKey m_PointKey;
    KroZCacheManKey m_MakeKey;

private:
    // What a cached construction's computation reports back to the cache protocol.
    struct Computed {
        KROZSTATUS status;
        bool bSetKey;  // the result is the construction's: it takes the key
        bool bStore;   // the cache entry may receive the curve
    };
    // The cache protocol around one computation into target: a hit copies the cached curve;
    // otherwise compute() runs, and a fresh entry is filled with its result or, when the result
    // may not be stored, removed so that nobody copies an unfinished curve.
    template <class Compute>
    static KROZSTATUS CachedConstruct(KroZCnvPolyLine* target, const KroZCacheManKey& key, Compute compute);
    static void DropEntry(const KroZCacheManKey& key, KroZObjContainerModify<KroZCnvPolyLine>& modify);
    // Trimming never waits for entries being computed, so entries beyond the limit are dropped
    // again once a construction has let go of its own.
    static void TrimCache(const KroZCacheManKey& key);

    KROZSTATUS WriteLines(KroZStorage* storage, const char* name) const;
    KROZSTATUS ReadLines(KroZStorage* storage, const char* name);
    void FreeOwned();
    void AdjustEndGroups();
    void InvalidateDerived();
    // Formula generators share the sampling and the cache protocol.
    template <class F>
    KROZSTATUS MakeSampled(int n, double scale, const KroZCacheManKey& key, F f);
};

template <class Compute>
KROZSTATUS KroZCnvPolyLine::CachedConstruct(KroZCnvPolyLine* target, const KroZCacheManKey& key, Compute compute)
{
    KROZSTATUS status = KROZ_OK;
    {
        // Declared in this order so that the handle is released before the holder.
        KroZObjContainer<KroZCnvPolyLine> holder;
        KroZObjContainerModify<KroZCnvPolyLine> modify;
        if (CacheSetGet(key, &holder, &modify)) {
            *target = *modify.Get();
        } else {
            const Computed result = compute();
            status = result.status;
            if (result.bSetKey)
                target->m_MakeKey = key;
            if (!modify.IsEmpty()) {
                if (result.bStore)
                    *modify.Get() = *target;
                else
                    DropEntry(key, modify);
            }
        }
    }
    TrimCache(key);
    return status;
}

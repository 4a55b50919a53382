#include "KroZColorNonlinear.h"

#include "KroZBuffer.h"

namespace {
constexpr const char* kTextKeys[3] = {"NonLinearB=", "NonLinearG=", "NonLinearR="};

// Index of the first point with the largest x; -1 for an empty list.
int LargestX(const _KROZVECTOR2* in, int count)
{
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (best < 0 || in[i].x > in[best].x)
            best = i;
    }
    return best;
}
}  // namespace

KroZColorNonlinear::KroZColorNonlinear(const KroZColorNonlinear& other)
{
    *this = other;
}

KroZColorNonlinear& KroZColorNonlinear::operator=(const KroZColorNonlinear& other)
{
    if (this == &other)
        return *this;
    for (int c = 0; c < 3; ++c)
        m_Curve[c] = other.m_Curve[c];
    SetScale(other.m_RangePercent, other.m_FullScale, other.m_RedMultiplier, other.m_BlueMultiplier,
             other.m_CommonMultiplier);
    return *this;
}

void KroZColorNonlinear::SetScale(double rangePercent, double fullScale, double redMultiplier,
                                  double blueMultiplier, double commonMultiplier)
{
    m_RangePercent = rangePercent;
    m_FullScale = fullScale;
    m_RedMultiplier = redMultiplier;
    m_BlueMultiplier = blueMultiplier;
    m_CommonMultiplier = commonMultiplier;
}

double KroZColorNonlinear::Scale(int channel) const
{
    return channel == 0 ? ScaleBlue() : (channel == 2 ? ScaleRed() : ScaleGreen());
}

_KROZVECTOR3 KroZColorNonlinear::Convert(const _KROZVECTOR3& v) const
{
    _KROZVECTOR3 out;
    for (int c = 0; c < 3; ++c) {
        const double s = Scale(c);
        out.v[c] = m_Curve[c].Convert(v.v[c] / s, 0) * s;
    }
    return out;
}

void KroZColorNonlinear::Normalize(_KROZVECTOR2* out, const _KROZVECTOR2* in, double divisor, int count,
                                   double factor)
{
    const int top = LargestX(in, count);
    if (top < 0)
        return;
    const double xmax = in[top].x;
    const double ymax = in[top].y;
    for (int i = 0; i < count; ++i) {
        out[i].x = in[i].x / divisor * factor;
        out[i].y = in[i].y / ymax * xmax / divisor * factor;
    }
}

KROZSTATUS KroZColorNonlinear::SetPoint(const _KROZVECTOR2* blue, int nBlue, const _KROZVECTOR2* green,
                                        int nGreen, const _KROZVECTOR2* red, int nRed)
{
    const _KROZVECTOR2* lists[3] = {blue, green, red};
    const int counts[3] = {nBlue, nGreen, nRed};
    KroZBuffer<_KROZVECTOR2> buffers[3];
    for (int c = 0; c < 3; ++c) {
        if (counts[c] <= 0)
            continue;
        if (lists[c] == nullptr)
            return -1;
        const int top = LargestX(lists[c], counts[c]);
        // The rescaling divides by this y; refusing here keeps every curve as it was.
        if (lists[c][top].y == 0.0)
            return -1;
        if (buffers[c].NewFunc(counts[c], 1) == nullptr)
            return -1;
    }
    for (int c = 0; c < 3; ++c) {
        _KROZVECTOR2* mapped = buffers[c].GetBuffer();
        if (counts[c] > 0)
            Normalize(mapped, lists[c], Scale(c), counts[c], 1.0);
        const KROZSTATUS status = m_Curve[c].SetPoint(mapped, counts[c] > 0 ? counts[c] : 0, 1);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

KroZColorNonlinear KroZColorNonlinear::operator*(const KroZColorNonlinear& other) const
{
    KroZColorNonlinear result(*this);
    for (int c = 0; c < 3; ++c)
        result.m_Curve[c] = m_Curve[c] * other.m_Curve[c];
    return result;
}

bool KroZColorNonlinear::IsActive() const
{
    for (const KroZCnvPolyLine& curve : m_Curve) {
        if (curve.GetPointNum() > 1)
            return true;
    }
    return false;
}

KROZSTATUS KroZColorNonlinear::WriteToTextFile(KroZStorage* storage) const
{
    for (int c = 2; c >= 0; --c) {
        const KROZSTATUS status = m_Curve[c].WriteToTextFile(storage, kTextKeys[c]);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

KROZSTATUS KroZColorNonlinear::ReadFromTextFile(KroZStorage* storage)
{
    for (int c = 2; c >= 0; --c) {
        const KROZSTATUS status = m_Curve[c].ReadFromTextFile(storage, kTextKeys[c]);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

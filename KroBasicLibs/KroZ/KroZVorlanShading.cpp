#include "KroZVorlanShading.h"

#include <cmath>
#include <limits>

#include "KroZMath.h"
#include "KroZSemaphoreX.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

KroZSemaphoreX& BuildLock()
{
    static KroZSemaphoreX lock;
    return lock;
}

} // namespace

KroZVorlanTanTable::KroZVorlanTanTable(double start, double end, double step)
    : m_bBuilt(0), m_dStep(step), m_dStart(start), m_dEnd(end)
{
}

int16_t KroZVorlanTanTable::InitializeTable()
{
    if (IsBuilt())
        return 0;
    KroZStBlock<KroZSemaphoreX> guard(&BuildLock(), __LINE__, __FILE__);
    if (IsBuilt())
        return 0;
    // The tolerance keeps a range that is a whole multiple of the step from counting one long.
    const double count = std::ceil((m_dEnd - m_dStart) / m_dStep - KroZMath::m_allowance) + 1;
    if (!(count >= 1 && count <= double(std::numeric_limits<int32_t>::max())))
        return -1;
    double* values = m_Values.NewFunc(int32_t(count), 1);
    if (!values)
        return -1;
    for (int32_t i = 0; i < int32_t(count); ++i)
        values[i] = std::tan((m_dStart + i * m_dStep) * kRadiansPerDegree);
    m_bBuilt.store(1, std::memory_order_release);
    return 0;
}

double KroZVorlanTanTable::ArcTan(double slope) const
{
    const int32_t count = GetCount();
    if (count == 0)
        return 0;
    double const* values = m_Values.GetBuffer();
    if (slope < values[0])
        return m_dStart;
    if (slope > values[count - 1])
        return m_dEnd;
    const double tolerance = std::fabs(slope * KroZMath::m_allowance);
    int32_t lo = 0;
    int32_t hi = count - 1;
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (std::fabs(values[mid] - slope) <= tolerance)
            return m_dStart + m_dStep * mid;
        if (slope > values[mid])
            lo = mid + 1;
        else
            hi = mid;
    }
    // The nearest of lo - 1, lo and hi; a tie goes to the lower index.
    int32_t best = lo > 0 ? lo - 1 : lo;
    for (int32_t candidate : {lo, hi}) {
        if (std::fabs(values[candidate] - slope) < std::fabs(values[best] - slope))
            best = candidate;
    }
    return m_dStart + m_dStep * best;
}

KroZVorlanTanTable const& KroZVorlanShadingIllumination::GetTanTable()
{
    static KroZVorlanTanTable const& table = [] () -> KroZVorlanTanTable const& {
        static KroZVorlanTanTable built(0.0, 89.5, 0.5);
        built.InitializeTable();
        return built;
    }();
    return table;
}

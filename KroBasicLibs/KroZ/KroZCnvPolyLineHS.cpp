#include "KroZCnvPolyLineHS.h"

#include "KroZCnvPolyLine.h"
#include "KroZMath.h"
#include "KroZSemaphoreX.h"

#include <cmath>

namespace {
constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZCnvPolyLineHS";
constexpr int kPowSlots = 8;
constexpr int kPowSamples = 512;

// Rebuilds the records from the curve: record i from point i and the next one, which is null
// for the last record. Fewer than 2 points leave the copy empty; -1 (empty copy) when the records
// cannot be allocated.
template <class Record, class MakeRecord>
KROZSTATUS FillRecords(const KroZCnvPolyLine& curve, KroZBuffer<Record>& buffer, int32_t& count,
                       std::atomic<int32_t>& lastSeg, MakeRecord makeRecord)
{
    const int n = curve.GetPointNum();
    const _KROZVECTOR2* src = curve.GetPoints();
    lastSeg.store(-1, std::memory_order_relaxed);
    if (src == nullptr || n < 2) {
        count = 0;
        buffer.DeleteFunc();
        return KROZ_OK;
    }
    Record* rec = buffer.NewFunc(n, 1);
    count = rec != nullptr ? n : 0;
    if (rec == nullptr)
        return -1;
    for (int i = 0; i < n - 1; ++i)
        rec[i] = makeRecord(src[i], &src[i + 1]);
    rec[n - 1] = makeRecord(src[n - 1], nullptr);
    return KROZ_OK;
}

// The segment holding x, searched from the one found last, which it becomes.
template <class Record, class X>
int FindSegment(const Record* rec, int32_t count, std::atomic<int32_t>& lastSeg, X x)
{
    const int i = KroZCnvPolyLineSearchSegment([rec](int k) { return rec[k].x; }, count, x,
                                               lastSeg.load(std::memory_order_relaxed));
    lastSeg.store(i, std::memory_order_relaxed);
    return i;
}

// The power tables: one lock, taken only without waiting, over eight slots.
struct PowTables {
    KroZSemaphoreX s_sem;
    KroZCnvPolyLineHS s_PowTbl[kPowSlots];
    double s_Gamma[kPowSlots] = {};
    int32_t s_indexLRU = 0;
};

PowTables& Tables()
{
    static PowTables tables;
    return tables;
}

// Fills table with x^y sampled at i / 511; left empty when memory is short.
void MakeUpPowTbl(KroZCnvPolyLineHS* table, double y)
{
    KroZBuffer<_KROZVECTOR2> buffer;
    _KROZVECTOR2* p = buffer.NewFunc(kPowSamples, 1);
    KroZCnvPolyLine curve;
    if (p != nullptr) {
        for (int i = 0; i < kPowSamples; ++i) {
            const double x = static_cast<double>(i) / (kPowSamples - 1);
            p[i] = {x, std::pow(x, y)};
        }
        curve.SetPoint(p, kPowSamples, 0);
    }
    table->Set(curve);
}
}

KROZSTATUS KroZCnvPolyLineHS::Set(const KroZCnvPolyLine& curve)
{
    return FillRecords(curve, m_Point, m_nPointNum, m_nLastSeg,
                       [](const _KROZVECTOR2& p, const _KROZVECTOR2* next) {
                           double slope = 0.0;
                           if (next != nullptr) {
                               const double dx = next->x - p.x;
                               slope = dx == 0.0 ? 0.0 : (next->y - p.y) / dx;
                           }
                           return KroZCnvPolyLineHSPoint{p.x, p.y, slope};
                       });
}

double KroZCnvPolyLineHS::Convert(const double& x) const
{
    const KroZCnvPolyLineHSPoint* rec = m_Point.GetBuffer();
    if (rec == nullptr || m_nPointNum < 2)
        return x;
    const int i = FindSegment(rec, m_nPointNum, m_nLastSeg, x);
    return (x - rec[i].x) * rec[i].slope + rec[i].y;
}

KROZSTATUS KroZCnvPolyLineHSI::Set(const KroZCnvPolyLine& curve, double xScale, double yScale)
{
    return FillRecords(curve, m_Point, m_nPointNum, m_nLastSeg,
                       [xScale, yScale](const _KROZVECTOR2& p, const _KROZVECTOR2* next) {
                           int32_t slope = 0;
                           if (next != nullptr) {
                               const double dx = xScale * next->x - xScale * p.x;
                               const double dy = yScale * next->y - yScale * p.y;
                               slope = dx == 0.0 ? 0 : KroZMath::CnvINT32S(65536.0 * dy / dx);
                           }
                           return KroZCnvPolyLineHSIPoint{KroZMath::CnvINT32S(xScale * p.x),
                                                          KroZMath::CnvINT32S(yScale * p.y), slope};
                       });
}

int KroZCnvPolyLineHSI::Convert(int x) const
{
    const KroZCnvPolyLineHSIPoint* rec = m_Point.GetBuffer();
    if (rec == nullptr || m_nPointNum < 2)
        return x;
    const int i = FindSegment(rec, m_nPointNum, m_nLastSeg, x);
    // |x - x_i| < 2^32 and |slope| <= 2^31: the product fits 64 bits.
    const int64_t product = (static_cast<int64_t>(x) - rec[i].x) * rec[i].slope;
    return static_cast<int32_t>(static_cast<uint32_t>(rec[i].y) + static_cast<uint32_t>(product >> 16));
}

namespace {
// The slot holding a table for y, searched from the one used last; -1 when none does. The caller
// holds the tables' lock.
int FindSlot(const PowTables& t, double y)
{
    for (int k = 0; k < kPowSlots; ++k) {
        const int s = (t.s_indexLRU + k) % kPowSlots;
        if (t.s_PowTbl[s].m_nPointNum >= 2 && std::fabs(t.s_Gamma[s] - y) <= std::fabs(y) * KroZMath::m_allowance)
            return s;
    }
    return -1;
}
}

bool KroZMath::HasPowTable(const double& y)
{
    PowTables& t = Tables();
    if (!t.s_sem.LockNoWait(__LINE__, kSourcePath))
        return false;
    const bool bFound = FindSlot(t, y) >= 0;
    t.s_sem.Unlock();
    return bFound;
}

double KroZMath::PowHS(const double& x, const double& y)
{
    if (std::fabs(y - 1.0) <= KroZMath::m_allowance)
        return x;
    if (x < 0.0 || x > 1.0 || !std::isfinite(y))
        return std::pow(x, y);
    PowTables& t = Tables();
    if (!t.s_sem.LockNoWait(__LINE__, kSourcePath))
        return std::pow(x, y);
    int slot = FindSlot(t, y);
    if (slot < 0) {
        // The slot searched last: a run of new exponents fills the slots downwards, and the
        // ninth replaces the oldest.
        slot = (t.s_indexLRU + kPowSlots - 1) % kPowSlots;
        MakeUpPowTbl(&t.s_PowTbl[slot], y);
        t.s_Gamma[slot] = y;
    }
    t.s_indexLRU = slot;
    const KroZCnvPolyLineHS& table = t.s_PowTbl[slot];
    const double result = table.m_nPointNum >= 2 ? table.Convert(x) : std::pow(x, y);
    t.s_sem.Unlock();
    return result;
}

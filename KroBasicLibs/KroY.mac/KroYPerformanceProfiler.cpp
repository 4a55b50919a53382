#include "KroYPerformanceProfiler.h"

#include <memory>

#include "KroYPathSpecA.h"
#include "KroZDebug.h"
#include "KroZStorageFile.h"
#include "KroZStorageTools.h"
#include "KroZStringEx.h"

std::atomic<unsigned char> KroYPerformanceProfiler::m_bProfile{0};

namespace {

constexpr const char* kReportHeader = "KroYPerformanceProfiler::WriteReport() : パフォーマンスプロファイル結果";

constexpr const char* kShortLine =
    "%s\t合計=%.0fm(Δ+%.2fm) 平均=%.1fμ(Δ+%.2fμ) 最小=%.1fμ 最大=%.1fμ (計測回数=%d回)\r\n";
constexpr const char* kLoopLine =
    "%s\t合計=%.0fm(Δ+%.2fm) 平均=%.1fμ(Δ+%.2fμ) 最小=%.1fμ 最大=%.1fμ (計測回数=%d回) "
    "１ループ平均=%.6fμ (計測ループ回数=%dx1024回) 最小時間のループ回数=%d 最大時間のループ回数=%d\r\n";

} // namespace

KroZListPtrMT<KroYPerformanceProfiler>& KroYPerformanceProfiler::GetList()
{
    static auto* list = new KroZListPtrMT<KroYPerformanceProfiler>();
    return *list;
}

void KroYPerformanceProfiler::Report(KroZString* out) const
{
    if (!out)
        return;
    int64_t total;
    int64_t maximum;
    int64_t minimum;
    int32_t count;
    int64_t loopSum;
    int32_t loopsAtMaximum;
    int32_t loopsAtMinimum;
    {
        KroYLockHold hold(m_SampleLock, __LINE__, __FILE__);
        total = m_nTotal;
        maximum = m_nMaximum;
        minimum = m_nMinimum;
        count = m_nCount;
        loopSum = m_nLoopSum;
        loopsAtMaximum = m_nLoopsAtMaximum;
        loopsAtMinimum = m_nLoopsAtMinimum;
    }
    const char* name = m_pName ? m_pName : "(NULL)";
    const double average = count > 0 ? double(total) / double(count) : 0.0;
    if (loopSum <= 0) {
        out->Format(kShortLine, name, double(total) * 0.001, double(count) * 0.001, average, 1.0, double(minimum),
                    double(maximum), count);
        return;
    }
    out->Format(kLoopLine, name, double(total) * 0.001, double(count) * 0.001, average, 1.0, double(minimum),
                double(maximum), count, double(total) / double(loopSum), int32_t(loopSum >> 10), loopsAtMinimum,
                loopsAtMaximum);
}

int KroYPerformanceProfiler::AllReport(KroZStringEx* out)
{
    if (!out)
        return -1;
    *out = "";
    KroZString line;
    KroZListPtrMT<KroYPerformanceProfiler>& list = GetList();
    const int count = list.GetNum();
    int lines = 0;
    for (int i = 0; i < count; ++i) {
        KroYPerformanceProfiler* profiler = list.Get(i);
        if (!profiler)
            continue;
        profiler->Report(&line);
        *out += static_cast<const char*>(line);
        ++lines;
    }
    return lines;
}

int KroYPerformanceProfiler::WriteReport(const KroYPathSpecA& path)
{
    if (!path.IsValid())
        return -1;
    std::unique_ptr<KroZStorageFile> storage(path.CreateStorageFile());
    if (!storage)
        return -1;
    KroZStringEx report;
    const int lines = AllReport(&report);
    if (lines <= 0)
        return lines;
    if (storage->CreateOpen(KroZFile::EOpenPerm_WriteNew) != 0)
        return -1;
    int result = lines;
    if (KroZStorageTools::WriteStringWithEOL(storage.get(), kReportHeader) != 0 ||
        KroZStorageTools::WriteString(storage.get(), report) != 0)
        result = -1;
    if (storage->Close() != 0)
        result = -1;
    return result;
}

void KroYPerformanceProfilerSession::End(int64_t elapsed)
{
    if (m_pProfiler) {
        if (m_nLoopCount >= 1)
            m_pProfiler->SetTime(elapsed, m_nLoopCount);
        else
            m_pProfiler->SetTime(elapsed);
    }
    if (m_pTrace)
        KroZDebug::Trace("%s\t%u us\n", m_pTrace, static_cast<uint32_t>(elapsed));
}

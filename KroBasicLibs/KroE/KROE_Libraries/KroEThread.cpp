#include "KroEThread.h"

#include <new>

#include "TimeOfDay.h"

namespace {

struct MethodName {
    KroEThread::_MULTI_THREAD_DIV_ALGOLITHM method;
    const char* text;
};

constexpr MethodName kMethodNames[] = {
    {KroEThread::MTDA_ODD_EVEN, "ODD_EVEN"},
    {KroEThread::MTDA_LEFT_RIGHT, "LEFT_RIGHT"},
    {KroEThread::MTDA_SIMPLE, "MTDA_SIMPLE"},
    {KroEThread::MTDA_PML, "MTDA_PML"},
};

int NoPart1Priority()
{
    return 0;
}

// Whether the engine runs a worker pool; read through a share, as another thread may set it.
bool HasPool()
{
    const KroZObjContainer<KroZThreadService> pool(KroZThreadService::m_sptheKroZThreadService);
    return pool.Get() != nullptr;
}

// Restores the normal level after part 1, also when the part throws.
class PriorityScope {
public:
    explicit PriorityScope(int level)
        : m_bRaised(level != 0 &&
                    KroYThreadBase::SetThreadPriorityStatic(static_cast<KroZThreadBase::_THREAD_PRIORITY>(level)) ==
                        KROZ_OK)
    {
    }
    ~PriorityScope()
    {
        if (m_bRaised)
            KroYThreadBase::SetThreadPriorityStatic(KroZThreadBase::THREAD_PRIORITY_NORMAL);
    }
    PriorityScope(const PriorityScope&) = delete;
    PriorityScope& operator=(const PriorityScope&) = delete;

private:
    bool m_bRaised;
};

} // namespace

std::atomic<uint8_t> KroEThread::m_bHist{0};
std::atomic<KroEThread::PriorityProvider> KroEThread::ms_pPriorityProvider{NoPart1Priority};

KroEThread::KroEThread()
    : m_nThreadNum(1),
      m_Method(MTDA_SIMPLE),
      m_nUnitTotal(0),
      m_nBoundary{},
      m_bKillOnClose(0),
      m_bJobQueued{},
      m_nTriggerTime{0, 0},
      m_nWaitStart{0, 0},
      m_nPart1Start{0, 0},
      m_nPart1End{0, 0},
      m_nLeftCursor(0),
      m_nRightCursor(0),
      m_bRightDone(false)
{
}

KroEThread::~KroEThread()
{
    if (m_nThreadNum > 1)
        KillOneShotThread();
    for (int i = kMaxThreadNum - 1; i >= 0; --i)
        m_Jobs[i].ReleaseAndSet(nullptr, 0);
}

void KroEThread::SetThreadPriorityProvider(PriorityProvider pProvider)
{
    ms_pPriorityProvider.store(pProvider != nullptr ? pProvider : NoPart1Priority);
}

int KroEThread::PartOneThreadPriority()
{
    return ms_pPriorityProvider.load()();
}

const char* KroEThread::GetMTDAString(_MULTI_THREAD_DIV_ALGOLITHM method)
{
    for (const MethodName& entry : kMethodNames) {
        if (entry.method == method)
            return entry.text;
    }
    return nullptr;
}

int KroEThread::GetMaxThreadAbility()
{
    return 1;
}

int16_t KroEThread::SetUseThreadNum(int n, int* pnUsed)
{
    const int nAbility = GetMaxThreadAbility();
    int nCap = nAbility < 2 ? nAbility : 2;
    if (m_Method != MTDA_LEFT_RIGHT && HasPool())
        nCap = nAbility < kMaxThreadNum ? nAbility : kMaxThreadNum;
    m_nThreadNum = n < 1 ? 1 : (n < nCap ? n : nCap);
    if (pnUsed != nullptr)
        *pnUsed = m_nThreadNum;
    return KROZ_OK;
}

int KroEThread::GetUseThreadNum()
{
    return m_nThreadNum;
}

int16_t KroEThread::SetThreadDivAlgolithm(_MULTI_THREAD_DIV_ALGOLITHM method)
{
    m_Method = method;
    if (method == MTDA_LEFT_RIGHT && m_nThreadNum > 2)
        m_nThreadNum = 2;
    return KROZ_OK;
}

KroEThread::_MULTI_THREAD_DIV_ALGOLITHM KroEThread::GetThreadDivAlgolithm()
{
    return m_Method;
}

int16_t KroEThread::SetThreadKillOnClose(uint8_t bKill)
{
    m_bKillOnClose = bKill;
    return KROZ_OK;
}

int16_t KroEThread::CreateFilteringThread()
{
    if (m_nThreadNum <= 1)
        return 1;
    // The sibling of the caller's processor; with no processor numbers (-1) this is no hint.
    const int p = GetThreadIdealProcessorStatic();
    SetRequestedIdealProcessor(p % 2 == 0 ? p + 1 : p - 1);
    if (CreateOneShotThread() != KROZ_OK) {
        m_nThreadNum = 1;
        return 1;
    }
    // Parts 2 and up need the pool.
    if (m_nThreadNum > 2 && !HasPool())
        m_nThreadNum = 2;
    return KROZ_OK;
}

int16_t KroEThread::OpenFilteringThread()
{
    if (m_nThreadNum <= 1)
        return 1;
    if (!IsOneShotThreadAlive()) {
        const int16_t status = CreateFilteringThread();
        if (status != KROZ_OK)
            return status;
    }
    if (m_nThreadNum > 2) {
        for (int i = 0; i < kMaxThreadNum; ++i) {
            if (m_Jobs[i].Get() != nullptr)
                continue;
            auto* pJob = new (std::nothrow) KroZThreadServiceJob;
            if (pJob == nullptr)
                continue;  // that part then runs on the waiting thread
            pJob->SetFunction(OneShotFunc2, this, i);
            m_Jobs[i].Set(pJob);
        }
    }
    return KROZ_OK;
}

int16_t KroEThread::CloseFilteringThread()
{
    if (m_nThreadNum <= 1)
        return 1;
    return m_bKillOnClose ? KillFilteringThread() : int16_t{KROZ_OK};
}

int16_t KroEThread::KillFilteringThread()
{
    return m_nThreadNum <= 1 ? int16_t{1} : KillOneShotThread();
}

int16_t KroEThread::RequestFilteringThreadDie()
{
    return m_nThreadNum <= 1 ? int16_t{1} : RequestOneShotThreadDie();
}

int16_t KroEThread::TriggerFilteringThread(int nUnits)
{
    const int nCount = m_nThreadNum;
    m_nUnitTotal = nUnits;
    for (int i = 0; i < nCount; ++i)
        m_nBoundary[i] = static_cast<int>(static_cast<int64_t>(i) * nUnits / nCount);
    m_nBoundary[nCount] = nUnits;
    m_nLeftCursor.store(0);
    m_nRightCursor.store(nUnits);
    m_bRightDone.store(false);

    int16_t status = 1;
    if (nCount > 1) {
        status = TriggerOneShotThread();
        if (status == KROZ_OK) {
            m_Pool.ReleaseAndSet(KroZThreadService::m_sptheKroZThreadService);
            KroZThreadService* pPool = m_Pool.Get();
            for (int j = 2; j < nCount; ++j) {
                // A part the pool does not take runs on the waiting thread.
                m_bJobQueued[j] = pPool != nullptr && m_Jobs[j].Get() != nullptr &&
                                  pPool->InsertJob(m_Jobs[j], KroZThreadService::JOB_CLASS_0, 0, -1) == KROZ_OK;
            }
        }
    }
    if (m_bHist.load(std::memory_order_relaxed))
        m_nTriggerTime = GetTimeOfDay();
    return status;
}

int16_t KroEThread::OneShotFunc()
{
    const PriorityScope priority(PartOneThreadPriority());
    const bool bHist = m_bHist.load(std::memory_order_relaxed) != 0;
    if (bHist)
        m_nPart1Start = GetTimeOfDay();
    const int16_t status = FilteringThread(1);
    if (bHist)
        m_nPart1End = GetTimeOfDay();
    return status;
}

int16_t KroEThread::OneShotFunc2(void* pStage, int nPart)
{
    return static_cast<KroEThread*>(pStage)->FilteringThread(nPart);
}

int16_t KroEThread::RunStrayPart(int nPart, int16_t status)
{
    const int16_t partStatus = FilteringThread(nPart);
    return partStatus != KROZ_OK ? partStatus : status;
}

int16_t KroEThread::WaitPoolPart(int nPart, int16_t status)
{
    if (!m_bJobQueued[nPart])
        return RunStrayPart(nPart, status);
    m_bJobQueued[nPart] = false;
    KroZThreadService* pPool = m_Pool.Get();
    if (pPool != nullptr && pPool->DeleteJob(m_Jobs[nPart]) == KROZ_OK)
        return RunStrayPart(nPart, status);
    KroZThreadServiceJob* pJob = m_Jobs[nPart].Get();
    if (pJob->WaitSubThreadExit(-1) != KROZ_OK)
        return RunStrayPart(nPart, status);  // cancelled by the pool's end: not run
    const int16_t result = pJob->GetResult();
    return result != KROZ_OK ? result : status;
}

int16_t KroEThread::WaitFilteringThreadDone()
{
    const bool bHist = m_bHist.load(std::memory_order_relaxed) != 0;
    if (bHist) {
        m_nWaitStart = GetTimeOfDay();
        ++m_History.nWaitCount;
        m_History.nTriggerToWait += MicrosecondsBetween(m_nTriggerTime, m_nWaitStart);
    }
    const int nCount = m_nThreadNum;
    if (nCount <= 1)
        return 1;
    int16_t status = WaitOneShotThreadDone();
    for (int j = 2; j < nCount; ++j)
        status = WaitPoolPart(j, status);
    if (bHist) {
        m_History.nPart1Run += MicrosecondsBetween(m_nPart1Start, m_nPart1End);
        m_History.nPart1Latency += MicrosecondsBetween(m_nTriggerTime, m_nPart1Start);
        m_History.nWait += MicrosecondsBetween(m_nWaitStart, GetTimeOfDay());
    }
    return status;
}

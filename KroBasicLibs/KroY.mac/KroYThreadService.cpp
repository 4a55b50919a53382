#include "KroYThreadService.h"

#include <new>

#include "TimeOfDay.h"

namespace {

const char kSourcePath[] = "KroBasicLibs/KroY.mac/KroYThreadService";
const char kWorkerName[] = "KroYThreadService[ThreadPool]";
// An idle worker looks at the queue again at least this often (idle jobs, the stop flag).
constexpr int kIdleWaitMilliseconds = 100;
// End releases the wake lock and checks each worker this often while it finishes its job.
constexpr int kEndPollMilliseconds = 10;

long long DefaultClock()
{
    return MicrosecondsBetween(TimeOfDay{0, 0}, GetTimeOfDay());
}

bool IsValidClass(int jobClass)
{
    return jobClass >= 0 && jobClass < KroZThreadService::kJobClassCount;
}

} // namespace

KroZObjContainer<KroYThreadService> KroYThreadService::m_sptheKroYThreadService;

void KroYThreadService::Job::Reset()
{
    m_Job.ReleaseAndSet(nullptr, 0);
    m_nInterval = -1;
    m_nLastStart = 0;
    m_bStarted = false;
    m_nClass = JOB_CLASS_0;
    m_nPriority = 0;
}

KroYThreadService::WorkerThread::WorkerThread()
{
    SetThreadName(KroZString(kWorkerName));
}

KroYThreadService::WorkerThread::~WorkerThread()
{
    WaitSubThreadExit(-1);
}

void KroYThreadService::WorkerThread::Run()
{
    m_pService->Run(this);
}

KroYThreadService::KroYThreadService()
    : m_nWorkerCount(0),
      m_nRunningTotal(0),
      m_bStop(true),
      m_nRunningCount{0, 0, 0, 0},
      m_nRunningMax{1, 1, 1, 1},
      m_pClock(DefaultClock)
{
    m_FreeList.SetDeleteElements(1);
}

KroYThreadService::~KroYThreadService()
{
    End();
}

void KroYThreadService::SetClock(ClockFunc pClock)
{
    m_pClock = pClock != nullptr ? pClock : DefaultClock;
}

int16_t KroYThreadService::Start(int nWorkers)
{
    if (GetWorkerCount() != 0)
        return -1;
    int nProcessors = KroYThreadBase::GetProcessorCount();
    if (nProcessors < 1)
        nProcessors = 2;
    if (nWorkers < 1)
        nWorkers = 2 * nProcessors;
    if (m_Workers.NewFunc(nWorkers, 1) == nullptr)
        return -1;

    {
        KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
        m_bStop.store(false, std::memory_order_release);
        m_nRunningTotal = 0;
        // One worker stays free of class-0 jobs, but a pool of one must still run them.
        m_nRunningMax[JOB_CLASS_0] = nWorkers > 1 ? nWorkers - 1 : 1;
        m_nRunningMax[JOB_CLASS_1] = nProcessors;
    }

    WorkerThread* pWorkers = m_Workers.GetBuffer();
    for (int i = 0; i < nWorkers; ++i) {
        if (!m_ThreadName.IsEmpty())
            pWorkers[i].SetThreadName(m_ThreadName);
        pWorkers[i].m_pService = this;
        if (pWorkers[i].CreateThread(0) != KROZ_OK) {
            if (i == 0) {
                KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
                m_bStop.store(true, std::memory_order_release);
                return -1;
            }
            m_nWorkerCount.store(i, std::memory_order_release);
            return KROZ_OK;
        }
    }
    m_nWorkerCount.store(nWorkers, std::memory_order_release);
    return KROZ_OK;
}

int16_t KroYThreadService::End()
{
    const int nWorkers = GetWorkerCount();
    if (nWorkers < 1)
        return -1;
    {
        // Decided under the queue lock, so no insert can slip in after the cancel below.
        KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
        m_bStop.store(true, std::memory_order_release);
    }
    DeleteJobAll();

    WorkerThread* pWorkers = m_Workers.GetBuffer();
    for (int i = 0; i < nWorkers; ++i) {
        do {
            m_WakeLock.Unlock();
        } while (pWorkers[i].WaitSubThreadExit(kEndPollMilliseconds) != KROZ_OK);
    }
    m_Workers.DeleteFunc();
    while (Job* pSpare = m_FreeList.DelTop())
        delete pSpare;
    m_nWorkerCount.store(0, std::memory_order_release);
    return KROZ_OK;
}

KroYThreadService::Job* KroYThreadService::TakeSpareEntry()
{
    Job* pEntry = m_FreeList.DelTop();
    return pEntry != nullptr ? pEntry : new (std::nothrow) Job;
}

void KroYThreadService::RecycleEntry(Job* pEntry)
{
    pEntry->Reset();
    m_FreeList.InsBottom(pEntry);
}

int16_t KroYThreadService::InsertJob(KroZObjContainer<KroZThreadServiceJob> job, _JOB_CLASS_ID jobClass,
                                     int nPriority, long long nInterval)
{
    KroZThreadServiceJob* pJob = job.Get();
    if (GetWorkerCount() <= 0 || pJob == nullptr || !IsValidClass(jobClass))
        return -1;
    if (jobClass == JOB_CLASS_IDLE ? nInterval < 0 : nInterval != -1)
        return -1;

    {
        KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
        if (m_bStop.load(std::memory_order_relaxed))
            return -1;
        if (pJob->m_bQueued.exchange(true, std::memory_order_acq_rel))
            return -1;
        Job* pEntry = TakeSpareEntry();
        if (pEntry == nullptr || !pJob->InsertJobList()) {
            pJob->m_bQueued.store(false, std::memory_order_release);
            if (pEntry != nullptr)
                RecycleEntry(pEntry);
            return -1;
        }
        pEntry->m_Job.ReleaseAndSet(job);
        pEntry->m_nInterval = nInterval;
        pEntry->m_nClass = jobClass;
        pEntry->m_nPriority = nPriority;
        m_Queue.InsBottom(pEntry);
    }
    m_WakeLock.Unlock();
    return KROZ_OK;
}

int16_t KroYThreadService::InsertJobVoid(KroZObjContainer<KroZThreadServiceJob>* pOut,
                                         KroZThreadServiceJob::JobFunc pFunc, void* pointer, int value,
                                         _JOB_CLASS_ID jobClass, int nPriority, long long nInterval)
{
    if (GetWorkerCount() <= 0 || pFunc == nullptr)
        return -1;
    auto* pJob = new (std::nothrow) KroZThreadServiceJob;
    if (pJob == nullptr)
        return -1;
    KroZObjContainer<KroZThreadServiceJob> job;
    job.Set(pJob);
    pJob->SetFunction(pFunc, pointer, value);
    const int16_t status = InsertJob(job, jobClass, nPriority, nInterval);
    if (status == KROZ_OK && pOut != nullptr)
        pOut->ReleaseAndSet(job);
    return status;
}

void KroYThreadService::CancelEntry(Job* pEntry)
{
    m_Queue.Del(pEntry);
    KroZThreadServiceJob* pJob = pEntry->m_Job.Get();
    pJob->m_bQueued.store(false, std::memory_order_release);
    pJob->DeleteJobList();
    RecycleEntry(pEntry);
}

int16_t KroYThreadService::DeleteJob(KroZObjContainer<KroZThreadServiceJob> job)
{
    const KroZThreadServiceJob* pJob = job.Get();
    if (GetWorkerCount() <= 0 || pJob == nullptr)
        return -1;
    KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
    const int nCount = m_Queue.GetNum();
    for (int i = 0; i < nCount; ++i) {
        Job* pEntry = m_Queue.Get(i);
        if (pEntry->m_Job.Get() == pJob) {
            CancelEntry(pEntry);
            return KROZ_OK;
        }
    }
    return -1;
}

void KroYThreadService::DeleteJobAll()
{
    if (GetWorkerCount() <= 0)
        return;
    KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
    while (Job* pEntry = m_Queue.Get(0))
        CancelEntry(pEntry);
}

int KroYThreadService::GetRunningJobCount() const
{
    KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
    return m_nRunningTotal;
}

int KroYThreadService::GetPendingJobCount() const
{
    KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
    return m_Queue.GetNum();
}

int16_t KroYThreadService::SetJobMaxCount(_JOB_CLASS_ID jobClass, int nMax)
{
    if (jobClass < JOB_CLASS_1 || jobClass > JOB_CLASS_3 || nMax < 1)
        return -1;
    KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
    m_nRunningMax[jobClass] = nMax;
    return KROZ_OK;
}

int KroYThreadService::GetJobMaxCount(_JOB_CLASS_ID jobClass) const
{
    if (!IsValidClass(jobClass))
        return -1;
    KroZStBlock<KroZSemaphoreX> queue(&m_QueueLock, __LINE__, kSourcePath);
    return m_nRunningMax[jobClass];
}

KroYThreadService::Job* KroYThreadService::ChooseEntry() const
{
    Job* pChosen = nullptr;
    const int nCount = m_Queue.GetNum();
    for (int i = 0; i < nCount; ++i) {
        Job* pEntry = m_Queue.Get(i);
        const int jobClass = pEntry->m_nClass;
        if (jobClass == JOB_CLASS_IDLE)
            continue;
        if (pChosen == nullptr) {
            if (m_nRunningCount[jobClass] < m_nRunningMax[jobClass])
                pChosen = pEntry;
        } else if (jobClass == pChosen->m_nClass && pEntry->m_nPriority < pChosen->m_nPriority) {
            pChosen = pEntry;
        }
    }
    return pChosen;
}

bool KroYThreadService::IsIdleRunAllowed() const
{
    return m_nRunningTotal == 0 && m_nRunningCount[JOB_CLASS_IDLE] < m_nRunningMax[JOB_CLASS_IDLE];
}

KroYThreadService::Job* KroYThreadService::ChooseIdleEntry(long long& nNow) const
{
    const int nCount = m_Queue.GetNum();
    for (int i = 0; i < nCount; ++i) {
        Job* pEntry = m_Queue.Get(i);
        if (pEntry->m_nClass != JOB_CLASS_IDLE)
            continue;
        nNow = m_pClock();
        const long long nSince = nNow - pEntry->m_nLastStart;
        // A clock that went back counts as due rather than stalling the job.
        if (!pEntry->m_bStarted || nSince >= pEntry->m_nInterval || nSince < 0)
            return pEntry;
    }
    return nullptr;
}

void KroYThreadService::RunThreadServiceJob(KroZObjContainer<KroZThreadServiceJob>& job, KroZThreadBase*)
{
    KroZThreadServiceJob* pJob = job.Get();
    if (pJob != nullptr)
        pJob->RunLocked();
}

void KroYThreadService::WaitForNews()
{
    // A worker that gets the wake lock keeps it: the next idle pass of any worker then sleeps
    // until somebody releases it or the idle wait runs out.
    if (!m_WakeLock.LockNoWait(__LINE__, kSourcePath))
        m_WakeLock.LockWithTimeOut(kIdleWaitMilliseconds, __LINE__, kSourcePath);
}

void KroYThreadService::Run(KroZThreadBase* pWorker)
{
    while (!m_bStop.load(std::memory_order_acquire)) {
        m_QueueLock.Lock(__LINE__, kSourcePath);
        if (Job* pEntry = ChooseEntry()) {
            const int jobClass = pEntry->m_nClass;
            ++m_nRunningCount[jobClass];
            ++m_nRunningTotal;
            m_Queue.Del(pEntry);
            // The worker's own share keeps the job alive through the run.
            KroZObjContainer<KroZThreadServiceJob> job(pEntry->m_Job);
            job.Get()->m_bQueued.store(false, std::memory_order_release);
            job.Get()->LockForRun();
            RecycleEntry(pEntry);
            m_QueueLock.Unlock();
            m_WakeLock.Unlock();

            RunThreadServiceJob(job, pWorker);

            m_QueueLock.Lock(__LINE__, kSourcePath);
            --m_nRunningTotal;
            --m_nRunningCount[jobClass];
            m_QueueLock.Unlock();
            continue;
        }
        long long nNow = 0;
        Job* pIdle = IsIdleRunAllowed() ? ChooseIdleEntry(nNow) : nullptr;
        if (pIdle != nullptr) {
            // The entry stays queued; moving it to the end lets the other idle entries have
            // their turn.
            m_Queue.Del(pIdle);
            m_Queue.InsBottom(pIdle);
            pIdle->m_nLastStart = nNow;
            pIdle->m_bStarted = true;
            ++m_nRunningCount[JOB_CLASS_IDLE];
            ++m_nRunningTotal;
            KroZObjContainer<KroZThreadServiceJob> job(pIdle->m_Job);
            job.Get()->LockForRun();
            m_QueueLock.Unlock();

            RunThreadServiceJob(job, pWorker);

            m_QueueLock.Lock(__LINE__, kSourcePath);
            --m_nRunningTotal;
            --m_nRunningCount[JOB_CLASS_IDLE];
            m_QueueLock.Unlock();
            continue;
        }
        m_QueueLock.Unlock();
        WaitForNews();
    }
}

#include "KroZThreadServiceJob.h"

#include "KroZStatus.h"

namespace {
const char kSourcePath[] = "KroBasicLibs/KroZ/KroZThreadServiceJob";
}

KroZThreadServiceJob::KroZThreadServiceJob()
    : m_pFunc(nullptr), m_pPointer(nullptr), m_nValue(0), m_nResult(0), m_bListed(false), m_bQueued(false)
{
}

KroZThreadServiceJob::~KroZThreadServiceJob()
{
    WaitSubThreadExit(-1);
}

void KroZThreadServiceJob::SetFunction(JobFunc pFunc, void* pointer, int value)
{
    m_pFunc = pFunc;
    m_pPointer = pointer;
    m_nValue = value;
}

bool KroZThreadServiceJob::InsertJobList()
{
    if (!m_DoneLock.LockNoWait(__LINE__, kSourcePath))
        return false;
    m_bListed.store(true, std::memory_order_release);
    return true;
}

void KroZThreadServiceJob::DeleteJobList()
{
    m_JobRunLock.Lock(__LINE__, kSourcePath);
    m_JobRunLock.Unlock();
    m_bListed.store(false, std::memory_order_release);
    m_DoneLock.Unlock();
}

int16_t KroZThreadServiceJob::RunInternal()
{
    return m_pFunc != nullptr ? m_pFunc(m_pPointer, m_nValue) : int16_t{-1};
}

void KroZThreadServiceJob::LockForRun()
{
    m_JobRunLock.Lock(__LINE__, kSourcePath);
}

void KroZThreadServiceJob::RunLocked()
{
    int16_t result;
    try {
        result = RunInternal();
    } catch (...) {
        result = -1;
    }
    m_nResult.store(result, std::memory_order_release);
    m_DoneLock.Unlock();
    m_JobRunLock.Unlock();
}

int16_t KroZThreadServiceJob::WaitSubThreadExit(int ms)
{
    if (!IsListed())
        return -1;
    bool bAcquired;
    if (ms < 0)
        bAcquired = m_DoneLock.Lock(__LINE__, kSourcePath);
    else if (ms == 0)
        bAcquired = m_DoneLock.LockNoWait(__LINE__, kSourcePath);
    else
        bAcquired = m_DoneLock.LockWithTimeOut(ms, __LINE__, kSourcePath);
    if (!bAcquired)
        return KROZ_ERR_THREAD_TIMEOUT;
    const bool bRan = IsListed();
    m_DoneLock.Unlock();
    return bRan ? int16_t{KROZ_OK} : int16_t{-1};
}

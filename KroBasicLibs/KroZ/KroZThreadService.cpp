#include "KroZThreadService.h"

#include "KroZDebug.h"

KroZObjContainer<KroZThreadService> KroZThreadService::m_sptheKroZThreadService;

int16_t KroZThreadService::InsJob(KroZObjContainer<KroZThreadServiceJob> job, _JOB_CLASS_ID jobClass, int nPriority,
                                  long long nInterval)
{
    // A share of the holder keeps the pool alive for the call, whatever other threads do to it.
    const KroZObjContainer<KroZThreadService> pool(m_sptheKroZThreadService);
    if (pool.Get() == nullptr)
        return -1;
    return pool.Get()->InsertJob(job, jobClass, nPriority, nInterval);
}

int16_t KroZThreadService::InsJob(KroZObjContainer<KroZThreadServiceJob>* pOut, KroZThreadServiceJob::JobFunc pFunc,
                                  void* pointer, int value, _JOB_CLASS_ID jobClass, int nPriority,
                                  long long nInterval)
{
    KroZDebug::Assert(pointer == nullptr, "KroBasicLibs/KroZ/KroZThreadService", 56,
                      "KroZThreadService::InsJob() : この関数の使用は推薦されません。代わりに InsJobT() "
                      "を使用してください。(2012/02/05)");
    const KroZObjContainer<KroZThreadService> pool(m_sptheKroZThreadService);
    if (pool.Get() == nullptr)
        return -1;
    return pool.Get()->InsertJobVoid(pOut, pFunc, pointer, value, jobClass, nPriority, nInterval);
}

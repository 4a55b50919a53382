#pragma once
// The engine's worker pool as seen by engine code: queue jobs by class and priority, cancel
// them, count them. There is one pool per process, held in m_sptheKroZThreadService; code that
// splits work tests that the holder holds a pool and otherwise works on one thread.

#include <cstdint>

#include "KroZObjContainer.h"
#include "KroZThreadServiceJob.h"

class KroZThreadService : public KroZObjContents {
public:
    // Jobs of one class run in parallel up to the class's limit. Class 2 holds idle jobs: they
    // stay queued, run only while no other job runs and at most once per interval.
    enum _JOB_CLASS_ID : int32_t {
        JOB_CLASS_0 = 0,
        JOB_CLASS_1 = 1,
        JOB_CLASS_IDLE = 2,
        JOB_CLASS_3 = 3,
    };
    static constexpr int kJobClassCount = 4;

    ~KroZThreadService() override = default;

    virtual int16_t Start(int nWorkers) = 0;
    virtual int16_t End() = 0;
    virtual int16_t InsertJob(KroZObjContainer<KroZThreadServiceJob> job, _JOB_CLASS_ID jobClass, int nPriority,
                              long long nInterval) = 0;
    virtual int16_t DeleteJob(KroZObjContainer<KroZThreadServiceJob> job) = 0;
    virtual void DeleteJobAll() = 0;
    virtual int16_t InsertJobVoid(KroZObjContainer<KroZThreadServiceJob>* pOut, KroZThreadServiceJob::JobFunc pFunc,
                                  void* pointer, int value, _JOB_CLASS_ID jobClass, int nPriority,
                                  long long nInterval) = 0;
    virtual int GetRunningJobCount() const = 0;
    virtual int GetPendingJobCount() const = 0;
    virtual int16_t SetJobMaxCount(_JOB_CLASS_ID jobClass, int nMax) = 0;

    // Queue on the process's pool; -1 when there is none.
    static int16_t InsJob(KroZObjContainer<KroZThreadServiceJob> job, _JOB_CLASS_ID jobClass, int nPriority,
                          long long nInterval);
    // The function form; a non-null pointer is reported as a deprecated use (the typed job classes
    // replace it) and queued all the same. -1 when there is no pool.
    static int16_t InsJob(KroZObjContainer<KroZThreadServiceJob>* pOut, KroZThreadServiceJob::JobFunc pFunc,
                          void* pointer, int value, _JOB_CLASS_ID jobClass, int nPriority, long long nInterval);

    // The process's pool; empty when the engine runs without one.
    static KroZObjContainer<KroZThreadService> m_sptheKroZThreadService;
};

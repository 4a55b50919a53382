#pragma once
// Helpers shared by the thread tests: a bounded wait and a process-wide pool.

#include <chrono>
#include <thread>

#include "KroYThreadService.h"
#include "KroZThreadService.h"

// Polls until the condition holds or ten seconds pass; the tests then fail instead of hanging.
template <class Condition>
bool Eventually(Condition&& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Installs a started pool as the process's pool while it lives.
class ProcessPool {
public:
    explicit ProcessPool(int nWorkers)
    {
        m_pPool = new KroYThreadService;
        KroYThreadService::m_sptheKroYThreadService.Set(m_pPool);
        KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(KroYThreadService::m_sptheKroYThreadService);
        m_pPool->Start(nWorkers);
    }
    ~ProcessPool()
    {
        KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(nullptr, 0);
        KroYThreadService::m_sptheKroYThreadService.ReleaseAndSet(nullptr, 0);
    }
    ProcessPool(const ProcessPool&) = delete;
    ProcessPool& operator=(const ProcessPool&) = delete;

    KroYThreadService* Get() const { return m_pPool; }

private:
    KroYThreadService* m_pPool;
};

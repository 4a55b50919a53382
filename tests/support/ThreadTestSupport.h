#pragma once
// Helpers shared by the thread tests: a bounded wait, threads started together, a process-wide
// pool.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

// Runs work(t) for t in [0, nThreads) on as many threads, released at once so that they meet,
// and returns when all have finished.
template <class Work>
void RunTogether(int nThreads, Work&& work)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < nThreads; ++t) {
        threads.emplace_back([&go, &work, t] {
            while (!go.load())
                std::this_thread::yield();
            work(t);
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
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

#include "AsyncFileRead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxIOThreads = 4;

std::atomic<AsyncForkReader> g_reader{&FSReadFork};

// Threads start with the first request and are joined at process exit, after the queue has
// drained, so no queued request is left without its completion.
class IOThreadPool {
public:
    // Keeps whatever threads could be started; with none, every request is refused.
    IOThreadPool()
    {
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, kMaxIOThreads);
        try {
            for (unsigned i = 0; i < count; ++i)
                m_threads.emplace_back([this] { Run(); });
        } catch (std::exception const&) {
        }
    }

    bool CanServe() const { return !m_threads.empty(); }

    ~IOThreadPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void Queue(FSForkIOParam* block)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(block);
        }
        m_wake.notify_one();
    }

private:
    void Run()
    {
        for (;;) {
            FSForkIOParam* block = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                block = m_queue.front();
                m_queue.pop_front();
            }
            size_t actual = 0;
            const AsyncForkReader reader = g_reader.load();
            block->ioResult = reader(block->forkRefNum, uint64_t(block->positionOffset), block->requestCount,
                                     block->buffer, &actual);
            block->actualCount = actual;
            block->ioCompletion(block);
        }
    }

    std::mutex m_mutex;  // guards m_queue and m_stopping
    std::condition_variable m_wake;
    std::deque<FSForkIOParam*> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

IOThreadPool& Pool()
{
    static IOThreadPool pool;
    return pool;
}

} // namespace

OSErr PBReadForkAsync(FSForkIOParam* block)
{
    if (!block || !block->ioCompletion || (!block->buffer && block->requestCount > 0) ||
        block->positionMode != fsFromStart || block->positionOffset < 0)
        return kFMParamErr;
    IOThreadPool& pool = Pool();
    if (!pool.CanServe())
        return kFMIOErr;
    block->ioResult = kFMRequestPending;
    block->actualCount = 0;
    pool.Queue(block);
    return kFMNoErr;
}

AsyncForkReader SetAsyncForkReader(AsyncForkReader reader)
{
    return g_reader.exchange(reader ? reader : &FSReadFork);
}

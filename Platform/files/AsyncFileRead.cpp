#include "AsyncFileRead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxIOThreads = 4;
// Requests of at least two pieces are split into pieces of at least this size (a multiple of
// the page size), read side by side: one thread copies a large read out of the page cache at
// well below the memory's speed.
constexpr size_t kMinPieceBytes = size_t(512) << 10;
constexpr size_t kPageBytes = 4096;

std::atomic<AsyncForkReader> g_reader{&FSReadFork};

// One queued request and what its pieces brought; the last piece to end completes the request.
struct Job {
    FSForkIOParam* block = nullptr;
    unsigned pieces = 1;
    uint64_t start[kMaxIOThreads + 1] = {};  // piece i covers [start[i], start[i + 1])
    size_t actual[kMaxIOThreads] = {};
    OSErr result[kMaxIOThreads] = {};
    std::atomic<unsigned> remaining{1};
};

struct Piece {
    Job* job;
    unsigned index;
};

// Splits at page boundaries of the fork, so no page of the cache is copied by two threads.
void SplitIntoPieces(Job& job, unsigned threads)
{
    FSForkIOParam const& block = *job.block;
    const uint64_t offset = uint64_t(block.positionOffset);
    const size_t count = block.requestCount;
    job.pieces = unsigned(std::clamp<size_t>(count / kMinPieceBytes, 1, threads));
    job.start[0] = offset;
    for (unsigned i = 1; i < job.pieces; ++i) {
        const uint64_t cut = offset + count / job.pieces * i;
        job.start[i] = std::max(offset + 1, cut - cut % kPageBytes);
    }
    job.start[job.pieces] = offset + count;
    job.remaining.store(job.pieces, std::memory_order_relaxed);
}

// The bytes that arrived from the start of the request on, up to the first piece that ended
// short or failed; that piece's error is the request's.
void CompleteJob(Job* job)
{
    FSForkIOParam* block = job->block;
    size_t actual = 0;
    OSErr result = kFMNoErr;
    for (unsigned i = 0; i < job->pieces; ++i) {
        actual += job->actual[i];
        result = job->result[i];
        if (result != kFMNoErr || job->actual[i] < job->start[i + 1] - job->start[i])
            break;
    }
    delete job;
    block->ioResult = result;
    block->actualCount = actual;
    block->ioCompletion(block);
}

void RunPiece(Piece piece)
{
    Job* job = piece.job;
    FSForkIOParam const& block = *job->block;
    const uint64_t start = job->start[piece.index];
    const size_t count = size_t(job->start[piece.index + 1] - start);
    size_t actual = 0;
    const AsyncForkReader reader = g_reader.load();
    job->result[piece.index] = reader(block.forkRefNum, start, count,
                                      static_cast<uint8_t*>(block.buffer) + (start - uint64_t(block.positionOffset)),
                                      &actual);
    job->actual[piece.index] = actual;
    if (job->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
        CompleteJob(job);
}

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
    unsigned Threads() const { return unsigned(m_threads.size()); }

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

    void Queue(Job* job)
    {
        // Once queued, the job may be completed and freed at any moment.
        const unsigned pieces = job->pieces;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (unsigned i = 0; i < pieces; ++i)
                m_queue.push_back(Piece{job, i});
        }
        if (pieces > 1)
            m_wake.notify_all();
        else
            m_wake.notify_one();
    }

    // Runs the pieces of a request read in several on the calling thread one by one while the
    // next one is at the head of the queue; the I/O threads that wake meanwhile take the others.
    // A request of one piece is left to the I/O thread woken for it, so small requests start on
    // the I/O threads in the order they were queued.
    void RunQueued(FSForkIOParam const* block)
    {
        for (;;) {
            Piece piece{};
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty() || m_queue.front().job->block != block || m_queue.front().job->pieces < 2)
                    return;
                piece = m_queue.front();
                m_queue.pop_front();
            }
            RunPiece(piece);
        }
    }

private:
    void Run()
    {
        for (;;) {
            Piece piece{};
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                piece = m_queue.front();
                m_queue.pop_front();
            }
            RunPiece(piece);
        }
    }

    std::mutex m_mutex;  // guards m_queue and m_stopping
    std::condition_variable m_wake;
    std::deque<Piece> m_queue;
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
    Job* job = new (std::nothrow) Job;
    if (!job)
        return kFMIOErr;
    job->block = block;
    SplitIntoPieces(*job, pool.Threads());
    block->ioResult = kFMRequestPending;
    block->actualCount = 0;
    pool.Queue(job);
    return kFMNoErr;
}

void RunQueuedForkRead(FSForkIOParam const* block)
{
    // A request too small to be split is not looked for, so the queue's lock is not taken from
    // under the I/O thread just woken for it.
    if (block && block->requestCount >= 2 * kMinPieceBytes)
        Pool().RunQueued(block);
}

AsyncForkReader SetAsyncForkReader(AsyncForkReader reader)
{
    return g_reader.exchange(reader ? reader : &FSReadFork);
}

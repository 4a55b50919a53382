#include "AsyncFileRead.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <sys/uio.h>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxIOThreads = 4;
constexpr unsigned kMaxPieces = 16;
// Pieces are at least this large (a multiple of the page size): small enough that the first
// bytes of a read come soon and one piece's bytes still sit in the reader's cache when they are
// copied on, large enough that the hand-over costs little beside the copy.
constexpr size_t kMinPieceBytes = size_t(256) << 10;
constexpr size_t kPageBytes = 4096;

std::atomic<AsyncForkReader> g_reader{&FSReadFork};

} // namespace

// One queued request and what its pieces brought; the last piece to end completes the request.
struct ForkReadJob {
    FSForkIOParam* block = nullptr;  // not touched once the completion has been called
    unsigned pieces = 1;
    unsigned claimed = 0;                    // pieces handed to a thread; guarded by the pool's lock
    uint64_t start[kMaxPieces + 1] = {};     // piece i covers [start[i], start[i + 1])
    size_t actual[kMaxPieces] = {};          // written by the piece's thread before it ends
    OSErr result[kMaxPieces] = {};
    std::atomic<unsigned> remaining{1};
    std::mutex mutex;                        // guards ended
    std::condition_variable pieceEnded;
    bool ended[kMaxPieces] = {};

    bool EndedWell(unsigned i) const { return ended[i] && result[i] == kFMNoErr && actual[i] == start[i + 1] - start[i]; }
};

namespace {

using JobPtr = std::shared_ptr<ForkReadJob>;

// Splits at page boundaries of the fork, so no page of the cache is copied by two threads.
void SplitIntoPieces(ForkReadJob& job)
{
    FSForkIOParam const& block = *job.block;
    const uint64_t offset = uint64_t(block.positionOffset);
    const size_t count = block.requestCount;
    job.pieces = unsigned(std::clamp<size_t>(count / kMinPieceBytes, 1, kMaxPieces));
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
void CompleteJob(ForkReadJob& job)
{
    FSForkIOParam* block = job.block;
    size_t actual = 0;
    OSErr result = kFMNoErr;
    for (unsigned i = 0; i < job.pieces; ++i) {
        actual += job.actual[i];
        result = job.result[i];
        if (result != kFMNoErr || job.actual[i] < job.start[i + 1] - job.start[i])
            break;
    }
    block->ioResult = result;
    block->actualCount = actual;
    block->ioCompletion(block);
}

void RunPiece(ForkReadJob& job, unsigned index)
{
    FSForkIOParam const& block = *job.block;
    const uint64_t start = job.start[index];
    const size_t count = size_t(job.start[index + 1] - start);
    size_t actual = 0;
    const AsyncForkReader reader = g_reader.load();
    job.result[index] = reader(block.forkRefNum, start, count,
                               static_cast<uint8_t*>(block.buffer) + (start - uint64_t(block.positionOffset)), &actual);
    job.actual[index] = actual;
    {
        std::lock_guard<std::mutex> lock(job.mutex);
        job.ended[index] = true;
    }
    job.pieceEnded.notify_all();
    if (job.remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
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

    // Wakes one thread at most: a woken thread may take the caller's processor, so the threads
    // wake each other while pieces are left (Run).
    void Queue(JobPtr const& job)
    {
        bool bWake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(job);
            bWake = m_idle > 0;
        }
        if (bWake)
            m_wake.notify_one();
    }

    // Hands the calling thread the job's next piece when it is not beyond last; false when that
    // piece has been taken already.
    bool Claim(ForkReadJob& job, unsigned last, unsigned* pIndex)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (job.claimed > last || job.claimed >= job.pieces)
            return false;
        *pIndex = job.claimed++;
        if (job.claimed == job.pieces) {
            auto it = std::find_if(m_queue.begin(), m_queue.end(), [&job](JobPtr const& p) { return p.get() == &job; });
            if (it != m_queue.end())
                m_queue.erase(it);
        }
        return true;
    }

private:
    void Run()
    {
        for (;;) {
            JobPtr job;
            unsigned index = 0;
            bool bWakeAnother = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                ++m_idle;
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                --m_idle;
                if (m_queue.empty())
                    return;
                job = m_queue.front();
                index = job->claimed++;
                if (job->claimed == job->pieces)
                    m_queue.pop_front();
                bWakeAnother = !m_queue.empty() && m_idle > 0;
            }
            if (bWakeAnother)
                m_wake.notify_one();
            RunPiece(*job, index);
        }
    }

    std::mutex m_mutex;  // guards m_queue, m_stopping, m_idle and every queued job's claimed count
    std::condition_variable m_wake;
    std::deque<JobPtr> m_queue;  // jobs with pieces nobody has taken, oldest first
    bool m_stopping = false;
    unsigned m_idle = 0;  // threads waiting for work; guarded by m_mutex
    std::vector<std::thread> m_threads;
};

IOThreadPool& Pool()
{
    static IOThreadPool pool;
    return pool;
}

// Runs the job's pieces up to last that nobody has started.
void RunUnclaimedPieces(JobPtr const& job, unsigned last)
{
    unsigned index = 0;
    while (Pool().Claim(*job, last, &index))
        RunPiece(*job, index);
}

} // namespace

namespace {

// Reads the whole request on the calling thread when the page cache holds all of it, without
// ever waiting for the device; false when it does not (nothing is then delivered).
bool ReadIfCached(FSForkIOParam const& block)
{
    size_t done = 0;
    while (done < block.requestCount) {
        iovec vector{static_cast<uint8_t*>(block.buffer) + done, block.requestCount - done};
        const ssize_t n = preadv2(block.forkRefNum, &vector, 1, off_t(uint64_t(block.positionOffset) + done), RWF_NOWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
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
    JobPtr job;
    try {
        job = std::make_shared<ForkReadJob>();
    } catch (std::bad_alloc const&) {
        return kFMIOErr;
    }
    job->block = block;
    SplitIntoPieces(*job);
    block->ioResult = kFMRequestPending;
    block->actualCount = 0;
    block->job = job;
    // A request of one piece whose bytes are all in the page cache costs less to copy here than
    // to hand to an I/O thread: the wake-up and the copy through another processor's cache take
    // longer than the copy itself. (Only with the plain reader, so a test's reader sees every
    // piece.)
    if (job->pieces == 1 && g_reader.load() == &FSReadFork && ReadIfCached(*block)) {
        job->claimed = 1;
        job->actual[0] = block->requestCount;
        job->result[0] = kFMNoErr;
        job->ended[0] = true;
        job->remaining.store(0, std::memory_order_relaxed);
        block->ioResult = kFMNoErr;
        block->actualCount = block->requestCount;
        block->ioCompletion(block);
        return kFMNoErr;
    }
    pool.Queue(job);
    return kFMNoErr;
}

void RunQueuedForkRead(FSForkIOParam const* block)
{
    if (block && block->job)
        RunUnclaimedPieces(block->job, kMaxPieces);
}

uint64_t WaitForkReadBytes(FSForkIOParam const* block, uint64_t position)
{
    JobPtr job = block ? block->job : nullptr;
    if (!job || position < job->start[0] || position >= job->start[job->pieces])
        return position;
    unsigned piece = 0;
    while (job->start[piece + 1] <= position)
        ++piece;
    RunUnclaimedPieces(job, piece);
    std::unique_lock<std::mutex> lock(job->mutex);
    job->pieceEnded.wait(lock, [&] { return job->ended[piece]; });
    uint64_t end = position;
    for (unsigned i = piece; i < job->pieces && job->EndedWell(i); ++i)
        end = job->start[i + 1];
    return end;
}

AsyncForkReader SetAsyncForkReader(AsyncForkReader reader)
{
    return g_reader.exchange(reader ? reader : &FSReadFork);
}

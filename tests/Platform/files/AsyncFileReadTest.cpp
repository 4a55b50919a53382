#include "AsyncFileRead.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PlatformFileTempTree.h"

namespace {

struct Request {
    FSForkIOParam param;  // first member: the completion finds the request from it
    std::mutex mutex;
    std::condition_variable ended;
    int completions = 0;
};

void Completed(FSForkIOParam* pParam)
{
    Request* request = reinterpret_cast<Request*>(pParam);
    std::lock_guard<std::mutex> lock(request->mutex);
    ++request->completions;
    request->ended.notify_all();
}

bool WaitFor(Request& request)
{
    std::unique_lock<std::mutex> lock(request.mutex);
    return request.ended.wait_for(lock, std::chrono::seconds(10), [&] { return request.completions > 0; });
}

TEST(AsyncFileReadTest, ARequestRunningPastTheEndCompletesOnceWithWhatIsThere)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "0123456789");
    const int fd = open(tree.Path("f").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char buffer[8] = {};
    Request request;
    request.param.ioCompletion = &Completed;
    request.param.forkRefNum = fd;
    request.param.positionOffset = 6;
    request.param.requestCount = sizeof buffer;
    request.param.buffer = buffer;
    ASSERT_EQ(kFMNoErr, PBReadForkAsync(&request.param));
    ASSERT_TRUE(WaitFor(request));
    std::lock_guard<std::mutex> lock(request.mutex);
    EXPECT_EQ(1, request.completions);
    EXPECT_EQ(kFMEndOfFileErr, request.param.ioResult);
    EXPECT_EQ(4u, request.param.actualCount);
    EXPECT_EQ(std::string("6789"), std::string(buffer, 4));
    close(fd);
}

TEST(AsyncFileReadTest, RefusesMalformedRequestsAtOnce)
{
    char buffer[4];
    FSForkIOParam noRoutine;
    noRoutine.buffer = buffer;
    noRoutine.requestCount = 4;
    EXPECT_EQ(kFMParamErr, PBReadForkAsync(&noRoutine));
    FSForkIOParam fromMark = noRoutine;
    fromMark.ioCompletion = &Completed;
    fromMark.positionMode = fsFromMark;
    EXPECT_EQ(kFMParamErr, PBReadForkAsync(&fromMark));
    FSForkIOParam negative = noRoutine;
    negative.ioCompletion = &Completed;
    negative.positionOffset = -1;
    EXPECT_EQ(kFMParamErr, PBReadForkAsync(&negative));
    FSForkIOParam noBuffer = negative;
    noBuffer.positionOffset = 0;
    noBuffer.buffer = nullptr;
    EXPECT_EQ(kFMParamErr, PBReadForkAsync(&noBuffer));
    EXPECT_EQ(kFMParamErr, PBReadForkAsync(nullptr));
}

struct BigFile {
    BigFile()
    {
        std::mt19937 random(5);
        contents.resize((size_t(3) << 20) + 1000);
        for (char& c : contents)
            c = char(random());
        tree.WriteFile("big", contents);
        fd = open(tree.Path("big").c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~BigFile() { close(fd); }

    PlatformFileTempTree tree;
    std::string contents;
    int fd = -1;
};

void Issue(Request& request, int fd, int64_t offset, std::vector<char>& buffer)
{
    request.param.ioCompletion = &Completed;
    request.param.forkRefNum = fd;
    request.param.positionOffset = offset;
    request.param.requestCount = buffer.size();
    request.param.buffer = buffer.data();
    ASSERT_EQ(kFMNoErr, PBReadForkAsync(&request.param));
}

TEST(AsyncFileReadTest, LargeRequestsDeliverExactlyTheBytesOfTheFork)
{
    BigFile file;
    ASSERT_GE(file.fd, 0);
    const int64_t size = int64_t(file.contents.size());
    struct Case {
        int64_t offset;
        size_t count;
    } const cases[] = {{0, size_t(2) << 20}, {4095, (size_t(2) << 20) + 3}, {100, size_t(size)}, {size - 1500000, 1500000}};
    for (Case const& c : cases) {
        std::vector<char> buffer(c.count, 'x');
        Request request;
        Issue(request, file.fd, c.offset, buffer);
        ASSERT_TRUE(WaitFor(request)) << c.offset;
        const size_t expected = size_t(std::min<int64_t>(int64_t(c.count), size - c.offset));
        std::lock_guard<std::mutex> lock(request.mutex);
        EXPECT_EQ(1, request.completions);
        EXPECT_EQ(expected == c.count ? kFMNoErr : kFMEndOfFileErr, request.param.ioResult) << c.offset;
        ASSERT_EQ(expected, request.param.actualCount) << c.offset;
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + std::ptrdiff_t(expected),
                               file.contents.begin() + c.offset))
            << c.offset;
    }
}

OSErr FailFromOneMiB(FSIORefNum fork, uint64_t offset, size_t count, void* buffer, size_t* actual)
{
    if (offset >= (uint64_t(1) << 20)) {
        *actual = 0;
        return kFMIOErr;
    }
    return FSReadFork(fork, offset, count, buffer, actual);
}

TEST(AsyncFileReadTest, AFailedPieceEndsTheBytesDelivered)
{
    BigFile file;
    ASSERT_GE(file.fd, 0);
    const AsyncForkReader previous = SetAsyncForkReader(&FailFromOneMiB);
    std::vector<char> buffer(size_t(2) << 20);
    Request request;
    Issue(request, file.fd, 0, buffer);
    const bool ended = WaitFor(request);
    SetAsyncForkReader(previous);
    ASSERT_TRUE(ended);
    std::lock_guard<std::mutex> lock(request.mutex);
    EXPECT_EQ(kFMIOErr, request.param.ioResult);
    // Whatever the pieces, only bytes before the failure count, and all of them arrived.
    ASSERT_LE(request.param.actualCount, size_t(1) << 20);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + std::ptrdiff_t(request.param.actualCount),
                           file.contents.begin()));
}

// Holds every read of one fork until released; reads of other forks record their thread.
struct Blocker {
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline int blockedFork = -1;
    static inline unsigned arrived = 0;
    static inline bool released = false;
    static inline std::vector<std::thread::id> readers;

    static OSErr Read(FSIORefNum fork, uint64_t offset, size_t count, void* buffer, size_t* actual)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (fork == blockedFork) {
            ++arrived;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(10), [] { return released; });
        } else {
            readers.push_back(std::this_thread::get_id());
        }
        lock.unlock();
        return FSReadFork(fork, offset, count, buffer, actual);
    }
};

TEST(AsyncFileReadTest, AWaiterRunsTheQueuedPiecesItself)
{
    BigFile file;
    ASSERT_GE(file.fd, 0);
    const int other = open(file.tree.Path("big").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    {
        std::lock_guard<std::mutex> lock(Blocker::mutex);
        Blocker::blockedFork = other;
        Blocker::arrived = 0;
        Blocker::released = false;
        Blocker::readers.clear();
    }
    const AsyncForkReader previous = SetAsyncForkReader(&Blocker::Read);
    // As many one-byte requests as there are I/O threads keep every thread busy.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    std::vector<Request> blockers(threads);
    std::vector<std::vector<char>> blockerBuffers(threads, std::vector<char>(1));
    for (unsigned i = 0; i < threads; ++i)
        Issue(blockers[i], other, i, blockerBuffers[i]);
    {
        std::unique_lock<std::mutex> lock(Blocker::mutex);
        ASSERT_TRUE(Blocker::changed.wait_for(lock, std::chrono::seconds(10), [&] { return Blocker::arrived == threads; }));
    }
    std::vector<char> buffer(size_t(2) << 20);
    Request request;
    Issue(request, file.fd, 0, buffer);
    RunQueuedForkRead(&request.param);
    {
        std::lock_guard<std::mutex> lock(request.mutex);
        EXPECT_EQ(1, request.completions) << "ended before any I/O thread was free";
        EXPECT_EQ(buffer.size(), request.param.actualCount);
    }
    {
        std::lock_guard<std::mutex> lock(Blocker::mutex);
        Blocker::released = true;
        Blocker::changed.notify_all();
        EXPECT_FALSE(Blocker::readers.empty());
        for (std::thread::id id : Blocker::readers)
            EXPECT_EQ(std::this_thread::get_id(), id);
    }
    for (Request& blocker : blockers)
        EXPECT_TRUE(WaitFor(blocker));
    SetAsyncForkReader(previous);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), file.contents.begin()));
    close(other);
}

// Holds back every piece from 1 MiB on until released.
struct HoldFromOneMiB {
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool released = false;

    static OSErr Read(FSIORefNum fork, uint64_t offset, size_t count, void* buffer, size_t* actual)
    {
        if (offset >= (uint64_t(1) << 20)) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait_for(lock, std::chrono::seconds(10), [] { return released; });
        }
        return FSReadFork(fork, offset, count, buffer, actual);
    }
};

TEST(AsyncFileReadTest, TheFirstBytesAreThereBeforeTheLastPiecesHaveArrived)
{
    BigFile file;
    ASSERT_GE(file.fd, 0);
    HoldFromOneMiB::released = false;
    const AsyncForkReader previous = SetAsyncForkReader(&HoldFromOneMiB::Read);
    std::vector<char> buffer(size_t(3) << 20);
    Request request;
    Issue(request, file.fd, 0, buffer);
    const uint64_t end = WaitForkReadBytes(&request.param, 1000);
    EXPECT_GT(end, 1000u);
    EXPECT_LE(end, uint64_t(1) << 20);
    {
        std::lock_guard<std::mutex> lock(request.mutex);
        EXPECT_EQ(0, request.completions);
    }
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + std::ptrdiff_t(end), file.contents.begin()));
    EXPECT_EQ(uint64_t(5) << 20, WaitForkReadBytes(&request.param, uint64_t(5) << 20)) << "outside the request";
    {
        std::lock_guard<std::mutex> lock(HoldFromOneMiB::mutex);
        HoldFromOneMiB::released = true;
    }
    HoldFromOneMiB::changed.notify_all();
    EXPECT_TRUE(WaitFor(request));
    SetAsyncForkReader(previous);
    EXPECT_EQ(buffer.size(), request.param.actualCount);
    EXPECT_EQ(uint64_t(3) << 20, WaitForkReadBytes(&request.param, (uint64_t(3) << 20) - 1)) << "every piece has ended";
}

// A small request whose bytes are all in the page cache (the file was just written) is read on the
// calling thread: it has ended when PBReadForkAsync returns.
TEST(AsyncFileReadTest, ACachedSmallRequestEndsBeforeItIsQueued)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", std::string(100000, 'c'));
    const int fd = open(tree.Path("f").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<char> buffer(50000);
    Request request;
    Issue(request, fd, 1000, buffer);
    {
        std::lock_guard<std::mutex> lock(request.mutex);
        EXPECT_EQ(1, request.completions);
        EXPECT_EQ(kFMNoErr, request.param.ioResult);
        EXPECT_EQ(buffer.size(), request.param.actualCount);
    }
    EXPECT_EQ(uint64_t(51000), WaitForkReadBytes(&request.param, 1000));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == 'c'; }));
    close(fd);
}

} // namespace

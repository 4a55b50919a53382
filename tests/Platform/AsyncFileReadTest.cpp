#include "AsyncFileRead.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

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

TEST(AsyncFileReadTest, ReadsOnAnIOThreadAndCompletesOnce)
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

} // namespace

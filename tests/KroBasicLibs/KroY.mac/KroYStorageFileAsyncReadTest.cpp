#include "KroYStorageFileAsyncRead.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PlatformFileTempTree.h"
#include "StorageFileAsyncGate.h"
#include "tOSXFileSpec.h"

namespace {

class KroYStorageFileAsyncReadTest : public ::testing::Test {
protected:
    void Make(size_t bytes)
    {
        std::mt19937 random(1234);
        contents.resize(bytes);
        for (char& c : contents)
            c = char(random());
        tree.WriteFile("f", contents);
        tOSXFileSpec spec(tree.Path("f").c_str());
        ASSERT_EQ(0, io.Open(spec, fsRdPerm));
    }

    MacDeviceParamBlock const& Fork() const { return *io.GetParamBlock(); }

    PlatformFileTempTree tree;
    std::string contents;
    MacAsyncFileIO io;
};

TEST_F(KroYStorageFileAsyncReadTest, RandomReadsMatchPread)
{
    Make(1 << 20);
    const int fd = open(tree.Path("f").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::mt19937 random(99);
    for (int round = 0; round < 8; ++round) {
        // Many requests in flight at once, some running past the end of the file.
        std::vector<std::unique_ptr<KroYStorageFileAsyncRead>> reads;
        std::vector<std::pair<int64_t, int32_t>> ranges;
        for (int i = 0; i < 32; ++i) {
            const int64_t offset = int64_t(random() % (contents.size() + 100));
            const int32_t size = int32_t(1 + random() % 70000);
            uint8_t* pBuffer = nullptr;
            reads.push_back(std::make_unique<KroYStorageFileAsyncRead>(offset, size, &pBuffer, Fork()));
            ASSERT_NE(nullptr, pBuffer);
            ranges.emplace_back(offset, size);
        }
        for (size_t i = 0; i < reads.size(); ++i) {
            const auto [offset, size] = ranges[i];
            std::vector<uint8_t> expected(static_cast<size_t>(size));
            const ssize_t n = pread(fd, expected.data(), expected.size(), offset);
            ASSERT_GE(n, 0);
            int32_t length = -1;
            uint8_t* p = reads[i]->GetResult(-1, -1, &length, nullptr);
            EXPECT_EQ(n, reads[i]->GetActualCount());
            if (n == 0) {
                EXPECT_EQ(nullptr, p);
                EXPECT_EQ(0, length);
                continue;
            }
            ASSERT_NE(nullptr, p);
            ASSERT_EQ(n, length);
            EXPECT_EQ(0, std::memcmp(expected.data(), p, size_t(n))) << offset << " " << size;
            EXPECT_EQ(n == size ? KroYStorageFileAsyncRead::kStateDone : KroYStorageFileAsyncRead::kStateFailed,
                      reads[i]->GetState());
            EXPECT_EQ(n == size ? kFMNoErr : kFMEndOfFileErr, reads[i]->GetError());
        }
    }
    close(fd);
}

TEST_F(KroYStorageFileAsyncReadTest, ResultRangesAgainstTheBytesRead)
{
    Make(1000);
    uint8_t* pBuffer = nullptr;
    KroYStorageFileAsyncRead read(100, 50, &pBuffer, Fork());
    ASSERT_NE(nullptr, pBuffer);
    bool flag = true;
    int32_t length = -7;
    EXPECT_EQ(nullptr, read.GetResult(99, 1, &length, &flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(-7, length);
    EXPECT_EQ(nullptr, read.GetResult(150, 1, &length, nullptr));
    EXPECT_EQ(0, length);
    EXPECT_EQ(pBuffer + 40, read.GetResult(140, 20, &length, nullptr));
    EXPECT_EQ(10, length);
    EXPECT_EQ(pBuffer + 10, read.GetResult(110, 5, &length, nullptr));
    EXPECT_EQ(5, length);
    EXPECT_EQ(nullptr, read.GetResult(140, 20, nullptr, nullptr));
    EXPECT_EQ(pBuffer + 40, read.GetResult(140, 10, nullptr, nullptr));
    EXPECT_EQ(pBuffer, read.GetResult(-1, -1, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(contents.data() + 100, pBuffer, 50));
}

TEST_F(KroYStorageFileAsyncReadTest, PendingReadsBlockGetResultAndTheDestructor)
{
    Make(1000);
    StorageFileAsyncGate gate;
    uint8_t* pBuffer = nullptr;
    auto read = std::make_unique<KroYStorageFileAsyncRead>(0, 100, &pBuffer, Fork());
    ASSERT_TRUE(gate.WaitForArrival());
    EXPECT_EQ(KroYStorageFileAsyncRead::kStatePending, read->GetState());
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        read.reset();
        destroyed = true;
    });
    // The gate is shut: however long this thread looks, the read cannot have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(destroyed.load());
    gate.Open();
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
}

OSErr FailingRead(FSIORefNum forkRefNum, uint64_t offset, size_t, void* buffer, size_t* actualCount)
{
    // Five bytes arrive, then the device fails.
    FSReadFork(forkRefNum, offset, 5, buffer, actualCount);
    return kFMIOErr;
}

TEST_F(KroYStorageFileAsyncReadTest, AFailedReadYieldsOnlyTheBytesThatArrived)
{
    Make(1000);
    AsyncForkReader previous = SetAsyncForkReader(&FailingRead);
    uint8_t* pBuffer = nullptr;
    KroYStorageFileAsyncRead read(10, 100, &pBuffer, Fork());
    int32_t length = 0;
    uint8_t* p = read.GetResult(-1, -1, &length, nullptr);
    SetAsyncForkReader(previous);
    EXPECT_EQ(KroYStorageFileAsyncRead::kStateFailed, read.GetState());
    EXPECT_EQ(kFMIOErr, read.GetError());
    EXPECT_EQ(5, read.GetActualCount());
    EXPECT_EQ(pBuffer, p);
    EXPECT_EQ(5, length);
    EXPECT_EQ(0, std::memcmp(contents.data() + 10, p, 5));
    EXPECT_EQ(nullptr, read.GetResult(-1, -1, nullptr, nullptr));
}

TEST_F(KroYStorageFileAsyncReadTest, NoBufferOrABadForkFailsAtOnce)
{
    Make(10);
    uint8_t* pBuffer = reinterpret_cast<uint8_t*>(1);
    KroYStorageFileAsyncRead empty(0, 0, &pBuffer, Fork());
    EXPECT_EQ(nullptr, pBuffer);
    EXPECT_EQ(KroYStorageFileAsyncRead::kStateFailed, empty.GetState());
    EXPECT_EQ(nullptr, empty.GetResult(-1, -1, nullptr, nullptr));
    MacDeviceParamBlock closed;
    KroYStorageFileAsyncRead badFork(0, 4, &pBuffer, closed);
    ASSERT_NE(nullptr, pBuffer);
    EXPECT_EQ(0, badFork.GetActualCount());
    EXPECT_EQ(KroYStorageFileAsyncRead::kStateFailed, badFork.GetState());
    EXPECT_EQ(nullptr, badFork.GetResult(-1, -1, nullptr, nullptr));
}

} // namespace

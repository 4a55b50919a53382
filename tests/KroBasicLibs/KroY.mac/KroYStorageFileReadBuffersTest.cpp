#include "KroYStorageFileReadBuffers.h"

#include <gtest/gtest.h>

#include "KroYStorageFileAsyncRead.h"
#include "PlatformFileTempTree.h"
#include "StorageFileAsyncGate.h"
#include "tOSXFileSpec.h"

namespace {

uint8_t* Give(KroYStorageFileReadBuffers& buffers, int32_t size)
{
    KroYStorageFileReadBuffers::Buffer buffer = KroYStorageFileReadBuffers::New(size);
    uint8_t* p = buffer->GetBuffer();
    buffers.Give(std::move(buffer));
    return p;
}

TEST(KroYStorageFileReadBuffersTest, TakesTheSmallestKeptBufferThatFits)
{
    KroYStorageFileReadBuffers buffers;
    uint8_t* big = Give(buffers, 4000);
    uint8_t* small = Give(buffers, 1000);
    EXPECT_EQ(small, buffers.Take(900)->GetBuffer());
    Give(buffers, 1000);
    EXPECT_EQ(big, buffers.Take(1001)->GetBuffer());
    KroYStorageFileReadBuffers::Buffer fresh = buffers.Take(2000);
    ASSERT_TRUE(fresh && fresh->GetBuffer());
    EXPECT_EQ(2000, fresh->m_BufferSize);
    EXPECT_EQ(nullptr, buffers.Take(0)->GetBuffer()) << "no array for an empty request";
}

TEST(KroYStorageFileReadBuffersTest, KeepsTheLargestFewAndReleasesThem)
{
    KroYStorageFileReadBuffers buffers;
    Give(buffers, 100);
    uint8_t* middle = Give(buffers, 200);
    uint8_t* large = Give(buffers, 300);  // the 100-byte buffer goes
    Give(buffers, 50);                    // smaller than every kept one: not kept
    EXPECT_EQ(middle, buffers.Take(1)->GetBuffer());
    EXPECT_EQ(large, buffers.Take(1)->GetBuffer());
    EXPECT_EQ(1, buffers.Take(1)->m_BufferSize) << "nothing kept any more";
    Give(buffers, 500);
    buffers.Release();
    EXPECT_EQ(400, buffers.Take(400)->m_BufferSize);
}

// A read hands its buffer back only once its request has ended, never while it may still be
// written into.
TEST(KroYStorageFileReadBuffersTest, AReadGivesItsBufferBackOnlyWhenItHasEnded)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", std::string(1000, 'a'));
    tOSXFileSpec spec(tree.Path("f").c_str());
    MacAsyncFileIO io;
    ASSERT_EQ(0, io.Open(spec, fsRdPerm));
    auto buffers = std::make_shared<KroYStorageFileReadBuffers>();
    uint8_t* kept = Give(*buffers, 100);
    uint8_t* pBuffer = nullptr;
    {
        StorageFileAsyncGate gate;
        auto read = std::make_unique<KroYStorageFileAsyncRead>(0, 100, &pBuffer, *io.GetParamBlock(), buffers);
        EXPECT_EQ(kept, pBuffer);
        ASSERT_TRUE(gate.WaitForArrival());
        KroYStorageFileReadBuffers::Buffer meanwhile = buffers->Take(100);
        EXPECT_NE(pBuffer, meanwhile->GetBuffer()) << "the pending read's buffer was handed out";
        gate.Open();
        read.reset();
    }
    EXPECT_EQ(pBuffer, buffers->Take(100)->GetBuffer());
}

} // namespace

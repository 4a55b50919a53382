#include "MacAsyncFileIO.h"

#include <gtest/gtest.h>

#include "KroZStatus.h"
#include "PlatformFileTempTree.h"
#include "tOSXFileSpec.h"

namespace {

TEST(MacAsyncFileIOTest, OpensOnceAndReportsTheLengthApart)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "0123456789");
    tOSXFileSpec spec(tree.Path("f").c_str());
    MacAsyncFileIO io;
    uint64_t length = 7;
    EXPECT_EQ(-1, io.GetLength(&length));
    EXPECT_EQ(7u, length);
    ASSERT_EQ(0, io.Open(spec, fsRdPerm));
    ASSERT_TRUE(io.IsOpen());
    const FSIORefNum first = io.GetParamBlock()->m_nForkRefNum;
    EXPECT_GE(first, 0);
    EXPECT_EQ(-1, io.Open(spec, fsRdPerm));
    EXPECT_EQ(first, io.GetParamBlock()->m_nForkRefNum);
    EXPECT_EQ(0, io.GetLength(&length));
    EXPECT_EQ(10u, length);
    io.Close();
    EXPECT_FALSE(io.IsOpen());
    io.Close();

    tOSXFileSpec missing(tree.Path("missing").c_str());
    EXPECT_EQ(-1, io.Open(missing, fsRdPerm));
    tOSXFileSpec folder(tree.Root().c_str());
    EXPECT_EQ(kFMNotAFileErr, io.Open(folder, fsRdPerm));
    EXPECT_FALSE(io.IsOpen());
}

int g_calls = 0;
void* g_user = nullptr;

void Record(void* pUser)
{
    ++g_calls;
    g_user = pUser;
}

TEST(MacAsyncFileIOTest, TheCompletionRoutineFindsItsBlock)
{
    MacDeviceParamBlock block;
    int marker = 0;
    block.SetCallback(&Record, &marker);
    MacAsyncFileCampletionCallback::s_callbackUpp(&block.m_Param);
    EXPECT_EQ(1, g_calls);
    EXPECT_EQ(&marker, g_user);
    MacDeviceParamBlock::CallCallbackFunc(&block.m_Param);
    EXPECT_EQ(2, g_calls);
    MacDeviceParamBlock empty;
    MacAsyncFileCampletionCallback::CompletionCallback(&empty.m_Param);
    EXPECT_EQ(2, g_calls);
}

} // namespace

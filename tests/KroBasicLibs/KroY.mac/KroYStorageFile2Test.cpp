#include "KroYStorageFile2.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KroZStatus.h"
#include "PathSpecTestSupport.h"

namespace {

class KroYStorageFile2Test : public PathSpecFileSystem {
protected:
    void SetUp() override
    {
        PathSpecFileSystem::SetUp();
        std::mt19937 random(3);
        m_Contents.resize(300000);
        for (char& c : m_Contents)
            c = char(random());
        m_Tree.WriteFile("f", m_Contents);
        EXPECT_EQ(0, m_Path.Set(m_Tree.Path("f").c_str()));
        m_Lock.Set(new KroZFileAccessLock);
    }

    std::string ReadBytes(KroYStorageFile2& storage, int32_t count, int16_t expected = 0)
    {
        std::string bytes(size_t(count), '\0');
        EXPECT_EQ(expected, storage.Read(bytes.data(), count));
        bytes.resize(size_t(count));
        return bytes;
    }
    std::string At(int64_t offset, size_t count) const { return m_Contents.substr(size_t(offset), count); }

    std::string m_Contents;
    KroYPathSpecA m_Path;
    KroZObjContainer<KroZFileAccessLock> m_Lock;
};

TEST_F(KroYStorageFile2Test, OpensAndClosesWithoutAccessLock)
{
    KroYStorageFile2 storage(m_Path);
    EXPECT_EQ(KroZStorage::kTypeYFile2, storage.GetType());
    EXPECT_EQ(KROZ_ERR_FAILED, storage.Close()) << "not open";
    int32_t n = 4;
    char buffer[4];
    EXPECT_EQ(KROZ_ERR_FAILED, storage.Read(buffer, n));
    EXPECT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(KROZ_ERR_FAILED, storage.Open(KroZFile::EOpenPerm_Read)) << "open twice";
    EXPECT_TRUE(storage.IsOpen());
    EXPECT_EQ(KroZFile::EOpenPerm_Read, storage.GetOpenPermission());
    EXPECT_EQ(300000, storage.GetLength());
    EXPECT_EQ(At(0, 10), ReadBytes(storage, 10));
    EXPECT_EQ(0, storage.Close());
    EXPECT_FALSE(storage.IsOpen());
    EXPECT_EQ(m_Tree.Path("f"), Text(storage.GetTargetFileSpecA().GetFullpathString()));
}

TEST_F(KroYStorageFile2Test, AutoCloseKeepsThePosition)
{
    KroYStorageFile2 storage(m_Path);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    ReadBytes(storage, 1000);
    EXPECT_EQ(0, storage.AutoClose());
    EXPECT_TRUE(storage.IsAutoClosed());
    EXPECT_EQ(KROZ_ERR_FAILED, storage.AutoClose()) << "already auto-closed";
    EXPECT_EQ(1, storage.AutoCloseFile());
    EXPECT_EQ(1000, storage.GetMarker()) << "the remembered position, without reopening";
    EXPECT_TRUE(storage.IsAutoClosed());
    EXPECT_EQ(At(1000, 50), ReadBytes(storage, 50));
    EXPECT_FALSE(storage.IsAutoClosed());

    ASSERT_EQ(0, storage.AutoClose());
    EXPECT_EQ(0, storage.SetMarker(100, KroZStorage::EStorageFrom_Begin));
    EXPECT_EQ(100, storage.GetMarker());
    EXPECT_TRUE(storage.IsAutoClosed());
    EXPECT_EQ(At(100, 20), ReadBytes(storage, 20));

    ASSERT_EQ(0, storage.AutoClose());
    EXPECT_EQ(0, storage.SetMarker(-10, KroZStorage::EStorageFrom_End));
    EXPECT_EQ(300000 - 10, storage.GetMarker()) << "a move from the end needs the file";
    EXPECT_FALSE(storage.IsAutoClosed());

    ASSERT_EQ(0, storage.AutoClose());
    EXPECT_EQ(0, storage.Close()) << "the inner storage is not closed twice";
    EXPECT_EQ(1, storage.AutoCloseFile());
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(At(0, 30), ReadBytes(storage, 30));
}

// Relative moves made while auto-closed add up exactly, whatever they are relative to.
TEST_F(KroYStorageFile2Test, RelativeMovesWhileAutoClosedAddUp)
{
    struct Move {
        int32_t offset;
        KroZStorage::EStorageFrom from;
    };
    struct Case {
        std::vector<Move> moves;
        int64_t expected;
    } const cases[] = {
        {{{10, KroZStorage::EStorageFrom_Current}, {5, KroZStorage::EStorageFrom_Current}}, 5015},
        {{{-100, KroZStorage::EStorageFrom_End}, {30, KroZStorage::EStorageFrom_Current}}, 300000 - 70},
        {{{700, KroZStorage::EStorageFrom_Begin}, {-200, KroZStorage::EStorageFrom_Current}}, 500},
        {{{-4000, KroZStorage::EStorageFrom_Current}, {-1000, KroZStorage::EStorageFrom_Current}}, 0},
    };
    for (Case const& c : cases) {
        KroYStorageFile2 storage(m_Path);
        ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
        ASSERT_EQ(0, storage.SetMarker(5000, KroZStorage::EStorageFrom_Begin));
        ASSERT_EQ(0, storage.AutoClose());
        for (Move const& move : c.moves)
            EXPECT_EQ(0, storage.SetMarker(move.offset, move.from));
        EXPECT_EQ(At(c.expected, 16), ReadBytes(storage, 16)) << c.expected;
        EXPECT_EQ(c.expected + 16, storage.GetMarker64());
    }
}

TEST_F(KroYStorageFile2Test, LockedAccessLockRefusesOpening)
{
    KroZString user("viewer");
    KroYStorageFile2 storage(m_Path, &m_Lock, &user);
    m_Lock.Get()->SetLocked(true);
    EXPECT_EQ(KroYStorageFile2::kRefused, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_FALSE(storage.IsOpen());
    EXPECT_EQ(0, m_Lock.Get()->GetUserCount());
    m_Lock.Get()->SetLocked(false);
    EXPECT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(1, m_Lock.Get()->GetUserCount());
    EXPECT_EQ(0, storage.AutoClose());
    EXPECT_EQ(0, m_Lock.Get()->GetUserCount()) << "an auto-closed storage is no user";
    ReadBytes(storage, 1);
    EXPECT_EQ(1, m_Lock.Get()->GetUserCount());
    EXPECT_EQ(0, storage.Close());
    EXPECT_EQ(0, m_Lock.Get()->GetUserCount());

    KroYPathSpecA missingPath;
    ASSERT_EQ(0, missingPath.Set(m_Tree.Path("missing").c_str()));
    KroYStorageFile2 missing(missingPath, &m_Lock);
    EXPECT_NE(0, missing.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(0, m_Lock.Get()->GetUserCount()) << "a failed open leaves no registration";
}

// An access lock that asks its users to close a given number of times.
class ClosingAccessLock : public KroZFileAccessLock {
public:
    mutable std::atomic<int> closesLeft{0};
    bool IsCloseRequested() const override
    {
        int left = closesLeft.load();
        while (left > 0 && !closesLeft.compare_exchange_weak(left, left - 1)) {
        }
        return left > 0;
    }
};

TEST_F(KroYStorageFile2Test, CloseRequestAutoClosesAndRefuses)
{
    auto* pFake = new ClosingAccessLock;
    KroZObjContainer<KroZFileAccessLock> fake;
    fake.Set(pFake);
    KroYStorageFile2 storage(m_Path, &fake);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    ReadBytes(storage, 200);
    pFake->closesLeft = 1;
    int32_t n = 10;
    char buffer[10];
    EXPECT_EQ(KroYStorageFile2::kRefused, storage.Read(buffer, n));
    EXPECT_EQ(0, n);
    EXPECT_TRUE(storage.IsAutoClosed());
    EXPECT_EQ(0, pFake->GetUserCount());
    EXPECT_EQ(At(200, 10), ReadBytes(storage, 10)) << "the next read reopens where it stopped";
    EXPECT_EQ(1, pFake->GetUserCount());

    pFake->closesLeft = 3;
    EXPECT_EQ(KroYStorageFile2::kRefusedQuery, storage.GetLength());
    EXPECT_EQ(KroYStorageFile2::kRefusedQuery, storage.GetMarker());
    EXPECT_EQ(KroYStorageFile2::kRefused, storage.SetMarker(0, KroZStorage::EStorageFrom_Begin));
    EXPECT_EQ(210, storage.GetMarker());
    EXPECT_EQ(300000, storage.GetLength());
}

// A refused reopen leaves a sticky status until a reopen succeeds or the storage is closed.
TEST_F(KroYStorageFile2Test, StickyStatusAfterARefusedReopen)
{
    KroYStorageFile2 storage(m_Path, &m_Lock);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    ReadBytes(storage, 300);
    ASSERT_EQ(0, storage.AutoClose());
    m_Lock.Get()->SetLocked(true);
    int32_t n = 10;
    char buffer[10];
    EXPECT_EQ(KroYStorageFile2::kRefused, storage.Read(buffer, n));
    EXPECT_TRUE(storage.IsAutoClosed());
    EXPECT_EQ(KroYStorageFile2::kRefused, storage.SetMarker(0, KroZStorage::EStorageFrom_Begin));
    EXPECT_EQ(KroYStorageFile2::kRefused, storage.Flush());
    EXPECT_EQ(KroYStorageFile2::kStickyQuery, storage.GetLength());
    EXPECT_EQ(KroYStorageFile2::kStickyQuery, storage.GetMarker());
    m_Lock.Get()->SetLocked(false);
    EXPECT_EQ(At(300, 10), ReadBytes(storage, 10)) << "a read tries the reopen again";
    EXPECT_EQ(310, storage.GetMarker());
    EXPECT_EQ(300000, storage.GetLength());

    ASSERT_EQ(0, storage.AutoClose());
    m_Lock.Get()->SetLocked(true);
    n = 10;
    storage.Read(buffer, n);
    EXPECT_EQ(0, storage.Close()) << "close clears the sticky status";
    m_Lock.Get()->SetLocked(false);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(300000, storage.GetLength());
}

// What the inner storage answers, and what needs the file back after an auto-close.
TEST_F(KroYStorageFile2Test, QuestionsForTheInnerStorage)
{
    KroYStorageFile2 storage(m_Path);
    KroZFileSpecify4html location;
    EXPECT_EQ(KROZ_ERR_FAILED, storage.GetItsFileLocation(&location)) << "not open";
    EXPECT_EQ(KROZ_ERR_FAILED, storage.Flush()) << "not open";
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    KroZCacheManKey key;
    ASSERT_EQ(0, storage.GetCacheManKey(&key));
    KroYStorageFile inner(m_Path);
    ASSERT_EQ(0, inner.Open(KroZFile::EOpenPerm_Read));
    KroZCacheManKey innerKey;
    ASSERT_EQ(0, inner.GetCacheManKey(&innerKey));
    EXPECT_EQ(innerKey, key);

    ReadBytes(storage, 77);
    ASSERT_EQ(0, storage.AutoClose());
    EXPECT_EQ(0, storage.Flush()) << "nothing to flush while auto-closed";
    EXPECT_TRUE(storage.IsAutoClosed());
    uint64_t length = 0;
    EXPECT_EQ(0, storage.GetLengthINT64U(&length));
    EXPECT_EQ(300000u, length);
    EXPECT_FALSE(storage.IsAutoClosed()) << "the length needs the file";
    EXPECT_EQ(77, storage.GetMarker());

    ASSERT_EQ(0, storage.AutoClose());
    EXPECT_EQ(0, storage.GetItsFileLocation(&location));
    EXPECT_FALSE(storage.IsAutoClosed());
    EXPECT_EQ(At(77, 5), ReadBytes(storage, 5));
    EXPECT_EQ(0, storage.Close());

    KroZFileSpecify4html spec(m_Tree.Path("f").c_str());
    KroYStorageFile2 bySpec(&spec);
    EXPECT_FALSE(bySpec.GetTargetFileSpecA().IsValid());
    ASSERT_EQ(0, bySpec.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(At(0, 8), ReadBytes(bySpec, 8));
}

TEST_F(KroYStorageFile2Test, FileWrittenNewIsNotEmptiedByTheReopen)
{
    KroYPathSpecA path;
    ASSERT_EQ(0, path.Set(m_Tree.Path("new").c_str()));
    KroYStorageFile2 storage(path);
    ASSERT_EQ(0, storage.Create(KroZFile::EOpenPerm_WriteNew));
    int32_t n = 6;
    ASSERT_EQ(0, storage.Write("abcdef", n));
    ASSERT_EQ(0, storage.AutoClose());
    n = 2;
    EXPECT_EQ(0, storage.Write("gh", n));
    EXPECT_EQ(0, storage.Close());
    EXPECT_EQ("abcdefgh", m_Tree.ReadFile("new"));
}

// Another thread tells the storage to close at any moment; the reader never notices but for
// the reopen, and every byte is right.
TEST_F(KroYStorageFile2Test, AutoCloseFileFromAnotherThread)
{
    KroYStorageFile2 storage(m_Path, &m_Lock);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    std::atomic<bool> done{false};
    std::thread closer([&] {
        while (!done.load())
            storage.AutoCloseFile();
    });
    std::string got;
    for (int i = 0; i < 300; ++i)
        got += ReadBytes(storage, 1000);
    done = true;
    closer.join();
    EXPECT_TRUE(got == m_Contents);
    EXPECT_EQ(0, storage.Close());
    EXPECT_EQ(0, m_Lock.Get()->GetUserCount());
}

}  // namespace

#include "KroZSemaphoreX.h"

#include "KroZDebug.h"
#include "KroZProgress.h"
#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kHere = "tests/KroZSemaphoreXTest";

class CancelledProgress : public KroZProgress {
public:
    bool IsCancel() override
    {
        ++asked;
        return true;
    }
    std::atomic<int> asked{0};
};

// Takes the lock on a thread that then ends, so the holder is neither the main thread nor the
// thread under test.
MPTaskID HoldFromAnotherTask(KroZSemaphoreX& lock, int nLine)
{
    MPTaskID holder = nullptr;
    std::thread([&] {
        EXPECT_TRUE(lock.LockNoWait(nLine, kHere));
        holder = MPCurrentTaskID();
    }).join();
    return holder;
}

// Locks built while this lives behave as on one processor: no spinning, no yielding, straight
// to sleep.
class SingleProcessorLocks {
public:
    SingleProcessorLocks()
        : m_nSpin(KroZSemaphoreX::m_nSpinLoopCountDefault), m_nZero(KroZSemaphoreX::m_nZeroLoopCountDefault)
    {
        KroZSemaphoreX::m_nSpinLoopCountDefault = 0;
        KroZSemaphoreX::m_nZeroLoopCountDefault = 0;
    }
    ~SingleProcessorLocks()
    {
        KroZSemaphoreX::m_nSpinLoopCountDefault = m_nSpin;
        KroZSemaphoreX::m_nZeroLoopCountDefault = m_nZero;
    }

private:
    int32_t m_nSpin;
    int32_t m_nZero;
};

} // namespace

TEST(KroZSemaphoreXTest, InitMakesTheStaticInitialisationThreadTheMainThread)
{
    EXPECT_TRUE(KroZSemaphoreX::m_bInit.load());
    EXPECT_EQ(KroZSemaphoreX::m_MainTID.load(), MPCurrentTaskID());
    const bool bSeveral = MPProcessors() >= 2;
    EXPECT_EQ(KroZSemaphoreX::m_nSpinLoopCountDefault.load(), bSeveral ? 1000 : 0);
    EXPECT_EQ(KroZSemaphoreX::m_nZeroLoopCountDefault.load(), bSeveral ? 50 : 0);
    EXPECT_EQ(KroZSemaphoreX::m_bLockFastEnable.load(), bSeveral);
    EXPECT_EQ(KroZSemaphoreXSpin::m_bLockFastEnable.load(), bSeveral);
    EXPECT_EQ(KroZSemaphoreX::Init(), 0);
}

TEST(KroZSemaphoreXTest, TheRecordShowsNewHeldUnlockedAndDeleted)
{
    alignas(KroZSemaphoreX) unsigned char storage[sizeof(KroZSemaphoreX)];
    auto* lock = new (storage) KroZSemaphoreX;
    EXPECT_EQ(lock->GetLineNo(), 141972530);
    EXPECT_STREQ(lock->GetFileName(), "(NEW)");
    EXPECT_EQ(lock->GetLockTID(), nullptr);

    ASSERT_TRUE(lock->Lock(42, kHere));
    EXPECT_EQ(lock->GetLineNo(), 42);
    EXPECT_STREQ(lock->GetFileName(), kHere);
    EXPECT_EQ(lock->GetLockTID(), MPCurrentTaskID());
    EXPECT_EQ(lock->m_sem.m_Semaphore.load(), 1);
    EXPECT_FALSE(lock->LockNoWait(43, kHere)) << "the plain lock never succeeds by re-entry";

    lock->Unlock();
    EXPECT_EQ(lock->GetLineNo(), 19088743);
    EXPECT_STREQ(lock->GetFileName(), "(UNLOCKED)");
    EXPECT_EQ(lock->GetLockTID(), nullptr);
    EXPECT_EQ(lock->m_sem.m_Semaphore.load(), 0);

    // The storage outlives the object, as in a memory dump of a freed engine object.
    lock->~KroZSemaphoreX();
    EXPECT_EQ(lock->GetLineNo(), static_cast<int32_t>(0x89abcdefu));
    EXPECT_STREQ(lock->GetFileName(), "(DELETED)");
}

TEST(KroZSemaphoreXTest, RecursiveHoldCountsKeepTheOuterCaller)
{
    KroZSemaphoreX lock;
    ASSERT_TRUE(lock.LockExclusive(10, "outer"));
    ASSERT_TRUE(lock.LockExclusive(20, "middle"));
    ASSERT_TRUE(lock.LockNoWaitExclusive(30, "inner"));
    EXPECT_EQ(lock.GetLockCnt(), 3);

    lock.UnlockExclusive();
    lock.UnlockExclusive();
    EXPECT_EQ(lock.GetLockCnt(), 1);
    EXPECT_EQ(lock.m_sem.m_Semaphore.load(), 1);
    EXPECT_EQ(lock.GetLineNo(), 10);
    EXPECT_STREQ(lock.GetFileName(), "outer");

    lock.UnlockExclusive();
    EXPECT_EQ(lock.GetLockCnt(), 0);
    EXPECT_EQ(lock.m_sem.m_Semaphore.load(), 0);
    EXPECT_EQ(lock.GetLineNo(), KroZSemaphoreX::kLineUnlocked);

    lock.UnlockExclusive();  // a count of 0 changes nothing
    EXPECT_EQ(lock.GetLockCnt(), 0);
    EXPECT_EQ(lock.m_sem.m_Semaphore.load(), 0);
}

TEST(KroZSemaphoreXTest, NoWaitExclusiveFailsAgainstAnotherHolder)
{
    KroZSemaphoreX lock;
    HoldFromAnotherTask(lock, 5);
    EXPECT_FALSE(lock.LockNoWaitExclusive(6, kHere));
    EXPECT_EQ(lock.GetLockCnt(), 0);
    lock.Unlock();
}

TEST(KroZSemaphoreXTest, ACorruptLockWordIsReportedOnceAndLeftAlone)
{
    KroZSemaphoreX lock;
    lock.m_sem.m_Semaphore.store(2);
    const uint64_t before = KroZDebug::GetAssertFailureCount();
    EXPECT_FALSE(lock.LockNoWait(1, kHere));
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), before + 1);
    EXPECT_EQ(lock.m_sem.m_Semaphore.load(), 2);
    lock.m_sem.m_Semaphore.store(0);
}

namespace {

void IncrementUnderContention(KroZBlockSemaphoreX& lock)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    long long counter = 0;
    const uint64_t assertsBefore = KroZDebug::GetAssertFailureCount();

    // Plain, recursive, guarded and timed acquisitions all exclude each other; the main thread
    // takes part so the priority queue is exercised too.
    std::latch start(kThreads + 1);
    const auto work = [&](int nKind) {
        start.arrive_and_wait();
        for (int i = 0; i < kRounds; ++i) {
            switch ((nKind + i) % 4) {
            case 0:
                lock.KroZSemaphoreX::Lock(__LINE__, kHere);
                ++counter;
                lock.Unlock();
                break;
            case 1: {
                KroZStBlock<KroZBlockSemaphoreX> outer(&lock, __LINE__, kHere);
                KroZStBlock<KroZBlockSemaphoreX> inner(&lock, __LINE__, kHere);
                ++counter;
                break;
            }
            case 2: {
                KroZStBlock<KroZSemaphoreX> hold(&lock, __LINE__, kHere);
                ++counter;
                break;
            }
            default:
                if (lock.LockWithTimeOut(-1, __LINE__, kHere)) {
                    ++counter;
                    lock.Unlock();
                }
                break;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    work(kThreads);
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(counter, static_cast<long long>(kThreads + 1) * kRounds);
    EXPECT_EQ(lock.m_sem.m_Semaphore.load(), 0);
    EXPECT_EQ(lock.GetWaitCount(), 0);
    EXPECT_EQ(lock.GetPryWaitCount(), 0);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), assertsBefore) << "waiter bookkeeping went wrong";
}

} // namespace

TEST(KroZSemaphoreXTest, ConcurrentIncrementsLoseNoUpdate)
{
    KroZBlockSemaphoreX lock;
    IncrementUnderContention(lock);
}

TEST(KroZSemaphoreXTest, ConcurrentIncrementsLoseNoUpdateWhenWaitersOnlySleep)
{
    SingleProcessorLocks settings;
    KroZBlockSemaphoreX lock;
    IncrementUnderContention(lock);
}

// Each way of giving up on a held lock, on the main thread (priority queue) and on another
// thread (common queue): the lock stays with its holder and the queues are as before.
TEST(KroZSemaphoreXTest, GivingUpLeavesTheHolderAndTheWaiterCounts)
{
    struct Case {
        const char* name;
        std::function<bool(KroZSemaphoreX&, KroZProgress*, KroZSemaphoreXAnalize*)> attempt;
        bool sleeps;
    };
    const Case cases[] = {
        {"no wait", [](KroZSemaphoreX& l, KroZProgress*, KroZSemaphoreXAnalize*) { return l.LockNoWait(1, kHere); },
         false},
        {"0 ms", [](KroZSemaphoreX& l, KroZProgress*, KroZSemaphoreXAnalize* a) { return l.LockWithTimeOut(0, 1, kHere, a); },
         false},
        {"10 ms", [](KroZSemaphoreX& l, KroZProgress*, KroZSemaphoreXAnalize* a) { return l.LockWithTimeOut(10, 1, kHere, a); },
         true},
        {"cancel", [](KroZSemaphoreX& l, KroZProgress* p, KroZSemaphoreXAnalize* a) { return l.Lock(1, kHere, p, a); },
         true},
        {"cancel exclusive",
         [](KroZSemaphoreX& l, KroZProgress* p, KroZSemaphoreXAnalize* a) { return l.LockExclusive(1, kHere, p, a); }, true},
    };
    for (const bool bOneProcessor : {false, true}) {
        for (const Case& c : cases) {
            for (const bool bOnMain : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (bOnMain ? " on the main thread" : " on another thread") +
                             (bOneProcessor ? ", one processor" : ""));
                std::optional<SingleProcessorLocks> settings;
                if (bOneProcessor)
                    settings.emplace();
                const bool bSpins = KroZSemaphoreX::m_nSpinLoopCountDefault > 0;
                const bool bYields = KroZSemaphoreX::m_nZeroLoopCountDefault > 0;
                KroZSemaphoreX lock;
                const MPTaskID holder = HoldFromAnotherTask(lock, 77);
                CancelledProgress progress;
                KroZSemaphoreXAnalize analize;
                const uint64_t assertsBefore = KroZDebug::GetAssertFailureCount();

                bool bLocked = true;
                if (bOnMain)
                    bLocked = c.attempt(lock, &progress, &analize);
                else
                    std::thread([&] { bLocked = c.attempt(lock, &progress, &analize); }).join();

                EXPECT_FALSE(bLocked);
                EXPECT_EQ(lock.GetLockTID(), holder);
                EXPECT_EQ(lock.GetLineNo(), 77);
                EXPECT_EQ(lock.GetWaitCount(), 0);
                EXPECT_EQ(lock.GetPryWaitCount(), 0);
                EXPECT_FALSE(lock.IsPryWaiting());
                EXPECT_EQ(KroZDebug::GetAssertFailureCount(), assertsBefore);
                EXPECT_LE(progress.asked.load(), 1) << "cancel is asked after the first sleep";

                // Which phases ran and failed: spin (2), yield (4), sleep of the main (6) or another (8).
                const int nSleepPair = bOnMain ? 6 : 8;
                EXPECT_EQ(analize.GetPair(2).count, c.sleeps && bSpins ? 1u : 0u);
                EXPECT_EQ(analize.GetPair(4).count, c.sleeps && bYields ? 1u : 0u);
                EXPECT_EQ(analize.GetPair(nSleepPair).count, c.sleeps ? 1u : 0u);
                EXPECT_EQ(analize.GetPair(nSleepPair).amount, 0u) << "the lock passes no duration";
                for (const int nPair : {1, 3, 5, 7})
                    EXPECT_EQ(analize.GetPair(nPair).count, 0u) << "pair " << nPair;
                lock.Unlock();
            }
        }
    }
}

TEST(KroZSemaphoreXTest, ACancelledWaiterLeavesTheOtherSleepersRegistered)
{
    KroZSemaphoreX lock;
    HoldFromAnotherTask(lock, 1);
    std::atomic<bool> sleeperGot{false};
    std::thread sleeper([&] { sleeperGot = lock.LockWithTimeOut(20000, 2, kHere); });
    ASSERT_TRUE(Eventually([&] { return lock.GetWaitCount() == 1; }));

    CancelledProgress progress;
    bool bCancelled = true;
    std::thread([&] { bCancelled = !lock.Lock(3, kHere, &progress); }).join();
    EXPECT_TRUE(bCancelled);
    EXPECT_EQ(lock.GetWaitCount(), 1);

    lock.Unlock();
    sleeper.join();
    EXPECT_TRUE(sleeperGot);
    EXPECT_EQ(lock.GetWaitCount(), 0);
    EXPECT_EQ(lock.GetLineNo(), 2);
    lock.Unlock();
}

TEST(KroZSemaphoreXTest, AnotherThreadMayReleaseTheLock)
{
    KroZSemaphoreX lock;
    ASSERT_TRUE(lock.Lock(1, kHere));
    std::thread([&] { lock.Unlock(); }).join();
    EXPECT_EQ(lock.GetLockTID(), nullptr);
    EXPECT_TRUE(lock.LockNoWait(2, kHere));

    // A sleeper is woken by the release of a third thread.
    std::atomic<bool> got{false};
    std::thread waiter([&] { got = lock.LockWithTimeOut(20000, 3, kHere); });
    ASSERT_TRUE(Eventually([&] { return lock.GetWaitCount() == 1; }));
    std::thread([&] { lock.Unlock(); }).join();
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(lock.GetLineNo(), 3);
    lock.Unlock();
}

// The main thread sleeps on a queue of its own, which a release wakes in preference to the
// others; the others meanwhile stand back. Which waiter gets the lock first is still a race
// (a common sleeper may wake from its own time-out), so only the queues are checked.
TEST(KroZSemaphoreXTest, AWaitingMainThreadSleepsOnThePriorityQueue)
{
    KroZSemaphoreX lock;
    ASSERT_TRUE(lock.LockNoWait(1, kHere));
    std::atomic<bool> otherGot{false};
    std::thread other([&] {
        otherGot = lock.LockWithTimeOut(20000, 2, kHere);
        if (otherGot)
            lock.Unlock();
    });
    ASSERT_TRUE(Eventually([&] { return lock.GetWaitCount() == 1; }));

    std::atomic<bool> sawBothQueues{false};
    std::thread releaser([&] {
        sawBothQueues = Eventually([&] {
            return lock.IsPryWaiting() && lock.GetPryWaitCount() == 1 && lock.GetWaitCount() == 1;
        });
        lock.Unlock();
    });
    const bool bMainGot = lock.LockWithTimeOut(20000, 3, kHere);
    if (bMainGot) {
        EXPECT_EQ(lock.GetLockTID(), MPCurrentTaskID());
        EXPECT_FALSE(lock.IsPryWaiting());
        lock.Unlock();
    }
    releaser.join();
    other.join();
    EXPECT_TRUE(sawBothQueues);
    EXPECT_TRUE(bMainGot);
    EXPECT_TRUE(otherGot);
    EXPECT_EQ(lock.GetPryWaitCount(), 0);
    EXPECT_EQ(lock.GetWaitCount(), 0);
}

TEST(KroZSemaphoreXTest, WaitObjectsReturnToThePool)
{
    KroZSemaphoreX lock;
    HoldFromAnotherTask(lock, 1);
    EXPECT_FALSE(lock.LockWithTimeOut(3, 2, kHere));
    const int32_t nPooled = KroZSemaphoreX::GetWaitObjectPoolCount();
    EXPECT_GE(nPooled, 1);

    KroZSemaphoreXWaitObject* pObject = KroZSemaphoreX::AllocWaitObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(KroZSemaphoreX::GetWaitObjectPoolCount(), nPooled - 1);
    KroZSemaphoreX::FreeWaitObject(pObject);
    KroZSemaphoreX::FreeWaitObject(nullptr);
    EXPECT_EQ(KroZSemaphoreX::GetWaitObjectPoolCount(), nPooled);
    EXPECT_EQ(KroZSemaphoreX::AllocWaitObject(), pObject) << "last in, first out";
    KroZSemaphoreX::FreeWaitObject(pObject);
    lock.Unlock();
}

TEST(KroZSemaphoreXTest, GuardsWithoutALockOrWithoutTheFlagDoNothing)
{
    KroZBlockSemaphoreX lock;
    {
        KroZStBlock<KroZSemaphoreX> none(nullptr, 1, kHere);
        KroZStBlock<KroZSemaphoreX> deferred(&lock, 1, kHere, 0);
        KroZStBlock<KroZBlockSemaphoreX> deferredRecursive(&lock, 1, kHere, 0);
        EXPECT_EQ(lock.m_sem.m_Semaphore.load(), 0);
        deferred.Unlock();
        none.Unlock();
    }
    EXPECT_EQ(lock.GetLineNo(), KroZSemaphoreX::kLineNew);

    KroZStBlock<KroZSemaphoreX> hold(&lock, 9, kHere);
    EXPECT_EQ(lock.GetLineNo(), 9);
    hold.Unlock();
    EXPECT_EQ(lock.m_sem.m_Semaphore.load(), 0);
    ASSERT_TRUE(lock.LockNoWait(10, kHere));
    hold.Unlock();  // forgotten: must not release the new holder
    EXPECT_EQ(lock.GetLineNo(), 10);
    lock.Unlock();
}

TEST(KroZSemaphoreXTest, TwoLocksTakenInOppositeOrdersNeverDeadlock)
{
    KroZBlockSemaphoreX first;
    KroZBlockSemaphoreX second;
    constexpr int kRounds = 2000;
    long long plainCount = 0;
    long long recursiveCount = 0;
    const auto work = [&](bool bReversed) {
        KroZBlockSemaphoreX* a = bReversed ? &second : &first;
        KroZBlockSemaphoreX* b = bReversed ? &first : &second;
        for (int i = 0; i < kRounds; ++i) {
            {
                KroZStBlockMulti<KroZSemaphoreX> both(a, b, __LINE__, kHere);
                ++plainCount;
            }
            KroZStBlockMulti<KroZBlockSemaphoreX> both(a, b, __LINE__, kHere);
            KroZStBlockMulti<KroZBlockSemaphoreX> again(b, a, __LINE__, kHere);  // re-entry of both
            ++recursiveCount;
        }
    };
    std::thread reversed(work, true);
    work(false);
    reversed.join();
    EXPECT_EQ(plainCount, 2 * kRounds);
    EXPECT_EQ(recursiveCount, 2 * kRounds);
    EXPECT_EQ(first.m_sem.m_Semaphore.load(), 0);
    EXPECT_EQ(second.m_sem.m_Semaphore.load(), 0);

    KroZStBlockMulti<KroZBlockSemaphoreX> same(&first, &first, 1, kHere);
    EXPECT_EQ(first.GetLockCnt(), 1) << "the same lock twice is taken once";
    same.Unlock();
    EXPECT_EQ(first.m_sem.m_Semaphore.load(), 0);
}

TEST(KroZSemaphoreXTest, RingMembershipIsCounted)
{
    const int32_t nBefore = KroZSemaphoreX::GetTotalListingSemaphoreCnt(_LIST_KIND_2);
    {
        KroZSemaphoreX lock;
        EXPECT_EQ(lock.ConnectList(_LIST_KIND_2, "stage"), 0);
        EXPECT_EQ(KroZSemaphoreX::GetTotalListingSemaphoreCnt(_LIST_KIND_2), nBefore + 1);
        EXPECT_EQ(lock.GetListKind(), 2);
        EXPECT_STREQ(lock.GetListingName(), "stage");
        EXPECT_EQ(lock.ConnectList(_LIST_KIND_2, nullptr), -1);
        EXPECT_EQ(lock.ConnectList(_LIST_KIND_1, nullptr), -1);

        KroZBlockSemaphoreListingX<2> listed;
        EXPECT_EQ(KroZSemaphoreX::GetTotalListingSemaphoreCnt(_LIST_KIND_2), nBefore + 2);
    }
    EXPECT_EQ(KroZSemaphoreX::GetTotalListingSemaphoreCnt(_LIST_KIND_2), nBefore);

    KroZSemaphoreX unlisted;
    for (const int kind : {0, 3}) {
        EXPECT_EQ(unlisted.ConnectList(static_cast<_LIST_KIND>(kind), nullptr), -1);
        EXPECT_EQ(KroZSemaphoreX::GetTotalListingSemaphoreCnt(static_cast<_LIST_KIND>(kind)), -1);
    }
    EXPECT_EQ(unlisted.GetListKind(), 0);
    EXPECT_EQ(unlisted.DisConnectList(), -1);

    EXPECT_EQ(unlisted.ConnectList(_LIST_KIND_1, nullptr), 0);
    EXPECT_EQ(unlisted.DisConnectList(), 0);
    EXPECT_EQ(unlisted.DisConnectList(), -1);
    EXPECT_EQ(unlisted.GetListKind(), 0);
}

TEST(KroZSemaphoreXTest, RingSearchFindsOnlyTheCallersLocks)
{
    KroZBlockSemaphoreListingX<2> held;
    KroZBlockSemaphoreListingX<2> heldTwice;
    KroZBlockSemaphoreListingX<2> free;
    KroZBlockSemaphoreListingX<2> others;
    HoldFromAnotherTask(others, 1);
    ASSERT_TRUE(held.LockExclusive(2, kHere));
    ASSERT_TRUE(heldTwice.LockExclusive(3, kHere));
    ASSERT_TRUE(heldTwice.LockExclusive(4, kHere));

    int32_t nSum = -1;
    EXPECT_EQ(KroZSemaphoreX::SearchLockedSemaphoreCnt(_LIST_KIND_2, &nSum), 2);
    EXPECT_EQ(nSum, 3);
    EXPECT_EQ(free.GetLineNo(), KroZSemaphoreX::kLineUnlocked) << "a free member is probed";
    EXPECT_EQ(free.m_sem.m_Semaphore.load(), 0);

    KroZSemaphoreX* pFirst = KroZSemaphoreX::SearchLockedSemaphore(_LIST_KIND_2, nullptr);
    KroZSemaphoreX* pSecond = KroZSemaphoreX::SearchLockedSemaphore(_LIST_KIND_2, pFirst);
    EXPECT_EQ(KroZSemaphoreX::SearchLockedSemaphore(_LIST_KIND_2, pSecond), nullptr);
    EXPECT_TRUE((pFirst == &held && pSecond == &heldTwice) || (pFirst == &heldTwice && pSecond == &held));

    int32_t nOtherCount = -1;
    int32_t nOtherSum = -1;
    std::thread([&] { nOtherCount = KroZSemaphoreX::SearchLockedSemaphoreCnt(_LIST_KIND_2, &nOtherSum); }).join();
    EXPECT_EQ(nOtherCount, 0);
    EXPECT_EQ(nOtherSum, 0);

    EXPECT_EQ(KroZSemaphoreX::SearchLockedSemaphoreCnt(static_cast<_LIST_KIND>(3), &nSum), 0);
    EXPECT_EQ(nSum, 0);
    EXPECT_EQ(KroZSemaphoreX::SearchLockedSemaphore(_LIST_KIND_NONE, nullptr), nullptr);

    held.UnlockExclusive();
    heldTwice.UnlockExclusive();
    heldTwice.UnlockExclusive();
    others.Unlock();
}

TEST(KroZSemaphoreXTest, YieldAndZeroSleepHelpers)
{
    KroZSemaphoreX::Wait(0);
    KroZSemaphoreX::Wait(1);
    KroZSemaphoreX::WaitFast();
    KroZSemaphoreXSpin::Wait4SingleProcessor(0);
    EXPECT_EQ(KroZSemaphoreX::GetTID(), MPCurrentTaskID());

    KroZSemaphoreX lock;
    KroZSemaphoreXAnalize analize;
    EXPECT_TRUE(lock.LockZeroSleep(3, MPCurrentTaskID(), &lock, &analize));
    EXPECT_EQ(analize.GetPair(3).count, 1u);
    EXPECT_EQ(analize.GetPair(3).amount, 1u) << "acquired in the first round";
    EXPECT_FALSE(lock.LockZeroSleep(3, MPCurrentTaskID(), &lock, &analize));
    EXPECT_EQ(analize.GetPair(4).amount, 3u);
    EXPECT_EQ(analize.GetPair(0).count, 0u);
    EXPECT_EQ(analize.GetPair(9).count, 0u);
    lock.Unlock();
}

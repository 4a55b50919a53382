#include "KroZObjContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_liveObjects{0};

// An object that reports what happened to it after it may be gone.
struct Probe {
    int finaliseCalls = 0;
    bool deleted = false;
};

class Tracked : public KroZObjContents {
public:
    Tracked(Probe* pProbe, bool bFinaliseAnswer) : m_pProbe(pProbe), m_bAnswer(bFinaliseAnswer) { ++g_liveObjects; }
    // Counted like any other instance, so the live count balances when copies are destroyed.
    Tracked(const Tracked& other) : KroZObjContents(other), m_pProbe(other.m_pProbe), m_bAnswer(other.m_bAnswer)
    {
        ++g_liveObjects;
    }
    ~Tracked() override
    {
        --g_liveObjects;
        if (m_pProbe != nullptr) {
            m_pProbe->deleted = true;
        }
    }
    bool KroZObjContentsAutomaticFinalize() override
    {
        if (m_pProbe != nullptr) {
            ++m_pProbe->finaliseCalls;
        }
        return m_bAnswer;
    }

private:
    Probe* m_pProbe;
    bool m_bAnswer;
};

// Statistics of counted objects relative to the start of a test.
struct StatsDelta {
    long long value0 = KroZObjContainerBase::m_AllocatedMemoryBytes.GetValue();
    long long live0 = KroZObjContainerBase::m_AllocatedMemoryBytes.GetLiveCount();
    long long Value() const { return KroZObjContainerBase::m_AllocatedMemoryBytes.GetValue() - value0; }
    long long Live() const { return KroZObjContainerBase::m_AllocatedMemoryBytes.GetLiveCount() - live0; }
};

bool IsUnlocked(KroZSemaphoreX const& sem)
{
    return sem.GetLockTID() == nullptr && sem.GetLockCnt() == 0;
}

// Runs each body on its own thread, all starting together; a deadlock ends the test program
// instead of hanging it.
void RunBounded(std::vector<std::function<void()>> bodies, std::chrono::seconds limit)
{
    std::atomic<int> done{0};
    std::atomic<int> ready{0};
    int total = static_cast<int>(bodies.size());
    std::vector<std::thread> threads;
    for (auto& body : bodies) {
        threads.emplace_back([&done, &ready, total, body] {
            ++ready;
            while (ready.load() < total) {
                std::this_thread::yield();
            }
            body();
            ++done;
        });
    }
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (done.load() < static_cast<int>(threads.size())) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "threads did not finish: deadlock\n");
            std::_Exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto& t : threads) {
        t.join();
    }
}

// Holds a modify guard on a container from another thread until told to let go.
class ForeignHolder {
public:
    explicit ForeignHolder(KroZObjContainerBase& container)
        : m_thread([this, &container] {
              auto guard = container.LockForModify(0);
              std::unique_lock<std::mutex> lock(m_mutex);
              m_bHeld = true;
              m_cv.notify_all();
              m_cv.wait_for(lock, std::chrono::seconds(30), [this] { return m_bRelease; });
          })
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(30), [this] { return m_bHeld; });
    }
    ~ForeignHolder()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bRelease = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bHeld = false;
    bool m_bRelease = false;
    std::thread m_thread;
};

// ---- Lifecycle ----

struct LifecycleStep {
    const char* name;
    std::function<void(KroZObjContainerBase& a, KroZObjContainerBase& b, Tracked* x)> op;
    int refCnt;  // checked while the object is alive
    long long valueDelta;
    long long liveDelta;
    int finaliseCalls;
};

class ObjContainerLifecycle : public ::testing::TestWithParam<bool> {};

TEST_P(ObjContainerLifecycle, ReferencesStatisticsAndFinalisation)
{
    bool bAnswer = GetParam();
    const std::vector<LifecycleStep> steps = {
        {"first holder", [](auto& a, auto&, Tracked* x) { a.ReleaseAndSet(x, 64); }, 1, 64, 1, 0},
        {"shared by a second holder", [](auto& a, auto& b, Tracked*) { b.ReleaseAndSet(a); }, 2, 64, 1, 0},
        {"same object again", [](auto& a, auto&, Tracked* x) { a.ReleaseAndSet(x, 64); }, 2, 64, 1, 0},
        {"sharing with itself", [](auto& a, auto&, Tracked*) { a.ReleaseAndSet(a); }, 2, 64, 1, 0},
        {"first holder lets go", [](auto& a, auto&, Tracked*) { a.ReleaseAndSet(nullptr, 0); }, 1, 64, 1, 0},
        {"last holder lets go", [](auto&, auto& b, Tracked*) { b.ReleaseAndSet(nullptr, 0); }, 0, 0, 0, 1},
    };
    StatsDelta stats;
    Probe probe;
    auto* x = new Tracked(&probe, bAnswer);
    {
        KroZObjContainerBase a;
        KroZObjContainerBase b;
        for (auto const& step : steps) {
            SCOPED_TRACE(step.name);
            step.op(a, b, x);
            EXPECT_EQ(stats.Value(), step.valueDelta);
            EXPECT_EQ(stats.Live(), step.liveDelta);
            EXPECT_EQ(probe.finaliseCalls, step.finaliseCalls);
            if (!probe.deleted) {
                EXPECT_EQ(x->KroZObjContentsRefCnt, step.refCnt);
            }
        }
    }
    EXPECT_EQ(probe.deleted, bAnswer);
    if (!bAnswer) {
        // It disposes of itself elsewhere: not marked as deleted by the container, not counted,
        // and not left locked.
        EXPECT_NE(x->m_nDebugNumber, KroZObjContents::kLifeDeletedByContainer);
        EXPECT_EQ(x->KroZObjContentsFreeOnDestract, 0);
        EXPECT_TRUE(IsUnlocked(x->m_sem));
        delete x;
    }
}

INSTANTIATE_TEST_SUITE_P(FinaliseAnswer, ObjContainerLifecycle, ::testing::Bool());

TEST(ObjContainer, ContainerDestructorReleasesAndCopyShares)
{
    StatsDelta stats;
    Probe probe;
    {
        KroZObjContainer<Tracked> a;
        a.Set(new Tracked(&probe, true));
        KroZObjContainer<Tracked> b(a);
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_EQ(a.Get()->KroZObjContentsRefCnt, 2);
        EXPECT_EQ(a.Get()->m_Bytes, sizeof(Tracked));
        EXPECT_EQ(stats.Live(), 1);
    }
    EXPECT_TRUE(probe.deleted);
    EXPECT_EQ(stats.Value(), 0);
    EXPECT_EQ(stats.Live(), 0);
}

TEST(ObjContainer, CopyConstructedObjectIsFresh)
{
    Tracked source(nullptr, true);
    KroZObjContainerBase holder;
    holder.ReleaseAndSet(&source, sizeof(Tracked));
    {
        auto guard = holder.LockForModify(0);
        Tracked copy(source);
        EXPECT_EQ(copy.KroZObjContentsRefCnt, 0);
        EXPECT_EQ(copy.m_Bytes, 0u);
        EXPECT_EQ(copy.m_nDebugNumber, KroZObjContents::kLifeCopyConstructed);
        EXPECT_TRUE(IsUnlocked(copy.m_sem));
    }
    EXPECT_NE(holder.DetachForce(), nullptr);
}

struct DetachCase {
    const char* name;
    bool bShared;
    bool bForce;
    bool bExpectHanded;
    uint8_t expectLastFlag;
    int expectRefCnt;
    long long expectLiveAfter;  // statistics live delta after the detach
};

TEST(ObjContainer, DetachHandsOverOnlyWhatNoOtherHolderUses)
{
    const DetachCase cases[] = {
        {"detach, sole holder", false, false, true, 1, 0, 0},
        {"detach, shared", true, false, true, 0, 1, 1},
        {"forced, sole holder", false, true, true, 0xff, 0, 0},
        {"forced, shared: stays with its other holder", true, true, false, 0xff, 1, 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        StatsDelta stats;
        Probe probe;
        auto* x = new Tracked(&probe, true);
        KroZObjContainerBase a;
        KroZObjContainerBase other;
        a.ReleaseAndSet(x, 32);
        if (c.bShared) {
            other.ReleaseAndSet(a);
        }
        uint8_t bLast = 0xff;
        KroZObjContents* pHanded = c.bForce ? a.DetachForce() : a.Detach(&bLast);
        EXPECT_EQ(pHanded, c.bExpectHanded ? x : nullptr);
        EXPECT_EQ(bLast, c.expectLastFlag);
        EXPECT_EQ(a.GetContentsPointer(), nullptr);
        EXPECT_FALSE(probe.deleted);
        EXPECT_EQ(x->KroZObjContentsRefCnt, c.expectRefCnt);
        EXPECT_EQ(stats.Live(), c.expectLiveAfter);
        EXPECT_TRUE(IsUnlocked(x->m_sem));
        if (!c.bShared) {
            delete x;
        }
        other.ReleaseAndSet(nullptr, 0);
        EXPECT_TRUE(probe.deleted);
        EXPECT_EQ(stats.Value(), 0);
        EXPECT_EQ(stats.Live(), 0);
    }
}

TEST(ObjContainer, TypedDestructorReportsAnUndersizedObject)
{
    struct Big : Tracked {
        Big() : Tracked(nullptr, true) {}
        char payload[256] = {};
    };
    uint64_t before = KroZDebug::GetAssertFailureCount();
    {
        KroZObjContainer<Big> holder;
        holder.ReleaseAndSet(new Big, 8);
    }
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), before + 1);
    {
        KroZObjContainer<Big> holder;
        holder.Set(new Big);
    }
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), before + 1);
}

// ---- Guards ----

TEST(ObjContainerGuard, SetContentsReleasesTheReplacedObjectsLock)
{
    StatsDelta stats;
    Probe oldProbe;
    Probe newProbe;
    auto* x = new Tracked(&oldProbe, false);
    auto* y = new Tracked(&newProbe, true);
    KroZObjContainer<Tracked> holder;
    holder.ReleaseAndSet(x, 40);
    {
        auto guard = holder.LockForModify(0);
        ASSERT_EQ(guard.Get(), x);
        EXPECT_EQ(guard.SetContents(y, 24), 0);
        EXPECT_EQ(guard.Get(), y);
        EXPECT_EQ(holder.Get(), y);
        EXPECT_EQ(oldProbe.finaliseCalls, 1);
        EXPECT_FALSE(oldProbe.deleted);
        // x survived its finalisation and must not stay locked by the guard.
        EXPECT_TRUE(IsUnlocked(x->m_sem));
        EXPECT_EQ(y->m_sem.GetLockCnt(), 1);
        EXPECT_EQ(stats.Value(), 24);
        EXPECT_EQ(stats.Live(), 1);
    }
    EXPECT_TRUE(IsUnlocked(y->m_sem));
    delete x;
}

TEST(ObjContainerGuard, SetContentsWithoutContainer)
{
    KroZObjContainerModifyBase guard;
    Tracked x(nullptr, true);
    EXPECT_EQ(guard.SetContents(nullptr, 0), 0);
    EXPECT_EQ(guard.SetContents(&x, 8), -1);
    EXPECT_EQ(x.KroZObjContentsRefCnt, 0);
}

TEST(ObjContainerGuard, MovingToTheSameContainerChangesNothingAndToNullReleases)
{
    KroZObjContainerBase holder;
    holder.ReleaseAndSet(new Tracked(nullptr, true), sizeof(Tracked));
    KroZObjContents* x = holder.GetContentsPointer();
    auto guard = holder.LockForModify(0);
    ASSERT_TRUE(guard.IsContainerLocked());
    ASSERT_TRUE(guard.IsContentsLocked());
    EXPECT_EQ(guard.SetContainer(&holder, 0, 1, 1), 0);
    EXPECT_EQ(x->m_sem.GetLockCnt(), 1);
    EXPECT_EQ(guard.SetContainer(nullptr, 0, 0, 0), 0);
    EXPECT_TRUE(guard.IsEmpty());
    EXPECT_TRUE(IsUnlocked(x->m_sem));
}

TEST(ObjContainerGuard, MultiLockOnOneContainerOrOneSharedObjectLocksOnce)
{
    KroZObjContainerBase a;
    KroZObjContainerBase b;
    a.ReleaseAndSet(new Tracked(nullptr, true), sizeof(Tracked));
    b.ReleaseAndSet(a);
    KroZObjContents* x = a.GetContentsPointer();
    {
        KroZObjContainerReferenceBase other;
        auto mine = a.MultiLockForModifyReference(a, &other, 0);
        EXPECT_EQ(mine.GetContents(), x);
        EXPECT_EQ(other.GetContents(), x);
        EXPECT_FALSE(other.IsContainerLocked());
        EXPECT_FALSE(other.IsContentsLocked());
    }
    EXPECT_TRUE(IsUnlocked(x->m_sem));
    {
        KroZObjContainerReferenceBase other;
        auto mine = a.MultiLockForReference(b, &other, 0);
        EXPECT_EQ(other.GetContents(), x);
        EXPECT_TRUE(other.IsContainerLocked());
        EXPECT_FALSE(other.IsContentsLocked());
        EXPECT_EQ(x->m_sem.GetLockCnt(), 1);
    }
    EXPECT_TRUE(IsUnlocked(x->m_sem));
}

TEST(ObjContainerGuard, EmptyContainerIsNeverGranted)
{
    KroZObjContainerBase empty;
    KroZObjContainerBase full;
    full.ReleaseAndSet(new Tracked(nullptr, true), sizeof(Tracked));
    EXPECT_TRUE(empty.LockForModify(1).IsEmpty());
    KroZObjContainerReferenceBase other;
    EXPECT_TRUE(full.MultiLockForModifyReference(empty, &other, 0).IsEmpty());
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_TRUE(IsUnlocked(full.GetContentsPointer()->m_sem));
}

TEST(ObjContainerConcurrency, NoWaitGuardsFailWhileAnotherThreadHolds)
{
    KroZObjContainer<Tracked> a;
    KroZObjContainer<Tracked> b;
    a.ReleaseAndSet(new Tracked(nullptr, true), sizeof(Tracked));
    b.ReleaseAndSet(new Tracked(nullptr, true), sizeof(Tracked));
    Tracked* x = a.Get();
    {
        ForeignHolder holder(a);
        EXPECT_TRUE(a.LockForModify(1).IsEmpty());
        // Only the object is asked for: still refused while the other thread has it.
        EXPECT_TRUE(a.LockForReference(1, 0, 1).IsEmpty());
        KroZObjContainerReferenceBase other;
        EXPECT_TRUE(b.MultiLockForModifyReference(a, &other, 1).IsEmpty());
        EXPECT_TRUE(other.IsEmpty());
        // The failed round let go of b and its object.
        EXPECT_TRUE(IsUnlocked(b.Get()->m_sem));
    }
    auto guard = a.LockForModify(1);
    EXPECT_EQ(guard.Get(), x);
}

TEST(ObjContainerConcurrency, OppositeOrdersNeverDeadlock)
{
    StatsDelta stats;
    {
        KroZObjContainer<Tracked> a;
        KroZObjContainer<Tracked> b;
        a.ReleaseAndSet(new Tracked(nullptr, true), 100);
        b.ReleaseAndSet(new Tracked(nullptr, true), 200);
        constexpr int kRounds = 20000;
        auto work = [](KroZObjContainerBase& mine, KroZObjContainerBase& theirs, int salt) {
            for (int i = 0; i < kRounds; ++i) {
                switch ((i + salt) % 3) {
                case 0: {
                    KroZObjContainerReferenceBase other;
                    auto guard = mine.MultiLockForModifyReference(theirs, &other, 0);
                    EXPECT_FALSE(guard.IsEmpty());
                    break;
                }
                case 1: {
                    KroZObjContainerReferenceBase other;
                    auto guard = mine.MultiLockForReference(theirs, &other, 0);
                    EXPECT_FALSE(other.IsEmpty());
                    break;
                }
                default:
                    mine.ReleaseAndSet(theirs);
                    break;
                }
            }
        };
        auto fresh = [](KroZObjContainerBase& c, int n) {
            for (int i = 0; i < n; ++i) {
                auto guard = c.LockForModify(0);
                guard.SetContents(new Tracked(nullptr, true), 50);
            }
        };
        RunBounded({[&] { work(a, b, 0); }, [&] { work(b, a, 1); }, [&] { fresh(a, 200); }},
                   std::chrono::seconds(30));
    }
    EXPECT_EQ(g_liveObjects.load(), 0);
    EXPECT_EQ(stats.Value(), 0);
    EXPECT_EQ(stats.Live(), 0);
}

}  // namespace

#include "KroZBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Memory that becomes available only after a number of failed attempts (-1: never).
class ScarceAllocator : public KroZMemAllocator {
public:
    explicit ScarceAllocator(int failures) : m_failuresLeft(failures) {}
    void* Alloc(size_t bytes, size_t alignment) noexcept override
    {
        ++attempts;
        if (m_failuresLeft != 0) {
            if (m_failuresLeft > 0) {
                --m_failuresLeft;
            }
            return nullptr;
        }
        return KroZMemAllocator::Alloc(bytes, alignment);
    }
    int attempts = 0;

private:
    int m_failuresLeft;
};

std::vector<int32_t> g_sleeps;
struct Report {
    int32_t retries;
    size_t bytes;
    uint8_t bFailed;
};
std::vector<Report> g_reports;

// Installs the allocator, a sleeper that only records and a report observer for one test.
class InjectedMemory {
public:
    explicit InjectedMemory(KroZMemAllocator* pAllocator)
        : m_pPrevAllocator(KroZMem::SetAllocator(pAllocator)),
          m_pPrevSleep(KroZBufferBase::SetRetrySleep([](int32_t ms) {
              g_sleeps.push_back(ms);
              return int32_t{0};
          })),
          m_pPrevObserver(KroZBufferBase::SetRetryObserver(
              [](int32_t retries, size_t bytes, uint8_t bFailed) { g_reports.push_back({retries, bytes, bFailed}); }))
    {
        g_sleeps.clear();
        g_reports.clear();
    }
    ~InjectedMemory()
    {
        KroZMem::SetAllocator(m_pPrevAllocator);
        KroZBufferBase::SetRetrySleep(m_pPrevSleep);
        KroZBufferBase::SetRetryObserver(m_pPrevObserver);
    }

private:
    KroZMemAllocator* m_pPrevAllocator;
    KroZBufferBase::RetrySleepFunc m_pPrevSleep;
    KroZBufferBase::RetryObserverFunc m_pPrevObserver;
};

struct StatsDelta {
    long long value0 = KroZBufferBase::m_AllocatedMemoryBytes.GetValue();
    long long live0 = KroZBufferBase::m_AllocatedMemoryBytes.GetLiveCount();
    long long Value() const { return KroZBufferBase::m_AllocatedMemoryBytes.GetValue() - value0; }
    long long Live() const { return KroZBufferBase::m_AllocatedMemoryBytes.GetLiveCount() - live0; }
};

// Elements that count their constructions and destructions.
struct Counted {
    static inline int live = 0;
    Counted() { ++live; }
    Counted(Counted const&) { ++live; }
    Counted& operator=(Counted const&) = default;
    ~Counted() { --live; }
    int value = 7;
};

struct RetryCase {
    const char* name;
    int32_t retryCnt;
    int failures;  // -1: memory never becomes available
    bool bSucceeds;
    std::vector<int32_t> sleeps;
    int attempts;
    bool bReported;
    int32_t reportedRetries;
};

const RetryCase kRetryCases[] = {
    {"no retries, no memory", 0, -1, false, {}, 1, true, 0},
    {"three retries, no memory", 3, -1, false, {10, 20, 30}, 4, true, 3},
    {"memory after two failures", 3, 2, true, {10, 20}, 3, true, 2},
    {"memory at once", 3, 0, true, {}, 1, false, 0},
};

template <class Buffer>
void CheckRetries(int32_t count, size_t bytes)
{
    for (auto const& c : kRetryCases) {
        SCOPED_TRACE(c.name);
        StatsDelta stats;
        ScarceAllocator allocator(c.failures);
        InjectedMemory injected(&allocator);
        Buffer buffer;
        buffer.m_FailAllocRetryCnt = c.retryCnt;
        auto* p = buffer.NewFunc(count, 1);
        EXPECT_EQ(p != nullptr, c.bSucceeds);
        EXPECT_EQ(buffer.m_BufferSize, c.bSucceeds ? count : 0);
        EXPECT_EQ(allocator.attempts, c.attempts);
        EXPECT_EQ(g_sleeps, c.sleeps);
        ASSERT_EQ(g_reports.size(), c.bReported ? 1u : 0u);
        if (c.bReported) {
            EXPECT_EQ(g_reports[0].retries, c.reportedRetries);
            EXPECT_EQ(g_reports[0].bytes, bytes);
            EXPECT_EQ(g_reports[0].bFailed, c.bSucceeds ? 0 : 1);
        }
        EXPECT_EQ(stats.Value(), c.bSucceeds ? static_cast<long long>(bytes) : 0);
        EXPECT_EQ(buffer.DeleteFunc(), c.bSucceeds ? 0 : -1);
        EXPECT_EQ(stats.Value(), 0);
        EXPECT_EQ(stats.Live(), 0);
    }
}

TEST(KroZBuffer, RetriesWithInjectedAllocator)
{
    CheckRetries<KroZBuffer<unsigned short>>(100, 200);
}

TEST(KroZBufferAligned, HeapBlocksRetryLikePlainBuffers)
{
    CheckRetries<KroZBufferAligned<char, 128>>(1000, 1000);
}

TEST(KroZBuffer, DefaultRetryCountIsCopiedAtConstruction)
{
    EXPECT_EQ(KroZBufferBase::SetFailAllocRetryCntDefault(-1), -1);
    EXPECT_EQ(KroZBuffer<char>().m_FailAllocRetryCnt, 0);
    EXPECT_EQ(KroZBufferBase::SetFailAllocRetryCntDefault(2), 0);
    KroZBuffer<char> buffer;
    EXPECT_EQ(KroZBufferBase::SetFailAllocRetryCntDefault(0), 0);
    EXPECT_EQ(buffer.m_FailAllocRetryCnt, 2);
    EXPECT_EQ((KroZBufferAligned<char, 128>().m_FailAllocRetryCnt), 0);
}

TEST(KroZBuffer, CountBelowOneLeavesAnEmptyBuffer)
{
    KroZBuffer<int> buffer;
    ASSERT_NE(buffer.NewFunc(4, 1), nullptr);
    EXPECT_EQ(buffer.NewFunc(0, 0), nullptr);
    EXPECT_EQ(buffer.m_pBuffer, nullptr);
    EXPECT_EQ(buffer.m_BufferSize, 0);
    EXPECT_EQ(buffer.m_bFreeOnDestract, 0);
    EXPECT_EQ(buffer.DeleteFunc(), -1);
}

TEST(KroZBuffer, DetachLeavesTheStatisticsAndTheDestructorFreesNothing)
{
    StatsDelta stats;
    unsigned short* p = nullptr;
    {
        KroZBuffer<unsigned short> buffer;
        ASSERT_NE(buffer.NewFunc(100, 1), nullptr);
        EXPECT_EQ(stats.Value(), 200);
        EXPECT_EQ(stats.Live(), 1);
        p = buffer.Detach();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(stats.Value(), 0);
        EXPECT_EQ(stats.Live(), 0);
        EXPECT_EQ(buffer.Detach(), nullptr);
        p[99] = 5;
    }
    EXPECT_EQ(p[99], 5);
    KroZBuffer<unsigned short>::FreeDetached(p, 100);
}

TEST(KroZBuffer, ClearedBoundPointerMeansTheArrayWasTakenOver)
{
    StatsDelta stats;
    char* pBound = nullptr;
    KroZBuffer<char> buffer;
    buffer.SetBindPointer(&pBound);
    char* p = buffer.NewFunc(50, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pBound, p);
    pBound = nullptr;  // another owner takes the array
    EXPECT_EQ(buffer.DeleteFunc(), 0);
    EXPECT_EQ(buffer.m_pBuffer, nullptr);
    EXPECT_EQ(stats.Value(), 50);
    KroZBufferBase::SubAllocatedMemoryBytes(50);
    KroZBuffer<char>::FreeDetached(p, 50);
    ASSERT_NE(buffer.NewFunc(10, 1), nullptr);
    EXPECT_EQ(pBound, buffer.m_pBuffer);
    EXPECT_EQ(buffer.DeleteFunc(), 0);
    EXPECT_EQ(pBound, nullptr);
    EXPECT_EQ(stats.Value(), 0);
    EXPECT_EQ(stats.Live(), 0);
}

TEST(KroZBuffer, ClassElementsAreConstructedAndDestroyedOnce)
{
    {
        KroZBuffer<Counted> plain;
        KroZBufferAligned<Counted, 128> small;
        KroZBufferAligned<Counted, 16> large;
        ASSERT_NE(plain.NewFunc(10, 1), nullptr);
        ASSERT_NE(small.NewFunc(3, 1), nullptr);
        ASSERT_NE(large.NewFunc(40, 1), nullptr);
        EXPECT_TRUE(small.IsInline());
        EXPECT_FALSE(large.IsInline());
        EXPECT_EQ(Counted::live, 53);
        ASSERT_NE(plain.NewFunc(2, 1), nullptr);
        EXPECT_EQ(Counted::live, 45);
        KroZBuffer<Counted> copy(plain);
        EXPECT_EQ(Counted::live, 47);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(KroZBuffer, CopiesTakeTheValidElements)
{
    KroZBufferAligned<int, 16> source;
    int* p = source.NewFunc(10, 1);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; ++i) {
        p[i] = i * 3;
    }
    source.m_ValidSize = 6;
    KroZBufferAligned<int, 16> copy(source);
    ASSERT_EQ(copy.m_BufferSize, 6);
    EXPECT_EQ(copy.GetCount(), 6);
    EXPECT_EQ(std::memcmp(copy.m_pBuffer, p, 6 * sizeof(int)), 0);
    EXPECT_NE(copy.m_pBuffer, p);
}

// ---- Aligned buffers ----

struct AlignedCase {
    int32_t count;
    int32_t alignment;  // set before the allocation; 0 chooses by size
    int32_t offset;
    bool bInline;
    int32_t expectAlignment;  // stored afterwards; also the alignment of (address + offset)
};

TEST(KroZBufferAligned, PlacesArraysByAlignmentAndSize)
{
    const AlignedCase cases[] = {
        {1, 0, 0, true, 0},       {128, 0, 0, true, 0},     {129, 0, 0, false, 16},
        {4095, 0, 0, false, 16},  {4096, 0, 0, false, 256}, {100, 1, 0, true, 1},
        {200, 1, 0, false, 1},    {10, 32, 0, false, 32},   {300, 64, 8, false, 64},
        {5000, 4096, 100, false, 4096},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " alignment " << c.alignment << " offset "
                                        << c.offset);
        StatsDelta stats;
        {
            KroZBufferAligned<char, 128> buffer;
            buffer.m_nAlignment = c.alignment;
            buffer.m_nAlignOffset = c.offset;
            char* p = buffer.NewFunc(c.count, 1);
            ASSERT_NE(p, nullptr);
            std::memset(p, 0x5a, static_cast<size_t>(c.count));
            EXPECT_EQ(buffer.IsInline(), c.bInline);
            EXPECT_EQ(buffer.m_nAlignment, c.expectAlignment);
            if (c.expectAlignment > 1) {
                EXPECT_EQ((reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(c.offset)) %
                              static_cast<uintptr_t>(c.expectAlignment),
                          0u);
            }
            EXPECT_EQ(stats.Value(), c.bInline ? 0 : c.count);
            EXPECT_EQ(stats.Live(), c.bInline ? 0 : 1);
        }
        EXPECT_EQ(stats.Value(), 0);
        EXPECT_EQ(stats.Live(), 0);
    }
}

TEST(KroZBufferAligned, DetachNeverHandsOutStorageTheCallerCannotFree)
{
    StatsDelta stats;
    KroZBufferAligned<char, 128> inlineBuffer;
    char* p = inlineBuffer.NewFunc(20, 1);
    ASSERT_TRUE(inlineBuffer.IsInline());
    std::memcpy(p, "detached small array", 20);
    char* pDetached = inlineBuffer.Detach();
    ASSERT_NE(pDetached, nullptr);
    auto* pObject = reinterpret_cast<char*>(&inlineBuffer);
    EXPECT_FALSE(pDetached >= pObject && pDetached < pObject + sizeof(inlineBuffer));
    EXPECT_EQ(std::memcmp(pDetached, "detached small array", 20), 0);
    EXPECT_EQ(inlineBuffer.m_pBuffer, pDetached);
    EXPECT_EQ(inlineBuffer.Detach(), nullptr);

    KroZBufferAligned<char, 128> heapBuffer;
    ASSERT_NE(heapBuffer.NewFunc(1000, 1), nullptr);
    EXPECT_EQ(heapBuffer.Detach(), nullptr);
    EXPECT_EQ(heapBuffer.m_bFreeOnDestract, 1);
    EXPECT_EQ(heapBuffer.DeleteFunc(), 0);

    KroZBuffer<char>::FreeDetached(pDetached, 20);
    EXPECT_EQ(stats.Value(), 0);
    EXPECT_EQ(stats.Live(), 0);
}

TEST(KroZBufferAligned, InlineDetachFailsCleanlyWhenMemoryIsShort)
{
    ScarceAllocator allocator(-1);
    InjectedMemory injected(&allocator);
    KroZBufferAligned<char, 128> buffer;
    char* p = buffer.NewFunc(20, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(buffer.Detach(), nullptr);
    EXPECT_EQ(buffer.m_pBuffer, p);
    EXPECT_EQ(buffer.m_bFreeOnDestract, 1);
}

TEST(KroZBuffer, StatisticsBalanceToZero)
{
    StatsDelta stats;
    {
        KroZBuffer<double> a;
        KroZBufferAligned<unsigned short, 520> b;
        KroZBufferAligned<char, 128> c;
        for (int32_t count : {1, 100, 5000, 3, 70000, 0, 260, 261}) {
            a.NewFunc(count, 1);
            b.NewFunc(count, 1);
            c.NewFunc(count, 1);
        }
        KroZBufferAligned<unsigned short, 520> bCopy(b);
        KroZBuffer<double> aCopy;
        aCopy = a;
        double* pDetached = a.Detach();
        KroZBuffer<double>::FreeDetached(pDetached, aCopy.m_BufferSize);
        EXPECT_GT(stats.Live(), 0);
    }
    EXPECT_EQ(stats.Value(), 0);
    EXPECT_EQ(stats.Live(), 0);
}

}  // namespace

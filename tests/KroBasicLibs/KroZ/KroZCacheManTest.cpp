#include "KroZCacheMan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {
std::atomic<int> g_alive{0};

struct Item : KroZObjContents {
    explicit Item(int v) : value(v) { ++g_alive; }
    ~Item() override { --g_alive; }
    int value;
};

using Cache = KroZCacheMan<Item>;

KroZCacheManKey Key(unsigned v)
{
    KroZCacheManKey k;
    k.Append(v);
    return k;
}

KroZObjContainer<Item> Make(int v)
{
    KroZObjContainer<Item> c;
    c.Set(new Item(v));
    return c;
}

// Values of the entries from the front.
std::vector<int> Order(const Cache& cache)
{
    std::vector<int> values;
    for (int i = 0;; ++i) {
        KroZObjContainer<Item> c;
        if (cache.Get(&c, i, nullptr, nullptr) != 0)
            return values;
        values.push_back(c.Get()->value);
    }
}

// Keys of the entries from the front, as the numbers they were made from; reads no object, so
// it never waits for a busy one.
std::vector<int> KeyOrder(const Cache& cache)
{
    std::vector<int> numbers;
    for (int i = 0;; ++i) {
        KroZCacheManKey key;
        if (cache.Get(nullptr, i, &key, nullptr) != 0)
            return numbers;
        int n = 0;
        while (n < 100 && Key(static_cast<unsigned>(n)) != key)
            ++n;
        numbers.push_back(n);
    }
}

// Holds an object locked for modification on its own thread until released.
class Holder {
public:
    explicit Holder(const KroZObjContainer<Item>& object)
    {
        std::promise<void> locked;
        auto lockedFuture = locked.get_future();
        m_thread = std::thread([this, &object, &locked] {
            KroZObjContainer<Item> mine;
            mine.ReleaseAndSet(object);
            KroZObjContainerModify<Item> modify = mine.LockForModify(0);
            locked.set_value();
            m_release.get_future().wait();
        });
        lockedFuture.wait();
    }
    ~Holder() { Release(); }
    void Release()
    {
        if (m_thread.joinable()) {
            m_release.set_value();
            m_thread.join();
        }
    }

private:
    std::promise<void> m_release;
    std::thread m_thread;
};

class KroZCacheManTest : public ::testing::Test {
protected:
    void Fill(int n)
    {
        for (int v = 0; v < n; ++v)
            ASSERT_EQ(cache.Set(Key(static_cast<unsigned>(v)), Make(v)), 0);
    }
    Cache cache;
};
}

TEST_F(KroZCacheManTest, SetInsertsAtFrontAndReplacesTheSameKey)
{
    Fill(3);
    EXPECT_EQ(Order(cache), (std::vector<int>{2, 1, 0}));
    ASSERT_EQ(cache.Set(Key(1), Make(11)), 0);
    EXPECT_EQ(Order(cache), (std::vector<int>{11, 2, 0}));
    EXPECT_EQ(g_alive, 3);
}

TEST_F(KroZCacheManTest, SetCacheMaxTrimsFromTheTail)
{
    Fill(5);
    EXPECT_EQ(cache.SetCacheMax(0), -1);
    EXPECT_EQ(cache.GetCacheMax(), INT32_MAX);
    EXPECT_EQ(cache.SetCacheMax(1), 0);
    EXPECT_EQ(Order(cache), (std::vector<int>{4}));
    EXPECT_EQ(g_alive, 1);
    ASSERT_EQ(cache.Set(Key(9), Make(9)), 0);
    EXPECT_EQ(Order(cache), (std::vector<int>{9}));
}

TEST_F(KroZCacheManTest, HitWithUpdateMovesToFrontAndIsEvictedLast)
{
    Fill(5);
    long long before = 0;
    ASSERT_EQ(cache.Get(nullptr, 3, nullptr, &before), 0);
    KroZObjContainer<Item> got;
    int pos = -1;
    ASSERT_EQ(cache.GetNoWait(Key(1), &got, nullptr, 0, &pos), 0);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(got.Get()->value, 1);
    EXPECT_EQ(Order(cache), (std::vector<int>{4, 3, 2, 1, 0}));

    ASSERT_EQ(cache.GetNoWait(Key(1), nullptr, nullptr, 1, &pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(Order(cache), (std::vector<int>{1, 4, 3, 2, 0}));
    long long after = 0;
    ASSERT_EQ(cache.Get(nullptr, 0, nullptr, &after), 0);
    EXPECT_GE(after, before);

    EXPECT_EQ(cache.GetNoWait(Key(77), &got, nullptr, 1, &pos), -1);
    EXPECT_EQ(got.Get()->value, 1);
    ASSERT_EQ(cache.SetCacheMax(1), 0);
    EXPECT_EQ(Order(cache), (std::vector<int>{1}));
}

TEST_F(KroZCacheManTest, LookupForms)
{
    Fill(3);
    KroZObjContainer<Item> c;
    int pos = -1;
    ASSERT_EQ(cache.Get(Key(0), &c, 1, &pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(c.Get()->value, 0);
    EXPECT_EQ(cache.Get(Key(50), &c, 1, &pos), -1);
    EXPECT_EQ(cache.Get(&c, 3, nullptr, nullptr), -1);
    EXPECT_EQ(cache.Get(&c, -1, nullptr, nullptr), -1);

    KroZCacheManKey key;
    ASSERT_EQ(cache.Get(&c, 2, &key, nullptr), 0);
    EXPECT_EQ(key, Key(1));

    KroZObjContainerModify<Item> modify;
    ASSERT_EQ(cache.Get(Key(1), &c, &modify, 0, 0, &pos), 0);
    ASSERT_FALSE(modify.IsEmpty());
    KroZCacheManKey found;
    ASSERT_EQ(cache.Get(modify, &pos, &found, 1), 0);
    EXPECT_EQ(found, Key(1));
    EXPECT_EQ(pos, 0);
}

TEST_F(KroZCacheManTest, ReplaceKeyNeverMakesDuplicates)
{
    Fill(2);
    EXPECT_EQ(cache.ReplaceKey(Key(0), Key(5)), 0);
    EXPECT_EQ(cache.ReplaceKey(Key(0), Key(6)), -1);
    EXPECT_EQ(cache.ReplaceKey(Key(5), Key(1)), KROZ_ERR_INVALID_ARG);
    EXPECT_EQ(cache.ReplaceKey(Key(5), Key(5)), 0);
    KroZObjContainer<Item> c;
    ASSERT_EQ(cache.Get(Key(5), &c, 0, nullptr), 0);
    EXPECT_EQ(c.Get()->value, 0);
    ASSERT_EQ(cache.Get(Key(1), &c, 0, nullptr), 0);
    EXPECT_EQ(c.Get()->value, 1);
}

TEST_F(KroZCacheManTest, DeleteForms)
{
    Fill(4);
    EXPECT_EQ(cache.Del(Key(2), 0), 0);
    EXPECT_EQ(cache.Del(Key(2), 0), -1);
    EXPECT_EQ(cache.DelNoWait(Key(9)), -1);
    EXPECT_EQ(cache.DelBottom(1), 0);
    EXPECT_EQ(Order(cache), (std::vector<int>{3, 1}));
    cache.DelAll();
    EXPECT_EQ(cache.GetNum(), 0);
    EXPECT_EQ(cache.DelBottom(0), -1);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(KroZCacheManTest, BusyObjectIsReportedNotHandedOut)
{
    Fill(3);
    KroZObjContainer<Item> one;
    ASSERT_EQ(cache.Get(Key(1), &one, 0, nullptr), 0);
    Holder holder(one);

    KroZObjContainer<Item> c = Make(42);
    KroZObjContainerModify<Item> modify;
    EXPECT_EQ(cache.GetNoWait(Key(1), &c, &modify, 0, nullptr), 0);
    EXPECT_EQ(c.Get()->value, 42);
    EXPECT_TRUE(modify.IsEmpty());
    EXPECT_EQ(cache.Get(Key(1), &c, &modify, 1, 0, nullptr), 0);
    EXPECT_EQ(c.Get()->value, 42);
    EXPECT_EQ(cache.DelNoWait(Key(1)), 1);
    EXPECT_EQ(cache.GetNum(), 3);
    EXPECT_EQ(KeyOrder(cache), (std::vector<int>{2, 1, 0}));

    auto waited = std::async(std::launch::async, [this] {
        KroZObjContainer<Item> got;
        const KROZSTATUS r = cache.Get(Key(1), &got, nullptr, 0, 0, nullptr);
        return r == 0 && got.Get() != nullptr && got.Get()->value == 1;
    });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    holder.Release();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(waited.get());
}

TEST_F(KroZCacheManTest, BusyTailIsNeverSkipped)
{
    Fill(5);  // order 4 3 2 1 0; the tail holds 0
    KroZObjContainer<Item> tail;
    ASSERT_EQ(cache.Get(Key(0), &tail, 0, nullptr), 0);
    Holder holder(tail);

    ASSERT_EQ(cache.Set(Key(5), Make(5)), 0);
    EXPECT_EQ(cache.GetNum(), 6);

    // With a maximum of 2 the busy tail stops trimming at once; nothing in front of it goes.
    auto trimmer = std::async(std::launch::async, [this] { return cache.SetCacheMax(2); });
    EXPECT_EQ(trimmer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    cache.DelAutomatic(1);
    EXPECT_EQ(KeyOrder(cache), (std::vector<int>{5, 4, 3, 2, 1, 0}));

    holder.Release();
    ASSERT_EQ(trimmer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(trimmer.get(), 0);
    EXPECT_EQ(Order(cache), (std::vector<int>{5, 4}));
    tail.ReleaseAndSet(nullptr, 0);
    EXPECT_EQ(g_alive, 2);
}

TEST_F(KroZCacheManTest, ConcurrentUseKeepsKeysUnique)
{
    cache.SetCacheMax(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 300; ++i) {
                const unsigned k = static_cast<unsigned>((i * 7 + t) % 12);
                if (i % 3 == 0) {
                    cache.Set(Key(k), Make(static_cast<int>(k)));
                } else {
                    KroZObjContainer<Item> c;
                    KroZObjContainerModify<Item> m;
                    // A hit hands out the object; the modify lock only when nobody else holds it.
                    if (cache.Get(Key(k), &c, &m, 0, 1, nullptr) == 0) {
                        ASSERT_NE(c.Get(), nullptr);
                        EXPECT_EQ(c.Get()->value, static_cast<int>(k));
                        if (!m.IsEmpty()) {
                            EXPECT_EQ(m.Get(), c.Get());
                        }
                    }
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_LE(cache.GetNum(), 8);
    std::vector<uint64_t> keys;
    for (int i = 0; i < cache.GetNum(); ++i) {
        KroZCacheManKey key;
        ASSERT_EQ(cache.Get(nullptr, i, &key, nullptr), 0);
        keys.push_back(key.GetValue());
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

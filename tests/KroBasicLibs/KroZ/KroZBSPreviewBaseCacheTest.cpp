#include "KroZBSPreviewBaseCache.h"

#include "KroZCacheMan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

// Runs fn on another thread and returns its result.
template <class Fn>
auto OnOtherThread(Fn fn)
{
    return std::async(std::launch::async, fn).get();
}

} // namespace

TEST(KroZBSPreviewBaseCache, LockLevelsAndOwnership)
{
    KroZBSPreviewBaseCache preview;
    EXPECT_EQ(preview.Unlock4Modify(), 0);  // not held: nothing to undo

    EXPECT_EQ(preview.Lock4Modify(1), 1);
    // Taken without waiting: no source position is recorded.
    EXPECT_EQ(preview.m_sem.GetLineNo(), 0);
    EXPECT_EQ(preview.m_sem.GetFileName(), nullptr);
    EXPECT_EQ(preview.Lock4Modify(1), 1);
    EXPECT_EQ(preview.Lock4Modify(0), 1);
    EXPECT_EQ(OnOtherThread([&preview] { return preview.Lock4Modify(1); }), 0);

    EXPECT_EQ(preview.Unlock4Modify(), 2);
    EXPECT_EQ(preview.Unlock4Modify(), 1);
    EXPECT_EQ(preview.Unlock4Modify(), 0);
    EXPECT_EQ(preview.Unlock4Modify(), 0);

    EXPECT_EQ(OnOtherThread([&preview] {
                  const int locked = preview.Lock4Modify(1);
                  preview.Unlock4Modify();
                  return locked;
              }),
              1);
}

TEST(KroZBSPreviewBaseCache, APreviewLockedForModifyIsBusyForTheCache)
{
    KroZCacheMan<KroZBSPreviewBaseCache> cache;
    KroZCacheManKey keys[2];
    KroZObjContainer<KroZBSPreviewBaseCache> previews[2];
    for (unsigned i = 0; i < 2; ++i) {
        keys[i].Append(i);
        previews[i].Set(new KroZBSPreviewBaseCache);
        ASSERT_EQ(cache.Set(keys[i], previews[i]), 0);
    }
    // The first preview, now the tail, is being drawn on another thread.
    KroZBSPreviewBaseCache* drawn = previews[0].Get();
    ASSERT_EQ(OnOtherThread([drawn] { return drawn->Lock4Modify(0); }), 1);

    KroZObjContainer<KroZBSPreviewBaseCache> got;
    KroZObjContainerModify<KroZBSPreviewBaseCache> modify;
    EXPECT_EQ(cache.GetNoWait(keys[0], &got, &modify, 0, nullptr), 0);
    EXPECT_EQ(got.Get(), nullptr);
    EXPECT_TRUE(modify.IsEmpty());

    auto trimmer = std::async(std::launch::async, [&cache] { return cache.SetCacheMax(1); });
    EXPECT_EQ(trimmer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_EQ(cache.GetNum(), 2);

    EXPECT_EQ(drawn->Unlock4Modify(), 0);
    ASSERT_EQ(trimmer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(trimmer.get(), 0);
    KroZCacheManKey left;
    ASSERT_EQ(cache.Get(nullptr, 0, &left, nullptr), 0);
    EXPECT_EQ(left, keys[1]);
    EXPECT_EQ(cache.GetNum(), 1);
}

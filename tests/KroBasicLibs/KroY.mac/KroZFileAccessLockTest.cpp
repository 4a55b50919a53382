#include "KroZFileAccessLock.h"

#include <gtest/gtest.h>
#include <thread>

#include "KroZThreadBase.h"

namespace {

KroZObjContainer<KroZFileAccessElm> MakeElement(char const* name)
{
    KroZObjContainer<KroZFileAccessElm> element;
    element.Set(new KroZFileAccessElm(name, nullptr, nullptr));
    return element;
}

TEST(KroZFileAccessLockTest, UsersComeAndGo)
{
    KroZFileAccessLock lock;
    auto first = MakeElement("first");
    auto second = MakeElement("second");
    EXPECT_EQ(KroZThreadBase::GetCurrentThreadID(), first.Get()->GetOwner());
    EXPECT_STREQ("first", static_cast<char const*>(first.Get()->GetName()));
    EXPECT_TRUE(lock.AddRefIfUnlocked(first));
    EXPECT_TRUE(lock.AddRefIfUnlocked(second));
    EXPECT_EQ(2, lock.GetUserCount());
    lock.Release(MakeElement("stranger"));
    EXPECT_EQ(2, lock.GetUserCount()) << "an element that is not registered changes nothing";
    lock.Release(first);
    EXPECT_EQ(1, lock.GetUserCount());
    EXPECT_FALSE(lock.WaitUntilUnused(0));
    lock.SetLocked(true);
    EXPECT_FALSE(lock.AddRefIfUnlocked(first));
    EXPECT_EQ(1, lock.GetUserCount());
    lock.Release(second);
    EXPECT_TRUE(lock.WaitUntilUnused(0));
}

TEST(KroZFileAccessLockTest, LastUserOutWakesTheWaiter)
{
    KroZFileAccessLock lock;
    auto element = MakeElement("user");
    ASSERT_TRUE(lock.AddRefIfUnlocked(element));
    lock.SetLocked(true);
    std::thread user([&] { lock.Release(element); });
    EXPECT_TRUE(lock.WaitUntilUnused(10000));
    user.join();
    EXPECT_EQ(0, lock.GetUserCount());
}

TEST(KroZFileAccessLockTest, BaseAccessObjectHoldsNothing)
{
    KroZFileAccessObj object;
    EXPECT_EQ(0, object.AutoCloseFile());
}

}  // namespace

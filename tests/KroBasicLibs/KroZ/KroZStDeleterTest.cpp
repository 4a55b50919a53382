#include "KroZStDeleter.h"

#include <gtest/gtest.h>

namespace {
struct Counted {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    virtual ~Counted() { ++*m_deaths; }
    int* m_deaths;
};
struct Derived : Counted {
    using Counted::Counted;
};
}

TEST(KroZStDeleter, DeletesOwnedObjectOnceOnDestructionAndReplacement)
{
    int deaths = 0;
    {
        KroZStDeleter<Counted> holder;
        EXPECT_EQ(holder.Get(), nullptr);
        EXPECT_EQ(holder.IsOwner(), 0);
        holder.Set(new Derived(&deaths));
        EXPECT_EQ(holder.IsOwner(), 1);
        holder = new Counted(&deaths);
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(KroZStDeleter, ReleasedOrBorrowedObjectSurvives)
{
    int deaths = 0;
    Counted borrowed(&deaths);
    {
        KroZStDeleter<Counted> holder(&borrowed, 0);
        holder.AssertM(0, "no effect");
    }
    EXPECT_EQ(deaths, 0);
    Counted* released = nullptr;
    {
        KroZStDeleter<Counted> holder(new Counted(&deaths));
        released = holder.Release();
    }
    EXPECT_EQ(deaths, 0);
    delete released;
    EXPECT_EQ(deaths, 1);
}

#include "KroZDissolveRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

std::vector<uint32_t> Draw(size_t n)
{
    std::vector<uint32_t> v(n);
    for (uint32_t& x : v)
        x = KroZDissolveRandom::Next();
    return v;
}

TEST(KroZDissolveRandom, TheSeedFixesTheSequence)
{
    KroZDissolveRandom::Seed(0);
    const std::vector<uint32_t> a = Draw(1000);
    KroZDissolveRandom::Seed(0);
    EXPECT_EQ(a, Draw(1000));
    KroZDissolveRandom::Seed(1);
    EXPECT_NE(a, Draw(1000));
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](uint32_t x) { return x <= 2147483647u; }));
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 2000000000u);
    EXPECT_LT(*std::min_element(a.begin(), a.end()), 100000000u);
}

// Threads drawing at once share out the one sequence: no value lost, none drawn twice.
TEST(KroZDissolveRandom, ThreadsShareOneSequence)
{
    constexpr size_t kThreads = 4, kEach = 5000;
    KroZDissolveRandom::Seed(0);
    std::vector<uint32_t> expected = Draw(kThreads * kEach);
    std::sort(expected.begin(), expected.end());

    KroZDissolveRandom::Seed(0);
    std::vector<std::vector<uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&drawn, t] { drawn[t] = Draw(kEach); });
    for (std::thread& t : threads)
        t.join();
    std::vector<uint32_t> all;
    for (const auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(expected, all);
}

}  // namespace

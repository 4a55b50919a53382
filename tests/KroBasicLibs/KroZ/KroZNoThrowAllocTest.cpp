#include "KroZNoThrowAlloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Stands for a constructor whose own allocation fails (a sanitizer build would stop on a real
// oversized request before the exception).
struct RunsOutInItsConstructor {
    RunsOutInItsConstructor() { throw std::bad_alloc(); }
};

TEST(KroZNoThrowAlloc, AnswersNullOrFalseInsteadOfThrowing)
{
    std::unique_ptr<int> one(KroZNewNoThrow<int>(7));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(*one, 7);

    // A constructor whose own allocation fails is caught as well.
    EXPECT_EQ(KroZNewNoThrow<RunsOutInItsConstructor>(), nullptr);

    std::unique_ptr<std::uint32_t[]> zeros(KroZNewArrayNoThrow<std::uint32_t>(16));
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(zeros[15], 0u);

    std::vector<std::uint8_t> v;
    EXPECT_TRUE(KroZTryAllocate([&] { v.resize(8); }));
    EXPECT_FALSE(KroZTryAllocate([&] {
        v.push_back(1);
        throw std::bad_alloc();
    }));
    EXPECT_EQ(v.size(), 9u);
    v.pop_back();
    EXPECT_EQ(v.size(), 8u);

    EXPECT_EQ(KroZTryAllocateStatus([] { return int16_t{-7}; }, -10003), -7);
    EXPECT_EQ(KroZTryAllocateStatus([]() -> int16_t { throw std::bad_alloc(); }, -10003), -10003);
}

} // namespace

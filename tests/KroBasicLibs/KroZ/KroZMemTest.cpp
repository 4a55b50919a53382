#include "KroZMem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KroZMem, AlignedBlocksPutTheOffsetByteOnTheBoundary)
{
    for (size_t size : {1u, 100u, 4095u, 70000u}) {
        for (size_t alignment : {2u, 16u, 32u, 256u, 4096u}) {
            for (size_t offset : {size_t{0}, size_t{4}, alignment - 1, alignment + 3}) {
                SCOPED_TRACE(testing::Message() << size << " bytes, alignment " << alignment << ", offset " << offset);
                void* pRaw = nullptr;
                auto* p = static_cast<unsigned char*>(KroZMem::AllocAligned(&pRaw, size, alignment, offset));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ((reinterpret_cast<uintptr_t>(p) + offset % alignment) % alignment, 0u);
                EXPECT_GE(p, static_cast<unsigned char*>(pRaw));
                // The whole request lies inside the raw block (the address sanitizer checks it).
                std::memset(p, 0xa5, size);
                KroZMem::FreeAligned(pRaw);
            }
        }
    }
}

TEST(KroZMem, AlignmentBelowTwoReturnsTheRawBlock)
{
    for (size_t alignment : {0u, 1u}) {
        void* pRaw = nullptr;
        void* p = KroZMem::AllocAligned(&pRaw, 100, alignment, 4);
        EXPECT_EQ(p, pRaw);
        KroZMem::FreeAligned(pRaw);
    }
}

TEST(KroZMem, OverflowingSizeFails)
{
    void* pRaw = reinterpret_cast<void*>(1);
    EXPECT_EQ(KroZMem::AllocAligned(&pRaw, SIZE_MAX - 8, 16, 0), nullptr);
    EXPECT_EQ(pRaw, nullptr);
}

TEST(KroZMem, ScratchBlockIsLentToOneUserAtATime)
{
    unsigned char* pFirst = KroZMem::AllocTemp(KroZMem::kTmpMemSize);
    unsigned char* pSecond = KroZMem::AllocTemp(KroZMem::kTmpMemSize);
    unsigned char* pLarge = KroZMem::AllocTemp(KroZMem::kTmpMemSize + 1);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pLarge, nullptr);
    EXPECT_EQ(pFirst, KroZMem::m_pTmpMem);
    EXPECT_NE(pSecond, pFirst);
    EXPECT_NE(pLarge, pFirst);
    std::memset(pSecond, 1, KroZMem::kTmpMemSize);
    std::memset(pLarge, 2, KroZMem::kTmpMemSize + 1);
    KroZMem::FreeTemp(pSecond);
    KroZMem::FreeTemp(pLarge);
    EXPECT_TRUE(KroZMem::m_bLocalMemUse);
    KroZMem::FreeTemp(pFirst);
    EXPECT_FALSE(KroZMem::m_bLocalMemUse);
    unsigned char* pAgain = KroZMem::AllocTemp(10);
    EXPECT_EQ(pAgain, pFirst);
    KroZMem::FreeTemp(pAgain);
    EXPECT_EQ(KroZMem::AllocTemp(-1), nullptr);
}

TEST(KroZMem, CheckCodeXorsWholeWords)
{
    const uint32_t words[2] = {0x12345678u, 0x0f0f0f0fu};
    unsigned char data[9];
    std::memcpy(data, words, 8);
    data[8] = 0xff;
    struct Case {
        int32_t length;
        uint32_t expected;
    };
    for (Case c : {Case{0, 0}, Case{3, 0}, Case{4, words[0]}, Case{7, words[0]}, Case{8, words[0] ^ words[1]},
                   Case{9, words[0] ^ words[1]}, Case{-4, 0}}) {
        EXPECT_EQ(static_cast<uint32_t>(KroZMem::CalcCheckCode(data, c.length)), c.expected) << c.length;
    }
}

}  // namespace

#include "KroZContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Bytes(KroZContainer const& c)
{
    return std::string(reinterpret_cast<char const*>(c.m_pData), static_cast<size_t>(c.m_nLength));
}

TEST(KroZContainerTest, BlocksCarryATerminatingZero)
{
    KroZContainer c;
    EXPECT_EQ(c.SetData("abc", 3), 0);
    EXPECT_EQ(c.TotalLength(), 3);
    EXPECT_STREQ(reinterpret_cast<char const*>(c.m_pData), "abc");

    EXPECT_EQ(c.allocBuf(0), 0);
    ASSERT_NE(c.m_pData, nullptr);
    EXPECT_EQ(c.m_pData[0], 0);
    EXPECT_EQ(c.TotalLength(), 0);

    c.SetData("xy", 2);
    c.purgeBuf();
    EXPECT_EQ(c.m_pData, nullptr);
    EXPECT_EQ(c.TotalLength(), 2);
    EXPECT_EQ(c.allocBuf(-1), -10001);
    EXPECT_EQ(c.TotalLength(), 0);
}

TEST(KroZContainerTest, CopiesOwnTheirBytes)
{
    KroZContainer a;
    a.SetData("hello", 5);
    KroZContainer b(a);
    ASSERT_NE(b.m_pData, a.m_pData);
    b.m_pData[0] = 'J';
    EXPECT_EQ(Bytes(a), "hello");
    EXPECT_EQ(Bytes(b), "Jello");

    b = b;
    EXPECT_EQ(Bytes(b), "Jello");
    b = a;
    EXPECT_EQ(Bytes(b), "hello");
    EXPECT_TRUE(b.m_bOwned);

    KroZContainer* pDup = a.Dup();
    ASSERT_NE(pDup, nullptr);
    EXPECT_EQ(Bytes(*pDup), "hello");
    delete pDup;
}

class Tagged : public KroZContainer {
public:
    explicit Tagged(int tag) : m_Tag(tag) {}
    KroZContainer* Dup() const override { return new Tagged(*this); }
    int m_Tag;
};

TEST(KroZContainerHolderTest, GrowsByTenAndKeepsOrderOnRemoval)
{
    KroZContainerHolder h;
    for (int32_t i = 0; i < 11; ++i) {
        auto* p = new KroZContainer;
        p->SetData(std::to_string(i).c_str(), static_cast<int32_t>(std::to_string(i).size()));
        EXPECT_EQ(h.Add(p), i);
    }
    EXPECT_EQ(h.GetSize(), 11);
    h.RemoveAt(1);
    EXPECT_EQ(Bytes(*h.GetAt(0)), "0");
    EXPECT_EQ(Bytes(*h.GetAt(1)), "2");
    EXPECT_EQ(h.GetAt(10), nullptr);
    EXPECT_EQ(h.GetAt(-1), nullptr);
    h.RemoveAt(99);
    EXPECT_EQ(h.GetSize(), 10);
    EXPECT_EQ(h.Add(nullptr), 10);
    EXPECT_EQ(h.GetAt(10), nullptr);
    h.RemoveAll();
    EXPECT_EQ(h.GetSize(), 0);
}

TEST(KroZContainerHolderTest, AssignmentDuplicatesDerivedContainers)
{
    KroZContainerHolder source;
    auto* pFirst = new Tagged(7);
    pFirst->SetData("ab", 2);
    source.Add(pFirst);
    source.Add(new Tagged(8));

    KroZContainerHolder copy;
    copy.Add(new KroZContainer);
    copy = source;
    ASSERT_EQ(copy.GetSize(), 2);
    auto* pCopied = dynamic_cast<Tagged*>(copy.GetAt(0));
    ASSERT_NE(pCopied, nullptr);
    EXPECT_NE(pCopied, pFirst);
    EXPECT_EQ(pCopied->m_Tag, 7);
    pCopied->m_pData[0] = 'z';
    EXPECT_EQ(Bytes(*source.GetAt(0)), "ab");
    EXPECT_NE(dynamic_cast<Tagged*>(copy.GetAt(1)), nullptr);

    KroZContainerHolder constructed(source);
    EXPECT_EQ(constructed.GetSize(), 2);
}

}  // namespace

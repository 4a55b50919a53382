#include "KroZObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Plain : public KroZObject {
public:
    uint32_t ClassID() const override { return 0x504C4E31; }
};

// Makes a Plain for its own kind code and counts what it was asked.
class Creator : public KroZObject {
public:
    explicit Creator(uint32_t kind) : m_Kind(kind) {}
    uint32_t ClassID() const override { return 0x43524541; }
    KroZObject* CreateFromData(unsigned int kind) override
    {
        ++m_nAsked;
        return kind == m_Kind ? new Plain : nullptr;
    }
    uint32_t m_Kind;
    int m_nAsked = 0;
};

class KroZObjectTest : public ::testing::Test {
protected:
    void TearDown() override { KroZObject::SetCreator(nullptr); }
};

TEST_F(KroZObjectTest, BaseAnswers)
{
    Plain plain;
    EXPECT_EQ(plain.Kind(), 0x5A4F424Au);
    EXPECT_EQ(plain.CreateFromData(0x41524541), nullptr);
}

TEST_F(KroZObjectTest, CreatorsAreReplacedAndAsked)
{
    EXPECT_EQ(KroZObject::CreateObject(1), nullptr);
    Creator a(1), b(2);
    EXPECT_EQ(KroZObject::SetCreator(&a), nullptr);
    EXPECT_EQ(KroZObject::SetCreator(&b), &a);
    std::unique_ptr<KroZObject> made(KroZObject::CreateObject(2));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassID(), 0x504C4E31u);
    EXPECT_EQ(KroZObject::CreateObject(1), nullptr);
    EXPECT_EQ(a.m_nAsked, 0);
    EXPECT_EQ(b.m_nAsked, 2);
}

} // namespace

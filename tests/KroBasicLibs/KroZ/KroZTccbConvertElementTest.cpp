#include "KroZTccbConvertElement.h"

#include <gtest/gtest.h>
#include <thread>

#include "KroZColorConvert.h"
#include "KroZTccbConvertBase.h"
#include "KroZTccbToolsTestSupport.h"

using toolstest::GammaScale;

TEST(KroZTccbConvertElement, SharedUntilModified)
{
    KroZTccbConvert64to32 conversion;
    const KroZColorConvert convert = GammaScale();
    ASSERT_EQ(conversion.SetConvert(&convert), 0);
    auto* first = new KroZTccbConvertElement(&conversion);
    KroZTccbConvertElement* second = first->Dup();
    ASSERT_EQ(second, first);
    EXPECT_EQ(first->GetCount(), 2);

    KroZTccbConvertBase* own = KroZTccbConvertElement::GetConvertForModify(&second);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->GetCount(), 1);
    EXPECT_EQ(second->GetCount(), 1);
    EXPECT_NE(own, first->GetConvertForReference());
    EXPECT_NE(static_cast<KroZTccbConvert64to32*>(own)->GetConvert(), nullptr);
    EXPECT_EQ(KroZTccbConvertElement::GetConvertForModify(&first), first->GetConvertForReference())
        << "the only holder changes its own";

    KroZTccbConvertElement* empty = new KroZTccbConvertElement(nullptr);
    EXPECT_EQ(KroZTccbConvertElement::GetConvertForModify(&empty), nullptr);
    EXPECT_EQ(KroZTccbConvertElement::Delete(empty), 0);
    EXPECT_EQ(KroZTccbConvertElement::Delete(first), 0);
    EXPECT_EQ(KroZTccbConvertElement::Delete(second), 0);
}

TEST(KroZTccbConvertElementConcurrency, HoldersOnThreadsShareOneCount)
{
    KroZTccbConvertBase base;
    auto* element = new KroZTccbConvertElement(&base);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([element] {
            for (int k = 0; k < 1000; ++k) {
                KroZTccbConvertElement* mine = element->Dup();
                EXPECT_EQ(KroZTccbConvertElement::Delete(mine), 0);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(element->GetCount(), 1);
    EXPECT_EQ(KroZTccbConvertElement::Delete(element), 0);
}

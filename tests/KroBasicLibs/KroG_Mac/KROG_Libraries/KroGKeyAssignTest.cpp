#include "KroGKeyAssign.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using F = KroGEnvironmentBase::FUNCTION;
using K = KroGEnvironmentBase::FUNCTION_KEY;

F Fn(int f) { return static_cast<F>(f); }
K Key(int k) { return static_cast<K>(k); }

struct Texts {
    std::string assigned;
    std::string deleted;
};

Texts Write(KroGKeyAssign const& assign)
{
    KroZString a("junk");
    KroZString d("junk");
    EXPECT_EQ(assign.Write(a, d), 0);
    return {std::string(a), std::string(d)};
}

KroGKeyAssign DefaultOf65And66()
{
    KroGKeyAssign initial;
    initial.AppendKey(Fn(3), Key(65));
    initial.AppendKey(Fn(4), Key(66));
    return initial;
}

TEST(KroGKeyAssignTest, DifferencesFromTheDefault)
{
    KroGKeyAssign assign;
    assign.SetDefault(DefaultOf65And66());
    assign.AppendKey(Fn(7), Key(65));
    const Texts texts = Write(assign);
    EXPECT_EQ(texts.assigned, "7,65");
    EXPECT_EQ(texts.deleted, "4,66");
    EXPECT_TRUE(assign.IsDefaultKey(Fn(3), Key(65)));
    EXPECT_FALSE(assign.IsDefaultKey(Fn(7), Key(65)));
    EXPECT_FALSE(assign.IsDefaultKey(Fn(1000), Key(65)));
    EXPECT_FALSE(assign.IsDefault());

    // A key in several lists maps to the highest function.
    KroGKeyAssign twice;
    twice.AppendKey(Fn(2), Key(10));
    twice.AppendKey(Fn(9), Key(10));
    twice.SetDefault(KroGKeyAssign());
    EXPECT_EQ(Write(twice).assigned, "9,10");
}

TEST(KroGKeyAssignTest, WithoutADefaultEveryAssignedKeyIsWritten)
{
    KroGKeyAssign assign;
    assign.AppendKey(Fn(7), Key(65));
    assign.AppendKey(Fn(1), Key(2));
    const Texts texts = Write(assign);
    EXPECT_EQ(texts.assigned, "1,2,7,65");
    EXPECT_EQ(texts.deleted, "");
    EXPECT_FALSE(assign.IsDefault());

    KroGKeyAssign empty;
    EXPECT_EQ(Write(empty).assigned, "");
}

TEST(KroGKeyAssignTest, AppendAndDelete)
{
    KroGKeyAssign assign;
    assign.AppendKey(Fn(1), Key(5));
    assign.AppendKey(Fn(1), Key(5));
    EXPECT_EQ(assign.GetKeyCount(), 1);
    assign.AppendKey(Fn(2), Key(5));
    EXPECT_EQ(assign.GetKeyCount(), 2);
    assign.AppendKey(Fn(1000), Key(5));
    assign.AppendKey(Fn(1), Key(1000));
    assign.AppendKey(Fn(-1), Key(5));
    EXPECT_EQ(assign.GetKeyCount(), 2);
    EXPECT_EQ(assign.GetAssignedKeyCount(Fn(1)), 1);
    EXPECT_EQ(assign.GetAssignedKeyCount(Fn(1000)), -1);
    EXPECT_EQ(assign.GetAssignedKey(Fn(1), 0), 5);
    EXPECT_EQ(assign.GetAssignedKey(Fn(1), -1), -1);
    EXPECT_EQ(assign.GetAssignedKey(Fn(1), 1), -1);
    EXPECT_EQ(assign.GetDelKeys(Key(1000)), -1);
    assign.DeleteKeyList(Fn(2));
    EXPECT_EQ(assign.GetKeyCount(), 1);
    assign.DeleteAll();
    EXPECT_EQ(assign.GetKeyCount(), 0);
    EXPECT_EQ(assign.GetAssignedKeyCount(Fn(1)), 0);
}

TEST(KroGKeyAssignTest, EqualityCopiesAndDefaults)
{
    KroGKeyAssign a;
    a.AppendKey(Fn(1), Key(5));
    a.AppendKey(Fn(1), Key(6));
    KroGKeyAssign b;
    b.AppendKey(Fn(1), Key(6));
    b.AppendKey(Fn(1), Key(5));
    EXPECT_FALSE(a == b);

    a.SetDefault(b);
    KroGKeyAssign copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_EQ(copy.GetDefault(), nullptr);
    b.SetDefault(a);
    b = a;
    ASSERT_NE(b.GetDefault(), nullptr);
    EXPECT_EQ(b.GetDefault()->GetAssignedKey(Fn(1), 0), 5);
    EXPECT_TRUE(b.IsDefault());

    KroGKeyAssign& self = b;
    b = self;
    EXPECT_EQ(b.GetAssignedKeyCount(Fn(1)), 2);
    b.SetDefault(*b.GetDefault());
    EXPECT_TRUE(b.IsDefault());
}

TEST(KroGKeyAssignTest, ReadingTheTwoTexts)
{
    struct Case {
        const char* assigned;
        const char* deleted;
        int16_t status;
        int keyCount;
        int keyOf7;
        int delOf66;
    } const cases[] = {
        {"7,65", "4,66", 0, 1, 65, 4},
        {"7,65,8", "4,66", -1, 0, -1, 4},
        {"7,65", "4", -1, 1, 65, -1},
        {"1000,65,7,1000,7,65", "", 0, 1, 65, -1},
        {"", "1000,66", 0, 0, -1, -1},
        {"7,4294967361", "", 0, 0, -1, -1},
        {" 7, 65", "x,66", 0, 1, 65, 0},
    };
    for (Case const& c : cases) {
        KroGKeyAssign assign;
        assign.AppendKey(Fn(9), Key(9));
        KroZString a(c.assigned);
        KroZString d(c.deleted);
        EXPECT_EQ(assign.Read(a, d), c.status) << c.assigned << " / " << c.deleted;
        EXPECT_EQ(assign.GetKeyCount(), c.keyCount) << c.assigned;
        EXPECT_EQ(assign.GetAssignedKey(Fn(7), 0), c.keyOf7) << c.assigned;
        EXPECT_EQ(assign.GetDelKeys(Key(66)), c.delOf66) << c.deleted;
        EXPECT_EQ(assign.GetAssignedKeyCount(Fn(9)), 0);
    }
}

}  // namespace

#include "KroMBase.h"

#include "ApplicationRequests.h"
#include "InputState.h"

#include <gtest/gtest.h>

namespace {

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

} // namespace

TEST(KroMBase, FitsAspectsAroundAndInside)
{
    struct Case {
        Rect aspect;
        Rect target;
        Rect outside;
        Rect inside;
    };
    // Rect fields: top, left, bottom, right.
    const Case cases[] = {
        {{0, 0, 3, 4}, {0, 0, 100, 100}, {0, -16, 100, 116}, {12, 0, 87, 100}},
        {{0, 0, 4, 3}, {0, 0, 100, 100}, {-16, 0, 116, 100}, {0, 12, 100, 87}},
        {{0, 0, 1, 1}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{5, 5, 5, 9}, {0, 0, 100, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}},  // empty aspect
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameRect(KroMBase::MinOutsideRect(c.aspect, c.target), c.outside));
        EXPECT_TRUE(SameRect(KroMBase::MaxInsideRect(c.aspect, c.target), c.inside));
    }
}

TEST(KroMBase, PictureFramesAreStoredBigEndian)
{
    Handle h = NewHandle(sizeof(Picture));
    Picture** picture = reinterpret_cast<Picture**>(h);
    const Rect frame{0x0102, -2, 0x0304, 0x7F00};
    KroMBase::SetPicFrame(picture, frame);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*h) + 2;
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0xFE);
    EXPECT_TRUE(SameRect(KroMBase::GetPicFrame(picture), frame));
    KroMBase::FreeHandle(h);
    EXPECT_EQ(MemError(), 0);
    KroMBase::FreeHandle(nullptr);
    KroMBase::FreeHandle(h);  // no longer a handle: left alone
}

TEST(KroMBase, PlatformServices)
{
    const RGBColor colour = KroMBase::MakeRGBColor(-1, 0, 1234);
    EXPECT_EQ(colour.red, 0xFFFF);
    EXPECT_EQ(colour.blue, 1234);
    EXPECT_GT(KroMBase::GetOSVersion(), 0);
    EXPECT_EQ(KroMBase::GetOSVersion(), KroMBase::GetOSVersion());
    EXPECT_FALSE(KroMBase::IsPushedKey(KroMBase::KEY_ESCAPE));
    const KeyStateQuery previous = SetKeyStateQuery([](uint16_t key) { return key == KroMBase::KEY_ESCAPE; });
    EXPECT_TRUE(KroMBase::IsPushedKey(KroMBase::KEY_ESCAPE));
    EXPECT_FALSE(KroMBase::IsCommandPeriod());
    SetKeyStateQuery([](uint16_t key) { return key == KroMBase::KEY_COMMAND; });
    EXPECT_FALSE(KroMBase::IsCommandPeriod());
    SetKeyStateQuery([](uint16_t key) { return key == KroMBase::KEY_COMMAND || key == KroMBase::KEY_PERIOD; });
    EXPECT_TRUE(KroMBase::IsCommandPeriod());
    SetKeyStateQuery(previous);
    EXPECT_FALSE(KroMBase::IsMouseLeftDown());
    EXPECT_EQ(KroMBase::QuitApplication(), -1);
    const QuitRequestHandler before = SetQuitRequestHandler([] { return true; });
    EXPECT_EQ(KroMBase::QuitApplication(), 0);
    SetQuitRequestHandler(before);
    EXPECT_EQ(KroMBase::GetVersionText().Length(), 0);  // no version resource here
    int length = 9;
    EXPECT_TRUE(KroMBase::TruncateText("text", 10, 0, nullptr, &length).IsEmpty());
    EXPECT_EQ(length, 0);
    EXPECT_EQ(KroMBase::CreateNewTextImagePicture("text", nullptr, 0, false, 1, 1), nullptr);
    EXPECT_EQ(KroMBase::GetTextHeight(true) * 2, KroMBase::GetTextHeight(false) * 3);
    EXPECT_GT(KroMBase::GetTextHeight(false), 0);
}

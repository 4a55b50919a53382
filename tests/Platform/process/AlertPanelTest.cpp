#include "AlertPanel.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

struct ReleaseString {
    void operator()(CFStringRef text) const { CFRelease(text); }
};
using StringHolder = std::unique_ptr<const __CFString, ReleaseString>;

StringHolder Utf8(const char* text)
{
    return StringHolder(CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8));
}

AlertPanelTexts g_Shown;
int g_ShownCount = 0;

NSInteger RecordAndPressOther(const AlertPanelTexts& texts)
{
    g_Shown = texts;
    ++g_ShownCount;
    return NSAlertOtherReturn;
}

class AlertPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Shown = AlertPanelTexts();
        g_ShownCount = 0;
    }
    void TearDown() override { SetAlertPanelQuery(nullptr); }
};

} // namespace

TEST_F(AlertPanel, WithoutAnInstalledPanelEveryPanelIsAnError)
{
    const StringHolder title = Utf8("title");
    EXPECT_EQ(NSRunAlertPanel(title.get(), title.get(), nullptr, nullptr, nullptr), NSAlertErrorReturn);
}

TEST_F(AlertPanel, TheInstalledPanelGetsUtf8TextsUnformattedAndItsAnswerPassesThrough)
{
    EXPECT_EQ(SetAlertPanelQuery(RecordAndPressOther), nullptr);
    const StringHolder title = Utf8("KroXDebug::AssertMessageBox");
    const StringHolder message = Utf8("アサート %s %d%%\n");
    const StringHolder yes = Utf8("YES");
    const StringHolder cancel = Utf8("Cancel");
    EXPECT_EQ(NSRunAlertPanel(title.get(), message.get(), yes.get(), cancel.get(), nullptr), NSAlertOtherReturn);
    EXPECT_EQ(g_ShownCount, 1);
    EXPECT_EQ(g_Shown.title, "KroXDebug::AssertMessageBox");
    EXPECT_EQ(g_Shown.message, "アサート %s %d%%\n");
    EXPECT_EQ(g_Shown.defaultButton, "YES");
    EXPECT_EQ(g_Shown.alternateButton, "Cancel");
    EXPECT_EQ(g_Shown.otherButton, "");
    EXPECT_EQ(SetAlertPanelQuery(nullptr), RecordAndPressOther);
    EXPECT_EQ(NSRunAlertPanel(title.get(), message.get(), yes.get(), cancel.get(), nullptr), NSAlertErrorReturn);
    EXPECT_EQ(g_ShownCount, 1);
}

TEST_F(AlertPanel, AnUnpairedSurrogateShowsNothing)
{
    SetAlertPanelQuery(RecordAndPressOther);
    const UniChar lone[] = {0x0041, 0xD800};
    const StringHolder message(CFStringCreateWithCharacters(kCFAllocatorDefault, lone, 2));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(NSRunAlertPanel(nullptr, message.get(), nullptr, nullptr, nullptr), NSAlertErrorReturn);
    EXPECT_EQ(g_ShownCount, 0);
}

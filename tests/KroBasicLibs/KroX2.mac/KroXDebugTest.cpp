#include "KroXDebug.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AlertPanel.h"
#include "StringsTextFixtures.h"

namespace {

// The texts as the user reads them.
const std::string kHead = "アサートの失敗です。\n%sの\n%d行目でKROZ_ASSERT()が失敗しました。\n";
const std::string kBefore =
    "このアサートは、プログラマからのメッセージが添付されています。以下に表示します。\n--- ここから ---\n";
const std::string kAfter = "\n--- ここまで ---\n";
const std::string kQuestion =
    "例外を起こすには、[はい] を\n無視して続けるには、[いいえ] を\n以降、今回と同じアサートを無視するには [キャンセル] を\n"
    "クリックしてください。\n";
const std::string kOffer =
    "アサートによるダイアログの表示が禁止されている間に、%d 回のアサートを検出しました。\n"
    "最後のアサートメッセージを保持しています、それを表示しますか？";
const std::string kShowingCurrent = "それでは、今回検出されたアサートを表示します";
const std::string kEndOtherThreads =
    "プログラム実行中に、サブスレッドが %d 回アサートしています。\n"
    "サブスレッドのアサートは、MessageBox による報告ができないため、\n%s\nに記録するのみとなっています。\n"
    "このファイルで、サブスレッドのアサートを確認してください。\n"
    "なお、プログラム実行中に、このファイルを確認しながらテスト作業を進めるには、\ndebugview.exe が便利です。";
const std::string kEndAll =
    "プログラム実行中に全部で %d 回のアサートが検出されています。\nアサートの詳細は、\n%s\nに記録されています。\n"
    "今すぐ、notepad でこのファイルを開きますか？";
constexpr char kLogPath[] = "/var/tmp/lumivane/KroZDebugLog.txt";

std::string Fill(const std::string& format, int number, const char* text = nullptr)
{
    char buffer[4096];
    if (format.find("%s") < format.find("%d"))
        std::snprintf(buffer, sizeof buffer, format.c_str(), text, number);
    else
        std::snprintf(buffer, sizeof buffer, format.c_str(), number, text);
    return buffer;
}

std::string Head(const char* file, int line)
{
    return Fill(kHead, line, file);
}

// A panel that answers from a script (an error once the script runs out) and records what it
// showed; a hook may run while a panel is open.
struct ScriptedPanel {
    std::deque<NSInteger> answers;
    std::vector<AlertPanelTexts> shown;
    std::function<void()> whileOpen;
};
ScriptedPanel* g_Panel = nullptr;

NSInteger RunScriptedPanel(const AlertPanelTexts& texts)
{
    g_Panel->shown.push_back(texts);
    if (g_Panel->whileOpen) {
        const std::function<void()> hook = std::move(g_Panel->whileOpen);
        g_Panel->whileOpen = nullptr;
        hook();
    }
    if (g_Panel->answers.empty())
        return NSAlertErrorReturn;
    const NSInteger answer = g_Panel->answers.front();
    g_Panel->answers.pop_front();
    return answer;
}

NSInteger NoPanel(const AlertPanelTexts&)
{
    return NSAlertErrorReturn;
}

class KroXDebugTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(m_savedPath, KroZDebug::m_path_name, sizeof m_savedPath);
        std::snprintf(KroZDebug::m_path_name, sizeof KroZDebug::m_path_name, "%s", kLogPath);
        ResetReporter();
        g_Panel = &m_panel;
        SetAlertPanelQuery(RunScriptedPanel);
    }
    void TearDown() override
    {
        ResetReporter();
        SetAlertPanelQuery(nullptr);
        g_Panel = nullptr;
        KroZDebug::SetAssertFunc(nullptr);
        KroZDebug::SetTraceFunc(nullptr);
        std::memcpy(KroZDebug::m_path_name, m_savedPath, sizeof m_savedPath);
    }
    // Counts left by another test are reported to a panel that shows nothing.
    static void ResetReporter()
    {
        theKroXDebug.SetDebugModeInternal(KroXDebug::DEBUG_MODE_NO_DIALOG);
        SetAlertPanelQuery(NoPanel);
        KroXDebug::EndReport();
    }
    std::vector<std::string> ShownMessages() const
    {
        std::vector<std::string> messages;
        for (const AlertPanelTexts& texts : m_panel.shown)
            messages.push_back(texts.message);
        return messages;
    }

    ScriptedPanel m_panel;
    char m_savedPath[KroZDebug::PATH_NAME_BYTES];
};

TEST_F(KroXDebugTest, WithNothingCountedTheEndReportsShowNoPanel)
{
    { const KroXDebug local; }
    KroXDebug::EndReport();
    EXPECT_FALSE(KroXDebug::DisplaySavedAssertMessage());
    EXPECT_TRUE(m_panel.shown.empty());
    EXPECT_EQ(theKroXDebug.GetOwnerThread(), MPCurrentTaskID());
    EXPECT_TRUE(KroXDebug::ms_bLinked.load());
}

TEST_F(KroXDebugTest, DialogsOffKeepTheLastMessageAndOfferItWithTheCount)
{
    EXPECT_EQ(KroXDebug::AssertFuncStatic("a.cpp", 10, "first"), KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_EQ(KroXDebug::AssertFuncStatic("b.cpp", 20, nullptr), KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_EQ(KroXDebug::AssertFuncStatic("c.cpp", 30, "third"), KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_TRUE(m_panel.shown.empty());
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 3);
    EXPECT_EQ(theKroXDebug.GetKeptCount(), 3);
    const std::string kept = Head("c.cpp", 30) + kBefore + "third" + kAfter;
    EXPECT_EQ(std::string(theKroXDebug.GetKeptMessage()), kept);

    // YES to the offer shows the kept message; the panel of the kept message is then dismissed.
    m_panel.answers = {NSAlertDefaultReturn, NSAlertOtherReturn};
    KroXDebug::SetDebugMode(KroXDebug::DEBUG_MODE_DIALOG);
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{Fill(kOffer, 3), kept}));
    EXPECT_EQ(m_panel.shown[0].title, "KroXDebug::AssertMessageBox");
    EXPECT_EQ(m_panel.shown[0].defaultButton, "YES");
    EXPECT_EQ(m_panel.shown[0].alternateButton, "Cancel");
    EXPECT_EQ(m_panel.shown[0].otherButton, "NO");
    EXPECT_EQ(theKroXDebug.GetKeptCount(), 0);
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 3);

    m_panel.shown.clear();
    KroXDebug::EndReport();
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{Fill(kEndAll, 3, kLogPath)}));
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 0);
}

TEST_F(KroXDebugTest, AKeptMessageIsOfferedBeforeTheNextShownOne)
{
    KroXDebug::AssertFuncStatic("kept.cpp", 1, nullptr);
    theKroXDebug.SetDebugModeInternal(KroXDebug::DEBUG_MODE_DIALOG);
    // NO to the offer, the note, NO to the question.
    m_panel.answers = {NSAlertOtherReturn, NSAlertDefaultReturn, NSAlertOtherReturn};
    EXPECT_EQ(KroXDebug::AssertFuncStatic("shown.cpp", 2, nullptr), KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_EQ(ShownMessages(),
              (std::vector<std::string>{Fill(kOffer, 1), kShowingCurrent, Head("shown.cpp", 2) + kQuestion}));
    EXPECT_EQ(theKroXDebug.GetKeptCount(), 0);
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 2);
}

TEST_F(KroXDebugTest, TheQuestionsButtonsBecomeTheHandlersAnswers)
{
    struct Case {
        NSInteger button;
        KroZDebug::_ASSERT_RETCODE answer;
    };
    const Case cases[] = {
        {NSAlertDefaultReturn, KroZDebug::ASSERT_RET_CONTINUE},  // YES: the debugger, then on
        {NSAlertOtherReturn, KroZDebug::ASSERT_RET_CONTINUE},
        {NSAlertAlternateReturn, KroZDebug::ASSERT_RET_IGNORE},
        {NSAlertErrorReturn, KroZDebug::ASSERT_RET_BREAK},
    };
    theKroXDebug.SetDebugModeInternal(KroXDebug::DEBUG_MODE_DIALOG);
    for (const Case& c : cases) {
        m_panel.shown.clear();
        m_panel.answers = {c.button};
        EXPECT_EQ(KroXDebug::AssertFuncStatic("q.cpp", 7, "why"), c.answer) << c.button;
        EXPECT_EQ(ShownMessages(), (std::vector<std::string>{Head("q.cpp", 7) + kBefore + "why" + kAfter + kQuestion}));
    }
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 4);
    EXPECT_EQ(theKroXDebug.GetKeptCount(), 0);
}

TEST_F(KroXDebugTest, CancelStopsTheDebugFacilityAskingAboutThatAssertion)
{
    KroZDebug::SetTraceFunc([](const char*) {});
    KroZDebug::SetAssertFunc(KroXDebug::AssertFuncStatic);
    theKroXDebug.SetDebugModeInternal(KroXDebug::DEBUG_MODE_DIALOG);
    m_panel.answers = {NSAlertAlternateReturn};
    for (int i = 0; i < 3; ++i)
        KroZDebug::Assert(0, "cancelled.cpp", 41, "once", 0);
    EXPECT_EQ(m_panel.shown.size(), 1u);
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 1);
}

TEST_F(KroXDebugTest, AnAssertionRaisedWhileAPanelIsOpenIsCountedWithoutAPanel)
{
    theKroXDebug.SetDebugModeInternal(KroXDebug::DEBUG_MODE_DIALOG);
    KroZDebug::_ASSERT_RETCODE nested = KroZDebug::ASSERT_RET_BREAK;
    m_panel.whileOpen = [&nested] { nested = KroXDebug::AssertFuncStatic("nested.cpp", 5, "inner"); };
    m_panel.answers = {NSAlertOtherReturn};
    EXPECT_EQ(KroXDebug::AssertFuncStatic("outer.cpp", 4, nullptr), KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_EQ(nested, KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_EQ(m_panel.shown.size(), 1u);
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 2);
    EXPECT_EQ(theKroXDebug.GetKeptCount(), 1);
    EXPECT_EQ(std::string(theKroXDebug.GetKeptMessage()), Head("outer.cpp", 4));
}

TEST_F(KroXDebugTest, AnAssertionRaisedWhileTheOfferIsOpenDoesNotWaitOnItself)
{
    KroXDebug::AssertFuncStatic("kept.cpp", 1, nullptr);
    theKroXDebug.SetDebugModeInternal(KroXDebug::DEBUG_MODE_DIALOG);
    KroZDebug::_ASSERT_RETCODE nested = KroZDebug::ASSERT_RET_BREAK;
    m_panel.whileOpen = [&nested] { nested = KroXDebug::AssertFuncStatic("during.cpp", 9, nullptr); };
    // NO to the offer; NO to the inner question.
    m_panel.answers = {NSAlertOtherReturn, NSAlertOtherReturn};
    EXPECT_TRUE(KroXDebug::DisplaySavedAssertMessage());
    EXPECT_EQ(nested, KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{Fill(kOffer, 1), Head("during.cpp", 9) + kQuestion}));
}

TEST_F(KroXDebugTest, AWorkersAssertionIsOnlyCountedAndNamedInTheEndReport)
{
    KroZDebug::_ASSERT_RETCODE answer = KroZDebug::ASSERT_RET_BREAK;
    std::thread worker([&answer] { answer = KroXDebug::AssertFuncStatic("worker.cpp", 3, "busy"); });
    worker.join();
    EXPECT_EQ(answer, KroZDebug::ASSERT_RET_CONTINUE);
    EXPECT_EQ(theKroXDebug.GetOtherThreadCount(), 1);
    EXPECT_EQ(theKroXDebug.GetTotalCount(), 0);
    EXPECT_EQ(theKroXDebug.GetKeptCount(), 0);
    EXPECT_TRUE(m_panel.shown.empty());

    KroXDebug::AssertFuncStatic("main.cpp", 8, nullptr);
    m_panel.answers = {NSAlertOtherReturn, NSAlertOtherReturn, NSAlertOtherReturn};
    KroXDebug::EndReport();
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{Fill(kOffer, 1), Fill(kEndOtherThreads, 1, kLogPath),
                                                         Fill(kEndAll, 2, kLogPath)}));
    EXPECT_EQ(theKroXDebug.GetOtherThreadCount(), 0);
}

TEST_F(KroXDebugTest, EngineTextIsShownAsUtf8)
{
    const strings_test::PinnedDefaultCodePage pinned(KroZStringTypeDefine::CODEPAGE_SHIFT_JIS);
    KroXDebug::AssertFuncStatic("sjis.cpp", 6, "\x83\x65\x83\x58\x83\x67");  // "テスト" in CP932
    EXPECT_EQ(std::string(theKroXDebug.GetKeptMessage()), Head("sjis.cpp", 6) + kBefore + "テスト" + kAfter);
}

TEST_F(KroXDebugTest, ThePanelAnswersAndRefusesTextThatIsNotUtf8)
{
    const struct {
        NSInteger button;
        int answer;
    } cases[] = {{NSAlertDefaultReturn, 6}, {NSAlertAlternateReturn, 2}, {NSAlertOtherReturn, 7}, {NSAlertErrorReturn, -1}};
    for (const auto& c : cases) {
        m_panel.answers = {c.button};
        EXPECT_EQ(KroXDebug::AssertMessageBox("%s%n 100%", 0), c.answer) << c.button;
    }
    EXPECT_EQ(m_panel.shown.back().message, "%s%n 100%");
    const size_t shown = m_panel.shown.size();
    EXPECT_EQ(KroXDebug::AssertMessageBox("\xff\xfe", 0x40), 7);
    EXPECT_EQ(m_panel.shown.size(), shown);
    SetAlertPanelQuery(nullptr);
    EXPECT_EQ(KroXDebug::AssertMessageBox("no panel installed", 0), -1);
}

} // namespace

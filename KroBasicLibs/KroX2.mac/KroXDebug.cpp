#include "KroXDebug.h"

#include <memory>

#include "AlertPanel.h"
#include "Debugger.h"
#include "KroYLockHold.h"
#include "KroYWinFunctions.h"

KroXDebug theKroXDebug;

std::atomic<bool> KroXDebug::ms_bLinked{false};

namespace {

using CP = KroZStringTypeDefine;

// Source file, line.
constexpr char kTextHead[] = "アサートの失敗です。\n%sの\n%d行目でKROZ_ASSERT()が失敗しました。\n";
constexpr char kTextBeforeMessage[] =
    "このアサートは、プログラマからのメッセージが添付されています。以下に表示します。\n--- ここから ---\n";
constexpr char kTextAfterMessage[] = "\n--- ここまで ---\n";
constexpr char kTextQuestion[] =
    "例外を起こすには、[はい] を\n無視して続けるには、[いいえ] を\n以降、今回と同じアサートを無視するには [キャンセル] を\n"
    "クリックしてください。\n";
// Kept count.
constexpr char kTextOffer[] =
    "アサートによるダイアログの表示が禁止されている間に、%d 回のアサートを検出しました。\n"
    "最後のアサートメッセージを保持しています、それを表示しますか？";
constexpr char kTextShowingCurrent[] = "それでは、今回検出されたアサートを表示します";
// Other-thread count, debug log path.
constexpr char kTextEndReportOtherThreads[] =
    "プログラム実行中に、サブスレッドが %d 回アサートしています。\n"
    "サブスレッドのアサートは、MessageBox による報告ができないため、\n%s\nに記録するのみとなっています。\n"
    "このファイルで、サブスレッドのアサートを確認してください。\n"
    "なお、プログラム実行中に、このファイルを確認しながらテスト作業を進めるには、\ndebugview.exe が便利です。";
// All failures, debug log path.
constexpr char kTextEndReportAll[] =
    "プログラム実行中に全部で %d 回のアサートが検出されています。\nアサートの詳細は、\n%s\nに記録されています。\n"
    "今すぐ、notepad でこのファイルを開きますか？";

constexpr char kPanelTitle[] = "KroXDebug::AssertMessageBox";

// Engine text is in the engine's default code page; panels take UTF-8. Text that does not convert
// is kept as it is, and the panel then refuses it rather than showing it garbled.
KroZString EngineTextToUTF8(char const* text)
{
    const KroZString engine(text != nullptr ? text : "");
    const KroZString utf8 = engine.Convert(CP::CODEPAGE_UTF8);
    if (utf8.IsEmpty() && !engine.IsEmpty())
        return KroZString(text, 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    return utf8;
}

KroZString DebugLogPathUTF8()
{
    const KroZString path(KroZDebug::m_path_name, KroZDebug::PATH_NAME_BYTES);
    return EngineTextToUTF8(path);
}

struct ReleaseString {
    void operator()(CFStringRef text) const { CFRelease(text); }
};
using StringHolder = std::unique_ptr<const __CFString, ReleaseString>;

StringHolder MakeUTF8String(char const* text)
{
    return StringHolder(CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8));
}

// A panel blocks its thread on the user; it runs raised and restores the thread afterwards.
class RaisedPriority {
public:
    RaisedPriority() : m_hThread(GetCurrentThread()), m_nPriority(GetThreadPriority(m_hThread))
    {
        SetThreadPriority(m_hThread, 2);
        Sleep(0);
    }
    ~RaisedPriority() { SetThreadPriority(m_hThread, m_nPriority); }
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;

private:
    HANDLE m_hThread;
    int m_nPriority;
};

// The handling lock is taken without waiting, so it is released by a scope of its own.
class HeldWithoutWaiting {
public:
    explicit HeldWithoutWaiting(KroZSemaphoreX& lock) : m_Lock(lock), m_bHeld(lock.LockNoWait(__LINE__, __FILE__)) {}
    ~HeldWithoutWaiting()
    {
        if (m_bHeld)
            m_Lock.Unlock();
    }
    HeldWithoutWaiting(const HeldWithoutWaiting&) = delete;
    HeldWithoutWaiting& operator=(const HeldWithoutWaiting&) = delete;
    bool IsHeld() const { return m_bHeld; }

private:
    KroZSemaphoreX& m_Lock;
    const bool m_bHeld;
};

} // namespace

KroXDebug::KroXDebug()
    : m_DebugMode(DEBUG_MODE_NO_DIALOG),
      m_nTotalCount(0),
      m_nKeptCount(0),
      m_OwnerThread(MPCurrentTaskID()),
      m_nOtherThreadCount(0),
      m_KeptMessage(CP::CODEPAGE_UTF8)
{
    ms_bLinked.store(true);
}

KroXDebug::~KroXDebug()
{
    EndReportInternal();
}

KroZDebug::_ASSERT_RETCODE KroXDebug::AssertFuncStatic(char const* sourcePath, int line, char const* message)
{
    return theKroXDebug.AssertFunc(sourcePath, line, message);
}

void KroXDebug::SetDebugMode(_DEBUG_MODE mode)
{
    theKroXDebug.SetDebugModeInternal(mode);
    if (mode != DEBUG_MODE_NO_DIALOG)
        theKroXDebug.DisplaySavedAssertMessageInternal();
}

bool KroXDebug::DisplaySavedAssertMessage()
{
    return theKroXDebug.DisplaySavedAssertMessageInternal();
}

void KroXDebug::EndReport()
{
    theKroXDebug.EndReportInternal();
}

void KroXDebug::Link()
{
    ms_bLinked.store(true);
}

int KroXDebug::AssertMessageBox(char const* text, unsigned int)
{
    const RaisedPriority raised;
    const StringHolder message = MakeUTF8String(text != nullptr ? text : "");
    if (!message)
        return ANSWER_NO;
    const StringHolder title = MakeUTF8String(kPanelTitle);
    const StringHolder yes = MakeUTF8String("YES");
    const StringHolder cancel = MakeUTF8String("Cancel");
    const StringHolder no = MakeUTF8String("NO");
    switch (NSRunAlertPanel(title.get(), message.get(), yes.get(), cancel.get(), no.get())) {
    case NSAlertDefaultReturn:
        return ANSWER_YES;
    case NSAlertAlternateReturn:
        return ANSWER_CANCEL;
    case NSAlertOtherReturn:
        return ANSWER_NO;
    default:
        return ANSWER_ERROR;
    }
}

KroZDebug::_ASSERT_RETCODE KroXDebug::AssertFunc(char const* sourcePath, int line, char const* message)
{
    // Only the owner thread may show a panel.
    if (MPCurrentTaskID() != m_OwnerThread) {
        m_nOtherThreadCount.fetch_add(1);
        return KroZDebug::ASSERT_RET_CONTINUE;
    }
    // A failure raised while this thread is already handling one (its panel is open) must not
    // wait on itself: it is counted and passed over.
    const HeldWithoutWaiting handling(m_HandlingLock);
    if (!handling.IsHeld()) {
        m_nKeptCount.fetch_add(1);
        m_nTotalCount.fetch_add(1);
        return KroZDebug::ASSERT_RET_CONTINUE;
    }

    const bool bShow = m_DebugMode.load() != DEBUG_MODE_NO_DIALOG;
    if (bShow && DisplaySavedAssertMessageInternal())
        AssertMessageBox(kTextShowingCurrent, STYLE_NOTE);

    KroZString composed(CP::CODEPAGE_UTF8);
    composed.Format(kTextHead, static_cast<char const*>(EngineTextToUTF8(sourcePath)), line);
    if (message != nullptr) {
        composed += kTextBeforeMessage;
        composed += EngineTextToUTF8(message);
        composed += kTextAfterMessage;
    }
    m_KeptMessage = composed;

    KroZDebug::_ASSERT_RETCODE answer = KroZDebug::ASSERT_RET_CONTINUE;
    if (bShow)
        answer = AskAboutKeptMessage();
    else
        m_nKeptCount.fetch_add(1);
    m_nTotalCount.fetch_add(1);
    return answer;
}

KroZDebug::_ASSERT_RETCODE KroXDebug::AskAboutKeptMessage()
{
    const KroZString question = m_KeptMessage + kTextQuestion;
    switch (AssertMessageBox(question, STYLE_ASSERT_QUESTION)) {
    case ANSWER_YES:
        Debugger();
        return KroZDebug::ASSERT_RET_CONTINUE;
    case ANSWER_NO:
        return KroZDebug::ASSERT_RET_CONTINUE;
    case ANSWER_CANCEL:
        return KroZDebug::ASSERT_RET_IGNORE;
    default:
        return KroZDebug::ASSERT_RET_BREAK;
    }
}

bool KroXDebug::DisplaySavedAssertMessageInternal()
{
    // Re-entrant, and the count is taken before anything is shown: a failure raised on this thread
    // while the offer is open then finds nothing left to offer instead of waiting on itself.
    const KroYLockHold display(m_DisplayLock, __LINE__, __FILE__, true);
    const int32_t kept = m_nKeptCount.exchange(0);
    if (kept <= 0)
        return false;
    KroZString offer(CP::CODEPAGE_UTF8);
    offer.Format(kTextOffer, static_cast<int>(kept));
    if (AssertMessageBox(offer, STYLE_OFFER) == ANSWER_YES)
        AssertMessageBox(GetKeptMessage(), STYLE_NOTE);
    return true;
}

void KroXDebug::EndReportInternal()
{
    DisplaySavedAssertMessageInternal();
    const int32_t otherThreads = m_nOtherThreadCount.exchange(0);
    const int32_t total = m_nTotalCount.exchange(0);
    if (otherThreads <= 0 && total <= 0)
        return;
    const KroZString path = DebugLogPathUTF8();
    KroZString report(CP::CODEPAGE_UTF8);
    if (otherThreads > 0) {
        report.Format(kTextEndReportOtherThreads, static_cast<int>(otherThreads), static_cast<char const*>(path));
        AssertMessageBox(report, STYLE_END_REPORT);
    }
    if (total > 0) {
        report.Format(kTextEndReportAll, static_cast<int>(otherThreads + total), static_cast<char const*>(path));
        AssertMessageBox(report, STYLE_END_REPORT_ALL);
    }
}

void KroXDebug::SetDebugModeInternal(_DEBUG_MODE mode)
{
    m_DebugMode.store(mode);
}

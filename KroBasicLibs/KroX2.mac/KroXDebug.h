#pragma once
// Reporter of failed engine assertions, in the shape of the debug facility's assert handler. On
// the thread that built it a failure is either asked about in a modal panel or, while dialogs are
// off, kept (its message) and counted; failures on other threads are only counted. At the end it
// reports how many failures were seen and where the debug log lies.
//
// One reporter serves the process, theKroXDebug. The class operations act on it; nothing
// registers AssertFuncStatic with the debug facility, so in this application it stays silent
// unless a host does.

#include <atomic>
#include <cstdint>

#include "KroZDebug.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "Multiprocessing.h"

class KroXDebug {
public:
    enum _DEBUG_MODE : int32_t {
        DEBUG_MODE_NO_DIALOG = 0,  // failures are kept and counted, never shown
        DEBUG_MODE_DIALOG = 1,     // any value but 0 shows them
    };

    // Answers of AssertMessageBox.
    enum : int { ANSWER_YES = 6, ANSWER_NO = 7, ANSWER_CANCEL = 2, ANSWER_ERROR = -1 };

    // Panel styles. They name the purpose of a panel; every panel has the same three buttons.
    enum : unsigned int {
        STYLE_END_REPORT = 0,
        STYLE_END_REPORT_ALL = 4,
        STYLE_ASSERT_QUESTION = 0x13,
        STYLE_OFFER = 0x24,
        STYLE_NOTE = 0x40,
    };

    // Dialogs off, no counts, the building thread as owner.
    KroXDebug();
    // Gives the end report once more; silent when the counts were already reset.
    ~KroXDebug();
    KroXDebug(const KroXDebug&) = delete;
    KroXDebug& operator=(const KroXDebug&) = delete;

    static KroZDebug::_ASSERT_RETCODE AssertFuncStatic(char const* sourcePath, int line, char const* message);
    // Sets the mode; switching dialogs on offers the kept message at once.
    static void SetDebugMode(_DEBUG_MODE mode);
    // Whether there was a kept message to offer.
    static bool DisplaySavedAssertMessage();
    static void EndReport();
    static void Link();
    // The modal panel for UTF-8 text: 6 YES, 7 NO, 2 Cancel, -1 when the panel reports an error.
    // Text that is not UTF-8 answers 7 without a panel. The style is accepted and not used.
    static int AssertMessageBox(char const* text, unsigned int style);

    // The debug facility's handler: 0 break into the debugger, 1 continue, 2 ignore this
    // assertion from now on.
    KroZDebug::_ASSERT_RETCODE AssertFunc(char const* sourcePath, int line, char const* message);
    bool DisplaySavedAssertMessageInternal();
    void EndReportInternal();
    // Sets this reporter's mode only, offering nothing.
    void SetDebugModeInternal(_DEBUG_MODE mode);

    _DEBUG_MODE GetDebugMode() const { return m_DebugMode.load(); }
    int32_t GetTotalCount() const { return m_nTotalCount.load(); }
    int32_t GetKeptCount() const { return m_nKeptCount.load(); }
    int32_t GetOtherThreadCount() const { return m_nOtherThreadCount.load(); }
    MPTaskID GetOwnerThread() const { return m_OwnerThread; }
    // A copy of the last message composed on the owner thread, as UTF-8.
    KroZString GetKeptMessage() const { return KroZString(m_KeptMessage); }

    // Set by the constructor and by Link; nothing depends on it.
    static std::atomic<bool> ms_bLinked;

private:
    // Shows the kept message followed by the question and turns the button into the answer.
    KroZDebug::_ASSERT_RETCODE AskAboutKeptMessage();

    // The counts are read and reset by the offer and the end report, which take neither lock
    // of AssertFunc, so every count is atomic.
    std::atomic<_DEBUG_MODE> m_DebugMode;
    std::atomic<int32_t> m_nTotalCount;    // failures handled on the owner thread
    std::atomic<int32_t> m_nKeptCount;     // kept instead of shown since the last offer
    const MPTaskID m_OwnerThread;
    std::atomic<int32_t> m_nOtherThreadCount;
    KroZString m_KeptMessage;              // written under m_HandlingLock; locks itself for readers
    KroZSemaphoreX m_HandlingLock;         // held while one failure is handled on the owner thread
    KroZSemaphoreX m_DisplayLock;          // held while the kept message is offered
};

extern KroXDebug theKroXDebug;

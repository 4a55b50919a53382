#pragma once
// The engine's call log: one global object into which engine code writes lines tagged with the
// calling thread, a source file, a line and an indent mark. Switched on, it keeps the latest
// records in a ring or, with a log file, appends each line to that file at once. Switched off
// (as the application leaves it), every write returns after one flag test, because sessions sit
// in per-line code.
//
// The log lock guards the ring, its index, the log file and mode changes; a ring slot is filled
// under the lock, so switching the log off never frees a record that is being written. Session
// bookkeeping runs under the recursive KroYDebugLogSession::ms_Lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "KroYHPCounter.h"
#include "KroYPathSpecA.h"
#include "KroZList.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "KroZStringEx2.h"
#include "Multiprocessing.h"

class KroZStorage;
class KroZStorageFile;

class KroYDebugLogElement {
public:
    enum _INDENT : int {
        INDENT_LEAVE = -1,   // closes a level
        INDENT_NONE = 0,
        INDENT_ENTER = 1,    // opens a level
        INDENT_LOGGER = 2,   // starts at the outermost level
    };

    // One record as text: elapsed time since base, thread, indent, message, file and line.
    // *running carries the indent from record to record; used (may be null) receives the indent
    // of this record.
    KroZString GetLogMessage(const KroYHPCounter& base, int* running, int* used) const;

    KroYHPCounter m_Time;
    MPTaskID m_Thread = nullptr;
    KroZStringEx2 m_Message;  // the message followed by the extra text
    KroZStringEx2 m_File;     // empty when none was given
    int m_nLine = 0;
    _INDENT m_Indent = INDENT_NONE;
};

class KroYDebugLog {
public:
    using ReportHandler = void (*)(const char* text, void* data);

    KroYDebugLog();
    ~KroYDebugLog();
    KroYDebugLog(const KroYDebugLog&) = delete;
    KroYDebugLog& operator=(const KroYDebugLog&) = delete;

    // Below 1 record: logging off, ring freed. Otherwise a fresh ring of that many records, and
    // the log file when the path is valid. An open log file stays open while the path stays the
    // same; another path (or none) closes it.
    void SetLogMode(int records, const KroYPathSpecA* path, const char* name);
    void AddLog(const char* message, const char* file, int line);
    void AddLog2(const char* message, const char* extra, const char* file, int line, KroYDebugLogElement::_INDENT indent);
    // At most 102,400 bytes of text (longer text is cut); no file, line 0: 0.
    int AddLogFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AddLogInternal(MPTaskID thread, const char* message, const char* extra, const char* file, int line,
                        KroYDebugLogElement::_INDENT indent);
    // The core library's assert and trace logs into a new file or an open storage: 1 when both
    // are empty (no file made), 0 written, -1 failure.
    int16_t WriteZDebugLog(const KroYPathSpecA& path);
    int16_t WriteZDebugLog(KroZStorage* storage);
    void SetReportHandler(ReportHandler handler, void* data);
    void TestCode();

    bool IsLogging() const { return m_bLogging.load(std::memory_order_acquire) != 0; }
    bool IsFileLogging() const;
    // The ring as it stands: its capacity, the next slot, and a copy of one record.
    int GetRecordCount() const;
    int GetRingIndex() const;
    bool GetRecord(int slot, KroYDebugLogElement* record) const;
    KroYHPCounter GetCreationTime() const { return m_CreationTime; }

    // The log thread, the watchdog settings and the exception trap.
    static int16_t StartDebugThread();
    static int16_t EndDebugThread();
    static int GetSleepGranularity();
    static int16_t ResetSleepGranularity();
    static void SetWatchDogCriticalTimeOut(int milliseconds);
    static int GetWatchDogCriticalTimeOut();
    static void SetTrapException(unsigned char on);
    static int ExceptFilter(const void* exceptionInfo);
    static void ExceptHandler();

    static KroYDebugLog m_theKroYDebugLog;

private:
    void WriteFileLine(MPTaskID thread, const char* message, const char* extra, const char* file, int line,
                       KroYDebugLogElement::_INDENT indent);
    bool OpenLogFile();

    std::atomic<unsigned char> m_bLogging{0};
    std::atomic<unsigned char> m_bTrapException{1};
    KroYHPCounter m_CreationTime;
    MPTaskID m_CreatingThread;
    KroZSemaphoreX m_ExceptionLock;
    mutable KroZSemaphoreX m_LogLock;
    // Guarded by m_LogLock.
    int m_nRingIndex = 0;
    std::vector<KroYDebugLogElement> m_Records;
    KroYPathSpecA m_LogFilePath;
    KroZString m_LogName;
    std::unique_ptr<KroZStorageFile> m_pLogFile;
    unsigned char m_bFileLogging = 0;
    ReportHandler m_pReportHandler = nullptr;
    void* m_pReportData = nullptr;
    // Read by the log thread.
    std::atomic<int> m_nCriticalTimeOut{0};
};

class KroYDebugLogSession;

// The open sessions of one thread, innermost last.
class KroZListDebugLog : public KroZListElement {
public:
    explicit KroZListDebugLog(MPTaskID thread) : m_Thread(thread) {}
    MPTaskID m_Thread;
    KroZListTemplate<KroYDebugLogSession*> m_Sessions;
};

// A scope in the log: an enter line when made, a leave line (with the status when one was set)
// when it ends. With recording on, the open sessions of every thread are kept and a callback
// learns of each change.
class KroYDebugLogSession {
public:
    // magic, 1 entered / 0 left, thread, the session, the thread's remaining list (null when none).
    using CallBack = void (*)(uint64_t magic, int entered, MPTaskID thread, KroYDebugLogSession* session,
                              KroZListDebugLog* list);

    KroYDebugLogSession(const char* name, const char* file, int line);
    ~KroYDebugLogSession();
    KroYDebugLogSession(const KroYDebugLogSession&) = delete;
    KroYDebugLogSession& operator=(const KroYDebugLogSession&) = delete;

    void SetReturn(int16_t status)
    {
        m_nReturn = status;
        m_bReturn = 1;
    }
    const char* GetName() const { return m_pName; }

    static std::atomic<unsigned char> ms_bRecordDebugLog;
    static KroZSemaphoreX ms_Lock;
    // Guarded by ms_Lock.
    static KroZListPtr<KroZListDebugLog> ms_DebugLogList;
    static CallBack m_pCallBack;
    static uint64_t m_magicForCallBack;

    // Public so callers may set them at any time before the session ends.
    int16_t m_nReturn = 0;
    unsigned char m_bReturn = 0;

private:
    static KroZListDebugLog* FindList(MPTaskID thread);

    const char* m_pName;
    unsigned char m_bRecorded = 0;
    MPTaskID m_Thread = nullptr;
    KroYHPCounter m_Start;
};

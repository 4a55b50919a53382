#include "KroYDebugLog.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "KroYBase.h"
#include "KroYDateTime.h"
#include "KroYLockHold.h"
#include "KroYPathSpecUtil.h"
#include "KroZDebug.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStorageFile.h"
#include "KroZStorageTools.h"
#include "KroZThreadBase.h"

KroYDebugLog KroYDebugLog::m_theKroYDebugLog;

std::atomic<unsigned char> KroYDebugLogSession::ms_bRecordDebugLog{0};
KroZSemaphoreX KroYDebugLogSession::ms_Lock;
KroZListPtr<KroZListDebugLog> KroYDebugLogSession::ms_DebugLogList;
KroYDebugLogSession::CallBack KroYDebugLogSession::m_pCallBack = nullptr;
uint64_t KroYDebugLogSession::m_magicForCallBack = 0;

namespace {

constexpr int kFormatBytes = 102400;
constexpr const char* kAssertHeader = "KroYDebugLog::WriteZDebugLog() : KroZ Level Assert Log ...";
constexpr const char* kTraceHeader = "KroYDebugLog::WriteZDebugLog() : KroZ Level Trace Log ...";

uint32_t ThreadNumber(MPTaskID thread)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(thread));
}

// Both logs of the core library; false when neither has an entry.
bool CollectCoreLogs(KroZStringEx2& asserts, KroZStringEx2& traces)
{
    KroZDebug::GetAssertLog(&asserts, "\r\n");
    KroZDebug::GetTraceLog(&traces);
    return asserts.GetLength() > 0 || traces.GetLength() > 0;
}

int16_t WriteCoreLogs(KroZStorage* storage, const KroZStringEx2& asserts, const KroZStringEx2& traces)
{
    int16_t status = 0;
    if (asserts.GetLength() > 0 && (KroZStorageTools::WriteStringWithEOL(storage, kAssertHeader) != 0 ||
                                    KroZStorageTools::WriteString(storage, asserts) != 0))
        status = -1;
    if (traces.GetLength() > 0 && (KroZStorageTools::WriteStringWithEOL(storage, kTraceHeader) != 0 ||
                                   KroZStorageTools::WriteString(storage, traces) != 0))
        status = -1;
    return status;
}

} // namespace

// ---- Records ----

KroZString KroYDebugLogElement::GetLogMessage(const KroYHPCounter& base, int* running, int* used) const
{
    int indent = running && *running > 0 ? *running : 0;
    const int64_t elapsed = m_Time.MicrosecondsSince(base);
    KroZString text;
    text.Format("%5d.%06d %08x ", static_cast<int>(elapsed / 1000000), static_cast<int>(elapsed % 1000000),
                ThreadNumber(m_Thread));
    int thisIndent = indent;
    switch (m_Indent) {
    case INDENT_LEAVE:
        indent -= 2;
        thisIndent = indent;
        text += KroZString(' ', indent > 0 ? indent : 0);
        text += "} ";
        break;
    case INDENT_LOGGER:
        text += "{ ";
        indent = 2;
        thisIndent = 0;
        break;
    default:
        text += KroZString(' ', indent);
        if (m_Indent == INDENT_ENTER) {
            text += "{ ";
            indent += 2;
        }
        break;
    }
    text += static_cast<const char*>(m_Message);
    if (m_File.GetLength() > 0) {
        text += "\"";
        text += KroYBase::BaseName(static_cast<const char*>(m_File));
        text += "\"";
    }
    if (m_nLine > 0) {
        KroZString line;
        line.Format("+%d", m_nLine);
        text += line;
    }
    if (running)
        *running = indent;
    if (used)
        *used = thisIndent;
    return text;
}

// ---- The log ----

KroYDebugLog::KroYDebugLog()
    : m_CreationTime(KroYHPCounter::Now()), m_CreatingThread(KroZThreadBase::GetCurrentThreadID())
{
}

KroYDebugLog::~KroYDebugLog()
{
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    if (m_pLogFile)
        m_pLogFile->Close();
}

void KroYDebugLog::SetLogMode(int records, const KroYPathSpecA* path, const char* name)
{
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    bool pathTaken = false;
    m_bLogging.store(0, std::memory_order_release);
    m_Records.clear();
    m_Records.shrink_to_fit();
    if (records >= 1) {
        if (KroZTryAllocate([&] { m_Records.resize(static_cast<size_t>(records)); })) {
            m_bLogging.store(1, std::memory_order_release);
            pathTaken = path && path->IsValid();
        } else {
            m_Records.clear();
        }
    }
    m_nRingIndex = 0;
    // Lines go to the file asked for: a log file made for another path is closed, and the
    // next line makes the new one.
    if (m_pLogFile && !(pathTaken && *path == m_LogFilePath)) {
        m_pLogFile->Close();
        m_pLogFile.reset();
    }
    if (pathTaken)
        m_LogFilePath = *path;
    else
        m_LogFilePath.Reset();
    m_LogName = name ? name : "";
    m_bFileLogging = pathTaken ? 1 : 0;
}

void KroYDebugLog::AddLog(const char* message, const char* file, int line)
{
    if (!IsLogging())
        return;
    AddLogInternal(KroZThreadBase::GetCurrentThreadID(), message, nullptr, file, line, KroYDebugLogElement::INDENT_NONE);
}

void KroYDebugLog::AddLog2(const char* message, const char* extra, const char* file, int line,
                           KroYDebugLogElement::_INDENT indent)
{
    if (!IsLogging())
        return;
    AddLogInternal(KroZThreadBase::GetCurrentThreadID(), message, extra, file, line, indent);
}

int KroYDebugLog::AddLogFormat(const char* format, ...)
{
    if (!IsLogging() || !format)
        return 0;
    std::vector<char> text(kFormatBytes + 1);
    va_list args;
    va_start(args, format);
    vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    AddLogInternal(KroZThreadBase::GetCurrentThreadID(), text.data(), nullptr, nullptr, 0,
                   KroYDebugLogElement::INDENT_NONE);
    return 0;
}

void KroYDebugLog::AddLogInternal(MPTaskID thread, const char* message, const char* extra, const char* file, int line,
                                  KroYDebugLogElement::_INDENT indent)
{
    if (!IsLogging())
        return;
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    if (m_bFileLogging && !m_pLogFile && !OpenLogFile())
        m_bFileLogging = 0;
    if (m_bFileLogging) {
        WriteFileLine(thread, message, extra, file, line, indent);
        return;
    }
    const int capacity = static_cast<int>(m_Records.size());
    if (capacity < 1)
        return;
    const int slot = m_nRingIndex >= capacity ? 0 : m_nRingIndex;
    m_nRingIndex = slot + 1;
    KroYDebugLogElement& record = m_Records[static_cast<size_t>(slot)];
    record.m_Time = KroYHPCounter::Now();
    record.m_Thread = thread;
    record.m_Message = message ? message : "";
    if (extra)
        record.m_Message += extra;
    record.m_File = file ? file : "";
    record.m_nLine = line;
    record.m_Indent = indent;
}

bool KroYDebugLog::OpenLogFile()
{
    std::unique_ptr<KroZStorageFile> file(m_LogFilePath.CreateStorageFile());
    if (!file || file->CreateOpen(KroZFile::EOpenPerm_WriteNew) != 0)
        return false;
    const KroYDateTime now = KroYDateTime::GetCurrentTime();
    KroZString date;
    date.Format("%04d/%02d/%02d %02d:%02d:%02d", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
                now.GetMinute(), now.GetSecond());
    KroZStorageTools::WriteStringWithEOL(file.get(), date);
    KroZStorageTools::WriteStringWithEOL(file.get(), "Call log...");
    m_pLogFile = std::move(file);
    return true;
}

void KroYDebugLog::WriteFileLine(MPTaskID thread, const char* message, const char* extra, const char* file, int line,
                                 KroYDebugLogElement::_INDENT indent)
{
    KroZStringEx2 text;
    text.Format("%8p\t%s\t%s\t%s\t%d\t%d", static_cast<void*>(thread), message ? message : "", extra ? extra : "",
                file ? file : "*", line, static_cast<int>(indent));
    KroZStorageTools::WriteStringWithEOL(m_pLogFile.get(), text);
    m_pLogFile->Flush();
}

bool KroYDebugLog::IsFileLogging() const
{
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    return m_bFileLogging != 0;
}

int KroYDebugLog::GetRecordCount() const
{
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    return static_cast<int>(m_Records.size());
}

int KroYDebugLog::GetRingIndex() const
{
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    return m_nRingIndex;
}

bool KroYDebugLog::GetRecord(int slot, KroYDebugLogElement* record) const
{
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    if (!record || slot < 0 || slot >= static_cast<int>(m_Records.size()))
        return false;
    *record = m_Records[static_cast<size_t>(slot)];
    return true;
}

int16_t KroYDebugLog::WriteZDebugLog(const KroYPathSpecA& path)
{
    KroZStringEx2 asserts;
    KroZStringEx2 traces;
    if (!CollectCoreLogs(asserts, traces))
        return 1;
    if (!path.IsValid())
        return -1;
    std::unique_ptr<KroZStorageFile> file(path.CreateStorageFile());
    if (!file || file->CreateOpen(KroZFile::EOpenPerm_WriteNew) != 0)
        return -1;
    int16_t status = WriteCoreLogs(file.get(), asserts, traces);
    if (file->Close() != 0)
        status = -1;
    return status;
}

int16_t KroYDebugLog::WriteZDebugLog(KroZStorage* storage)
{
    KroZStringEx2 asserts;
    KroZStringEx2 traces;
    if (!CollectCoreLogs(asserts, traces))
        return 1;
    if (!storage)
        return -1;
    return WriteCoreLogs(storage, asserts, traces);
}

void KroYDebugLog::SetReportHandler(ReportHandler handler, void* data)
{
    KroYLockHold hold(m_LogLock, __LINE__, __FILE__);
    m_pReportHandler = handler;
    m_pReportData = data;
}

void KroYDebugLog::TestCode()
{
    // The log file lies in the engine's own temporary folder: a fixed path elsewhere could
    // land anywhere on this system.
    KroYPathSpecDirA folder;
    KroYPathSpecA path;
    if (KroYPathSpecUtil::GetOSTemporaryDirA(&folder) == 0)
        path = folder + KroYPathSpecFile("KroYErrLog.txt");
    SetLogMode(100, &path, "Test log ...");
    AddLog2("KroYDebugLog::TestCode() Try", " Entered(Logger).", __FILE__, __LINE__, KroYDebugLogElement::INDENT_LOGGER);
    {
        KroYDebugLogSession first("TestCode3() : Session 1", __FILE__, __LINE__);
        AddLog("TestCode3() : write free log 1", __FILE__, __LINE__);
        KroYDebugLogSession second("TestCode3() : Session 2", __FILE__, __LINE__);
        AddLogFormat("a=%f b=%d c=%s", 1.5, 2, "three");
        KroYDebugLogSession third("TestCode3() : Session 3", __FILE__, __LINE__);
        KroYDebugLogSession fourth("TestCode3() : Session 4", __FILE__, __LINE__);
    }
    AddLog2("KroYDebugLog::TestCode() Try", " Exit(Logger).", __FILE__, __LINE__, KroYDebugLogElement::INDENT_LEAVE);
}

// ---- Sessions ----

KroZListDebugLog* KroYDebugLogSession::FindList(MPTaskID thread)
{
    for (int i = 0; i < ms_DebugLogList.GetNum(); ++i) {
        KroZListDebugLog* list = ms_DebugLogList.Get(i);
        if (list->m_Thread == thread)
            return list;
    }
    return nullptr;
}

KroYDebugLogSession::KroYDebugLogSession(const char* name, const char* file, int line) : m_pName(name)
{
    KroYDebugLog::m_theKroYDebugLog.AddLog2(name, " Enterd.", file, line, KroYDebugLogElement::INDENT_ENTER);
    if (!ms_bRecordDebugLog.load(std::memory_order_acquire))
        return;
    m_bRecorded = 1;
    m_Start = KroYHPCounter::Now();
    m_Thread = KroZThreadBase::GetCurrentThreadID();
    KroYLockHold hold(ms_Lock, __LINE__, __FILE__, true);
    KroZListDebugLog* list = FindList(m_Thread);
    if (!list) {
        list = new KroZListDebugLog(m_Thread);
        ms_DebugLogList.InsBottom(list);
    }
    list->m_Sessions.InsBottom(this);
    if (m_pCallBack)
        m_pCallBack(m_magicForCallBack, 1, m_Thread, this, list);
}

KroYDebugLogSession::~KroYDebugLogSession()
{
    KroYDebugLog& log = KroYDebugLog::m_theKroYDebugLog;
    if (log.IsLogging()) {
        KroZString extra(" Exit.");
        if (m_bReturn)
            extra.Format(" Exit. (ret=%d)", m_nReturn);
        log.AddLog2(m_pName, extra, nullptr, 0, KroYDebugLogElement::INDENT_LEAVE);
    }
    if (!m_bRecorded)
        return;
    KroYLockHold hold(ms_Lock, __LINE__, __FILE__, true);
    KroZListDebugLog* list = FindList(m_Thread);
    if (list && list->m_Sessions.GetNum() < 2) {
        ms_DebugLogList.Del(list);
        delete list;
        list = nullptr;
    } else if (list) {
        list->m_Sessions.DelBottom();
    }
    if (m_pCallBack)
        m_pCallBack(m_magicForCallBack, 0, m_Thread, this, list);
}

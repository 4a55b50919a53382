#include "KroZDebug.h"

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AppendFile.h"
#include "CalendarTime.h"
#include "Debugger.h"
#include "KroZList.h"
#include "KroZListSorted.h"
#include "KroZNoThrowAlloc.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "KroZStringEx2.h"
#include "KroZUnicode.h"
#include "ScopedCLocale.h"
#include "Timing.h"

char KroZDebug::m_path_name[KroZDebug::PATH_NAME_BYTES];
KroZStDeleter<KroZDebug> KroZDebug::ms_stDebugInstance;

namespace {
const char* const kSourcePath = "KroBasicLibs/KroZ/KroZDebug";
const char* const kDebugFileName = "KroZDebugLog.txt";

// Echoes of longer lines are refused: a debugger console chokes on them.
constexpr size_t kEchoLineLimit = 500;
constexpr size_t kShrinkCompareBytes = 1023;
constexpr time_t kFlushIntervalSeconds = 10;

const char* const kEchoRefusedNotice =
    "トレース文字列が 500 文字以上なので、デバッガに TRACE をさせませんでした。デバッグログファイルで確認してください。";
const char* const kTraceLogInconsistent = "KroZDebug::GetTraceLog() 内部で矛盾が発生しています。\r\n";
const char* const kTraceLogNoBuffer = "KroZDebug::GetTraceLog() 内部で GetBuffer() が失敗しています。\r\n";
const char* const kDestroyedSurely =
    "メモリ破壊を検出しました(デストラクト後に参照された可能性が大きいと思われます)";
const char* const kDestroyedMaybe = "メモリ破壊を検出しました(デストラクト後の参照かもしれません)";

// One distinct failed assertion. The logs keep their texts in plain strings: an assertion or a
// trace may come from code that holds any engine lock (a container's, a statistics counter's),
// so recording it must not go through the counted containers and their locks again.
class KroZDebugAssertLogElem : public KroZListElement {
public:
    KroZDebugAssertLogElem(const char* sourcePath, int line, uint64_t key, const char* message, int number)
        : m_SourcePath(sourcePath != nullptr ? sourcePath : ""),
          m_nLine(line),
          m_nKey(key),
          m_Message(message != nullptr ? message : ""),
          m_nNumber(number)
    {
    }

    uint64_t GetSortKey() const { return m_nKey; }

    std::string m_SourcePath;
    int32_t m_nLine;
    uint64_t m_nKey;
    std::string m_Message;
    int32_t m_nCount = 1;
    int32_t m_nNumber;   // ordinal of the first failure among all failures
    uint8_t m_bAsk = 1;  // cleared once the assert handler answered ASSERT_RET_IGNORE
};

using AssertList = KroZListSorted<KroZList, KroZDebugAssertLogElem, uint64_t>;

// All state of the facility. It is never destroyed, so that assertions made by other static
// objects' destructors at exit are still counted safely.
struct DebugState {
    // Assert log, guarded by assertLock (taken recursively).
    KroZBlockSemaphoreX assertLock;
    AssertList assertList;
    std::atomic<int32_t> assertTotal{0};

    // Debug file, guarded by fileLock.
    KroZSemaphoreX fileLock;
    AppendFile file;
    uint8_t bWritten = 0;
    time_t timeWritten = 0;
    char prevText[kShrinkCompareBytes + 1] = {};
    int32_t sameCount = 0;
    std::atomic<uint8_t> bShrink{1};

    // Trace ring, guarded by traceRingLock (taken recursively); empty until the first TraceR.
    KroZBlockSemaphoreX traceRingLock;
    std::vector<std::string> ring;
    int32_t next = 0;

    std::atomic<KroZDebug::TraceFunc> traceFunc{nullptr};
    std::atomic<KroZDebug::AssertFunc> assertFunc{nullptr};
    std::atomic<KroZDebug::BreakFunc> breakFunc{nullptr};
    std::atomic<KroZDebug::ClockFunc> clockFunc{nullptr};

    // The first caller of the endless loop, kept for a debugger to read.
    KroZSemaphoreX endlessLoopLock;
    const void* endlessLoopObject = nullptr;
    const char* endlessLoopPath = nullptr;
    int32_t endlessLoopLine = 0;
};

DebugState& State()
{
    alignas(DebugState) static unsigned char storage[sizeof(DebugState)];
    static DebugState* const state = new (storage) DebugState;
    return *state;
}

time_t Now()
{
    const KroZDebug::ClockFunc clock = State().clockFunc.load();
    return clock != nullptr ? clock() : std::time(nullptr);
}

void WriteTimeLine(AppendFile& file, const char* what)
{
    CalendarFields local {};
    LocalCalendarFromSeconds(int64_t(Now()), local);
    file.PutFormatted("--- %s Debug File %04d/%02d/%02d %02d:%02d:%02d ---\n", what, local.year, local.month,
                      local.day, local.hour, local.minute, local.second);
}

// Path letters count without their case; bytes above 0x7F count as negative values.
uint32_t HashText(const char* text, bool foldCase)
{
    uint32_t hash = 0;
    if (text == nullptr)
        return hash;
    int shift = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        int32_t c = static_cast<int8_t>(*p);
        if (foldCase && c >= 'a' && c <= 'z')
            c -= 32;
        hash ^= static_cast<uint32_t>(c) << shift;
        shift = shift == 24 ? 0 : shift + 1;
    }
    return hash;
}

uint64_t AssertKey(const char* sourcePath, int line, const char* message)
{
    const uint32_t low = static_cast<uint32_t>(line) ^ HashText(sourcePath, true);
    return (static_cast<uint64_t>(HashText(message, false)) << 32) | low;
}

void FormatV(char (&buffer)[KroZDebug::TRACE_BUFFER_BYTES], const char* format, va_list args)
{
    ScopedCLocale cLocale;
    if (format == nullptr || std::vsnprintf(buffer, sizeof buffer, format, args) < 0)
        buffer[0] = '\0';
}

// Engine text is in the engine's default code page; traces are UTF-8. A text that does not
// convert is traced as it is rather than lost.
KroZString ToUtf8(const char* text)
{
    const int codePage = KroZString::ms_DefaultCodePage.load();
    if (codePage == KroZStringTypeDefine::CODEPAGE_UTF8 || codePage == KroZStringTypeDefine::CODEPAGE_UNSET)
        return KroZString(text);
    KroZString utf8(KroZStringTypeDefine::CODEPAGE_UTF8);
    if (KroZUnicode::MBCS2MBCS(&utf8, KroZStringTypeDefine::CODEPAGE_UTF8, text, codePage, 1) != 0)
        return KroZString(text);
    return utf8;
}

void Echo(const char* text)
{
    if (std::strlen(text) < kEchoLineLimit) {
        std::fputs(text, stdout);
        return;
    }
    for (const char* line = text;;) {
        const char* end = std::strchr(line, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        if (length >= kEchoLineLimit) {
            std::fputs(kEchoRefusedNotice, stdout);
            std::fputs("\n", stdout);
            return;
        }
        std::fwrite(line, 1, length, stdout);
        if (end == nullptr)
            return;
        std::fputs("\n", stdout);
        line = end + 1;
    }
}

[[noreturn]] void ParkForever()
{
    for (;;)
        SleepMilliseconds(1000);
}
}

void KroZDebug::Assert(int condition, const char* sourcePath, int line, const char* message, uint8_t bQuiet,
                       uint64_t key, const char* extra)
{
    if (condition != 0)
        return;
    DebugState& st = State();
    KroZStBlock<KroZBlockSemaphoreX> guard(&st.assertLock, __LINE__, kSourcePath);
    if (key == 0)
        key = AssertKey(sourcePath, line, message);

    KroZDebugAssertLogElem* pEntry = st.assertList.Find(key);
    if (pEntry != nullptr) {
        ++pEntry->m_nCount;
    } else {
        // Building the entry may itself assert (re-entering this lock), so the position is
        // looked up again when it is inserted.
        // Out of memory the failure is still counted in the total.
        std::unique_ptr<KroZDebugAssertLogElem> entry(
            KroZNewNoThrow<KroZDebugAssertLogElem>(sourcePath, line, key, message, st.assertTotal.load()));
        if (entry) {
            st.assertList.Ins(entry.get());
            pEntry = entry.release();
        }
    }
    st.assertTotal.fetch_add(1);
    if (bQuiet != 0)
        return;

    Trace("%s(%d) : Assert Failed.\n", sourcePath != nullptr ? sourcePath : "", line);
    if (message != nullptr)
        Trace("%s\n", message);
    if (extra != nullptr)
        Trace("%s\n", extra);

    const AssertFunc handler = st.assertFunc.load();
    if (handler != nullptr && pEntry != nullptr) {
        if (pEntry->m_bAsk == 0)
            return;
        FlushDebugFile();
        std::string text = message != nullptr ? message : "";
        if (extra != nullptr)
            text.append("\n").append(extra);
        const _ASSERT_RETCODE answer = handler(sourcePath, line, message != nullptr ? text.c_str() : nullptr);
        if (answer == ASSERT_RET_BREAK) {
            CloseDebugFile();
            Debugger();
        } else if (answer == ASSERT_RET_IGNORE) {
            pEntry->m_bAsk = 0;
        }
        return;
    }
    CloseDebugFile();
    Debugger();
}

uint64_t KroZDebug::GetAssertFailureCount() { return static_cast<uint64_t>(State().assertTotal.load()); }

int KroZDebug::GetAssertCnt(int* countSum)
{
    DebugState& st = State();
    KroZStBlock<KroZBlockSemaphoreX> guard(&st.assertLock, __LINE__, kSourcePath);
    const int n = st.assertList.GetNum();
    if (countSum != nullptr) {
        int sum = 0;
        for (int i = 0; i < n; ++i)
            sum += st.assertList.Get(i)->m_nCount;
        *countSum = sum;
    }
    return n;
}

int KroZDebug::GetAssertLog(KroZStringEx2* out, const char* lineEnd)
{
    if (out == nullptr)
        return 0;
    if (lineEnd == nullptr)
        lineEnd = "";
    DebugState& st = State();
    KroZStBlock<KroZBlockSemaphoreX> guard(&st.assertLock, __LINE__, kSourcePath);
    const int n = st.assertList.GetNum();
    if (n == 0) {
        *out = "";
        return 0;
    }
    out->Format("Source Pathname(LineNo) : [AssertCount] Assert Message%s", lineEnd);
    for (int i = 0; i < n; ++i) {
        const KroZDebugAssertLogElem* pEntry = st.assertList.Get(i);
        out->AppendFormat("%s(%d) : Cnt=%d No=%d %s%s", pEntry->m_SourcePath.c_str(), pEntry->m_nLine,
                          pEntry->m_nCount, pEntry->m_nNumber, pEntry->m_Message.c_str(), lineEnd);
    }
    return n;
}

void KroZDebug::Trace(const char* format, ...)
{
    char buffer[TRACE_BUFFER_BYTES];
    va_list args;
    va_start(args, format);
    FormatV(buffer, format, args);
    va_end(args);

    const KroZString utf8 = ToUtf8(buffer);
    const char* text = utf8;
    const TraceFunc handler = State().traceFunc.load();
    if (handler != nullptr)
        handler(text);
    else
        WriteDebugFile(text);
    Echo(text);
}

void KroZDebug::TraceFlush()
{
    const TraceFunc handler = State().traceFunc.load();
    if (handler != nullptr) {
        handler(nullptr);
        return;
    }
    std::fflush(stdout);
    FlushDebugFile();
}

unsigned char KroZDebug::SetTraceShrink(unsigned char bShrink)
{
    TraceFlush();
    State().bShrink.store(bShrink);
    return bShrink;
}

void KroZDebug::SetTraceFunc(TraceFunc func) { State().traceFunc.store(func); }
void KroZDebug::SetAssertFunc(AssertFunc func) { State().assertFunc.store(func); }
void KroZDebug::SetBreakFunc(BreakFunc func) { State().breakFunc.store(func); }
void KroZDebug::SetClockFunc(ClockFunc func) { State().clockFunc.store(func); }

void KroZDebug::TraceR(const char* format, ...)
{
    char buffer[TRACE_BUFFER_BYTES];
    va_list args;
    va_start(args, format);
    FormatV(buffer, format, args);
    va_end(args);

    DebugState& st = State();
    KroZStBlock<KroZBlockSemaphoreX> guard(&st.traceRingLock, __LINE__, kSourcePath);
    // Out of memory nothing is recorded; the next call tries again.
    KroZTryAllocate([&] {
        if (st.ring.empty())
            st.ring.resize(TRACE_RING_SIZE);
        if (st.next >= static_cast<int32_t>(st.ring.size()))
            st.next = 0;
        st.ring[static_cast<size_t>(st.next)] = buffer;
        ++st.next;
    });
}

int KroZDebug::GetTraceLog(KroZStringEx2* out)
{
    if (out == nullptr)
        return 0;
    DebugState& st = State();
    KroZStBlock<KroZBlockSemaphoreX> guard(&st.traceRingLock, __LINE__, kSourcePath);
    *out = "";
    std::string work;
    int count = 0;
    const size_t size = st.ring.size();
    // Out of memory what fitted is returned.
    KroZTryAllocate([&] {
        for (size_t i = 0, slot = static_cast<size_t>(st.next); i < size; ++i, slot = slot + 1 < size ? slot + 1 : 0) {
            if (st.ring[slot].empty())
                continue;
            work += st.ring[slot];
            ++count;
        }
    });

    const char* workText = work.c_str();
    const size_t workLength = work.size();
    size_t lineFeeds = 0;
    for (const char c : work)
        lineFeeds += c == '\n' ? 1 : 0;
    const size_t wanted = workLength + lineFeeds;
    char* dst = wanted < static_cast<size_t>(INT32_MAX) ? out->GetBuffer(static_cast<int>(wanted)) : nullptr;
    if (dst == nullptr) {
        *out = workText;
        *out += kTraceLogNoBuffer;
        return count;
    }
    for (const char* p = workText; *p != '\0'; ++p) {
        if (*p == '\n')
            *dst++ = '\r';
        *dst++ = *p;
    }
    *dst = '\0';
    out->ReleaseBuffer(-1);
    if (std::strlen(static_cast<const char*>(*out)) != wanted)
        *out += kTraceLogInconsistent;
    return count;
}

void KroZDebug::OpenDebugFile()
{
    DebugState& st = State();
    if (st.file.IsOpen())
        return;
    std::snprintf(m_path_name, sizeof m_path_name, "%s", kDebugFileName);
    if (!st.file.Open(m_path_name))
        return;
    WriteTimeLine(st.file, "Open");
    st.bWritten = 1;
    st.timeWritten = Now();
}

void KroZDebug::CloseDebugFile()
{
    DebugState& st = State();
    KroZStBlock<KroZSemaphoreX> guard(&st.fileLock, __LINE__, kSourcePath);
    if (!st.file.IsOpen())
        return;
    WriteTimeLine(st.file, "Close");
    st.file.Close();
    st.bWritten = 0;
}

void KroZDebug::FlushDebugFile()
{
    DebugState& st = State();
    KroZStBlock<KroZSemaphoreX> guard(&st.fileLock, __LINE__, kSourcePath);
    if (!st.file.IsOpen() || st.bWritten == 0)
        return;
    st.file.Open(m_path_name);
    st.bWritten = 0;
    st.timeWritten = Now();
}

void KroZDebug::WriteDebugFile(const char* text)
{
    DebugState& st = State();
    time_t now = 0;
    {
        KroZStBlock<KroZSemaphoreX> guard(&st.fileLock, __LINE__, kSourcePath);
        OpenDebugFile();
        if (!st.file.IsOpen() || text == nullptr || text[0] == '\0')
            return;
        if (st.bShrink.load() == 0) {
            st.file.Put(text);
            st.prevText[0] = '\0';
        } else if (std::strcmp(text, st.prevText) == 0) {
            st.file.Put(".");
            ++st.sameCount;
        } else {
            if (st.sameCount > 0) {
                st.file.PutFormatted("(x%d)\n", st.sameCount + 1);
                st.sameCount = 0;
            }
            st.file.Put(text);
            std::snprintf(st.prevText, sizeof st.prevText, "%s", text);
        }
        st.bWritten = 1;
        now = Now();
        if (now - st.timeWritten <= kFlushIntervalSeconds)
            return;
    }
    FlushDebugFile();
}

void KroZDebug::DeleteFile()
{
    DebugState& st = State();
    KroZStBlock<KroZSemaphoreX> guard(&st.fileLock, __LINE__, kSourcePath);
    if (st.file.IsOpen()) {
        st.file.Close();
        st.bWritten = 0;
    }
    AppendFile::Remove(m_path_name);
}

char* KroZDebug::GetAbsolutePathName(char* destination, const char* name)
{
    if (destination != nullptr)
        std::snprintf(destination, PATH_NAME_BYTES, "%s", name != nullptr ? name : "");
    return destination;
}

void KroZDebug::VerifyErr(int status, const char* sourcePath, int line, unsigned char bQuiet)
{
    if (status >= 0)
        return;
    DebugState& st = State();
    KroZStBlock<KroZBlockSemaphoreX> guard(&st.assertLock, __LINE__, kSourcePath);
    char message[64];
    std::snprintf(message, sizeof message, "Verify Error Failed.(ret=%d)", status);
    Assert(0, sourcePath, line, message, bQuiet, 0, nullptr);
}

void KroZDebug::BreakPoint(const char* sourcePath, int line)
{
    const BreakFunc handler = State().breakFunc.load();
    if (handler != nullptr) {
        handler(sourcePath, line);
        return;
    }
    std::printf("KroZDebug::BreakPoint() : break at %s+%d\n", sourcePath != nullptr ? sourcePath : "", line);
    std::fflush(stdout);
    Debugger();
}

void KroZDebug::StopExecution() { Debugger(); }

void KroZDebug::ErrorTest_WriteNullPointer()
{
    std::raise(SIGSEGV);
    std::abort();
}

void KroZDebug::ErrorTest_IntegerDivideByZero()
{
    std::raise(SIGFPE);
    std::abort();
}

void KroZDebug::ErrorTest_EndlessLoop(const void* object, const char* sourcePath, int line)
{
    DebugState& st = State();
    if (st.endlessLoopLock.LockNoWait(__LINE__, kSourcePath)) {
        st.endlessLoopObject = object;
        st.endlessLoopPath = sourcePath;
        st.endlessLoopLine = line;
    }
    ParkForever();
}

KroZDebugTimeRecoder* KroZDebug::CreateTimeRecorder(const char* label, unsigned char flag)
{
    const KroZDebug* instance = ms_stDebugInstance.Get();
    return instance != nullptr ? instance->CreateTimeRecorderInstance(label, flag) : nullptr;
}

void KroZDebug::LogTccb(const KroZTccb* /*image*/, const char* /*text*/, const KroZRect* /*rect*/) {}
bool KroZDebug::IsEnableLogTccb() const { return false; }
void KroZDebug::AddLog(const char* /*text*/) {}
bool KroZDebug::IsEnableLog() const { return false; }

KroZDebugTimeRecoder* KroZDebug::CreateTimeRecorderInstance(const char* /*label*/, unsigned char /*flag*/) const
{
    return nullptr;
}

KroZDebugTimeRecoder::KroZDebugTimeRecoder(const char* label, unsigned char flag)
    : m_pInner(KroZDebug::CreateTimeRecorder(label, flag))
{
}

KroZDebugTimeRecoder::~KroZDebugTimeRecoder()
{
    delete m_pInner;
    m_pInner = nullptr;
}

void KroZDebugTimeRecoder::AddLog(const char* text, unsigned char flag)
{
    if (m_pInner != nullptr)
        m_pInner->AddLog(text, flag);
}

void KroZDebugCheckDestroy::AssertAndStop(const void* object, const char* sourcePath, int line) const
{
    KroZDebug::Assert(0, sourcePath, line, m_nMarker == DESTROYED_MARKER ? kDestroyedSurely : kDestroyedMaybe, 1, 0,
                      nullptr);
    KroZDebug::ErrorTest_EndlessLoop(object, sourcePath, line);
}

void KroZDebugCheckDestroy::AssertAndStop() const { AssertAndStop(this, nullptr, 0); }

#pragma once
// The engine's debug facility: assertions that count themselves once per distinct assertion,
// traces to a handler or the debug file "KroZDebugLog.txt" (echoed to standard output), an
// in-memory ring of the latest traces, and the hooks of an optional debug instance.

#include <cstdint>
#include <ctime>

#include "KroZStDeleter.h"

class KroZStringEx2;
class KroZTccb;
struct KroZRect;
class KroZDebugTimeRecoder;

class KroZDebug {
public:
    enum _ASSERT_RETCODE {
        ASSERT_RET_BREAK = 0,     // close the debug file, then break into the debugger
        ASSERT_RET_CONTINUE = 1,
        ASSERT_RET_IGNORE = 2,    // never ask the handler about this assertion again
    };
    using TraceFunc = void (*)(const char* text);
    using AssertFunc = _ASSERT_RETCODE (*)(const char* sourcePath, int line, const char* message);
    using BreakFunc = void (*)(const char* sourcePath, int line);
    using ClockFunc = time_t (*)();

    enum : int { TRACE_BUFFER_BYTES = 32768, TRACE_RING_SIZE = 4096, PATH_NAME_BYTES = 512 };

    // Records a failed invariant (condition zero) and always returns to the caller. Engine code
    // passes bQuiet = 1, so a failure only counts itself. A key of 0 is computed from path, line
    // and message; path letters count without their case.
    static void Assert(int condition, const char* sourcePath, int line, const char* message,
                       uint8_t bQuiet = 1, uint64_t key = 0, const char* extra = nullptr);
    // Failed assertions since start, quiet ones included.
    static uint64_t GetAssertFailureCount();
    // Number of distinct assertions; countSum (may be null) receives the sum of their counts.
    static int GetAssertCnt(int* countSum);
    // One line per distinct assertion in key order after a header; an empty text and 0 when none.
    static int GetAssertLog(KroZStringEx2* out, const char* lineEnd);

    // Formats (C locale, at most 32 KB), converts the engine text to UTF-8 and hands it to the
    // trace handler or the debug file; echoes it to standard output.
    static void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void TraceFlush();
    // Flushes as TraceFlush does, then sets the folding of repeated identical texts.
    static unsigned char SetTraceShrink(unsigned char bShrink);
    static void SetTraceFunc(TraceFunc func);
    static void SetAssertFunc(AssertFunc func);
    static void SetBreakFunc(BreakFunc func);

    // Records the text in the ring of the latest 4096 traces; nothing is written anywhere.
    static void TraceR(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The ring, oldest first, each "\n" turned into "\r\n"; returns the number of entries.
    static int GetTraceLog(KroZStringEx2* out);

    // The debug file, appended in the current working directory. OpenDebugFile expects the
    // caller to hold the file lock; the others take it.
    static void OpenDebugFile();
    static void CloseDebugFile();
    static void FlushDebugFile();
    static void WriteDebugFile(const char* text);
    // Closes without a close line and removes the file.
    static void DeleteFile();
    static char* GetAbsolutePathName(char* destination, const char* name);
    // Calendar clock of the debug file's time lines and its 10-second flush; null restores the
    // system clock.
    static void SetClockFunc(ClockFunc func);

    // Asserts (under the assert lock) when status is negative.
    static void VerifyErr(int status, const char* sourcePath, int line, unsigned char bQuiet);
    static void BreakPoint(const char* sourcePath, int line);
    static void StopExecution();
    static void SetCheckMemory(unsigned char) {}
    static void CheckMemory() {}
    static void SetBreakAlloc(int) {}

    // End the process with the named fault, for the crash handling of the platform layer.
    [[noreturn]] static void ErrorTest_WriteNullPointer();
    [[noreturn]] static void ErrorTest_IntegerDivideByZero();
    // Parks the calling thread for good where a debugger finds it; the first caller's arguments
    // are kept.
    [[noreturn]] static void ErrorTest_EndlessLoop(const void* object, const char* sourcePath, int line);

    // The installed debug instance makes the time recorders; null without one.
    static KroZDebugTimeRecoder* CreateTimeRecorder(const char* label, unsigned char flag);

    virtual ~KroZDebug() = default;
    virtual void LogTccb(const KroZTccb* image, const char* text, const KroZRect* rect);
    virtual bool IsEnableLogTccb() const;
    virtual void AddLog(const char* text);
    virtual bool IsEnableLog() const;
    virtual KroZDebugTimeRecoder* CreateTimeRecorderInstance(const char* label, unsigned char flag) const;

    // The name under which the debug file was last opened; guarded by the file lock.
    static char m_path_name[PATH_NAME_BYTES];
    // Empty in this application; a host may install an instance.
    static KroZStDeleter<KroZDebug> ms_stDebugInstance;
};

// A scoped recorder around a section of work. It measures nothing itself: an inner recorder
// from the installed debug instance does, when there is one.
class KroZDebugTimeRecoder {
public:
    KroZDebugTimeRecoder() = default;
    KroZDebugTimeRecoder(const char* label, unsigned char flag);
    virtual ~KroZDebugTimeRecoder();
    KroZDebugTimeRecoder(const KroZDebugTimeRecoder&) = delete;
    KroZDebugTimeRecoder& operator=(const KroZDebugTimeRecoder&) = delete;

    virtual void AddLog(const char* text, unsigned char flag);

private:
    KroZDebugTimeRecoder* m_pInner = nullptr;
};

// Destroyed-object check: an object's first field is this marker, set to
// DESTROYED_MARKER by its destructor.
class KroZDebugCheckDestroy {
public:
    enum : uint32_t { ALIVE_MARKER = 0x01EFCDABu, DESTROYED_MARKER = 0xABCDEF01u };

    KroZDebugCheckDestroy() = default;
    ~KroZDebugCheckDestroy() { m_nMarker = DESTROYED_MARKER; }

    // Asserts quietly that memory was corrupted, then parks the thread as ErrorTest_EndlessLoop.
    [[noreturn]] void AssertAndStop(const void* object, const char* sourcePath, int line) const;
    [[noreturn]] void AssertAndStop() const;

private:
    uint32_t m_nMarker = ALIVE_MARKER;
};

// Engine call sites: quiet, key computed by the call.
#define KROZ_ASSERT(cond, path, msg) KroZDebug::Assert((cond) ? 1 : 0, (path), __LINE__, (msg), 1, 0, nullptr)

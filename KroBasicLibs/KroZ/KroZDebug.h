#pragma once
// The engine's debug facility: assertions that count themselves, traces and the debug file.

#include <cstdint>

class KroZDebug {
public:
    // Records a failed invariant; always returns to the caller. Engine code passes bQuiet = 1,
    // so a failure only counts itself. A key of 0 is computed from path, line and message.
    static void Assert(int condition, const char* sourcePath, int line, const char* message,
                       uint8_t bQuiet = 1, uint64_t key = 0, const char* extra = nullptr);

    // Total number of failed assertions recorded since start.
    static uint64_t GetAssertFailureCount();
};

// Engine call sites: quiet, key computed by the call.
#define KROZ_ASSERT(cond, path, msg) KroZDebug::Assert((cond) ? 1 : 0, (path), __LINE__, (msg), 1, 0, nullptr)

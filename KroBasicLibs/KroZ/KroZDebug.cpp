#include "KroZDebug.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_assertFailures{0};
}

void KroZDebug::Assert(int condition, const char* /*sourcePath*/, int /*line*/, const char* /*message*/,
                       uint8_t /*bQuiet*/, uint64_t /*key*/, const char* /*extra*/)
{
    if (condition != 0)
        return;
    g_assertFailures.fetch_add(1, std::memory_order_relaxed);
}

uint64_t KroZDebug::GetAssertFailureCount()
{
    return g_assertFailures.load(std::memory_order_relaxed);
}

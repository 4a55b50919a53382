#pragma once
// Class-wide questions about the machine's memory, from which the tile host, the develop manager
// and the preview cache size themselves. The Windows-named queries with no counterpart here give
// fixed answers so that the portable callers take their non-Windows path.

#include <cstdint>

enum : int16_t {
    KROYMEM_ERR_SET_WORKING_SET_UNSUPPORTED = -21000,
    KROYMEM_ERR_GET_WORKING_SET_UNSUPPORTED = -21001,
};

class KroYMem {
public:
    KroYMem() = delete;

    static int64_t GetPhysicalMemoryBytesEx();
    static int32_t GetPhysicalMemoryBytes();             // clamped to 2147483647
    static int64_t GetAvailablePhysicalMemoryBytesEx();  // installed less 100 MiB, at least 100 MiB
    static int32_t GetAvailablePhysicalMemoryBytes();    // clamped to 2147483647
    static int GetFreePhysicalMemoryBytes();
    static int GetMemoryLoad();
    static int16_t GetWorkingSetMinBytes();
    static int16_t SetWorkingSetBytes(int minimumBytes, int maximumBytes);
};

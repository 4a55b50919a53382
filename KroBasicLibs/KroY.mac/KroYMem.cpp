#include "KroYMem.h"

#include "MemoryInfo.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kReservedBytes = 104857600;  // kept back for the system and the application
// Used when the system reports no size, so that every query still follows the same rules.
constexpr uint64_t kFallbackMegabytes = 1024;
// Larger sizes cannot be shifted into bytes without overflow; no machine comes near it.
constexpr uint64_t kLargestMegabytes = uint64_t(std::numeric_limits<int64_t>::max()) >> 20;

int32_t ClampTo32(int64_t bytes)
{
    return int32_t(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

} // namespace

int64_t KroYMem::GetPhysicalMemoryBytesEx()
{
    const uint64_t megabytes = GetInstalledMemoryMegabytes().value_or(kFallbackMegabytes);
    return int64_t(std::min(megabytes, kLargestMegabytes)) << 20;
}

int32_t KroYMem::GetPhysicalMemoryBytes()
{
    return ClampTo32(GetPhysicalMemoryBytesEx());
}

int64_t KroYMem::GetAvailablePhysicalMemoryBytesEx()
{
    return std::max(GetPhysicalMemoryBytesEx() - kReservedBytes, kReservedBytes);
}

int32_t KroYMem::GetAvailablePhysicalMemoryBytes()
{
    return ClampTo32(GetAvailablePhysicalMemoryBytesEx());
}

int KroYMem::GetFreePhysicalMemoryBytes()
{
    return 0;
}

int KroYMem::GetMemoryLoad()
{
    return 50;
}

int16_t KroYMem::GetWorkingSetMinBytes()
{
    return KROYMEM_ERR_GET_WORKING_SET_UNSUPPORTED;
}

int16_t KroYMem::SetWorkingSetBytes(int, int)
{
    return KROYMEM_ERR_SET_WORKING_SET_UNSUPPORTED;
}

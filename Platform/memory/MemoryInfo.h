#pragma once
// Installed memory as the engine may plan with it: the machine's physical memory, capped by the
// memory limit of the control group the process runs in (a container's limit is the real ceiling).
// The query can be replaced so that tests can pose as machines of any size.

#include <cstdint>
#include <optional>
#include <string_view>

// Installed memory in whole megabytes; nothing when the system reports no size.
using InstalledMemoryQuery = std::optional<uint64_t> (*)();

std::optional<uint64_t> GetInstalledMemoryMegabytes();

// Replaces the query (null restores the system's) and returns the one that was in force.
InstalledMemoryQuery SetInstalledMemoryQuery(InstalledMemoryQuery query);

// The system's own answer: physical pages times page size, capped by the control-group limit.
std::optional<uint64_t> QuerySystemInstalledMemoryMegabytes();

// A control-group limit file ("memory.max" or "memory.limit_in_bytes"): bytes, or nothing for
// "max", for the "no limit" sentinel of version 1 and for text that is not a number.
std::optional<uint64_t> ParseCgroupMemoryLimit(std::string_view text);

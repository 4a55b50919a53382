#pragma once
// The engine's one out-of-memory policy: functions that answer status codes never let
// std::bad_alloc escape. Allocation goes through these helpers, which answer null (or false),
// and the caller turns that into its own status (usually KROZ_ERR_NO_MEMORY).

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "NoThrowAlloc.h"

// A new object, or null when memory (also memory its constructor asks for) runs out.
template <class T, class... Args>
T* KroZNewNoThrow(Args&&... args) noexcept
{
    return NewNoThrow<T>(std::forward<Args>(args)...);
}

// count value-initialised elements, or null when memory runs out. Release with delete[].
template <class T>
T* KroZNewArrayNoThrow(std::size_t count) noexcept
{
    return NewArrayNoThrow<T>(count);
}

// Runs an operation that may allocate through the standard library (containers, strings);
// false when it ran out of memory. What the operation changed before that stays changed.
template <class Operation>
bool KroZTryAllocate(Operation&& operation) noexcept
{
    return TryAllocate(std::forward<Operation>(operation));
}

// The same for an operation that answers a status: its status, or outOfMemory when it ran out.
template <class Operation>
int16_t KroZTryAllocateStatus(Operation&& operation, int16_t outOfMemory) noexcept
{
    int16_t status = outOfMemory;
    return TryAllocate([&] { status = std::forward<Operation>(operation)(); }) ? status : outOfMemory;
}

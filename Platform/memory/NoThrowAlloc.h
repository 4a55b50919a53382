#pragma once
// Allocation that answers null (or false) instead of throwing std::bad_alloc, for the layer's
// functions that report out of memory as a status (memFullErr) or as a null result.

#include <cstddef>
#include <new>
#include <utility>

// A new object, or null when memory (also memory its constructor asks for) runs out.
template <class T, class... Args>
T* NewNoThrow(Args&&... args) noexcept
{
    try {
        return new (std::nothrow) T(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// count value-initialised elements, or null when memory runs out. Release with delete[].
template <class T>
T* NewArrayNoThrow(std::size_t count) noexcept
{
    try {
        return new (std::nothrow) T[count]();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Runs an operation that may allocate through the standard library (containers, strings);
// false when it ran out of memory. What the operation changed before that stays changed.
template <class Operation>
bool TryAllocate(Operation&& operation) noexcept
{
    try {
        std::forward<Operation>(operation)();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

#pragma once
// A lock shared between the processes of one user, named by a 32-bit key: an exclusive lock on
// a file of mode 0600 in the user's private runtime folder. Taken at once or not at all, and held
// until the process ends. A second take of the same key fails, in this process as in any other.

#include <cstdint>
#include <string>

// The lock's identifier (a descriptor, at least 0), or -1 when it is held or cannot be made.
int TakeNamedProcessLock(uint32_t key);

// The folder the lock files live in: $XDG_RUNTIME_DIR, else /tmp/lumivane-<uid> (made 0700);
// empty when it is missing, not ours, or open to others.
std::string NamedProcessLockFolder();

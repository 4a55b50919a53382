#pragma once
// Single facts about an item named by a path, links followed.

#include <cstdint>

// Whether this process may write the item, judged with its effective user and groups.
bool FSCanWrite(const char* path);
// The item's content-modification time in whole seconds since 1970; false when it is missing.
bool FSModificationSeconds(const char* path, int64_t& seconds);

#pragma once
// Engine functions return a 16-bit signed status. The module-specific codes live with their
// modules; these are the ones every module shares.

#include <cstdint>

using KROZSTATUS = int16_t;

enum : int16_t {
    KROZ_OK = 0,
    KROZ_ERR_FAILED = -1,            // generic failure, e.g. a short read or write
    KROZ_CANCELLED = 1,              // cancelled through the progress object
    KROZ_ERR_INVALID_ARG = -10001,   // null pointer or invalid argument
    KROZ_ERR_OUT_OF_RANGE = -10002,
    KROZ_ERR_NO_MEMORY = -10003,
    KROZ_ERR_LIST_NO_POSITION = -10202,
    KROZ_ERR_LIST_EMPTY = -10203,
    KROZ_ERR_THREAD_TIMEOUT = -11011,
};

#pragma once
// A replaceable allocation policy that tracks every allocation it hands out.

#include <cstdint>

#include "KroZStatus.h"

enum : int16_t {
    KROZ_ERR_BLOCK_INIT = -10301,       // bad arguments, a second Init or no memory
    KROZ_ERR_BLOCK_NOT_INIT = -10306,   // used before Init
    KROZ_ERR_BLOCK_MODIFY = -10323,     // resize refused (blocks in use beyond it) or failed
};

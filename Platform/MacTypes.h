#pragma once
// The scalar types and status values of the Mac toolbox that engine code is written in terms of.

#include <cstddef>
#include <cstdint>

using UInt8 = uint8_t;
using SInt8 = int8_t;
using UInt16 = uint16_t;
using SInt16 = int16_t;
using UInt32 = uint32_t;
using SInt32 = int32_t;
using UInt64 = uint64_t;
using SInt64 = int64_t;
using Byte = uint8_t;

// An 8-bit truth value: 0 false, anything else true.
using Boolean = uint8_t;

using OSErr = int16_t;
using OSStatus = int32_t;
using OSType = uint32_t;
using FourCharCode = uint32_t;

using ItemCount = unsigned long;
using ByteCount = unsigned long;
using UniChar = uint16_t;

using Ptr = char*;

enum : OSErr {
    noErr = 0,
    fnfErr = -43,       // no such file or folder
    paramErr = -50,     // an argument out of range
    memFullErr = -108,  // not enough memory
};

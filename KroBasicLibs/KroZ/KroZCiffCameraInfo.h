#pragma once
// The camera-information record of a CIFF heap (record 0x5834): 8 bytes, the camera model
// identifier first.

#include <cstdint>

struct _KROCIFF_CAMERA_INFO {
    uint32_t nModelID;  // camera model identifier
    uint32_t nOther;    // second word of the record, not interpreted by the engine
};

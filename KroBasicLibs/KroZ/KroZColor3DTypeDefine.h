#pragma once
// The scope of the 3D colour-mapping type definitions; it holds no data.

#include <cstdint>

class KroZColor3DTypeDefine {
public:
    // The identifier a mapping's data carries; 0 until mapping data has been read. Values other
    // than the named one are the data's own.
    enum _ID_3DLUT : int32_t {
        _ID_3DLUT_NONE = 0,
    };
};

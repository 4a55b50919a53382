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
    // How the LUT stream codes its body.
    enum _COMPRESSION_3DLUT : int32_t {
        _COMPRESSION_3DLUT_DIFFERENCE = 0,  // int16 differences along the index order
        _COMPRESSION_3DLUT_PREDICTION = 1,  // variable-length residuals of a quadratic prediction
    };
};

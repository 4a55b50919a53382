#pragma once
// The decode data of a Nikon maker note: what the Nikon decompressor needs besides the strip
// itself. The maker-note reader fills it; the decompressor only reads it.

#include <cstdint>

#include "KroZBuffer.h"

class KroZTiffExifNikonDecodeData {
public:
    // Initial vertical predictors: line parity 0 columns 0 and 1, then line parity 1 columns 0
    // and 1.
    int32_t m_nVPredictor[4] = {0, 0, 0, 0};
    // Maps decoded values to output values; empty when the file has none.
    KroZBuffer<unsigned short> m_Curve;
    // Set when the maker note carried the decode data.
    uint8_t m_bValid = 0;
    // First line of the second code table of lossy files; below 1 means none.
    int32_t m_nSplitLine = 0;
};

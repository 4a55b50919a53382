#pragma once
// A Windows-style palette that records nothing: this platform draws without palettes.

#include "CGdiObject.h"

struct tagLOGPALETTE;

class CPalette : public CGdiObject {
public:
    CPalette() { m_hSelf = this; }
    ~CPalette() override = default;

    // Always fails; the description is not read.
    bool CreatePalette(tagLOGPALETTE* pPalette);
};

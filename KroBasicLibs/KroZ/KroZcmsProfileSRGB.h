#pragma once
// The engine's built-in sRGB IEC61966-2.1 profile, the reference against which profiles are
// recognised as sRGB. Init opens it for writing and fills it; it stays open so its tags can be
// read and compared at once, and the caller closes it.

#include "KroZcmsProfileWriter.h"

class KroZcmsProfileSRGB : public KroZcmsProfileWriter {
public:
    static constexpr uint32_t kCurveEntries = 1024;

    int16_t OpenInternal(unsigned char mode) override;
    // False when the profile is open or initialised already, or a tag could not be made.
    bool Init();
    bool createElements();

    // Entry i of the built-in 1024-entry sRGB tone curve.
    static uint16_t CurveEntry(uint32_t i);

private:
    friend class KroZcmsProfileWriter;
    bool m_bInitialized = false;
};

#pragma once
// The engine's built-in Adobe RGB (1998) profile, the reference against which profiles are
// recognised as Adobe RGB (1998). Init opens it for writing and fills it; it stays open so its
// tags can be read and compared at once, and the caller closes it.

#include "KroZcmsProfileWriter.h"

class KroZcmsProfileAdobeRGB : public KroZcmsProfileWriter {
public:
    int16_t OpenInternal(unsigned char mode) override;
    bool Init();
    bool createElements();

private:
    friend class KroZcmsProfileWriter;
    bool m_bInitialized = false;
};

#pragma once
// The common part of every develop-parameter value: whether it holds values, and its title.

#include <cstdint>

#include "KroZObjContainer.h"
#include "KroZString.h"

class KroZIniFileIO;

class KroGDPBase : public KroZObjContents {
public:
    KroGDPBase();
    KroGDPBase(KroGDPBase const& other);
    KroGDPBase& operator=(KroGDPBase const& other);
    ~KroGDPBase() override;

    // The title becomes the section's "Title" text, empty when the key is missing; a missing
    // section changes nothing. The valid flag is left alone. Always 0.
    int16_t Read(KroZIniFileIO const* io, char const* sectionName);

    uint8_t m_bValid;
    KroZString m_strTitle;
};

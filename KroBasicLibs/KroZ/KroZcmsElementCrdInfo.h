#pragma once
// crdInfoType: five counted strings from byte 8, each a 32-bit count and that many characters:
// the PostScript product name, then the CRD names of rendering intents 0 to 3. A string whose
// count reaches past the block ends the list: it and those after it are null.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementCrdInfo : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr int kIntents = 4;

    // Takes the block when it holds at least 28 bytes.
    KroZcmsElementCrdInfo(uint8_t* pData, uint32_t size);

    // The product name's first character (its count lies 4 bytes before); null without data.
    char const* ProductName() const { return m_pProductName; }
    // The entry of the intent's CRD name: its count word, the text 4 bytes on; null for an intent
    // above 3.
    uint8_t const* Name(uint32_t intent) const;

private:
    char const* m_pProductName = nullptr;
    uint8_t const* m_pNames[kIntents] = {};
};

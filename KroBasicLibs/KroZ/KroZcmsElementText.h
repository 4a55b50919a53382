#pragma once
// textType: a zero-terminated text from byte 8 to the end of the tag.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementText : public KroZcmsProfile::KroZcmsElement {
public:
    // Takes the block when it is longer than 11 bytes; without data it makes a zeroed 12-byte
    // 'text' body of its own.
    KroZcmsElementText(uint8_t* pData, uint32_t size);

    bool DumpTo(KroZString& text) const override;
    // A text that ends with a zero inside the block.
    bool IsValidData() const override;

    // Null unless the text ends inside the block.
    char const* GetText() const;
    // A new block of 8 + the text with its terminator padded to 4 bytes; false (nothing changed)
    // when it cannot be made.
    bool SetText(char const* text);
};

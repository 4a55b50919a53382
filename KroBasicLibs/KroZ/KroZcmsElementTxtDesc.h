#pragma once
// textDescriptionType: the element over a text description body that starts at byte 8 of its tag.
// Once a setter has rebuilt the body, the element's size and written bytes are the rebuilt body's
// (behind the first 8 bytes of the tag block, or 'desc' and four zeros without one).

#include "KroZcmsElement.h"
#include "KroZcmsValueTextDescription.h"

class KroZcmsProfile::KroZcmsElementTxtDesc : public KroZcmsProfile::KroZcmsElement,
                                              public KroZcmsValueTextDescription {
public:
    // Takes the block when it is longer than 15 bytes; its text then reads the block from byte 8.
    KroZcmsElementTxtDesc(uint8_t* pData, uint32_t size);
    ~KroZcmsElementTxtDesc() override;

    uint32_t GetSize() const override;
    bool DumpTo(KroZString& text) const override;
    bool WriteNativeData(void* pDest, uint32_t destLength) const override;
    // The body its counts describe lies inside the tag data.
    bool IsValidData() const override;
};

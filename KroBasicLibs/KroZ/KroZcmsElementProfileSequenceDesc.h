#pragma once
// profileSequenceDescType: the element over a profile sequence description from byte 8 of its tag.

#include "KroZcmsElement.h"
#include "KroZcmsValueProfileSequenceDesc.h"

class KroZcmsProfile::KroZcmsElementProfileSequenceDesc : public KroZcmsProfile::KroZcmsElement,
                                                          public KroZcmsValueProfileSequenceDesc {
public:
    // Takes the block when it is longer than 16 bytes.
    KroZcmsElementProfileSequenceDesc(uint8_t* pData, uint32_t size);
    ~KroZcmsElementProfileSequenceDesc() override;
};

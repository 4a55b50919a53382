#include "KroZcmsElementProfileSequenceDesc.h"

using ProfileSequenceDesc = KroZcmsProfile::KroZcmsElementProfileSequenceDesc;

ProfileSequenceDesc::KroZcmsElementProfileSequenceDesc(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size > 16) {
        Adopt(pData, size);
        AttachData(pData + kHeaderBytes, size - kHeaderBytes);
    }
}

ProfileSequenceDesc::~KroZcmsElementProfileSequenceDesc()
{
    // The list lets go of the block before the element frees it.
    AttachData(nullptr, 0);
}

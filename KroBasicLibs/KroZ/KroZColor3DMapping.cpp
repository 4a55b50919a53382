#include "KroZColor3DMapping.h"

#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

KroZColor3DMapping::KroZColor3DMapping(uint16_t maxValue) : m_nMaxValue(maxValue)
{
    m_spLut.Set(KroZNewNoThrow<KroZColor3DLut>());
}

KroZColor3DMapping::~KroZColor3DMapping() = default;

int16_t KroZColor3DMapping::ReadMappingData(KroZStorage* storage)
{
    KroZColor3DLut* lut = m_spLut.Get();
    if (lut == nullptr)
        return KROZ_ERR_NO_MEMORY;
    return lut->ReadMappingData(storage);
}

KroZColor3DTypeDefine::_ID_3DLUT KroZColor3DMapping::Get3DLutID() const
{
    const KroZColor3DLut* lut = m_spLut.Get();
    return lut == nullptr ? _ID_3DLUT_NONE : lut->GetID();
}

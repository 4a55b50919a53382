#pragma once
// A 3D colour mapping: a look-up table shared by reference count, the tetrahedral transform that
// can fill it, and the pixel value that stands for full scale.

#include <cstdint>

#include "KroZCacheManKey.h"
#include "KroZColor3DLut.h"
#include "KroZColor3DTransForm.h"
#include "KroZObjContainer.h"

class KroZStorage;

class KroZColor3DMapping : public KroZColor3DTypeDefine, public KroZObjContents {
public:
    // An empty mapping whose full-scale pixel value is maxValue, holding a new empty table (none
    // when memory runs out; reading then fails).
    explicit KroZColor3DMapping(uint16_t maxValue);
    ~KroZColor3DMapping() override;

    // Reads mapping data into the table, which takes the identifier the data carries.
    int16_t ReadMappingData(KroZStorage* storage);

    // The table's identifier; _ID_3DLUT_NONE without a table or before data was read.
    _ID_3DLUT Get3DLutID() const;
    uint16_t GetMaxValue() const { return m_nMaxValue; }

private:
    KroZObjContainer<KroZColor3DLut> m_spLut;
    KroZColor3DTransForm m_TransForm;
    KroZCacheManKey m_CacheKey;
    uint16_t m_nMaxValue;
};

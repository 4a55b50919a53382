#pragma once
// The look-up table behind a 3D colour mapping, known by the identifier its mapping data carries.
//
// Reading mapping data belongs to the table's stream codec, which registers itself through
// SetMappingDataReader; until one is registered ReadMappingData fails with -1 and the identifier
// stays unset.

#include <atomic>
#include <cstdint>

#include "KroZColor3DTypeDefine.h"
#include "KroZObjContainer.h"

class KroZStorage;

class KroZColor3DLut : public KroZColor3DTypeDefine, public KroZObjContents {
public:
    // Reads the mapping data from the storage into the table and sets its identifier; 0 or a
    // failure status.
    using MappingDataReader = int16_t (*)(KroZColor3DLut& lut, KroZStorage& storage);

    KroZColor3DLut();
    ~KroZColor3DLut() override;

    int16_t ReadMappingData(KroZStorage* storage);

    _ID_3DLUT GetID() const { return m_ID.load(std::memory_order_acquire); }
    void SetID(_ID_3DLUT id) { m_ID.store(id, std::memory_order_release); }

    // Installs the reader (null removes it); returns the one it replaces.
    static MappingDataReader SetMappingDataReader(MappingDataReader reader);

private:
    // Set by a reader while a loader holds the table alone, read by searches on other threads.
    std::atomic<_ID_3DLUT> m_ID{_ID_3DLUT_NONE};

    static std::atomic<MappingDataReader> ms_pReader;
};

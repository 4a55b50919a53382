#pragma once
// The engine's registry of loaded 3D colour mappings, each known by the identifier its data
// carries: at most 32 loaded mappings and at most 32 files queued for delayed loading. In delayed
// mode (the default) appending a file only queues it; the next search or container insert loads
// every queued file first.
//
// m_Lock (recursive) guards the queue, the delayed loading and the loaded list: a search, an
// insert and a delayed load never see the list half changed.

#include <cstdint>

#include "KroYPathSpecA.h"
#include "KroZColor3DMapping.h"
#include "KroZColor3DTypeDefine.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"

class KroE3DCMManager : public KroZColor3DTypeDefine, public KroZObjContents {
public:
    static constexpr int kMaxMappings = 32;
    static constexpr int kMaxDelayed = 32;
    // The full-scale value of mappings loaded from files (12-bit data).
    static constexpr uint16_t kMappingMaxValue = 4095;

    // Delayed mode follows KroZHS2009Flag::ms_bHS2009 at construction.
    KroE3DCMManager();
    ~KroE3DCMManager() override;

    // Delayed mode: queues the file (-1 when the queue is full or the path names no file).
    // Otherwise loads it at once.
    int16_t Append3DMapping(KroYPathSpecA const& path);
    // Loads one mapping file at once and inserts it; 0 or the failing step's status.
    int16_t _Append3DMapping(KroYPathSpecA const& path);
    // Loads every queued file and empties the queue: 1 when nothing failed (or nothing was
    // queued), else the status of the first failed load. Each failure is recorded quietly with
    // the file's path.
    int16_t AppendDelay();

    // Runs AppendDelay, then searches. On a match shares the mapping into *pOut and stores its
    // slot into *pSlot (each when given) and returns 0; otherwise -1 with both untouched.
    int16_t Search3DMapping(KroZObjContainer<KroZColor3DMapping>* pOut, _ID_3DLUT id, int* pSlot);
    int16_t _Search3DMapping(KroZObjContainer<KroZColor3DMapping>* pOut, _ID_3DLUT id, int* pSlot);

    // Runs AppendDelay, then inserts the mapping: a loaded mapping with the same identifier is
    // replaced; -1 for an empty container or a full list.
    int16_t Append3DMapping(KroZObjContainer<KroZColor3DMapping> mapping);
    int16_t _Append3DMapping(KroZObjContainer<KroZColor3DMapping> mapping);

    int32_t GetMappingCount() const;
    int32_t GetDelayCount() const;
    bool IsDelayLoad() const { return m_bDelayLoad; }

private:
    int32_t m_nMappingCount;                                      // guarded by m_Lock
    KroZObjContainer<KroZColor3DMapping> m_MappingList[kMaxMappings];  // guarded by m_Lock
    mutable KroZBlockSemaphoreX m_Lock;
    int32_t m_nDelayCount;                                        // guarded by m_Lock
    KroYPathSpecA m_DelayPathList[kMaxDelayed];                   // guarded by m_Lock
    bool m_bDelayLoad;
};

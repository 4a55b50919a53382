#pragma once
// The engine's two ICC services, safe to call from any thread:
// - the engine's own working RGB profile (KRORGB), built once per run in memory;
// - file paths for profiles that exist only as bytes: each distinct block is written once into
//   the engine's temporary folder under a name derived from its bytes, and later requests for
//   the same bytes get the same path. FlushICCProfileCache deletes every file written this way.
//
// A file is trusted only while it holds exactly the requested bytes: on a name hit its content
// is compared, and bytes whose key collides with another profile's get a name of their own.
//
// Locking: m_Lock guards m_ICCProfileCacheList and the KRORGB holder; file deletion in the
// flush runs without it.

#include <cstdint>

#include "KroYPathSpecA.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"

class KroXcmsProfile;

class KroEICCProfile {
public:
    KroEICCProfile() = delete;

    // The KRORGB profile, owned here until the program ends. A build that failed is tried again
    // on the next request, on the same object.
    static KroXcmsProfile* GetKRORGBProfile();
    // The path of a file holding exactly the bytes: 0 with *pPath set; -1 (path untouched) when
    // the temporary folder is not set or the file could not be written.
    static int16_t GetICCProfilePathA(void const* pBytes, int size, KroYPathSpecA* pPath);
    // Whether this cache wrote a file of the path's base name and it still exists; an entry whose
    // file vanished is dropped. The second argument is not used.
    static bool IsCachedICCProfile(KroYPathSpecA const& path, unsigned char unused);
    // Deletes every file written by the cache and empties it: 0, or -1 when a deletion failed.
    static int16_t FlushICCProfileCache();

    // Paths of the files written so far, oldest first; read it only while no other thread asks
    // for a path.
    static KroZListTemplate<KroYPathSpecA> const& CacheList() { return m_ICCProfileCacheList; }

private:
    static bool IsCachedLocked(KroYPathSpecA const& path);
    static bool FileHolds(KroYPathSpecA const& path, void const* pBytes, int size);

    // The list and the holder are made once and never destroyed: the KRORGB profile outlives
    // every caller, and nothing they hold may be released after the engine's allocators are gone.
    static KroZBlockSemaphoreX m_Lock;
    static KroZListTemplate<KroYPathSpecA>& m_ICCProfileCacheList;  // guarded by m_Lock
    static KroZObjContainer<KroXcmsProfile>& m_spKRORGBProfile;     // guarded by m_Lock
    static bool m_bKRORGBBuilt;                                    // guarded by m_Lock
};

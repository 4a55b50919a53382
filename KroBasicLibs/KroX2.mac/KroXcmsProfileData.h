#pragma once
// Profile bytes on the platform side: they can be loaded from an ICC file, remember that file,
// and offer themselves to the colour-management layer as a buffer-based profile location.
// KroXcmsProfileSearch lists the profiles installed on the system.
//
// No lock of its own: one task uses a data object at a time.

#include <cstdint>
#include <memory>

#include "KroZList.h"
#include "MacTypes.h"
#include "KroZString.h"
#include "KroZcmsProfileData.h"
#include "KroYPathSpecA.h"

class KroZProgress;
struct CMProfileIterateData;

class KroXcmsProfileData : public KroZcmsProfileData {
public:
    // Finds installed profiles and appends their paths to a list.
    class KroXcmsProfileSearch {
    public:
        // The colour-management result of the iteration (0 for success). The list is appended
        // to, not emptied; a cancel keeps what was found.
        int16_t SearchProfile(KroZListTemplate<KroYPathSpecA>* pList, uint32_t profileClass, KroZProgress* pProgress);
        bool IsCancel() const;
        static OSErr CMProfileIterateProc(CMProfileIterateData* pData, void* refCon);
        // 1 stops the iteration, 0 goes on.
        OSErr CMProfileIterateProcInternal(CMProfileIterateData* pData);

    private:
        KroZListTemplate<KroYPathSpecA>* m_pList = nullptr;
        uint32_t m_nProfileClass = 0;
        KroZProgress* m_pProgress = nullptr;
    };

    KroXcmsProfileData();
    KroXcmsProfileData(void const* pBytes, int size);
    KroXcmsProfileData(KroXcmsProfileData const&) = delete;
    ~KroXcmsProfileData() override;

    // Loads the profile in the file; a failure keeps the remembered file.
    bool LoadICCFile(KroYPathSpecA const& path);
    bool LoadICCFile(char const* pathText);
    // Takes the other's file and bytes; false when the other has no bytes.
    bool operator=(KroXcmsProfileData const& other);
    KroXcmsProfileData& operator=(KroZcmsProfileData const& other);

    // A buffer-based location of the bytes, owned here and valid until the bytes change; null
    // without bytes.
    CMProfileLocation* GetProfileLocation() override;
    // The remembered file's full path; null for data made from memory.
    char const* FileLocation() const override;
    // Same remembered file and same bytes.
    KroXcmsProfileData* Dup() const override;

    // This platform has neither a standard profile path nor a profile folder path: empty.
    static KroZString GetStandardProfile();
    static KroZString GetProfileDir();
    static bool GetProfileList(KroZListTemplate<KroYPathSpecA>* pList, uint32_t profileClass, KroZProgress* pProgress);
    // The description of the profile in the file; empty on any failure.
    static KroZString GetProfileDescription(KroYPathSpecA const& path);

private:
    void FreeProfileLocation();

    std::unique_ptr<KroYPathSpecA> m_pLoadedFile;
    mutable KroZString m_LocationText;
    std::unique_ptr<CMProfileLocation> m_pLocation;
};

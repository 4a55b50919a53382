#include "KroXcmsProfileData.h"

#include "ColorSync.h"
#include "KroZNoThrowAlloc.h"
#include "KroZProgress.h"
#include "KroZStorageFile.h"
#include "KroZcmsProfile.h"

KroXcmsProfileData::KroXcmsProfileData() = default;

KroXcmsProfileData::KroXcmsProfileData(void const* pBytes, int size) : KroZcmsProfileData(pBytes, size) {}

KroXcmsProfileData::~KroXcmsProfileData() = default;

bool KroXcmsProfileData::LoadICCFile(KroYPathSpecA const& path)
{
    if (!path.IsValid())
        return false;
    std::unique_ptr<KroZStorageFile> storage(path.CreateStorageFile());
    if (storage == nullptr || storage->Open(KroZFile::EOpenPerm_Read) != 0)
        return false;
    FreeProfileLocation();
    bool const loaded = loadStorage(*storage);
    if (loaded) {
        std::unique_ptr<KroYPathSpecA> copy(KroZNewNoThrow<KroYPathSpecA>(path));
        if (copy != nullptr)
            m_pLoadedFile = std::move(copy);
    }
    storage->Close();
    return loaded;
}

bool KroXcmsProfileData::LoadICCFile(char const* pathText)
{
    if (pathText == nullptr)
        return false;
    KroYPathSpecA path;
    return path.Set(pathText) == 0 && LoadICCFile(path);
}

bool KroXcmsProfileData::operator=(KroXcmsProfileData const& other)
{
    if (this == &other)
        return HasStorage();
    FreeProfileLocation();
    if (other.m_pLoadedFile != nullptr)
        LoadICCFile(*other.m_pLoadedFile);
    if (!other.HasStorage())
        return false;
    KroZcmsProfileData::operator=(other);
    return Bytes() != nullptr;
}

KroXcmsProfileData& KroXcmsProfileData::operator=(KroZcmsProfileData const& other)
{
    FreeProfileLocation();
    KroZcmsProfileData::operator=(other);
    return *this;
}

KroXcmsProfileData* KroXcmsProfileData::Dup() const
{
    KroXcmsProfileData* pCopy = KroZNewNoThrow<KroXcmsProfileData>();
    if (pCopy == nullptr)
        return nullptr;
    if (m_pLoadedFile != nullptr)
        pCopy->LoadICCFile(*m_pLoadedFile);
    if (HasStorage())
        pCopy->KroZcmsProfileData::operator=(*this);
    return pCopy;
}

CMProfileLocation* KroXcmsProfileData::GetProfileLocation()
{
    if (m_pLocation == nullptr && Bytes() != nullptr) {
        m_pLocation.reset(KroZNewNoThrow<CMProfileLocation>());
        if (m_pLocation != nullptr) {
            m_pLocation->locType = cmBufferBasedProfile;
            m_pLocation->u.bufferLoc.buffer = const_cast<uint8_t*>(Bytes());
            m_pLocation->u.bufferLoc.size = Length();
        }
    }
    return m_pLocation.get();
}

char const* KroXcmsProfileData::FileLocation() const
{
    if (m_pLoadedFile == nullptr)
        return nullptr;
    m_LocationText = m_pLoadedFile->GetFullpathString();
    return static_cast<char const*>(m_LocationText);
}

void KroXcmsProfileData::FreeProfileLocation() { m_pLocation.reset(); }

KroZString KroXcmsProfileData::GetStandardProfile() { return KroZString(); }
KroZString KroXcmsProfileData::GetProfileDir() { return KroZString(); }

bool KroXcmsProfileData::GetProfileList(KroZListTemplate<KroYPathSpecA>* pList, uint32_t profileClass,
                                        KroZProgress* pProgress)
{
    KroXcmsProfileSearch search;
    return search.SearchProfile(pList, profileClass, pProgress) == 0;
}

KroZString KroXcmsProfileData::GetProfileDescription(KroYPathSpecA const& path)
{
    KroZString result;
    KroXcmsProfileData data;
    if (!data.LoadICCFile(path))
        return result;
    KroZcmsProfile profile(data);
    if (profile.Open(KroZcmsProfile::kModeRead) == 0) {
        KroZString const description = profile.GetProfileDescription();
        result = description;
        result.SetCodePage(description.GetCodePage());
        profile.Close();
    }
    return result;
}

int16_t KroXcmsProfileData::KroXcmsProfileSearch::SearchProfile(KroZListTemplate<KroYPathSpecA>* pList,
                                                                uint32_t profileClass, KroZProgress* pProgress)
{
    m_pList = pList;
    m_nProfileClass = profileClass;
    m_pProgress = pProgress;
    OSErr const result = CMIterateColorSyncFolder(CMProfileIterateProc, nullptr, nullptr, this);
    m_pList = nullptr;
    m_pProgress = nullptr;
    return result;
}

bool KroXcmsProfileData::KroXcmsProfileSearch::IsCancel() const
{
    return m_pProgress != nullptr && m_pProgress->IsCancel();
}

OSErr KroXcmsProfileData::KroXcmsProfileSearch::CMProfileIterateProc(CMProfileIterateData* pData, void* refCon)
{
    if (refCon == nullptr)
        return -1;
    return static_cast<KroXcmsProfileSearch*>(refCon)->CMProfileIterateProcInternal(pData);
}

OSErr KroXcmsProfileData::KroXcmsProfileSearch::CMProfileIterateProcInternal(CMProfileIterateData* pData)
{
    if (IsCancel())
        return 1;
    if (pData == nullptr || (m_nProfileClass != 0 && m_nProfileClass != pData->header.profileClass) ||
        pData->location.locType != cmPathBasedProfile || m_pList == nullptr)
        return 0;
    KroYPathSpecA path;
    if (path.Set(pData->location.u.pathLoc.path) == 0)
        KroZTryAllocate([&] { m_pList->InsBottom(path); });
    return 0;
}

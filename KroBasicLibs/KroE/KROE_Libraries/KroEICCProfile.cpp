#include "KroEICCProfile.h"

#include <array>
#include <cstring>
#include <memory>

#include "KroE.h"
#include "KroXcmsProfile.h"
#include "KroYPathSpecUtil.h"
#include "KroYcmsProfile.h"
#include "KroZCacheManKey.h"
#include "KroZColorCIE.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStorageFile.h"

KroZBlockSemaphoreX KroEICCProfile::m_Lock;
KroZListTemplate<KroYPathSpecA>& KroEICCProfile::m_ICCProfileCacheList = *new KroZListTemplate<KroYPathSpecA>;
KroZObjContainer<KroXcmsProfile>& KroEICCProfile::m_spKRORGBProfile = *new KroZObjContainer<KroXcmsProfile>;
bool KroEICCProfile::m_bKRORGBBuilt = false;

namespace {
// Distinct blocks whose keys collide get the key text with a counter; past this many the request
// fails rather than search on.
constexpr int kMaxCollisions = 64;

KroZString KeyTextOf(void const* pBytes, int size)
{
    KroZCacheManKey key;
    auto const* p = static_cast<uint8_t const*>(pBytes);
    std::size_t const count = p != nullptr && size > 0 ? static_cast<std::size_t>(size) : 0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        key.Append16(static_cast<unsigned short>(p[i] | p[i + 1] << 8));
        key.Append16(static_cast<unsigned short>(p[i + 2] | p[i + 3] << 8));
    }
    for (; i < count; ++i)
        key.Append16(p[i]);
    return key.GetKeyNoString();
}

// The cache file for the key text and collision number: <temp>/<key>[-n]@KRO.icc.
bool MakeCachePath(KroZString const& keyText, int collision, KroYPathSpecA& path)
{
    KroZString name(keyText);
    if (collision > 0) {
        KroZString suffix;
        suffix.Format("-%d", collision);
        name += suffix;
    }
    name += "@KRO.icc";
    return path.SetDir(KroE::m_TempDirectory) == 0 && path.SetFileName(name) == 0;
}
} // namespace

bool KroEICCProfile::FileHolds(KroYPathSpecA const& path, void const* pBytes, int size)
{
    std::unique_ptr<KroZStorageFile> storage(path.CreateStorageFile());
    if (storage == nullptr || storage->Open(KroZFile::EOpenPerm_Read) != 0)
        return false;
    bool same = storage->GetLength() == size;
    auto const* p = static_cast<uint8_t const*>(pBytes);
    std::array<uint8_t, 16384> chunk;
    for (int done = 0; same && done < size;) {
        int32_t const want = std::min<int32_t>(size - done, static_cast<int32_t>(chunk.size()));
        int32_t n = want;
        same = storage->Read(chunk.data(), n) == 0 && n == want && std::memcmp(chunk.data(), p + done, n) == 0;
        done += want;
    }
    storage->Close();
    return same;
}

bool KroEICCProfile::IsCachedLocked(KroYPathSpecA const& path)
{
    KroZString const base = path.GetBaseName(0);
    for (int i = 0; i < m_ICCProfileCacheList.GetNum(); ++i) {
        if (m_ICCProfileCacheList.Get(i)->m_Value.GetBaseName(0) != base)
            continue;
        if (KroYPathSpecUtil::IsExistFile(path))
            return true;
        m_ICCProfileCacheList.Del(i);
        return false;
    }
    return false;
}

bool KroEICCProfile::IsCachedICCProfile(KroYPathSpecA const& path, unsigned char)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, __FILE__);
    return IsCachedLocked(path);
}

int16_t KroEICCProfile::GetICCProfilePathA(void const* pBytes, int size, KroYPathSpecA* pPath)
{
    if (pPath == nullptr || pBytes == nullptr || size <= 0 || !KroE::m_TempDirectory.IsValid())
        return -1;
    KroZString const keyText = KeyTextOf(pBytes, size);
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, __FILE__);
    for (int collision = 0; collision < kMaxCollisions; ++collision) {
        KroYPathSpecA path;
        if (!MakeCachePath(keyText, collision, path))
            return -1;
        if (IsCachedLocked(path)) {
            if (!FileHolds(path, pBytes, size))
                continue;
            *pPath = path;
            return 0;
        }
        KroYPathSpecUtil::DeleteFile(path);
        if (!KroYcmsProfile::CreateICCFile(path, pBytes, static_cast<unsigned>(size)) ||
            !KroZTryAllocate([&] { m_ICCProfileCacheList.InsBottom(path); }))
            return -1;
        *pPath = path;
        return 0;
    }
    return -1;
}

int16_t KroEICCProfile::FlushICCProfileCache()
{
    KroZListTemplate<KroYPathSpecA> files;
    {
        KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, __FILE__);
        files.InsBottom(m_ICCProfileCacheList);
        m_ICCProfileCacheList.DelAll();
    }
    int16_t result = 0;
    for (int i = 0; i < files.GetNum(); ++i) {
        if (KroYPathSpecUtil::DeleteFile(files.Get(i)->m_Value) != 0)
            result = -1;
    }
    return result;
}

KroXcmsProfile* KroEICCProfile::GetKRORGBProfile()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, __FILE__);
    KroXcmsProfile* pProfile = m_spKRORGBProfile.Get();
    if (pProfile == nullptr) {
        pProfile = KroZNewNoThrow<KroXcmsProfile>();
        if (pProfile == nullptr)
            return nullptr;
        m_spKRORGBProfile.Set(pProfile);
    }
    if (m_bKRORGBBuilt)
        return pProfile;

    // Rows of the matrix: the primaries' XYZ under D65, adapted to the D50 connection space.
    KroZMatrix3 const rgbToXYZ = KroZColorCIE::GetKRORGB2XYZ(1);
    KroZMatrix3 adapted;
    if (KroZColorCIE::XYZD65toXYZD50(&adapted, rgbToXYZ) != 0)
        return pProfile;
    KroZVector3 primaries[3];
    for (int c = 0; c < 3; ++c)
        primaries[c] = KroZVector3(adapted.At(0, c), adapted.At(1, c), adapted.At(2, c));
    KroZString const description("GROVENIK Internal Use");
    m_bKRORGBBuilt = pProfile->InitializeRGB(description, primaries[0], primaries[1], primaries[2], 1.0, 1.0, 1.0,
                                             icSigDisplayClass);
    return pProfile;
}

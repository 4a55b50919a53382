#include "KroYTccbManager.h"

#include <algorithm>
#include <new>

#include "KroYTccbFileIO.h"
#include "KroYTccbSection.h"

KroYTccbManager::KroYTccbManager() = default;

KroYTccbManager::~KroYTccbManager() { End(); }

KroZTccbSection* KroYTccbManager::NewTccbSection(KroZMemVirtual* pMemVirtual)
{
    return new (std::nothrow) KroYTccbSection(pMemVirtual);
}

KROZSTATUS KroYTccbManager::Init(int nRealMemBytes, KroZMemAlloc* pAlloc, int nIgnored, int nBlockBytes)
{
    return KroZTccbManager::Init(nRealMemBytes, pAlloc != nullptr ? pAlloc : &m_Alloc, nIgnored, nBlockBytes);
}

template <class Make>
KroYTccbSection* KroYTccbManager::WithOwnFileIO(KroZMemVirtualFileIO* pFileIO, Make make)
{
    if (pFileIO != nullptr)
        return static_cast<KroYTccbSection*>(make(pFileIO));
    auto* pOwn = new (std::nothrow) KroYTccbFileIO;
    if (pOwn == nullptr)
        return nullptr;
    auto* pSection = static_cast<KroYTccbSection*>(make(pOwn));
    if (pSection == nullptr) {
        delete pOwn;
        return nullptr;
    }
    pSection->BindFileIO(pOwn);
    return pSection;
}

KroYTccbSection* KroYTccbManager::Create(uint64_t nInitialBytes, const char* pName, const KroZFileSpecify* pSpec,
                                         KroZMemVirtualFileIO* pFileIO, uint64_t nMaxBytes)
{
    if (pSpec == nullptr)
        return nullptr;
    const KroZFileSpecify spec(*pSpec);
    return WithOwnFileIO(pFileIO, [&](KroZMemVirtualFileIO* pIO) {
        return KroZTccbManager::Create(nInitialBytes, pName, &spec, pIO, nMaxBytes);
    });
}

KroYTccbSection* KroYTccbManager::Open(const char* pName, const KroZFileSpecify* pSpec, KroZMemVirtualFileIO* pFileIO,
                                       uint64_t nMaxBytes)
{
    if (pSpec == nullptr)
        return nullptr;
    const KroZFileSpecify spec(*pSpec);
    return WithOwnFileIO(pFileIO, [&](KroZMemVirtualFileIO* pIO) {
        return KroZTccbManager::Open(pName, &spec, pIO, nMaxBytes);
    });
}

int KroYTccbManager::FlushDirtyBlock(int nBlockCount, int nMilliseconds)
{
    return m_Timing.Flush(
        nBlockCount, nMilliseconds, [this](int n) { return FlushDirtyBlock(n); }, [this] { FlushFileBuffers(); });
}

int KroYTccbManager::SwapInBlock(int nBlockCount, int nMilliseconds)
{
    if (nBlockCount < 0 && nMilliseconds == 0)
        return 0;
    return KroYTccbTimedBlocks::SwapIn(nBlockCount, nMilliseconds, std::max(1, nMilliseconds / 10),
                                       [this](int n) { return SwapInBlock(n); });
}

#include "KroYTccbManager.h"

#include <algorithm>
#include <new>

#include "KroYTccbFileIO.h"
#include "KroYTccbSection.h"

KroYTccbManager::KroYTccbManager()
    : m_nFlushRate(KroYTccbSection::kInitialRate), m_nFlushRateCap(KroYTccbSection::kInitialRateCap)
{
}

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
    if (nBlockCount >= 0 || nMilliseconds < 0)
        return FlushDirtyBlock(nBlockCount);
    if (nMilliseconds == 0)
        return 0;
    const int n = KroYTccbSection::BlocksForBudget(nMilliseconds, m_nFlushRate, m_nFlushRateCap);
    const int64_t start = KroYTccbSection::NowMilliseconds();
    const int written = FlushDirtyBlock(n);
    if (written <= 0)
        return written;
    FlushFileBuffers();
    m_nFlushRate = KroYTccbSection::LearnedRate(m_nFlushRate, written, start);
    return written;
}

int KroYTccbManager::SwapInBlock(int nBlockCount, int nMilliseconds)
{
    if (nBlockCount >= 0 || nMilliseconds < 0)
        return SwapInBlock(nBlockCount);
    if (nMilliseconds == 0)
        return 0;
    const int step = std::max(1, nMilliseconds / 10);
    const int64_t start = KroYTccbSection::NowMilliseconds();
    int total = 0;
    for (;;) {
        const int r = SwapInBlock(step);
        if (r <= 0)
            return r < 0 ? r : total;
        total += r;
        if (KroYTccbSection::NowMilliseconds() - start >= nMilliseconds)
            return total;
    }
}

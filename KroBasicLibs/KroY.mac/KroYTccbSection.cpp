#include "KroYTccbSection.h"

#include <new>

#include "KroYTccb.h"
#include "KroZMemVirtualFileIO.h"

KroYTccbSection::KroYTccbSection(KroZMemVirtual* pMemVirtual) : KroZTccbSection(pMemVirtual) {}

KroYTccbSection::~KroYTccbSection()
{
    delete m_pFileIO;
    m_pFileIO = nullptr;
}

KroZTccb* KroYTccbSection::NewTccb(int nTag, const char* pName)
{
    return new (std::nothrow) KroYTccb(this, nTag, pName);
}

void KroYTccbSection::BindFileIO(KroZMemVirtualFileIO* pFileIO)
{
    if (pFileIO != m_pFileIO)
        delete m_pFileIO;
    m_pFileIO = pFileIO;
}

int KroYTccbSection::FlushDirtyBlock(int nBlockCount, int nMilliseconds)
{
    return m_Timing.Flush(
        nBlockCount, nMilliseconds, [this](int n) { return FlushDirtyBlock(n); }, [this] { FlushFileBuffers(); });
}

int KroYTccbSection::SwapInBlock(int nBlockCount, int nMilliseconds)
{
    return KroYTccbTimedBlocks::SwapIn(nBlockCount, nMilliseconds, 1, [this](int n) { return SwapInBlock(n); });
}

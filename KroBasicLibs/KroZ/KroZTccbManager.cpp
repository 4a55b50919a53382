#include "KroZTccbManager.h"

#include <climits>
#include <cstring>

#include "KroZMemVirtual.h"
#include "KroZNoThrowAlloc.h"
#include "KroZTccb.h"
#include "KroZTccbSection.h"

KroZTccbManager::~KroZTccbManager() { End(); }

KroZTccbSection* KroZTccbManager::NewTccbSection(KroZMemVirtual* pMemVirtual)
{
    return KroZNewNoThrow<KroZTccbSection>(pMemVirtual);
}

KROZSTATUS KroZTccbManager::Init(int nRealMemBytes, KroZMemAlloc* pAlloc, int, int nBlockBytes)
{
    if (nBlockBytes <= 0)
        return KROZ_ERR_INVALID_ARG;
    const int64_t blocks = nRealMemBytes >= 0 ? (static_cast<int64_t>(nRealMemBytes) + nBlockBytes - 1) / nBlockBytes
                                              : static_cast<int64_t>(nRealMemBytes) / nBlockBytes;
    return m_MemVirtualManager.Init(static_cast<unsigned int>(nBlockBytes), static_cast<unsigned int>(blocks), pAlloc);
}

int KroZTccbManager::CalcSlots(uint64_t nBytes, int nBlockBytes)
{
    if (nBlockBytes <= 0)
        return 0;
    const uint64_t b = static_cast<uint64_t>(nBlockBytes);
    const uint64_t slots = nBytes / b + (nBytes % b != 0 ? 1 : 0);
    return slots > INT_MAX ? INT_MAX : static_cast<int>(slots);
}

int KroZTccbManager::CalcGrowStep(int nMaxSlots)
{
    const int step = nMaxSlots / 64;
    return step < 1 ? 1 : (step > 1024 ? 1024 : step);
}

KroZTccbSection* KroZTccbManager::Create(uint64_t nInitialBytes, const char* pName, const KroZFileSpecify* pSpec,
                                         KroZMemVirtualFileIO* pFileIO, uint64_t nMaxBytes)
{
    if (pName == nullptr || pSpec == nullptr || std::strlen(pName) >= KroZTccbSection::kNameBytes)
        return nullptr;
    const int nBlockBytes = m_MemVirtualManager.GetBlockSize();
    const int nInitial = CalcSlots(nInitialBytes, nBlockBytes);
    const int nMax = CalcSlots(nMaxBytes, nBlockBytes);
    const KroZFileSpecify spec(*pSpec, reinterpret_cast<const unsigned char*>(pName));
    KroZMemVirtual* pVM = m_MemVirtualManager.Create(static_cast<unsigned int>(nInitial), &spec, pFileIO,
                                                     CalcGrowStep(nMax), nMax);
    if (pVM == nullptr)
        return nullptr;
    KroZTccbSection* pSection = NewTccbSection(pVM);
    if (pSection == nullptr || pSection->Create(pName, spec) != KROZ_OK) {
        delete pSection;
        m_MemVirtualManager.Dispose(pVM);
        return nullptr;
    }
    InsTccbSection(pSection);
    return pSection;
}

void KroZTccbManager::InsTccbSection(KroZTccbSection* pSection)
{
    if (pSection != nullptr)
        m_SectionList.InsBottom(pSection);
}

int KroZTccbManager::GetSectionNum() const { return m_SectionList.GetNum(); }

KroZTccbSection* KroZTccbManager::GetSection(int nIndex) const
{
    const int n = m_SectionList.GetNum();
    if (nIndex < 0)
        nIndex = n - 1;
    return nIndex >= 0 && nIndex < n ? static_cast<KroZTccbSection*>(m_SectionList.Get(nIndex)) : nullptr;
}

KroZTccbSection* KroZTccbManager::GetSection(const char* pName) const
{
    if (pName == nullptr)
        return nullptr;
    const int n = m_SectionList.GetNum();
    for (int i = 0; i < n; ++i) {
        auto* p = static_cast<KroZTccbSection*>(m_SectionList.Get(i));
        if (p != nullptr && std::strcmp(p->GetName(), pName) == 0)
            return p;
    }
    return nullptr;
}

bool KroZTccbManager::Contains(const KroZTccbSection* pSection) const
{
    if (pSection == nullptr)
        return false;
    for (int i = m_SectionList.GetNum() - 1; i >= 0; --i) {
        if (m_SectionList.Get(i) == pSection)
            return true;
    }
    return false;
}

KROZSTATUS KroZTccbManager::Dispose(KroZTccbSection* pSection)
{
    if (!Contains(pSection))
        return KROZ_ERR_TCCB_NOT_IN_SECTION;
    m_SectionList.Del(pSection);
    const KROZSTATUS status = pSection->Dispose();
    KroZMemVirtual* pVM = pSection->GetMemVirtual();
    pSection->ForgetMemVirtual();
    if (pVM != nullptr)
        m_MemVirtualManager.Dispose(pVM);
    DeleteTccbSection(pSection);
    return status;
}

KroZTccbSection* KroZTccbManager::Open(const char* pName, const KroZFileSpecify* pSpec, KroZMemVirtualFileIO* pFileIO,
                                       uint64_t nMaxBytes)
{
    if (pName == nullptr || pSpec == nullptr || std::strlen(pName) >= KroZTccbSection::kNameBytes)
        return nullptr;
    const int nMax = CalcSlots(nMaxBytes, m_MemVirtualManager.GetBlockSize());
    const KroZFileSpecify spec(*pSpec, reinterpret_cast<const unsigned char*>(pName));
    KroZMemVirtual* pVM = m_MemVirtualManager.Open(&spec, pFileIO, CalcGrowStep(nMax), nMax);
    if (pVM == nullptr)
        return nullptr;
    KroZTccbSection* pSection = NewTccbSection(pVM);
    if (pSection == nullptr || pSection->Open(pName, spec) != KROZ_OK) {
        if (pSection != nullptr)
            pSection->ForgetMemVirtual();
        DeleteTccbSection(pSection);
        m_MemVirtualManager.Close(pVM);
        return nullptr;
    }
    InsTccbSection(pSection);
    return pSection;
}

KROZSTATUS KroZTccbManager::Close(KroZTccbSection* pSection)
{
    if (!Contains(pSection))
        return KROZ_ERR_TCCB_NOT_IN_SECTION;
    m_SectionList.Del(pSection);
    KroZMemVirtual* pVM = pSection->GetMemVirtual();
    const KROZSTATUS vmStatus = pVM != nullptr ? m_MemVirtualManager.Close(pVM) : static_cast<KROZSTATUS>(KROZ_OK);
    pSection->ForgetMemVirtual();
    const KROZSTATUS status = pSection->Close();
    DeleteTccbSection(pSection);
    return vmStatus < 0 ? vmStatus : status;
}

KROZSTATUS KroZTccbManager::End()
{
    const int n = m_SectionList.GetNum();
    for (int i = 0; i < n; ++i)
        Dispose(GetSection(0));
    return m_MemVirtualManager.End();
}

template <class Ask>
int KroZTccbManager::AskSections(int nBlockCount, Ask ask)
{
    int total = 0;
    for (int i = m_SectionList.GetNum() - 1; i >= 0; --i) {
        if (nBlockCount >= 0 && total >= nBlockCount)
            break;
        auto* pSection = static_cast<KroZTccbSection*>(m_SectionList.Get(i));
        if (pSection == nullptr)
            continue;
        const int result = ask(pSection, nBlockCount < 0 ? -1 : nBlockCount - total);
        if (result < 0)
            return result;
        total += result;
    }
    return total;
}

int KroZTccbManager::SwapInBlock(int nBlockCount)
{
    return AskSections(nBlockCount, [](KroZTccbSection* p, int n) { return p->SwapInBlock(n); });
}

int KroZTccbManager::FlushDirtyBlock(int nBlockCount)
{
    return AskSections(nBlockCount, [](KroZTccbSection* p, int n) { return p->FlushDirtyBlock(n); });
}

KROZSTATUS KroZTccbManager::FlushFileBuffers()
{
    KROZSTATUS first = KROZ_OK;
    for (int i = m_SectionList.GetNum() - 1; i >= 0; --i) {
        auto* pSection = static_cast<KroZTccbSection*>(m_SectionList.Get(i));
        const KROZSTATUS status = pSection != nullptr ? pSection->FlushFileBuffers() : static_cast<KROZSTATUS>(KROZ_OK);
        if (first == KROZ_OK)
            first = status;
    }
    return first;
}

void KroZTccbManager::DeleteTccbSection(KroZTccbSection* pSection) { delete pSection; }

void KroZTccbManager::DeleteMemVirtual(KroZMemVirtual* pMemVirtual) { delete pMemVirtual; }

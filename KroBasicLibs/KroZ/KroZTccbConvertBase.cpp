#include "KroZTccbConvertBase.h"

#include <cstring>
#include <new>

#include "KroZColorConvert.h"
#include "KroZPixel.h"
#include "KroZTccb.h"
#include "KroZTccbSection.h"
#include "KroZTccbTools.h"

KroZTccb* KroZTccbConvertBase::CreateTccbTarget(KroZTccb* pSrc)
{
    return pSrc != nullptr ? pSrc->CreateCompatibleTccb(-1, 0, nullptr) : nullptr;
}

KROZSTATUS KroZTccbConvertBase::ConvertTccb(KroZTccb* pTarget, KroZTccb* pSrc, const KroZRect& rect, KroZRect* pDone)
{
    const KROZSTATUS status =
        KroZTccbTools::BlockTransfer(pSrc, rect, pTarget, KroZPoint(rect.left, rect.top), nullptr);
    if (pDone != nullptr)
        *pDone = status == KROZ_OK ? rect : KroZRect();
    return status;
}

KroZTccbConvertBase* KroZTccbConvertBase::Dup() const { return new (std::nothrow) KroZTccbConvertBase(*this); }

KROZSTATUS KroZTccbConvertBase::WriteTo(KroZFileFormat*) const { return KROZ_ERR_FAILED; }

KROZSTATUS KroZTccbConvertBase::ReadFrom(KroZFileFormat*) { return KROZ_ERR_FAILED; }

KroZTccbConvert64to32::KroZTccbConvert64to32(const KroZTccbConvert64to32& other)
    : KroZTccbConvertBase(other), m_pConvert(other.m_pConvert != nullptr ? other.m_pConvert->Dup() : nullptr)
{
}

KroZTccbConvert64to32::~KroZTccbConvert64to32() { delete m_pConvert; }

KroZTccb* KroZTccbConvert64to32::CreateTccbTarget(KroZTccb* pSrc)
{
    if (pSrc == nullptr)
        return nullptr;
    KroZTccbPixelBlock block;
    if (pSrc->LockPixelBlockForReference(&block, KroZTccb::kDefaultBlockPosition, KroZTccb::kDefaultBlockPosition) !=
        KROZ_OK)
        return nullptr;
    _KROZPIXEL32 pixel{0, 0, 0, 255};
    if (m_pConvert != nullptr && pSrc->GetPixelBytes() >= static_cast<int>(sizeof(_KROZPIXEL64))) {
        _KROZPIXEL64 wide;
        std::memcpy(&wide, block.m_pBytes, sizeof wide);
        pixel = m_pConvert->ConvertTo32(wide);
    }
    pSrc->UnlockPixelBlock(&block, 0);
    return pSrc->GetSection()->CreateTccb(4, &pixel, 4, -1, 0, nullptr);
}

KROZSTATUS KroZTccbConvert64to32::ConvertTccb(KroZTccb* pTarget, KroZTccb* pSrc, const KroZRect& rect, KroZRect* pDone)
{
    if (m_pConvert == nullptr)
        return KROZ_ERR_FAILED;
    return KroZTccbTools::Convert64to32(pTarget, pSrc, rect, m_pConvert, pDone);
}

KroZTccbConvertBase* KroZTccbConvert64to32::Dup() const
{
    auto* p = new (std::nothrow) KroZTccbConvert64to32();
    if (p != nullptr && m_pConvert != nullptr && p->SetConvert(m_pConvert) != KROZ_OK) {
        delete p;
        return nullptr;
    }
    return p;
}

KROZSTATUS KroZTccbConvert64to32::WriteTo(KroZFileFormat*) const { return KROZ_ERR_FAILED; }

KROZSTATUS KroZTccbConvert64to32::ReadFrom(KroZFileFormat*) { return KROZ_ERR_FAILED; }

KROZSTATUS KroZTccbConvert64to32::SetConvert(const KroZColorConvert* pConvert)
{
    if (pConvert == nullptr)
        return KROZ_ERR_FAILED;
    KroZColorConvert* copy = pConvert->Dup();
    if (copy == nullptr)
        return KROZ_ERR_FAILED;
    delete m_pConvert;
    m_pConvert = copy;
    return KROZ_OK;
}

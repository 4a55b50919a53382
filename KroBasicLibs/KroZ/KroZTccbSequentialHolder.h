#pragma once
// A sequential access that is ended when its holder leaves scope, so every early return of a
// line loop closes it. End answers the status of a write access's last write-back.

#include "KroZTccb.h"
#include "KroZTccbSequential.h"

class KroZTccbSequentialHolder {
public:
    KroZTccbSequentialHolder(KroZTccb* pTccb, const _KROZRECT& rect, unsigned char bWrite, unsigned char optimise,
                             unsigned char bNoWholeBlock, uint32_t code, const void* pFill, KroZColorBlend* pBlend)
        : m_pTccb(pTccb), m_pAccess(pTccb->BeginSequentialAccess(rect, bWrite, optimise, bNoWholeBlock, code, pFill, pBlend))
    {
    }
    ~KroZTccbSequentialHolder() { End(); }
    KroZTccbSequentialHolder(const KroZTccbSequentialHolder&) = delete;
    KroZTccbSequentialHolder& operator=(const KroZTccbSequentialHolder&) = delete;

    KroZTccbSequential* operator->() const { return m_pAccess; }
    // False when the access could not be opened.
    explicit operator bool() const { return m_pAccess != nullptr; }
    KROZSTATUS End()
    {
        KroZTccbSequential* p = m_pAccess;
        m_pAccess = nullptr;
        return p != nullptr ? m_pTccb->EndSequentialAccess(p) : static_cast<KROZSTATUS>(KROZ_OK);
    }

private:
    KroZTccb* m_pTccb;
    KroZTccbSequential* m_pAccess;
};

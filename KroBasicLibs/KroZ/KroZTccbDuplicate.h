#pragma once
// A temporary duplicate of a tiled image in the image's own section, sharing its blocks, that
// goes back to the section when the holder leaves scope. Operations that must read an image as
// it stood while they write into it read from such a duplicate.

#include "KroZRect.h"
#include "KroZTccb.h"
#include "KroZTccbSection.h"

class KroZTccbDuplicate {
public:
    // The whole image.
    explicit KroZTccbDuplicate(KroZTccb* pSrc)
        : m_pSection(pSrc->GetSection()), m_pTccb(m_pSection->DupTccb(pSrc, -1, 0, nullptr))
    {
    }
    // The blocks the rectangle touches.
    KroZTccbDuplicate(KroZTccb* pSrc, const _KROZRECT& rect)
        : m_pSection(pSrc->GetSection()), m_pTccb(m_pSection->DupTccb(rect, pSrc, 0, -1, 0, nullptr))
    {
    }
    ~KroZTccbDuplicate()
    {
        if (m_pTccb != nullptr)
            m_pSection->DisposeTccb(m_pTccb);
    }
    KroZTccbDuplicate(const KroZTccbDuplicate&) = delete;
    KroZTccbDuplicate& operator=(const KroZTccbDuplicate&) = delete;

    // Null when the duplicate could not be made.
    KroZTccb* Get() const { return m_pTccb; }

private:
    KroZTccbSection* m_pSection;
    KroZTccb* m_pTccb;
};

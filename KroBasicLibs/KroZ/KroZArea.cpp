#include "KroZArea.h"

KroZArea::KroZArea(const KroZArea& other)
{
    CopyFields(other);
}

KroZArea& KroZArea::operator=(const KroZArea& other)
{
    CopyFields(other);
    return *this;
}

void KroZArea::CopyFields(const KroZArea& other)
{
    m_pLink = other.m_pLink;
    m_nStoreMapping = other.m_nStoreMapping;
    m_nMappingPresent = other.m_nMappingPresent;
    m_Mapping = other.m_Mapping;
    m_ValidRect = other.m_ValidRect;
}

void KroZArea::SetValidRect(const KroZRectW& r)
{
    m_ValidRect = r;
}

KroZRectW KroZArea::GetValidRect() const
{
    KroZRectW r = m_ValidRect;
    if (m_pMapping) {
        const KroZMapping2& p = *m_pMapping;
        r = KroZRectW((r.left - p.m_OffsetX) / p.m_ZoomX, (r.top - p.m_OffsetY) / p.m_ZoomX,
                      (r.right - p.m_OffsetX) / p.m_ZoomX, (r.bottom - p.m_OffsetY) / p.m_ZoomX);
    }
    const KroZMapping2& m = m_Mapping;
    return KroZRectW(r.left * m.m_ZoomX + m.m_OffsetX, r.top * m.m_ZoomX + m.m_OffsetY,
                     r.right * m.m_ZoomX + m.m_OffsetX, r.bottom * m.m_ZoomX + m.m_OffsetY);
}

int KroZArea::CalcCrossPoint(double y, double* out, int max) const
{
    if (!(y >= m_ValidRect.top && y <= m_ValidRect.bottom))
        return 0;
    if (max < 2)
        return -1;
    out[0] = m_ValidRect.left;
    out[1] = m_ValidRect.right;
    return 2;
}

KroZArea KroZArea::CopyFrom(const KroZArea& other)
{
    CopyFields(other);
    return *this;
}

bool KroZArea::operator==(const KroZArea& other) const
{
    const KroZMapping2& a = m_Mapping;
    const KroZMapping2& b = other.m_Mapping;
    return m_ValidRect.left == other.m_ValidRect.left && m_ValidRect.top == other.m_ValidRect.top
        && m_ValidRect.right == other.m_ValidRect.right && m_ValidRect.bottom == other.m_ValidRect.bottom
        && a.m_nOffsetX == b.m_nOffsetX && a.m_nOffsetY == b.m_nOffsetY && a.m_nZoom0x10000 == b.m_nZoom0x10000;
}

int16_t KroZArea::RemakeOnTCCB(uint8_t remake) const
{
    if (remake)
        m_pMapping = nullptr;
    return 0;
}

KroZMapping2 KroZArea::GetMapping(const KroZMapping2* outer) const
{
    if (!outer)
        return m_Mapping;
    KroZMapping2 composed;
    const double zoom = outer->m_ZoomX * m_Mapping.m_ZoomX;
    composed.SetMapping(zoom, _KROZVECTOR2{outer->m_ZoomX * m_Mapping.m_OffsetX + outer->m_OffsetX,
                                           outer->m_ZoomX * m_Mapping.m_OffsetY + outer->m_OffsetY});
    return composed;
}

int16_t KroZArea::SetMapping(const KroZMapping2& m, const KroZMapping2* base)
{
    const KroZMapping2 before = m_Mapping;
    if (!base) {
        m_Mapping = m;
    } else {
        // A relative zoom that is not a positive number leaves the identity.
        m_Mapping = KroZMapping2();
        m_Mapping.SetMapping(m.m_ZoomX / base->m_ZoomX,
                             _KROZVECTOR2{(m.m_OffsetX - base->m_OffsetX) / base->m_ZoomX,
                                          (m.m_OffsetY - base->m_OffsetY) / base->m_ZoomX});
    }
    if (before.m_nOffsetX != m_Mapping.m_nOffsetX || before.m_nOffsetY != m_Mapping.m_nOffsetY
        || before.m_nZoom0x10000 != m_Mapping.m_nZoom0x10000)
        onSetMapping();
    return 0;
}

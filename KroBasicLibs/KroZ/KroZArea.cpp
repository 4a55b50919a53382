#include "KroZArea.h"

#include "KroZFileFormat.h"
#include "KroZStatus.h"

#include <new>

KroZArea::KroZArea(const KroZArea& other) : KroZObject(other)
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

KroZArea* KroZArea::Dup() const
{
    return new (std::nothrow) KroZArea(*this);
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

int16_t KroZArea::writeTo(KroZFileFormat* file) const
{
    if (!file)
        return KROZ_ERR_INVALID_ARG;
    if (m_nMappingPresent) {
        const int16_t status = m_Mapping.WriteTo(file);
        if (status != 0)
            return status;
    }
    const Body body{0, m_ValidRect.left, m_ValidRect.top, m_ValidRect.right, m_ValidRect.bottom};
    return file->Write(&body, sizeof body);
}

int16_t KroZArea::readFrom(KroZFileFormat* file)
{
    if (!file)
        return KROZ_ERR_INVALID_ARG;
    if (m_nMappingPresent) {
        const int16_t status = m_Mapping.ReadFrom(file);
        if (status != 0)
            return status;
    }
    Body body{};
    const int16_t status = file->Read(&body, sizeof body);
    if (status == 0)
        m_ValidRect = KroZRectW(body.left, body.top, body.right, body.bottom);
    return status;
}

int16_t KroZArea::WriteTo(KroZFileFormat* file, uint8_t withHeader)
{
    if (!file)
        return KROZ_ERR_INVALID_ARG;
    if (!withHeader) {
        m_nMappingPresent = 0;
        return writeTo(file);
    }
    m_nMappingPresent = m_nStoreMapping;
    const uint32_t setting = static_cast<uint32_t>(m_nStoreMapping);
    uint32_t start = 0;
    int16_t status = KroZBeginLengthRecord(file, setting, &start);
    if (status == 0)
        status = writeTo(file);
    if (status == 0)
        status = KroZEndLengthRecord(file, setting, start);
    return status;
}

int16_t KroZArea::ReadFrom(KroZFileFormat* file, uint8_t withHeader)
{
    if (!file)
        return KROZ_ERR_INVALID_ARG;
    if (!withHeader) {
        m_nMappingPresent = 0;
        return readFrom(file);
    }
    m_pLink = nullptr;
    uint32_t start = 0, end = 0, now = 0;
    int16_t status = file->GetFilePointer(&start);
    uint32_t header[2] = {0, 0};
    if (status == 0)
        status = file->Read(header, sizeof header);
    if (status != 0)
        return status;
    m_nMappingPresent = static_cast<int32_t>(header[0]);
    status = readFrom(file);
    if (status == 0)
        status = file->GetFilePointer(&now);
    if (status != 0)
        return status;
    if (!KroZRecordEnd(start, header[1], now - start, &end))
        return KROZ_ERR_FORMAT_VERSION;
    status = file->SetFilePointer(end);
    onSetMapping();
    return status;
}

KroZObject* KroZAreaCreator::CreateFromData(unsigned int classId)
{
    if (classId != KroZArea::kClassID)
        return nullptr;
    return new (std::nothrow) KroZArea;
}

KroZObject* KroZAreaCreator::Register()
{
    static KroZAreaCreator creator;
    return KroZObject::SetCreator(&creator);
}

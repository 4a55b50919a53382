#include "KroZcmsValueProfileSequenceDesc.h"

#include "KroZNoThrowAlloc.h"

void KroZcmsValueDescStruct::AttachData(uint8_t* pStruct, std::size_t available)
{
    m_bValid = false;
    m_Manufacturer.purgeData();
    m_Model.purgeData();
    m_Struct = KroZcmsBytes{pStruct, pStruct != nullptr ? available : 0};
    if (!m_Struct.Inside(0, kTextsOffset)) {
        return;
    }
    std::size_t const left = available - kTextsOffset;
    m_Manufacturer.AttachData(pStruct + kTextsOffset, left);
    uint64_t const first = m_Manufacturer.TotalBytes();
    if (first > left) {
        return;
    }
    m_Model.AttachData(pStruct + kTextsOffset + first, left - first);
    m_bValid = m_Model.TotalBytes() <= left - first;
}

uint64_t KroZcmsValueDescStruct::TotalBytes() const
{
    return m_bValid ? kTextsOffset + m_Manufacturer.TotalBytes() + m_Model.TotalBytes() : 0;
}

KroZcmsValueProfileSequenceDesc::~KroZcmsValueProfileSequenceDesc()
{
    Purge();
}

void KroZcmsValueProfileSequenceDesc::Purge()
{
    delete[] m_pList;
    m_pList = nullptr;
    m_nListed = 0;
    m_Data = KroZcmsBytes{};
}

void KroZcmsValueProfileSequenceDesc::AttachData(uint8_t* pData, std::size_t available)
{
    Purge();
    m_Data = KroZcmsBytes{pData, pData != nullptr ? available : 0};
    uint32_t const count = getCount();
    // First count the structures that lie inside, so the list never follows the count word alone.
    uint32_t listed = 0;
    for (uint64_t cursor = 4; listed < count && cursor < m_Data.size; ++listed) {
        KroZcmsValueDescStruct const probe(pData + cursor, m_Data.size - cursor);
        if (!probe.IsValid()) {
            break;
        }
        cursor += probe.TotalBytes();
    }
    if (listed == 0) {
        return;
    }
    m_pList = KroZNewArrayNoThrow<KroZcmsValueDescStruct>(listed);
    if (m_pList == nullptr) {
        return;
    }
    uint64_t cursor = 4;
    for (uint32_t i = 0; i < listed; ++i) {
        m_pList[i].AttachData(pData + cursor, m_Data.size - cursor);
        cursor += m_pList[i].TotalBytes();
    }
    m_nListed = listed;
}

KroZcmsValueDescStruct const* KroZcmsValueProfileSequenceDesc::GetDesc(uint32_t index) const
{
    return IsValid() && index < m_nListed ? &m_pList[index] : nullptr;
}

#include "KroZcmsValueTag.h"

#include <cstring>

#include "KroZEndian.h"

KroZcmsValueTag::KroZcmsValueTag(icTagSignature signature)
{
    std::memset(&m_Entry, 0, sizeof m_Entry);
    Signature(signature);
}

KroZcmsValueTag KroZcmsValueTag::FromBytes(void const* pEntry)
{
    KroZcmsValueTag tag;
    std::memcpy(&tag.m_Entry, pEntry, sizeof tag.m_Entry);
    return tag;
}

icTagSignature KroZcmsValueTag::Signature() const
{
    return static_cast<icTagSignature>(KroZEndianBig::GetDWORD(m_Entry.sig));
}
void KroZcmsValueTag::Signature(icTagSignature signature)
{
    KroZEndianBig::Set(m_Entry.sig, static_cast<unsigned int>(signature));
}
uint32_t KroZcmsValueTag::Offset() const { return KroZEndianBig::GetDWORD(m_Entry.offset); }
void KroZcmsValueTag::Offset(uint32_t offset) { KroZEndianBig::Set(m_Entry.offset, static_cast<unsigned int>(offset)); }
uint32_t KroZcmsValueTag::Size() const { return KroZEndianBig::GetDWORD(m_Entry.size); }
void KroZcmsValueTag::Size(uint32_t size) { KroZEndianBig::Set(m_Entry.size, static_cast<unsigned int>(size)); }

bool KroZcmsValueTag::IsValidTag(uint32_t totalLength, uint32_t tableEnd) const
{
    uint64_t const offset = Offset();
    uint64_t const end = offset + Size();
    return tableEnd <= offset && offset < totalLength && tableEnd <= end && end <= totalLength;
}

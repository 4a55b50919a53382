#include "KroGEnvLensInfo.h"

#include "KroZStatus.h"

KroGEnvLensSetInfoList::~KroGEnvLensSetInfoList() = default;

int KroGEnvLensSetInfoList::Find(KroZString const& id) const
{
    for (int i = 0; i < GetNum(); ++i) {
        if (Get(i)->m_Value.m_strID == id)
            return i;
    }
    return -1;
}

int16_t KroGEnvLensSetInfoList::GetLensSetInfo(KroZString const& id, KroZString& name) const
{
    const int position = Find(id);
    if (position < 0)
        return KROZ_ERR_FAILED;
    name = Get(position)->m_Value.m_strName;
    return KROZ_OK;
}

int16_t KroGEnvLensSetInfoList::GetLensSetInfo(int position, KroZString& id, KroZString& name) const
{
    auto const* element = Get(position);
    if (element == nullptr)
        return KROZ_ERR_FAILED;
    id = element->m_Value.m_strID;
    name = element->m_Value.m_strName;
    return KROZ_OK;
}

int16_t KroGEnvLensSetInfoList::SetLensSetInfo(KroZString const& id, KroZString const& name)
{
    DelLensSetInfo(id);
    if (id.IsEmpty() || name.IsEmpty())
        return KROZ_ERR_FAILED;
    KroGEnvLensSetInfo entry;
    entry.m_strID = id;
    entry.m_strName = name;
    return Ins(GetNum(), entry) == KROZ_OK ? KROZ_OK : KROZ_ERR_FAILED;
}

int16_t KroGEnvLensSetInfoList::DelLensSetInfo(KroZString const& id)
{
    const int position = Find(id);
    if (position < 0)
        return KROZ_ERR_FAILED;
    Del(position);
    return KROZ_OK;
}

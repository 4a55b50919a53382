#include "KroZMapAnalize.h"

#include <vector>

#include "KroZStatus.h"

namespace {

// The list offers no insertion or removal in the middle, so the regions behind the position are
// taken off the end and appended again. Dumps add regions mostly in ascending order, which
// leaves that tail short.
std::vector<KroZMapAnalizeElement> PopTail(KroZMapAnalize* map, int index)
{
    std::vector<KroZMapAnalizeElement> tail;
    for (int i = index; i < map->GetNum(); ++i)
        tail.push_back(map->Get(i)->m_Value);
    while (map->GetNum() > index)
        map->DelBottom();
    return tail;
}

}  // namespace

int16_t KroZMapAnalize::AddMap(int nOffset, int nLength, const char* pName)
{
    int index = 0;
    while (index < GetNum() && Get(index)->m_Value.m_nOffset <= nOffset)
        ++index;
    const std::vector<KroZMapAnalizeElement> tail = PopTail(this, index);
    KroZMapAnalizeElement element{nOffset, nLength, KroZString()};
    if (pName != nullptr)
        element.m_Name = pName;
    InsBottom(element);
    for (const KroZMapAnalizeElement& e : tail)
        InsBottom(e);
    return KROZ_OK;
}

int16_t KroZMapAnalize::DelMap(int nOffset, int nLength)
{
    for (int index = 0; index < GetNum(); ++index) {
        const KroZMapAnalizeElement& e = Get(index)->m_Value;
        if (e.m_nOffset != nOffset || (nLength >= 0 && e.m_nLength != nLength))
            continue;
        std::vector<KroZMapAnalizeElement> tail = PopTail(this, index);
        for (size_t i = 1; i < tail.size(); ++i)
            InsBottom(tail[i]);
        return KROZ_OK;
    }
    return KROZ_ERR_FAILED;
}

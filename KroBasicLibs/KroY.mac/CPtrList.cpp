#include "CPtrList.h"

CPtrList::CPtrList(int) {}

CPtrList::~CPtrList() = default;

int CPtrList::AddTail(void* p)
{
    m_Array.InsBottom(new KroZPtrArray::Element(p));
    return m_Array.GetSize();
}

int CPtrList::GetHeadPosition() const
{
    return m_Array.GetSize() > 0 ? 1 : 0;
}

void* CPtrList::GetNext(int& position) const
{
    if (position < 1 || position > m_Array.GetSize()) {
        position = 0;
        return nullptr;
    }
    void* p = m_Array.GetAt(position - 1);
    ++position;
    return p;
}

int CPtrList::Find(void* p, int startAfter) const
{
    const int count = m_Array.GetSize();
    for (int index = startAfter < 0 ? 0 : startAfter; index < count; ++index) {
        if (m_Array.GetAt(index) == p)
            return index + 1;
    }
    return 0;
}

void CPtrList::RemoveAt(int position)
{
    if (position >= 1 && position <= m_Array.GetSize())
        m_Array.RemoveAt(position - 1);
}

int CPtrList::GetCount() const
{
    return m_Array.GetSize();
}

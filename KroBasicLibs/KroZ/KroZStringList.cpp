#include "KroZStringList.h"

namespace {

// Texts given as C strings become strings in the engine default code page.
KroZString FromText(char const* text)
{
    return KroZString(text, 0x7FFFFFFF, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
}

} // namespace

KroZStringList::KroZStringList() = default;

KroZStringList::KroZStringList(KroZStringList const& other) : KroZList()
{
    const int count = other.GetNum();
    for (int i = 0; i < count; ++i) {
        const KroZString text(static_cast<char const*>(other.Get(i)));
        InsBottom(text);
    }
}

KroZStringList::~KroZStringList()
{
    DelAll();
}

KroZStringListElement* KroZStringList::newElement(KroZString const& s)
{
    return new KroZStringListElement(s);
}

void KroZStringList::InsertAt(KroZListElement* element, int index)
{
    // The base list links only at its ends, so the new element goes to the bottom and the
    // elements from the index onward follow it; the cursor is then set again on the element it
    // named, one place further up when it was at or after the index.
    const int cursor = GetCursorIndex();
    const int count = GetNum();
    KroZListElement* moving = KroZList::Get(index);
    KroZList::InsBottom(element);
    for (int i = index; i < count; ++i) {
        KroZListElement* next = moving->GetNext();
        KroZList::Del(moving);
        KroZList::InsBottom(moving);
        moving = next;
    }
    if (cursor >= 0)
        KroZList::Get(cursor >= index ? cursor + 1 : cursor);
}

int16_t KroZStringList::Ins(KroZString const& s, int index)
{
    if (index < 0 || index > GetNum())
        return KROZ_ERR_LIST_NO_POSITION;
    KroZStringListElement* element = newElement(s);
    if (index == 0)
        KroZList::InsTop(element);
    else if (index == GetNum())
        KroZList::InsBottom(element);
    else
        InsertAt(element, index);
    return KROZ_OK;
}

int16_t KroZStringList::Ins(char const* text, int index)
{
    return Ins(FromText(text), index);
}

bool KroZStringList::InsTop(char const* text)
{
    KroZList::InsTop(newElement(FromText(text)));
    return true;
}

bool KroZStringList::InsBottom(char const* text)
{
    KroZList::InsBottom(newElement(FromText(text)));
    return true;
}

bool KroZStringList::Set(int index, KroZString const& s)
{
    KroZStringListElement* element = get(index);
    if (element == nullptr)
        return false;
    element->m_String = s;
    return true;
}

bool KroZStringList::Set(int index, char const* text)
{
    return Set(index, FromText(text));
}

KroZStringListElement* KroZStringList::get(int index) const
{
    return static_cast<KroZStringListElement*>(KroZList::Get(index));
}

KroZString& KroZStringList::Get(int index)
{
    return get(index)->m_String;
}

KroZString const& KroZStringList::Get(int index) const
{
    return get(index)->m_String;
}

KroZString& KroZStringList::operator[](int index)
{
    return Get(index);
}

KroZString KroZStringList::operator[](int index) const
{
    return Get(index);
}

void KroZStringList::Remove(int index, int cursorAfter)
{
    KroZListElement* element = KroZList::Get(index);
    KroZList::Del(element);
    delete element;
    if (cursorAfter >= 0)
        KroZList::Get(cursorAfter);
}

bool KroZStringList::Del(int index)
{
    if (index < 0 || index >= GetNum())
        return false;
    const int cursor = GetCursorIndex();
    Remove(index, cursor < index ? cursor : cursor - 1);
    return true;
}

bool KroZStringList::DelTop()
{
    KroZListElement* element = KroZList::DelTop();
    delete element;
    return element != nullptr;
}

bool KroZStringList::DelBottom()
{
    const int count = GetNum();
    if (count == 0)
        return false;
    const int cursor = GetCursorIndex();
    Remove(count - 1, cursor < count - 1 ? cursor : -1);
    return true;
}

void KroZStringList::DelAll()
{
    while (DelBottom()) {
    }
}

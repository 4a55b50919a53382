#pragma once
// Replaces a value list's elements by copies of another's, in order. Short of memory, the copy
// stops at the element that could not be made.

#include "KroZList.h"
#include "KroZStatus.h"

template <class T>
void KroGEnvListCopy(KroZListTemplate<T>& to, KroZListTemplate<T> const& from)
{
    to.DelAll();
    for (int i = 0; i < from.GetNum(); ++i) {
        if (to.Ins(to.GetNum(), from.Get(i)->m_Value) != KROZ_OK)
            break;
    }
}

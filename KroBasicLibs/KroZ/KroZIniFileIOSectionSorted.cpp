#include "KroZIniFileIOSectionSorted.h"

#include <cstdio>
#include <cstring>

#include "KroZNoThrowAlloc.h"
#include "ScopedCLocale.h"

KroZIniFileIOSection* KroZIniFileIOSectionSorted::Dup() const
{
    return KroZNewNoThrow<KroZIniFileIOSectionSorted>(*this);
}

int KroZIniFileIOSectionSorted::FindItem(char const* key, int hash, unsigned char* found) const
{
    if (found != nullptr)
        *found = 0;
    if (m_bSorted == 0) {
        const int position = FindItemLinear(key, hash);
        if (position >= 0 && found != nullptr)
            *found = 1;
        return position;
    }
    int low = 0;
    int high = GetItemNum();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (GetItemPointer(middle)->m_KeyHash < hash)
            low = middle + 1;
        else
            high = middle;
    }
    for (int i = low; i < GetItemNum() && GetItemPointer(i)->m_KeyHash == hash; ++i) {
        if (GetItemPointer(i)->m_Key == key) {
            if (found != nullptr)
                *found = 1;
            return i;
        }
    }
    return low;
}

int KroZIniFileIOSectionSorted::FindItem(KroZString const& key, unsigned char* found) const
{
    return FindItem(key, HashOfKey(key), found);
}

int16_t KroZIniFileIOSectionSorted::SearchItem(char const* key, KroZString* value, int* position) const
{
    if (value != nullptr)
        value->Empty();
    if (position != nullptr)
        *position = -1;
    if (key == nullptr)
        return KROZ_ERR_FAILED;
    unsigned char found = 0;
    const int at = FindItem(key, KroZString::CalcHashValue(key), &found);
    return ReportFound(found != 0 ? at : -1, value, position);
}

int16_t KroZIniFileIOSectionSorted::SearchItem(KroZString const& key, KroZString& value, int* position) const
{
    if (position != nullptr)
        *position = -1;
    unsigned char found = 0;
    const int at = FindItem(key, &found);
    return ReportFound(found != 0 ? at : -1, &value, position);
}

int16_t KroZIniFileIOSectionSorted::SetItem(char const* key, char const* value, int position, unsigned char add,
                                            _CODEPAGE codePage)
{
    const int16_t status = KroZIniFileIOSection::SetItem(key, value, position, add, codePage);
    m_bSorted = 0;
    return status;
}

int16_t KroZIniFileIOSectionSorted::AppendItemWithSort(KroZString const& key, KroZString const& value, int position)
{
    if (key.IsEmpty())
        return KROZ_ERR_FAILED;
    if (position == -2)
        position = FindItem(key, nullptr);
    if (position < -1 || position > GetItemNum())
        return KROZ_ERR_LIST_NO_POSITION;
    ITEM* item = KroZNewNoThrow<ITEM>(key, HashOfKey(key), value, value.GetCodePage());
    if (item == nullptr)
        return KROZ_ERR_FAILED;
    m_bModified = 1;
    return InsertItem(item, position);
}

int16_t KroZIniFileIOSectionSorted::SetItemWithSort(KroZString const& key, KroZString const& value, unsigned char add)
{
    if (m_bSorted == 0)
        return KROZ_ERR_FAILED;
    unsigned char found = 0;
    const int position = FindItem(key, &found);
    if (found != 0) {
        ITEM* item = KroZNewNoThrow<ITEM>(key, HashOfKey(key), value, value.GetCodePage());
        if (item == nullptr)
            return KROZ_ERR_FAILED;
        m_bModified = 1;
        m_Items.Replace(position, item);
        return KROZ_OK;
    }
    if (add == 0)
        return KROZ_ERR_FAILED;
    return AppendItemWithSort(key, value, position);
}

int16_t KroZIniFileIOSectionSorted::SetItem(KroZString const& key, KroZString const& value, int position)
{
    if (m_bSorted == 0)
        return KROZ_ERR_FAILED;
    unsigned char found = 0;
    const int at = FindItem(key, &found);
    if (found != 0)
        DeleteItem(at);
    return AppendItemWithSort(key, value, position);
}

int16_t KroZIniFileIOSectionSorted::SetBooleanWithSort(KroZString const& key, unsigned char value)
{
    if (value > 1)
        return KROZ_ERR_FAILED;
    return SetItemWithSort(key, KroZString(s_EnumTableBoolean[value].m_pName), 1);
}

namespace {

template <class T>
KroZString Formatted(char const* format, T value)
{
    char buffer[64];
    {
        ScopedCLocale cLocale;
        std::snprintf(buffer, sizeof buffer, format, value);
    }
    return KroZString(buffer);
}

}  // namespace

int16_t KroZIniFileIOSectionSorted::SetINT32SWithSort(KroZString const& key, int value)
{
    return SetItemWithSort(key, Formatted("%d", value), 1);
}

int16_t KroZIniFileIOSectionSorted::SetINT32UWithSort(KroZString const& key, unsigned int value)
{
    return SetItemWithSort(key, Formatted("%x", value), 1);
}

int16_t KroZIniFileIOSectionSorted::SetFLT64WithSort(KroZString const& key, double value)
{
    return SetItemWithSort(key, Formatted("%.15g", value), 1);
}

int16_t KroZIniFileIOSectionSorted::DeleteItemWithSort(KroZString const& key)
{
    if (m_bSorted == 0)
        return KROZ_ERR_FAILED;
    unsigned char found = 0;
    const int position = FindItem(key, &found);
    if (found == 0)
        return 1;
    return DeleteItem(position);
}

int16_t KroZIniFileIOSectionSorted::Read(KroZStorageReader* reader, _CODEPAGE codePage)
{
    return ReadText(reader, codePage, static_cast<StoreItem>(&KroZIniFileIOSectionSorted::StoreSortedItem));
}

int16_t KroZIniFileIOSectionSorted::StoreSortedItem(char const* key, char const* value, _CODEPAGE codePage)
{
    ITEM* item = KroZNewNoThrow<ITEM>(key, static_cast<uint8_t>(KroZString::CalcHashValue(key)), value,
                                      ResolvedCodePage(codePage));
    if (item == nullptr)
        return KROZ_ERR_FAILED;
    m_bModified = 1;
    return InsertItem(item, -1);
}

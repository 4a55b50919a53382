#include "KroGStringHistory.h"

#include <algorithm>
#include <cstdio>

#include "KroGCommentCoding.h"
#include "KroGEnvListCopy.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"

namespace {
constexpr char kSectionName[] = "STRING_HISTORY";
constexpr char kListCountKey[] = "HISTORY_ITEM_NUM";
constexpr char kListPrefixFormat[] = "HISTORY#%03d#";
constexpr char kNameKey[] = "NAME";
constexpr char kCountKey[] = "NUM";
constexpr char kEntryKeyFormat[] = "STR%03d";

KroZString Key(KroZString const* prefix, char const* tail)
{
    KroZString key;
    if (prefix != nullptr)
        key = *prefix;
    key += tail;
    return key;
}

KroZString EntryKey(KroZString const* prefix, int entry)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, kEntryKeyFormat, entry);
    return Key(prefix, tail);
}

KroZString ListPrefix(int index)
{
    KroZString prefix;
    prefix.Format(kListPrefixFormat, index);
    return prefix;
}

// A count from the file, absent or unreadable as 0. Every counted thing past the section's
// item count is missing anyway, so a larger count is cut to it before anything is made.
int BoundedCount(KroZIniFileIOSection const& section, KroZString const& key)
{
    int count = 0;
    if (section.SearchINT32S(key, count) != KROZ_OK)
        return 0;
    return std::min(count, section.GetItemNum());
}
}  // namespace

using List = KroGStringHistory::KroGStringHistoryList;

List::KroGStringHistoryList() = default;

List::KroGStringHistoryList(KroZString const& name) : m_Name(name) {}

List::KroGStringHistoryList(KroGStringHistoryList const& other) { Copy(other); }

List& List::operator=(KroGStringHistoryList const& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

List::~KroGStringHistoryList() = default;

void List::AddItem(KroZString const& item, int max)
{
    if (m_Items.Ins(0, item) != KROZ_OK)
        return;
    for (int k = m_Items.GetNum() - 1; k >= 1; --k) {
        if (m_Items.Get(k)->m_Value == item)
            m_Items.Del(k);
    }
    LimitCount(max);
}

bool List::LimitCount(int max)
{
    if (max < 0 || max >= m_Items.GetNum())
        return false;
    while (m_Items.GetNum() > max)
        m_Items.DelBottom();
    return true;
}

KroZString const* List::GetAt(int item) const
{
    auto const* element = m_Items.Get(item);
    return element != nullptr ? &element->m_Value : nullptr;
}

void List::Copy(KroGStringHistoryList const& source)
{
    if (this == &source)
        return;
    m_Name = source.m_Name;
    KroGEnvListCopy(m_Items, source.m_Items);
}

int16_t List::Read(KroZIniFileIOSection const& section, KroZString const* prefix)
{
    m_Name.Empty();
    section.SearchItem(Key(prefix, kNameKey), m_Name, nullptr);
    const int count = BoundedCount(section, Key(prefix, kCountKey));
    for (int j = 0; j < count; ++j) {
        KroZString coded;
        section.SearchItem(EntryKey(prefix, j), coded, nullptr);
        if (m_Items.Ins(m_Items.GetNum(), KroGDecodeComment(coded)) != KROZ_OK)
            break;
    }
    return KROZ_OK;
}

int16_t List::Write(KroZIniFileIOSection& section, KroZString const* prefix) const
{
    if (m_Items.GetNum() == 0)
        return KROZ_OK;
    const auto cp = KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT;
    int16_t status = section.SetItem(Key(prefix, kNameKey), m_Name, -1, 1, cp);
    if (status == KROZ_OK)
        status = section.SetINT32S(Key(prefix, kCountKey), m_Items.GetNum());
    for (int j = 0; status == KROZ_OK && j < m_Items.GetNum(); ++j)
        status = section.SetItem(EntryKey(prefix, j), KroGEncodeComment(m_Items.Get(j)->m_Value), -1, 1, cp);
    return status;
}

KroGStringHistory::KroGStringHistory() = default;

KroGStringHistory::~KroGStringHistory() = default;

KroGStringHistory::KroGStringHistoryList* KroGStringHistory::List(int index) const
{
    auto* element = m_Lists.Get(index);
    return element != nullptr ? &element->m_Value : nullptr;
}

void KroGStringHistory::AddItem(KroZString const& name, KroZString const& item, int max)
{
    const int index = FindIndex(name);
    if (index >= 0) {
        List(index)->AddItem(item, max);
        return;
    }
    KroGStringHistoryList list(name);
    list.AddItem(item, -1);
    m_Lists.Ins(m_Lists.GetNum(), list);
}

void KroGStringHistory::AddItem(int index, KroZString const& item, int max)
{
    if (KroGStringHistoryList* list = List(index))
        list->AddItem(item, max);
}

int KroGStringHistory::FindIndex(KroZString const& name) const
{
    for (int i = 0; i < m_Lists.GetNum(); ++i) {
        if (List(i)->GetName() == name)
            return i;
    }
    return -1;
}

int KroGStringHistory::GetItemNum(int index) const
{
    KroGStringHistoryList const* list = List(index);
    return list != nullptr ? list->GetItemNum() : 0;
}

int KroGStringHistory::GetItemNum(KroZString const& name) const { return GetItemNum(FindIndex(name)); }

KroZString const* KroGStringHistory::GetAt(int index, int item) const
{
    KroGStringHistoryList const* list = List(index);
    return list != nullptr ? list->GetAt(item) : nullptr;
}

KroZString const* KroGStringHistory::GetAt(KroZString const& name, int item) const
{
    return GetAt(FindIndex(name), item);
}

void KroGStringHistory::Copy(KroGStringHistory const& source)
{
    if (this != &source)
        KroGEnvListCopy(m_Lists, source.m_Lists);
}

void KroGStringHistory::Copy(KroGStringHistory const* source)
{
    if (source != nullptr)
        Copy(*source);
}

int16_t KroGStringHistory::Read(KroZIniFileIO const* io)
{
    m_Lists.DelAll();
    KroZIniFileIOSection const* section = io != nullptr ? io->SearchSection(kSectionName, nullptr, 0, 1) : nullptr;
    if (section == nullptr)
        return KROZ_OK;
    const int count = BoundedCount(*section, KroZString(kListCountKey));
    for (int i = 0; i < count; ++i) {
        KroGStringHistoryList list;
        const KroZString prefix = ListPrefix(i);
        const int16_t status = list.Read(*section, &prefix);
        if (status != KROZ_OK)
            return status;
        if (m_Lists.Ins(m_Lists.GetNum(), list) != KROZ_OK)
            break;
    }
    return KROZ_OK;
}

int16_t KroGStringHistory::Write(KroZIniFileIO* io) const
{
    if (m_Lists.GetNum() == 0)
        return KROZ_OK;
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    KroZIniFileIOSection section;
    int16_t status = section.SetSectionName(kSectionName);
    if (status == KROZ_OK)
        status = section.SetINT32S(kListCountKey, m_Lists.GetNum());
    for (int i = 0; status == KROZ_OK && i < m_Lists.GetNum(); ++i) {
        const KroZString prefix = ListPrefix(i);
        status = List(i)->Write(section, &prefix);
    }
    if (status != KROZ_OK)
        return status;
    return io->SetSection(&section, -1, 1);
}

#include "KroGEnvironmentWndPos.h"

#include <climits>
#include <cstdio>
#include <string>

#include "KroGEnvListCopy.h"
#include "KroGEnvTextScan.h"
#include "KroGStringTable.h"
#include "KroZIniFileIOSection.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZString.h"

namespace {
using Strings = KroGStringTable;

constexpr int kTabHeightSlots[] = {3, 4, 5, 19, 21, 22, 37};
constexpr int kAreaCIndexMax = 79;
constexpr int kDisplayTypeBits = 6;
constexpr int kDisplayTypeEntered = 2;

// A key made from a format holding one "%d" or "%02d".
struct Key {
    char text[64];
    Key(char const* fmt, int number) { std::snprintf(text, sizeof text, fmt, number); }
};

Key MakeKey(char const* fmt, int number) { return Key(fmt, number); }
Key MakeKey(char const* fmt, unsigned int number) { return Key(fmt, static_cast<int>(number)); }

// A hexadecimal count from the file, saturated to 32 bits; false when it holds none.
bool ReadHex(KroZIniFileIOSection const* section, char const* key, unsigned long long& value)
{
    KroZString text;
    unsigned int read = 0;
    if (section->SearchItem(key, &text, nullptr) != KROZ_OK || !KroGEnvTextScan::ParseHex(text, read))
        return false;
    value = read;
    return true;
}

bool ReadInt(KroZIniFileIOSection const* section, char const* key, int& value)
{
    KroZString text;
    if (section->SearchItem(key, &text, nullptr) != KROZ_OK)
        return false;
    KroGEnvTextScan::ReadIntList(text, &value, 1);
    return true;
}

int16_t SetText(KroZIniFileIOSection& section, char const* key, std::string const& text)
{
    return section.SetItem(key, text.c_str(), -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
}

template <class T>
T* At(KroZBuffer<T> const& buffer, int slot)
{
    return slot >= 0 && slot < buffer.GetCount() ? buffer.m_pBuffer + slot : nullptr;
}

template <class T>
void AllocateSlots(KroZBuffer<T>& buffer, T const& initial)
{
    if (buffer.NewFunc(KroGEnvironmentBase::DLG_INDEX_NUM, 1) == nullptr)
        return;
    for (int i = 0; i < buffer.GetCount(); ++i)
        buffer.m_pBuffer[i] = initial;
}

template <class T>
void CopySlots(KroZBuffer<T>& to, KroZBuffer<T> const& from)
{
    for (int i = 0; i < to.GetCount(); ++i)
        to.m_pBuffer[i] = i < from.GetCount() ? from.m_pBuffer[i] : T();
}

}

// ---------------------------------------------------------------------------------------------
// KroGEnvListViewInfo

KroGEnvironmentWndPos::KroGEnvListViewInfo::KroGEnvListViewInfo(DLG_INDEX index)
    : m_DlgIndex(index), m_ListType(KroGEnvironmentBase::LIST_TYPE_NAME)
{
}

KroGEnvironmentWndPos::KroGEnvListViewInfo::KroGEnvListViewInfo(KroGEnvListViewInfo const& other)
    : m_DlgIndex(other.m_DlgIndex), m_ListType(other.m_ListType), m_ColumnWidth(other.m_ColumnWidth)
{
}

KroGEnvironmentWndPos::KroGEnvListViewInfo& KroGEnvironmentWndPos::KroGEnvListViewInfo::operator=(
    KroGEnvListViewInfo const& other)
{
    if (this != &other) {
        m_DlgIndex = other.m_DlgIndex;
        m_ListType = other.m_ListType;
        m_ColumnWidth = other.m_ColumnWidth;
    }
    return *this;
}

bool KroGEnvironmentWndPos::KroGEnvListViewInfo::SetColumnWidth(unsigned int column, int width)
{
    if (column >= static_cast<unsigned int>(GetColumnCount()))
        return false;
    m_ColumnWidth.m_pBuffer[column] = width;
    return true;
}

int KroGEnvironmentWndPos::KroGEnvListViewInfo::GetColumnWidth(unsigned int column) const
{
    return column < static_cast<unsigned int>(GetColumnCount()) ? m_ColumnWidth.m_pBuffer[column] : -1;
}

void KroGEnvironmentWndPos::KroGEnvListViewInfo::SetColumnCount(unsigned int count)
{
    if (count == static_cast<unsigned int>(GetColumnCount()))
        return;
    m_ColumnWidth.DeleteFunc();
    if (count == 0 || count > static_cast<unsigned int>(INT_MAX))
        return;
    int* widths = m_ColumnWidth.NewFunc(static_cast<int32_t>(count), 1);
    // The buffer does not clear its elements, and a writer would store whatever they held.
    for (int i = 0; widths != nullptr && i < m_ColumnWidth.GetCount(); ++i)
        widths[i] = 0;
}

int16_t KroGEnvironmentWndPos::KroGEnvListViewInfo::WriteSection(KroZIniFileIOSection& section,
                                                                  unsigned int position) const
{
    int16_t status = section.SetINT32S(MakeKey(Strings::c_pAPP_ListIdxFmt, position).text, m_DlgIndex);
    if (status == KROZ_OK)
        status = section.SetINT32S(MakeKey(Strings::c_pAPP_ListTypeFmt, position).text, m_ListType);
    const int count = GetColumnCount();
    if (status == KROZ_OK)
        status = section.SetINT32U(MakeKey(Strings::c_pAPP_ListNumColumnFmt, position).text,
                                   static_cast<unsigned int>(count));
    if (status == KROZ_OK && count > 0)
        status = section.SetINT32S(MakeKey(Strings::c_pAPP_ListColumnFmt, position).text, m_ColumnWidth.m_pBuffer,
                                   count, -1);
    return status;
}

int16_t KroGEnvironmentWndPos::KroGEnvListViewInfo::ReadSection(KroZIniFileIOSection const* section,
                                                                 unsigned int position)
{
    int value = 0;
    if (ReadInt(section, MakeKey(Strings::c_pAPP_ListIdxFmt, position).text, value))
        m_DlgIndex = static_cast<DLG_INDEX>(value);
    if (ReadInt(section, MakeKey(Strings::c_pAPP_ListTypeFmt, position).text, value))
        m_ListType = static_cast<FILE_DLG_LIST_TYPE>(value);

    // The count comes from the file: no more widths than the width text holds numbers.
    KroZString widths;
    const Key widthKey = MakeKey(Strings::c_pAPP_ListColumnFmt, position);
    if (section->SearchItem(widthKey.text, &widths, nullptr) != KROZ_OK)
        widths.Empty();
    unsigned long long count = 0;
    if (!ReadHex(section, MakeKey(Strings::c_pAPP_ListNumColumnFmt, position).text, count))
        count = 0;
    const unsigned long long present = static_cast<unsigned long long>(KroGEnvTextScan::CountPieces(widths));
    if (count > present)
        count = present;
    SetColumnCount(static_cast<unsigned int>(count));
    if (GetColumnCount() > 0)
        KroGEnvTextScan::ReadIntList(widths, m_ColumnWidth.m_pBuffer, GetColumnCount());
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------
// KroGEnvironmentWndPos

KroGEnvironmentWndPos::KroGEnvironmentWndPos(unsigned char bSavedCopy)
    : m_rctHistgramDialog(-1, -1, 0, 0), m_bSavedCopy(bSavedCopy)
{
    AllocateSlots(m_DlgRect, KroZRect());
    AllocateSlots(m_DlgTag, 0);
    AllocateSlots(m_DlgTabHeightDelta, 0);
}

KroGEnvironmentWndPos::~KroGEnvironmentWndPos() = default;

KroGEnvironmentWndPos& KroGEnvironmentWndPos::operator=(KroGEnvironmentWndPos const& other)
{
    if (this == &other)
        return *this;
    CopySlots(m_DlgRect, other.m_DlgRect);
    CopyWndPosInfo(other);
    m_bSavedCopy = other.m_bSavedCopy;
    KroGEnvListCopy(m_ListViewInfo, other.m_ListViewInfo);
    SetSavedWndPos(other.GetSavedWndPos());
    return *this;
}

void KroGEnvironmentWndPos::CopyWndPosInfo(KroGEnvironmentWndPos const& other)
{
    if (this == &other)
        return;
    CopySlots(m_DlgTag, other.m_DlgTag);
    CopySlots(m_DlgTabHeightDelta, other.m_DlgTabHeightDelta);
    KroGEnvListCopy(m_AreaCIndex, other.m_AreaCIndex);
    m_rctHistgramDialog = other.m_rctHistgramDialog;
}

void KroGEnvironmentWndPos::ResetDlgInfo()
{
    for (int i = 0; i < KroGEnvironmentBase::DLG_INDEX_NUM; ++i) {
        SetDlgRect(i, KroZRect());
        SetDlgTag(i, 0);
        SetDlgTabHeightDelta(i, 0);
    }
    m_AreaCIndex.DelAll();
}

bool KroGEnvironmentWndPos::IsDlgTabHeightResize(int slot)
{
    for (int s : kTabHeightSlots) {
        if (s == slot)
            return true;
    }
    return false;
}

void KroGEnvironmentWndPos::modifyCtrlState(unsigned char bEntering, unsigned char bLeaving)
{
    int* tag = At(m_DlgTag, KroGEnvironmentBase::DLG_INDEX_DISPLAY_TYPE);
    if (tag == nullptr)
        return;
    if (bEntering != 0)
        *tag = (*tag & ~kDisplayTypeBits) | kDisplayTypeEntered;
    else if (bLeaving != 0)
        *tag &= ~kDisplayTypeBits;
}

void KroGEnvironmentWndPos::SetSavedWndPos(KroGEnvironmentWndPos const* wndPos)
{
    if (wndPos == nullptr) {
        m_SavedWndPos.Set(nullptr);
        return;
    }
    // Copied before the held copy goes: the given layout may be that copy itself.
    KroGEnvironmentWndPos* copy = KroZNewNoThrow<KroGEnvironmentWndPos>(static_cast<unsigned char>(0));
    if (copy == nullptr)
        return;
    *copy = *wndPos;
    copy->m_bSavedCopy = 1;
    m_SavedWndPos.Set(copy);
}

KroGEnvironmentWndPos::KroGEnvListViewInfo* KroGEnvironmentWndPos::ListInfoAt(int position) const
{
    auto* element = m_ListViewInfo.Get(position);
    return element != nullptr ? &element->m_Value : nullptr;
}

int KroGEnvironmentWndPos::SearchListInfo(DLG_INDEX index) const
{
    for (int i = 0; i < m_ListViewInfo.GetNum(); ++i) {
        if (ListInfoAt(i)->m_DlgIndex == index)
            return i;
    }
    return -1;
}

int KroGEnvironmentWndPos::GetListInfo(DLG_INDEX index)
{
    const int found = SearchListInfo(index);
    if (found >= 0)
        return found;
    const int position = m_ListViewInfo.GetNum();
    return m_ListViewInfo.Ins(position, KroGEnvListViewInfo(index)) == KROZ_OK ? position : -1;
}

int KroGEnvironmentWndPos::GetColumnWidth(DLG_INDEX index, unsigned int column) const
{
    const int position = SearchListInfo(index);
    return position >= 0 ? ListInfoAt(position)->GetColumnWidth(column) : -1;
}

int KroGEnvironmentWndPos::GetColumnCount(DLG_INDEX index) const
{
    const int position = SearchListInfo(index);
    return position >= 0 ? ListInfoAt(position)->GetColumnCount() : 0;
}

KroGEnvironmentWndPos::FILE_DLG_LIST_TYPE KroGEnvironmentWndPos::GetListType(DLG_INDEX index) const
{
    const int position = SearchListInfo(index);
    return position >= 0 ? ListInfoAt(position)->m_ListType : KroGEnvironmentBase::LIST_TYPE_NAME;
}

bool KroGEnvironmentWndPos::SetColumnWidth(DLG_INDEX index, unsigned int column, int width)
{
    KroGEnvListViewInfo* info = ListInfoAt(GetListInfo(index));
    return info != nullptr && info->SetColumnWidth(column, width);
}

void KroGEnvironmentWndPos::SetColumnCount(DLG_INDEX index, unsigned int count)
{
    KroGEnvListViewInfo* info = ListInfoAt(GetListInfo(index));
    if (info != nullptr)
        info->SetColumnCount(count);
}

void KroGEnvironmentWndPos::SetListType(DLG_INDEX index, FILE_DLG_LIST_TYPE type)
{
    KroGEnvListViewInfo* info = ListInfoAt(GetListInfo(index));
    if (info != nullptr)
        info->m_ListType = type;
}

KroZRect KroGEnvironmentWndPos::GetDlgRect(int slot) const
{
    KroZRect const* rect = At(m_DlgRect, slot);
    return rect != nullptr ? *rect : KroZRect();
}

void KroGEnvironmentWndPos::SetDlgRect(int slot, KroZRect const& rect)
{
    if (KroZRect* target = At(m_DlgRect, slot))
        *target = rect;
}

int KroGEnvironmentWndPos::GetDlgTag(int slot) const
{
    int const* tag = At(m_DlgTag, slot);
    return tag != nullptr ? *tag : 0;
}

void KroGEnvironmentWndPos::SetDlgTag(int slot, int tag)
{
    if (int* target = At(m_DlgTag, slot))
        *target = tag;
}

int KroGEnvironmentWndPos::GetDlgTabHeightDelta(int slot) const
{
    int const* delta = At(m_DlgTabHeightDelta, slot);
    return delta != nullptr ? *delta : 0;
}

void KroGEnvironmentWndPos::SetDlgTabHeightDelta(int slot, int delta)
{
    if (int* target = At(m_DlgTabHeightDelta, slot))
        *target = delta;
}

// ---------------------------------------------------------------------------------------------
// Ini keys

int16_t KroGEnvironmentWndPos::WriteSlots(KroZIniFileIOSection& section) const
{
    for (int i = 0; i < KroGEnvironmentBase::DLG_INDEX_NUM; ++i) {
        const KroZRect rect = GetDlgRect(i);
        int16_t status = KROZ_OK;
        // Widths and heights in 64 bits: the edges come from the file and may be far apart.
        if (static_cast<long long>(rect.right) - rect.left > 0 && static_cast<long long>(rect.bottom) - rect.top > 0)
            status = SetText(section, MakeKey(Strings::c_pAPP_DlgRectFmt, i).text, KroGEnvTextScan::FormatRect(rect));
        if (status == KROZ_OK && GetDlgTag(i) != 0)
            status = section.SetINT32S(MakeKey(Strings::c_pAPP_DlgTagFmt, i).text, GetDlgTag(i));
        if (status == KROZ_OK && IsDlgTabHeightResize(i))
            status = section.SetINT32S(MakeKey(Strings::c_pAPP_DlgTabHeightDeltaFmt, i).text,
                                       GetDlgTabHeightDelta(i));
        if (status != KROZ_OK)
            return status;
    }
    if (m_AreaCIndex.GetNum() > 0) {
        std::string text;
        for (int i = 0; i < m_AreaCIndex.GetNum(); ++i) {
            char number[24];
            std::snprintf(number, sizeof number, i == 0 ? "%d" : ", %d", m_AreaCIndex.Get(i)->m_Value);
            text += number;
        }
        const int16_t status = SetText(section, Strings::c_pAPP_AreaCIndex, text);
        if (status != KROZ_OK)
            return status;
    }
    return SetText(section, Strings::c_pAPP_RectHistgramDialog, KroGEnvTextScan::FormatRect(m_rctHistgramDialog));
}

int16_t KroGEnvironmentWndPos::WriteListInfo(KroZIniFileIOSection& section) const
{
    const int count = m_ListViewInfo.GetNum();
    int16_t status = section.SetINT32U(Strings::c_pAPP_ListInfoCount, static_cast<unsigned int>(count));
    for (int j = 0; status == KROZ_OK && j < count; ++j)
        status = ListInfoAt(j)->WriteSection(section, static_cast<unsigned int>(j));
    return status;
}

int16_t KroGEnvironmentWndPos::WriteSectionMisc(KroZIniFileIOSection& section) const
{
    // The layouts are written even after a failed slot part; the first failure is reported.
    return KroZTryAllocateStatus(
        [&] {
            const int16_t status = WriteSlots(section);
            const int16_t listStatus = WriteListInfo(section);
            return status != KROZ_OK ? status : listStatus;
        },
        KROZ_ERR_NO_MEMORY);
}

void KroGEnvironmentWndPos::ReadListInfo(KroZIniFileIOSection const* section)
{
    m_ListViewInfo.DelAll();
    unsigned long long count = 0;
    if (!ReadHex(section, Strings::c_pAPP_ListInfoCount, count))
        return;
    // The count comes from the file: a layout has at least one key, so a section cannot hold
    // more layouts than items.
    const unsigned long long items = static_cast<unsigned long long>(section->GetItemNum());
    if (count > items)
        count = items;
    for (unsigned long long j = 0; j < count; ++j) {
        KroGEnvListViewInfo info(KroGEnvironmentBase::DLG_INDEX_NONE);
        info.ReadSection(section, static_cast<unsigned int>(j));
        if (m_ListViewInfo.Ins(m_ListViewInfo.GetNum(), info) != KROZ_OK)
            return;
    }
}

int16_t KroGEnvironmentWndPos::ReadSectionMisc(KroZIniFileIOSection const* section)
{
    if (section == nullptr)
        return KROZ_OK;
    KroZString text;
    for (int i = 0; i < KroGEnvironmentBase::DLG_INDEX_NUM; ++i) {
        SetDlgRect(i, section->SearchItem(MakeKey(Strings::c_pAPP_DlgRectFmt, i).text, &text, nullptr) == KROZ_OK
                          ? KroGEnvTextScan::ScanRect(text)
                          : KroZRect());
        int value = 0;
        SetDlgTag(i, ReadInt(section, MakeKey(Strings::c_pAPP_DlgTagFmt, i).text, value) ? value : 0);
        if (IsDlgTabHeightResize(i))
            SetDlgTabHeightDelta(
                i, ReadInt(section, MakeKey(Strings::c_pAPP_DlgTabHeightDeltaFmt, i).text, value) ? value : 0);
    }

    m_AreaCIndex.DelAll();
    if (section->SearchItem(Strings::c_pAPP_AreaCIndex, &text, nullptr) == KROZ_OK) {
        int values[kAreaCIndexMax];
        const int count = KroGEnvTextScan::ReadIntList(text, values, kAreaCIndexMax);
        for (int i = 0; i < count; ++i) {
            if (m_AreaCIndex.Ins(m_AreaCIndex.GetNum(), values[i]) != KROZ_OK)
                break;
        }
    }

    m_rctHistgramDialog = section->SearchItem(Strings::c_pAPP_RectHistgramDialog, &text, nullptr) == KROZ_OK
                              ? KroGEnvTextScan::ScanRect(text)
                              : KroZRect(-1, -1, 0, 0);
    ReadListInfo(section);
    return KROZ_OK;
}

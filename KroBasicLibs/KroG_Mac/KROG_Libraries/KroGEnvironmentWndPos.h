#pragma once
// The window layout the user interface remembers: per dialog slot a rectangle, a tag word and,
// for a few slots, a tab-height correction; the area-C indices; the histogram dialog's
// rectangle; the list-view layouts of file-list dialogs; and one saved copy of the whole layout.
// Used by one thread at a time; the lists and buffers lock themselves.

#include <cstdint>

#include "KroGEnvironmentBase.h"
#include "KroZBuffer.h"
#include "KroZList.h"
#include "KroZRect.h"
#include "KroZStDeleter.h"

class KroZIniFileIOSection;

class KroGEnvironmentWndPos {
public:
    using DLG_INDEX = KroGEnvironmentBase::DLG_INDEX;
    using FILE_DLG_LIST_TYPE = KroGEnvironmentBase::FILE_DLG_LIST_TYPE;

    // The list-view layout of one dialog: its list type and column widths.
    class KroGEnvListViewInfo {
    public:
        explicit KroGEnvListViewInfo(DLG_INDEX index = KroGEnvironmentBase::DLG_INDEX_NONE);
        KroGEnvListViewInfo(KroGEnvListViewInfo const& other);
        KroGEnvListViewInfo& operator=(KroGEnvListViewInfo const& other);

        int GetColumnCount() const { return m_ColumnWidth.GetCount(); }
        // True and stored when the column is below the column count.
        bool SetColumnWidth(unsigned int column, int width);
        // The width, or -1 past the column count.
        int GetColumnWidth(unsigned int column) const;
        // A different count replaces the widths with that many zeros.
        void SetColumnCount(unsigned int count);
        int16_t WriteSection(KroZIniFileIOSection& section, unsigned int position) const;
        int16_t ReadSection(KroZIniFileIOSection const* section, unsigned int position);

        DLG_INDEX m_DlgIndex;
        FILE_DLG_LIST_TYPE m_ListType;
        KroZBuffer<int> m_ColumnWidth;
    };

    explicit KroGEnvironmentWndPos(unsigned char bSavedCopy);
    KroGEnvironmentWndPos(KroGEnvironmentWndPos const&) = delete;
    ~KroGEnvironmentWndPos();

    KroGEnvironmentWndPos& operator=(KroGEnvironmentWndPos const& other);
    // Tags, tab-height deltas, area-C list and histogram rectangle only.
    void CopyWndPosInfo(KroGEnvironmentWndPos const& other);
    // Rectangles, tags and deltas to 0 and no area-C indices.
    void ResetDlgInfo();

    int16_t WriteSectionMisc(KroZIniFileIOSection& section) const;
    // Never fails: missing keys take their defaults. Always 0.
    int16_t ReadSectionMisc(KroZIniFileIOSection const* section);

    // Bits 1 and 2 of slot 20's tag: entering sets bit 1 alone, leaving clears both.
    void modifyCtrlState(unsigned char bEntering, unsigned char bLeaving);
    static bool IsDlgTabHeightResize(int slot);

    // Keeps a copy (flagged as saved) of the given layout, or none for null.
    void SetSavedWndPos(KroGEnvironmentWndPos const* wndPos);
    KroGEnvironmentWndPos const* GetSavedWndPos() const { return m_SavedWndPos.Get(); }

    // Position of the dialog's first layout, -1 when it has none.
    int SearchListInfo(DLG_INDEX index) const;
    // As SearchListInfo, appending a layout when there is none; -1 only when none can be made.
    int GetListInfo(DLG_INDEX index);
    int GetColumnWidth(DLG_INDEX index, unsigned int column) const;
    int GetColumnCount(DLG_INDEX index) const;
    FILE_DLG_LIST_TYPE GetListType(DLG_INDEX index) const;
    bool SetColumnWidth(DLG_INDEX index, unsigned int column, int width);
    void SetColumnCount(DLG_INDEX index, unsigned int count);
    void SetListType(DLG_INDEX index, FILE_DLG_LIST_TYPE type);

    // Slot access for the user interface; out-of-range slots read as 0 and ignore writes.
    KroZRect GetDlgRect(int slot) const;
    void SetDlgRect(int slot, KroZRect const& rect);
    int GetDlgTag(int slot) const;
    void SetDlgTag(int slot, int tag);
    int GetDlgTabHeightDelta(int slot) const;
    void SetDlgTabHeightDelta(int slot, int delta);

    KroZBuffer<KroZRect> m_DlgRect;
    KroZBuffer<int> m_DlgTag;
    KroZBuffer<int> m_DlgTabHeightDelta;
    KroZListTemplate<int> m_AreaCIndex;
    KroZRect m_rctHistgramDialog;
    KroZStDeleter<KroGEnvironmentWndPos> m_SavedWndPos;
    unsigned char m_bSavedCopy;
    KroZListTemplate<KroGEnvListViewInfo> m_ListViewInfo;

private:
    KroGEnvListViewInfo* ListInfoAt(int position) const;
    int16_t WriteSlots(KroZIniFileIOSection& section) const;
    int16_t WriteListInfo(KroZIniFileIOSection& section) const;
    void ReadListInfo(KroZIniFileIOSection const* section);
};

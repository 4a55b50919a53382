#pragma once
// Window layouts kept beside the current one: layouts the user saved under a caption, and the
// layout (with its saved layouts) filed under each skin magnification the user has left.
//
// A saved layout is a whole window-position record plus the main-window values the environment
// holds beside its own record. In the settings text a list of saved layouts is a header section
// "SAVED_WND_POS" (with "_MAG%04d" for a list filed under a magnification) holding "Count", and
// one section per layout named by the header's name and "_%03d"; the magnification list is a
// header "WND_POS_AS_MAGNIFY" holding "COUNT" and one section "WND_POS_AS_MAGNIFY_%03d" per
// magnification. Magnifications are above 0: 0 and below would name the environment's own list.
//
// Lists own copies of their entries and lock themselves per element access; one thread at a
// time changes a layout or list.

#include <cstdint>

#include "KroGEnvironmentBase.h"
#include "KroGEnvironmentWndPos.h"
#include "KroZList.h"
#include "KroZRect.h"
#include "KroZString.h"

class KroZIniFileIO;
class KroZIniFileIOSection;

class KroGEnvironmentWndPosSaved : public KroGEnvironmentWndPos {
public:
    KroGEnvironmentWndPosSaved();
    KroGEnvironmentWndPosSaved(KroGEnvironmentWndPosSaved const& other);
    KroGEnvironmentWndPosSaved& operator=(KroGEnvironmentWndPosSaved const& other);
    virtual ~KroGEnvironmentWndPosSaved();

    // The window-position part only.
    void CopyWndPos(KroGEnvironmentWndPos const& wndPos);

    // Stops at the first item that fails with its status; -1 for a view mode without a name.
    int16_t WriteSection(KroZIniFileIOSection& section) const;
    // -1 without "Caption" or a readable "Valid"; other missing keys take fixed values or keep
    // theirs.
    int16_t ReadSection(KroZIniFileIOSection const* section);

    KroZString m_strCaption;
    uint8_t m_bValid = 1;
    KroGEnvironmentBase::DVS_VIEW_MODE m_ViewMode = KroGEnvironmentBase::VIEW_MODE_THUMBNAIL;
    KroZRect m_rctMainDialog;
    KroZRect m_rctMainFrame;
    uint8_t m_bMainFrameMaximized = 0;
    KroZRect m_rctCombinationDialog;
    int32_t m_nHorzSplitBarThumbnailLine = 2;
    int32_t m_nDisplayType = 0;
    int32_t m_nThumbPixelWidth = 120;
    int32_t m_nThumbLineCount = 1;
    int32_t m_nThumbDispType = 0;
    int32_t m_nThumbScrollDir = 0;
};

class KroGEnvironmentWndPosSaveList : public KroZListTemplate<KroGEnvironmentWndPosSaved> {
public:
    KroGEnvironmentWndPosSaveList() = default;
    KroGEnvironmentWndPosSaveList(KroGEnvironmentWndPosSaveList const& other);
    KroGEnvironmentWndPosSaveList& operator=(KroGEnvironmentWndPosSaveList const& other);
    ~KroGEnvironmentWndPosSaveList() override;

    // "SAVED_WND_POS", followed by "_MAG%04d" for a magnification above 0.
    static KroZString createSectionName(int magnify);
    // Header first, then the entries; the first failure is the result. Sections of an earlier,
    // longer list stay in the file.
    int16_t Write(KroZIniFileIO* io, int magnify) const;
    // The list read whole, or left empty when any entry is missing or unreadable. Always 0.
    int16_t Read(KroZIniFileIO const* io, int magnify);
};

class WndPosAsSkinSize {
public:
    WndPosAsSkinSize() = default;
    WndPosAsSkinSize(WndPosAsSkinSize const& other);
    WndPosAsSkinSize& operator=(WndPosAsSkinSize const& other);

    int16_t Write(KroZIniFileIO* io, int position) const;
    // -1 when the entry's section is missing; the layout's reading status when it fails.
    int16_t Read(KroZIniFileIO const* io, int position);

    int32_t m_nMagnify = 0;
    KroGEnvironmentWndPosSaved m_WndPos;
    KroGEnvironmentWndPosSaveList m_SaveList;
};

class WndPosAsSkinSizeList : public KroZListTemplate<WndPosAsSkinSize> {
public:
    ~WndPosAsSkinSizeList() override;

    int16_t Write(KroZIniFileIO* io) const;
    // Replaces the list with the file's entries, stopping at the first entry that does not read
    // (its status; the entries before it stay). Entries whose magnification is not above 0 are
    // dropped.
    int16_t Read(KroZIniFileIO const* io);
    // The first entry with that magnification, or null.
    WndPosAsSkinSize* Search(int magnify) const;
};

// Saved window layouts and the switch of the skin magnification.
#include <cstdint>
#include <limits>

#include "KroGEnvironment.h"
#include "KroZStatus.h"

namespace {
constexpr int kThumbWidthAt100 = 120;

KroZRect Unplaced() { return KroZRect(-1, -1, 0, 0); }

// The thumbnail width drawn at a magnification, in 64 bits so that no magnification wraps.
int32_t ThumbWidthFor(int magnify)
{
    const int64_t width = static_cast<int64_t>(magnify) * kThumbWidthAt100 / 100;
    return width > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(width);
}
}  // namespace

void KroGEnvironment::GetWndPosSaved(KroGEnvironmentWndPosSaved& saved) const
{
    saved.CopyWndPos(*this);
    saved.m_rctMainDialog = m_rctMainDialog;
    saved.m_rctMainFrame = m_rctMainFrame;
    saved.m_rctCombinationDialog = m_rctCombinationDialog;
    saved.m_bMainFrameMaximized = m_bMainFrameMaximized;
    saved.m_nHorzSplitBarThumbnailLine = m_nHorzSplitBarThumbnailLine;
    saved.m_nDisplayType = m_nDisplayType;
    saved.m_nThumbPixelWidth = m_nThumbPixelWidth;
    saved.m_nThumbLineCount = m_nThumbLineCount;
    saved.m_nThumbDispType = m_nThumbDispType;
    saved.m_nThumbScrollDir = m_nThumbScrollDir;
}

void KroGEnvironment::RestoreLayout(KroGEnvironmentWndPosSaved const& saved)
{
    KroGEnvironmentWndPos::operator=(saved);
    m_rctMainDialog = saved.m_rctMainDialog;
    m_rctMainFrame = saved.m_rctMainFrame;
    m_rctCombinationDialog = saved.m_rctCombinationDialog;
    m_bMainFrameMaximized = saved.m_bMainFrameMaximized;
    m_nHorzSplitBarThumbnailLine = saved.m_nHorzSplitBarThumbnailLine;
    SetDisplayType(saved.m_nDisplayType);
    m_nThumbPixelWidth = saved.m_nThumbPixelWidth;
    m_nThumbLineCount = saved.m_nThumbLineCount;
    m_nThumbDispType = saved.m_nThumbDispType;
    m_nThumbScrollDir = saved.m_nThumbScrollDir;
}

void KroGEnvironment::SetWndPosSaved(KroGEnvironmentWndPosSaved const& saved) { RestoreLayout(saved); }

void KroGEnvironment::SetWndPosSaveList(KroGEnvironmentWndPosSaveList const& list) { m_WndPosSaveList = list; }

void KroGEnvironment::ResetDlgInfo()
{
    KroGEnvironmentWndPos::ResetDlgInfo();
    SetDisplayType(0);
    m_nThumbDispType = 0;
}

void KroGEnvironment::FileLayoutUnderMagnify(int magnify)
{
    // The layout is filed as a fresh record: no caption, valid, view mode 0.
    KroGEnvironmentWndPosSaved layout;
    GetWndPosSaved(layout);
    if (WndPosAsSkinSize* entry = m_WndPosAsSkinSizeList.Search(magnify)) {
        entry->m_WndPos = layout;
        entry->m_SaveList = m_WndPosSaveList;
        return;
    }
    WndPosAsSkinSize entry;
    entry.m_nMagnify = magnify;
    entry.m_WndPos = layout;
    entry.m_SaveList = m_WndPosSaveList;
    m_WndPosAsSkinSizeList.Ins(m_WndPosAsSkinSizeList.GetNum(), entry);
}

void KroGEnvironment::ResetLayoutForMagnify(int magnify)
{
    KroGEnvironmentWndPos::ResetDlgInfo();
    SetDisplayType(0);
    m_nThumbDispType = 0;
    m_WndPosSaveList.DelAll();
    m_rctMainFrame = Unplaced();
    m_rctMainDialog = Unplaced();
    m_nWidthAltControl = 0;
    m_nWidthAltControlFloat = 0;
    m_nHeightAltControlFloat = 0;
    m_bMainFrameMaximized = 0;
    m_rctCombinationDialog = Unplaced();
    m_nHorzSplitBarThumbnailLine = 2;
    m_nThumbPixelWidth = ThumbWidthFor(magnify);
}

int KroGEnvironment::SetSkinMagnify(int magnify)
{
    // 0 and below name no magnification of their own: their sections are the environment's.
    if (magnify <= 0)
        return -1;
    if (magnify == m_nSkinMagnify)
        return 0;
    if (m_nSkinMagnify > 0)
        FileLayoutUnderMagnify(m_nSkinMagnify);
    m_nSkinMagnify = magnify;
    ResetLayoutForMagnify(magnify);
    WndPosAsSkinSize const* entry = m_WndPosAsSkinSizeList.Search(magnify);
    if (entry == nullptr)
        return 1;
    RestoreLayout(entry->m_WndPos);
    m_WndPosSaveList = entry->m_SaveList;
    return 2;
}

int16_t KroGEnvironment::WriteSectionsWndPosSaved(KroZIniFileIO* io) const
{
    const int16_t status = m_WndPosSaveList.Write(io, 0);
    return status != KROZ_OK ? status : m_WndPosAsSkinSizeList.Write(io);
}

int16_t KroGEnvironment::ReadSectionsWndPosSaved(KroZIniFileIO const* io)
{
    m_WndPosSaveList.Read(io, 0);
    return m_WndPosAsSkinSizeList.Read(io);
}

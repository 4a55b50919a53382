#include "KroGEnvironmentWndPosSaved.h"

#include "KroGEnvListCopy.h"
#include "KroGEnvTextScan.h"
#include "KroGEnvironmentEnumTable.h"
#include "KroGStringTable.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZStatus.h"

namespace {
using S = KroGStringTable;

constexpr char kCaptionKey[] = "Caption";
constexpr char kValidKey[] = "Valid";
constexpr char kSaveListName[] = "SAVED_WND_POS";
constexpr char kSaveListCountKey[] = "Count";
constexpr char kSkinSizeListName[] = "WND_POS_AS_MAGNIFY";
constexpr char kSkinSizeCountKey[] = "COUNT";
constexpr char kMagnifyKey[] = "MAGNIFY";

KroZRect Unplaced() { return KroZRect(-1, -1, 0, 0); }

KroZString Numbered(KroZString const& base, int position)
{
    KroZString name;
    name.Format("%s_%03d", static_cast<char const*>(base), position);
    return name;
}

KroZString SkinSizeSectionName(int position) { return Numbered(KroZString(kSkinSizeListName), position); }

int16_t SetRect(KroZIniFileIOSection& section, char const* key, KroZRect const& rect)
{
    return section.SetItem(key, KroGEnvTextScan::FormatRect(rect).c_str(), -1, 1,
                           KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
}

KroZRect ReadRect(KroZIniFileIOSection const& section, char const* key)
{
    KroZString text;
    return section.SearchItem(key, &text, nullptr) == KROZ_OK ? KroGEnvTextScan::ScanRect(text) : Unplaced();
}

// One integer under the key; false (value unchanged) when the key is absent or holds none.
bool ReadInt(KroZIniFileIOSection const& section, char const* key, int32_t& value)
{
    int read = 0;
    if (section.SearchINT32S(key, &read, 1) != 1)
        return false;
    value = read;
    return true;
}

// A header's count, or 0 when its section or key is missing.
int HeaderCount(KroZIniFileIO const* io, char const* name, char const* key)
{
    KroZIniFileIOSection const* header = io != nullptr ? io->SearchSection(name, nullptr, 0, 1) : nullptr;
    int count = 0;
    if (header != nullptr)
        ReadInt(*header, key, count);
    return count;
}

int16_t StoreHeader(KroZIniFileIO* io, KroZString const& name, char const* key, int count)
{
    KroZIniFileIOSection header;
    int16_t status = header.SetSectionName(name);
    if (status == KROZ_OK)
        status = header.SetINT32S(key, count);
    if (status == KROZ_OK)
        status = io->SetSection(&header, -1, 1);
    return status;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// One saved layout

KroGEnvironmentWndPosSaved::KroGEnvironmentWndPosSaved() : KroGEnvironmentWndPos(0)
{
    KroGEnvironmentEnumTable::Init();
}

KroGEnvironmentWndPosSaved::KroGEnvironmentWndPosSaved(KroGEnvironmentWndPosSaved const& other)
    : KroGEnvironmentWndPosSaved()
{
    *this = other;
}

KroGEnvironmentWndPosSaved& KroGEnvironmentWndPosSaved::operator=(KroGEnvironmentWndPosSaved const& other)
{
    if (this == &other)
        return *this;
    KroGEnvironmentWndPos::operator=(other);
    m_strCaption = other.m_strCaption;
    m_bValid = other.m_bValid;
    m_ViewMode = other.m_ViewMode;
    m_rctMainDialog = other.m_rctMainDialog;
    m_rctMainFrame = other.m_rctMainFrame;
    m_bMainFrameMaximized = other.m_bMainFrameMaximized;
    m_rctCombinationDialog = other.m_rctCombinationDialog;
    m_nHorzSplitBarThumbnailLine = other.m_nHorzSplitBarThumbnailLine;
    m_nDisplayType = other.m_nDisplayType;
    m_nThumbPixelWidth = other.m_nThumbPixelWidth;
    m_nThumbLineCount = other.m_nThumbLineCount;
    m_nThumbDispType = other.m_nThumbDispType;
    m_nThumbScrollDir = other.m_nThumbScrollDir;
    return *this;
}

KroGEnvironmentWndPosSaved::~KroGEnvironmentWndPosSaved() = default;

void KroGEnvironmentWndPosSaved::CopyWndPos(KroGEnvironmentWndPos const& wndPos)
{
    KroGEnvironmentWndPos::operator=(wndPos);
}

int16_t KroGEnvironmentWndPosSaved::WriteSection(KroZIniFileIOSection& section) const
{
    int16_t status = WriteSectionMisc(section);
    if (status == KROZ_OK)
        status = section.SetItem(kCaptionKey, m_strCaption, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    if (status == KROZ_OK)
        status = section.SetBoolean(kValidKey, m_bValid);
    if (status == KROZ_OK)
        status = KroGEnvironmentEnumTable::SetEnum(section, S::c_pTN_ENV_ViewMode, m_ViewMode,
                                                   KroGEnvironmentEnumTable::s_ViewModeEnumTable);
    struct Number {
        char const* key;
        int32_t value;
    } const numbers[] = {
        {S::c_pTN_ENV_nThumbPixelWidth, m_nThumbPixelWidth}, {S::c_pTN_ENV_nThumbLineCount, m_nThumbLineCount},
        {S::c_pTN_ENV_nThumbDispType, m_nThumbDispType},     {S::c_pTN_ENV_nThumbScrollDir, m_nThumbScrollDir},
        {S::c_pTN_ENV_nDisplayType, m_nDisplayType},
    };
    for (Number const& number : numbers) {
        if (status == KROZ_OK)
            status = section.SetINT32S(number.key, number.value);
    }
    if (status == KROZ_OK)
        status = SetRect(section, S::c_pAPP_ENV_rctMainFrame, m_rctMainFrame);
    if (status == KROZ_OK)
        status = SetRect(section, S::c_pAPP_ENV_rctMainDialog, m_rctMainDialog);
    if (status == KROZ_OK)
        status = SetRect(section, S::c_pAPP_ENV_rctCombinationDialog, m_rctCombinationDialog);
    if (status == KROZ_OK)
        status = section.SetINT32S(S::c_pAPP_ENV_nHorzSplitBarThumbnailLine, m_nHorzSplitBarThumbnailLine);
    if (status == KROZ_OK)
        status = section.SetBoolean(S::c_pAPP_END_bMainFrameMaximized, m_bMainFrameMaximized);
    return status;
}

int16_t KroGEnvironmentWndPosSaved::ReadSection(KroZIniFileIOSection const* section)
{
    if (section == nullptr)
        return KROZ_ERR_FAILED;
    ReadSectionMisc(section);
    const int16_t status = section->SearchItem(kCaptionKey, &m_strCaption, nullptr);
    if (status != KROZ_OK)
        return status;
    if (section->SearchBoolean(kValidKey, &m_bValid, 1) != 1)
        return KROZ_ERR_FAILED;
    section->SearchEnum(S::c_pTN_ENV_ViewMode, &m_ViewMode, KroGEnvironmentEnumTable::s_ViewModeEnumTable, 1);
    ReadInt(*section, S::c_pTN_ENV_nThumbPixelWidth, m_nThumbPixelWidth);
    ReadInt(*section, S::c_pTN_ENV_nThumbLineCount, m_nThumbLineCount);
    ReadInt(*section, S::c_pTN_ENV_nThumbDispType, m_nThumbDispType);
    ReadInt(*section, S::c_pTN_ENV_nThumbScrollDir, m_nThumbScrollDir);
    m_rctMainFrame = ReadRect(*section, S::c_pAPP_ENV_rctMainFrame);
    m_rctMainDialog = ReadRect(*section, S::c_pAPP_ENV_rctMainDialog);
    m_rctCombinationDialog = ReadRect(*section, S::c_pAPP_ENV_rctCombinationDialog);
    m_nHorzSplitBarThumbnailLine = 2;
    ReadInt(*section, S::c_pAPP_ENV_nHorzSplitBarThumbnailLine, m_nHorzSplitBarThumbnailLine);
    m_bMainFrameMaximized = 0;
    section->SearchBoolean(S::c_pAPP_END_bMainFrameMaximized, &m_bMainFrameMaximized, 1);
    ReadInt(*section, S::c_pTN_ENV_nDisplayType, m_nDisplayType);
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------
// A list of saved layouts

KroGEnvironmentWndPosSaveList::KroGEnvironmentWndPosSaveList(KroGEnvironmentWndPosSaveList const& other)
{
    KroGEnvListCopy(*this, other);
}

KroGEnvironmentWndPosSaveList& KroGEnvironmentWndPosSaveList::operator=(KroGEnvironmentWndPosSaveList const& other)
{
    if (this != &other)
        KroGEnvListCopy(*this, other);
    return *this;
}

KroGEnvironmentWndPosSaveList::~KroGEnvironmentWndPosSaveList() = default;

KroZString KroGEnvironmentWndPosSaveList::createSectionName(int magnify)
{
    KroZString name(kSaveListName);
    if (magnify > 0) {
        KroZString suffix;
        suffix.Format("_MAG%04d", magnify);
        name += suffix;
    }
    return name;
}

int16_t KroGEnvironmentWndPosSaveList::Write(KroZIniFileIO* io, int magnify) const
{
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    const KroZString name = createSectionName(magnify);
    int16_t status = StoreHeader(io, name, kSaveListCountKey, GetNum());
    for (int i = 0; status == KROZ_OK && i < GetNum(); ++i) {
        KroZIniFileIOSection section;
        status = section.SetSectionName(Numbered(name, i));
        if (status == KROZ_OK)
            status = Get(i)->m_Value.WriteSection(section);
        if (status == KROZ_OK)
            status = io->SetSection(&section, -1, 1);
    }
    return status;
}

int16_t KroGEnvironmentWndPosSaveList::Read(KroZIniFileIO const* io, int magnify)
{
    DelAll();
    const KroZString name = createSectionName(magnify);
    const int count = HeaderCount(io, name, kSaveListCountKey);
    // Each entry needs a section of its own, so a huge count ends at the first missing one.
    for (int i = 0; i < count; ++i) {
        KroZIniFileIOSection const* section = io->SearchSection(Numbered(name, i), nullptr, 0, 1);
        KroGEnvironmentWndPosSaved saved;
        if (section == nullptr || saved.ReadSection(section) != KROZ_OK || Ins(GetNum(), saved) != KROZ_OK) {
            DelAll();
            break;
        }
    }
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------
// The layouts filed under one magnification

WndPosAsSkinSize::WndPosAsSkinSize(WndPosAsSkinSize const& other)
    : m_nMagnify(other.m_nMagnify), m_WndPos(other.m_WndPos), m_SaveList(other.m_SaveList)
{
}

WndPosAsSkinSize& WndPosAsSkinSize::operator=(WndPosAsSkinSize const& other)
{
    m_nMagnify = other.m_nMagnify;
    m_WndPos = other.m_WndPos;
    m_SaveList = other.m_SaveList;
    return *this;
}

int16_t WndPosAsSkinSize::Write(KroZIniFileIO* io, int position) const
{
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    KroZIniFileIOSection section;
    int16_t status = section.SetSectionName(SkinSizeSectionName(position));
    if (status == KROZ_OK)
        status = section.SetINT32S(kMagnifyKey, m_nMagnify);
    if (status == KROZ_OK)
        status = m_WndPos.WriteSection(section);
    if (status == KROZ_OK)
        status = io->SetSection(&section, -1, 1);
    if (status == KROZ_OK)
        status = m_SaveList.Write(io, m_nMagnify);
    return status;
}

int16_t WndPosAsSkinSize::Read(KroZIniFileIO const* io, int position)
{
    KroZIniFileIOSection const* section =
        io != nullptr ? io->SearchSection(SkinSizeSectionName(position), nullptr, 0, 1) : nullptr;
    if (section == nullptr)
        return KROZ_ERR_FAILED;
    ReadInt(*section, kMagnifyKey, m_nMagnify);
    const int16_t status = m_WndPos.ReadSection(section);
    if (status != KROZ_OK)
        return status;
    // A magnification of 0 or below would name the environment's own saved layouts.
    if (m_nMagnify > 0)
        m_SaveList.Read(io, m_nMagnify);
    return KROZ_OK;
}

WndPosAsSkinSizeList::~WndPosAsSkinSizeList() = default;

int16_t WndPosAsSkinSizeList::Write(KroZIniFileIO* io) const
{
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    int16_t status = StoreHeader(io, KroZString(kSkinSizeListName), kSkinSizeCountKey, GetNum());
    for (int i = 0; status == KROZ_OK && i < GetNum(); ++i)
        status = Get(i)->m_Value.Write(io, i);
    return status;
}

int16_t WndPosAsSkinSizeList::Read(KroZIniFileIO const* io)
{
    DelAll();
    const int count = HeaderCount(io, kSkinSizeListName, kSkinSizeCountKey);
    for (int j = 0; j < count; ++j) {
        WndPosAsSkinSize entry;
        const int16_t status = entry.Read(io, j);
        if (status != KROZ_OK)
            return status;
        if (entry.m_nMagnify <= 0)
            continue;
        if (Ins(GetNum(), entry) != KROZ_OK)
            return KROZ_ERR_NO_MEMORY;
    }
    return KROZ_OK;
}

WndPosAsSkinSize* WndPosAsSkinSizeList::Search(int magnify) const
{
    for (int i = 0; i < GetNum(); ++i) {
        if (Get(i)->m_Value.m_nMagnify == magnify)
            return &Get(i)->m_Value;
    }
    return nullptr;
}

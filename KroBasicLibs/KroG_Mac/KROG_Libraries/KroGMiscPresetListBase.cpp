#include "KroGMiscPresetListBase.h"

#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZStatus.h"

namespace {
constexpr char kNumKey[] = "Num";
constexpr char kTitleKey[] = "Title";
constexpr char kMakerKey[] = "Maker";
// Numbers whose sections a write clears when fewer presets are written.
constexpr int kStaleLimit = 99;

KroZString Named(char const* format, KroZString const& base, int number)
{
    KroZString name;
    name.Format(format, static_cast<char const*>(base), number);
    return name;
}

int16_t Store(KroZIniFileIO* io, KroZIniFileIOSection const& section) { return io->SetSection(&section, -1, 1); }
}  // namespace

KroGMiscPresetListBase::KroGMiscPresetListBase()
{
    // Presets are deleted here, through their virtual destructors, not by the plain list.
    SetDeleteElements(0);
}

KroGMiscPresetListBase::~KroGMiscPresetListBase() { DeleteAllPresets(); }

int16_t KroGMiscPresetListBase::Read(KroZIniFileIO const*) { return KROZ_ERR_FAILED; }

int16_t KroGMiscPresetListBase::Write(KroZIniFileIO*) const { return KROZ_ERR_FAILED; }

KroZString KroGMiscPresetListBase::GetSectionBaseName() const { return m_strSectionBaseName; }

void KroGMiscPresetListBase::SetSectionBaseName(KroZString const& name) { m_strSectionBaseName = name; }

void KroGMiscPresetListBase::AddPreset(KroGMiscPresetBase* preset)
{
    if (preset != nullptr)
        InsBottom(preset);
}

void KroGMiscPresetListBase::DeleteAllPresets()
{
    while (KroZListElement* preset = DelTop())
        delete preset;
}

KroZString KroGMiscPresetListBase::HeaderSectionName(KroZString const& base)
{
    KroZString name;
    name.Format("%s_Header", static_cast<char const*>(base));
    return name;
}

KroZString KroGMiscPresetListBase::TitleSectionName(KroZString const& base, int number)
{
    return Named("%s_Title_%04d", base, number);
}

KroZString KroGMiscPresetListBase::DataSectionName(KroZString const& base, int number)
{
    return Named("%s_%04d", base, number);
}

KroGMiscPresetBase* KroGMiscPresetListBase::CreatePreset() const { return nullptr; }

void KroGMiscPresetListBase::ReadTitleFlags(KroZIniFileIOSection const&, KroGMiscPresetBase&) const {}

int16_t KroGMiscPresetListBase::WriteTitleFlags(KroZIniFileIOSection&, KroGMiscPresetBase const&) const
{
    return KROZ_OK;
}

int16_t KroGMiscPresetListBase::ReadPresets(KroZIniFileIO const* io, bool giveBaseName)
{
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    const KroZString base = GetSectionBaseName();
    KroZIniFileIOSection const* header = io->SearchSection(HeaderSectionName(base), nullptr, 0, 1);
    int count = 0;
    if (header == nullptr || header->SearchINT32S(KroZString(kNumKey), count) != KROZ_OK || count < 1)
        return KROZ_OK;
    // Every preset needs sections of its own, so the walk ends at the first missing one however
    // large the count is.
    for (int i = 0; i < count; ++i) {
        KroZIniFileIOSection const* title = io->SearchSection(TitleSectionName(base, i), nullptr, 0, 1);
        KroZIniFileIOSection const* data =
            title != nullptr ? io->SearchSection(DataSectionName(base, i), nullptr, 0, 1) : nullptr;
        if (data == nullptr)
            return KROZ_OK;
        KroGMiscPresetBase* preset = CreatePreset();
        if (preset == nullptr)
            return KROZ_ERR_NO_MEMORY;
        preset->SetSectionBaseName(base);
        title->SearchItem(kTitleKey, &preset->m_strTitle, nullptr);
        unsigned char maker = 0;
        if (title->SearchBoolean(kMakerKey, &maker, 1) == 1)
            preset->m_bMaker = maker;
        ReadTitleFlags(*title, *preset);
        if (giveBaseName)
            preset->SetSectionBaseName(base);
        const int16_t status = preset->Read(data);
        if (status != KROZ_OK) {
            delete preset;
            return status;
        }
        InsBottom(preset);
    }
    return KROZ_OK;
}

int16_t KroGMiscPresetListBase::WritePreset(KroZIniFileIO* io, KroGMiscPresetBase& preset, int number,
                                            bool giveBaseName) const
{
    const KroZString base = GetSectionBaseName();
    KroZIniFileIOSection title;
    int16_t status = title.SetSectionName(TitleSectionName(base, number));
    if (status == KROZ_OK)
        status = title.SetItem(kTitleKey, preset.m_strTitle, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    if (status == KROZ_OK)
        status = WriteTitleFlags(title, preset);
    if (status == KROZ_OK)
        status = Store(io, title);
    if (status != KROZ_OK)
        return status;
    KroZIniFileIOSection data;
    status = data.SetSectionName(DataSectionName(base, number));
    if (status == KROZ_OK && giveBaseName)
        preset.SetSectionBaseName(base);
    if (status == KROZ_OK)
        status = preset.Write(data);
    if (status == KROZ_OK)
        status = Store(io, data);
    return status;
}

int16_t KroGMiscPresetListBase::WriteNumbered(KroZIniFileIO* io, bool giveBaseName, int* written) const
{
    int number = 0;
    int16_t status = KROZ_OK;
    for (int i = 0; i < GetNum(); ++i) {
        KroGMiscPresetBase* preset = GetPreset(i);
        if (preset->m_bMaker != 0)
            continue;
        status = WritePreset(io, *preset, number, giveBaseName);
        if (status != KROZ_OK)
            break;
        ++number;
    }
    *written = number;
    return status;
}

void KroGMiscPresetListBase::DeleteStale(KroZIniFileIO* io, int from) const
{
    const KroZString base = GetSectionBaseName();
    for (int number = from; number <= kStaleLimit; ++number) {
        io->DeleteSection(TitleSectionName(base, number));
        io->DeleteSection(DataSectionName(base, number));
    }
}

int16_t KroGMiscPresetListBase::WritePresetsHeaderLast(KroZIniFileIO* io) const
{
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    int written = 0;
    WriteNumbered(io, false, &written);
    DeleteStale(io, written);
    const KroZString headerName = HeaderSectionName(GetSectionBaseName());
    if (written == 0) {
        io->DeleteSection(headerName);
        return KROZ_OK;
    }
    KroZIniFileIOSection header;
    int16_t status = header.SetSectionName(headerName);
    if (status == KROZ_OK)
        status = header.SetINT32S(kNumKey, written);
    if (status == KROZ_OK)
        status = Store(io, header);
    return status;
}

int16_t KroGMiscPresetListBase::WritePresetsHeaderFirst(KroZIniFileIO* io) const
{
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    const KroZString headerName = HeaderSectionName(GetSectionBaseName());
    if (GetNum() == 0) {
        io->DeleteSection(headerName);
    } else {
        KroZIniFileIOSection header;
        int16_t status = header.SetSectionName(headerName);
        if (status == KROZ_OK)
            status = header.SetINT32S(kNumKey, GetNum());
        if (status == KROZ_OK)
            status = Store(io, header);
        if (status != KROZ_OK)
            return status;
    }
    int written = 0;
    const int16_t status = WriteNumbered(io, true, &written);
    DeleteStale(io, written);
    return status;
}

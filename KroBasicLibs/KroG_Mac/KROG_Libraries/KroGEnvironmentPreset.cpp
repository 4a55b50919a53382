// The preset lists the environment holds, their maker-enable flags and the merge of another
// environment's user presets.
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "KroGEnvironment.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZStatus.h"

namespace {
// Registered once at start by the kinds' subsystem; read by every environment afterwards.
std::atomic<KroGEnvPresetKindOps const*> g_PresetKindOps[PRESET_KIND_NUM];

struct MakerEnableKeys {
    char const* count;
    char const* prefix;
};

MakerEnableKeys KeysOf(KroGEnvPresetKind kind)
{
    using S = KroGStringTable;
    static MakerEnableKeys const keys[PRESET_KIND_NUM] = {
        {S::c_pTN_ENV_PresetUnSharpMaskMakerEnableNum, S::c_pTN_ENV_PresetUnSharpMaskMakerEnableFmt},
        {S::c_pTN_ENV_PresetDevelopSettingMakerEnableNum, S::c_pTN_ENV_PresetDevelopSettingMakerEnableFmt},
        {S::c_pTN_ENV_PresetSceneDevelopMakerEnableNum, S::c_pTN_ENV_PresetSceneDevelopMakerEnableFmt},
        {S::c_pTN_ENV_PresetBatchDevelopMakerEnableNum, S::c_pTN_ENV_PresetBatchDevelopMakerEnableFmt},
        {S::c_pTN_ENV_PresetExifEditInfoMakerEnableNum, S::c_pTN_ENV_PresetExifEditInfoMakerEnableFmt},
    };
    return keys[kind];
}

KroZString FlagKey(char const* prefix, int index)
{
    KroZString key;
    key.Format("%s%03d", prefix, index);
    return key;
}

// Flag i of a buffer, or enabled past its length.
unsigned char FlagAt(KroZBuffer<unsigned char> const& flags, int index)
{
    return index < flags.GetCount() ? flags.m_pBuffer[index] : 1;
}

bool FlagsAgree(KroZBuffer<unsigned char> const& first, KroZBuffer<unsigned char> const& second)
{
    const int count = std::max(first.GetCount(), second.GetCount());
    for (int i = 0; i < count; ++i) {
        if (FlagAt(first, i) != FlagAt(second, i))
            return false;
    }
    return true;
}

constexpr KroGEnvPresetKind kAllKinds[] = {PRESET_KIND_UNSHARP_MASK, PRESET_KIND_DEVELOP_SETTING,
                                           PRESET_KIND_SCENE_DEVELOP, PRESET_KIND_BATCH_DEVELOP,
                                           PRESET_KIND_EXIF_EDIT_INFO};
}  // namespace

void KroGEnvironment::RegisterPresetKind(KroGEnvPresetKind kind, KroGEnvPresetKindOps const* ops)
{
    if (kind >= 0 && kind < PRESET_KIND_NUM)
        g_PresetKindOps[kind].store(ops, std::memory_order_release);
}

KroGEnvPresetKindOps const* KroGEnvironment::GetPresetKindOps(KroGEnvPresetKind kind)
{
    return kind >= 0 && kind < PRESET_KIND_NUM ? g_PresetKindOps[kind].load(std::memory_order_acquire) : nullptr;
}

KroGMiscPresetListBase* KroGEnvironment::GetMiscPresetListPointer(KroGEnvPresetKind kind) const
{
    return m_MiscPresetList[kind].Get();
}

KroGMiscPresetListBase* KroGEnvironment::ReserveMiscPresetList(KroGEnvPresetKind kind)
{
    if (KroGMiscPresetListBase* list = m_MiscPresetList[kind].Get())
        return list;
    KroGEnvPresetKindOps const* ops = GetPresetKindOps(kind);
    KroGMiscPresetListBase* list = ops != nullptr ? ops->m_pNewList() : nullptr;
    if (list != nullptr)
        m_MiscPresetList[kind].Set(list);
    return list;
}

void KroGEnvironment::SetMiscPresetList(KroGEnvPresetKind kind, KroGMiscPresetListBase const& list)
{
    KroGMiscPresetListBase* own = ReserveMiscPresetList(kind);
    if (own != nullptr && own != &list)
        GetPresetKindOps(kind)->m_pCopy(*own, list);
}

void KroGEnvironment::GetMiscPresetList(KroGEnvPresetKind kind, KroGMiscPresetListBase& list) const
{
    // A second reference keeps the list alive while it is copied out.
    const KroZObjContainer<KroGMiscPresetListBase> held(m_MiscPresetList[kind]);
    KroGEnvPresetKindOps const* ops = GetPresetKindOps(kind);
    if (held.Get() == nullptr || ops == nullptr)
        list.DeleteAllPresets();
    else if (held.Get() != &list)
        ops->m_pCopy(list, *held.Get());
}

void KroGEnvironment::SetPresetMakerEnable(KroGEnvPresetKind kind, KroGMiscPresetListBase const& list)
{
    KroZBuffer<unsigned char>& flags = m_PresetMakerEnable[kind];
    flags.DeleteFunc();
    if (flags.NewFunc(list.GetNum(), 1) == nullptr)
        return;
    for (int i = 0; i < list.GetNum(); ++i)
        flags.m_pBuffer[i] = list.GetPreset(i)->m_bEnable;
}

void KroGEnvironment::GetPresetMakerEnable(KroGEnvPresetKind kind, KroGMiscPresetListBase& list) const
{
    // Matched by position only; setting the flags in place gives the list the same presets as
    // copying each one with its new flag would.
    KroZBuffer<unsigned char> const& flags = m_PresetMakerEnable[kind];
    for (int i = 0; i < list.GetNum(); ++i)
        list.GetPreset(i)->m_bEnable = FlagAt(flags, i);
}

void KroGEnvironment::GetPresetMakerEnable(KroGEnvPresetKind kind, KroZBuffer<unsigned char>& flags) const
{
    KroZBuffer<unsigned char> const& own = m_PresetMakerEnable[kind];
    if (&flags == &own)
        return;
    const int count = own.GetCount();
    if (flags.NewFunc(count, 1) != nullptr)
        std::copy(own.m_pBuffer, own.m_pBuffer + count, flags.m_pBuffer);
}

void KroGEnvironment::GetPresetUnSharpMaskMakerEnable(KroZBuffer<unsigned char>& flags) const
{
    GetPresetMakerEnable(PRESET_KIND_UNSHARP_MASK, flags);
}

void KroGEnvironment::GetPresetDevelopSettingMakerEnable(KroZBuffer<unsigned char>& flags) const
{
    GetPresetMakerEnable(PRESET_KIND_DEVELOP_SETTING, flags);
}

void KroGEnvironment::GetPresetSceneDevelopMakerEnable(KroZBuffer<unsigned char>& flags) const
{
    GetPresetMakerEnable(PRESET_KIND_SCENE_DEVELOP, flags);
}

void KroGEnvironment::GetPresetBatchDevelopMakerEnable(KroZBuffer<unsigned char>& flags) const
{
    GetPresetMakerEnable(PRESET_KIND_BATCH_DEVELOP, flags);
}

void KroGEnvironment::GetPresetExifEditInfoMakerEnable(KroZBuffer<unsigned char>& flags) const
{
    GetPresetMakerEnable(PRESET_KIND_EXIF_EDIT_INFO, flags);
}

int16_t KroGEnvironment::AddSettingTaste(KroGEnvironment const& other)
{
    for (KroGEnvPresetKind kind : kAllKinds) {
        const KroZObjContainer<KroGMiscPresetListBase> held(other.m_MiscPresetList[kind]);
        KroGEnvPresetKindOps const* ops = GetPresetKindOps(kind);
        KroGMiscPresetListBase const* source = held.Get();
        if (source == nullptr || ops == nullptr)
            continue;
        // Counted first: merging an environment into itself appends to the list it walks.
        const int count = source->GetNum();
        for (int i = 0; i < count; ++i) {
            KroGMiscPresetBase const* preset = source->GetPreset(i);
            if (preset->m_bMaker != 0)
                continue;
            KroGMiscPresetListBase* own = ReserveMiscPresetList(kind);
            KroGMiscPresetBase* copy = own != nullptr ? ops->m_pCopyPreset(*preset) : nullptr;
            if (copy == nullptr)
                break;
            own->AddPreset(copy);
        }
    }
    return KROZ_OK;
}

void KroGEnvironment::CopyMiscPreset(KroGEnvPresetKind kind, KroGEnvironment const& other)
{
    if (this == &other)
        return;
    KroGMiscPresetListBase* own = ReserveMiscPresetList(kind);
    KroGMiscPresetListBase const* source = other.m_MiscPresetList[kind].Get();
    if (own != nullptr && source != nullptr)
        GetPresetKindOps(kind)->m_pCopy(*own, *source);
    m_PresetMakerEnable[kind] = other.m_PresetMakerEnable[kind];
}

bool KroGEnvironment::SameMiscPreset(KroGEnvPresetKind kind, KroGEnvironment const& other) const
{
    if (!FlagsAgree(m_PresetMakerEnable[kind], other.m_PresetMakerEnable[kind]))
        return false;
    KroGEnvPresetKindOps const* ops = GetPresetKindOps(kind);
    if (ops == nullptr)
        return m_MiscPresetList[kind].Get() == nullptr && other.m_MiscPresetList[kind].Get() == nullptr;
    KroZObjContainer<KroGMiscPresetListBase> mine;
    KroZObjContainer<KroGMiscPresetListBase> theirs;
    mine.Set(ops->m_pNewList());
    theirs.Set(ops->m_pNewList());
    if (mine.Get() == nullptr || theirs.Get() == nullptr)
        return false;
    GetMiscPresetList(kind, *mine.Get());
    other.GetMiscPresetList(kind, *theirs.Get());
    return ops->m_pCompare(*mine.Get(), *theirs.Get()) != 0;
}

int16_t KroGEnvironment::WriteSectionPresetMakerEnable(KroZIniFileIOSection& section) const
{
    for (KroGEnvPresetKind kind : kAllKinds) {
        KroZBuffer<unsigned char> const& flags = m_PresetMakerEnable[kind];
        const int count = flags.GetCount();
        if (count <= 0)
            continue;
        const MakerEnableKeys keys = KeysOf(kind);
        int16_t status = section.SetINT32S(keys.count, count);
        for (int i = 0; status == KROZ_OK && i < count; ++i)
            status = section.SetBoolean(FlagKey(keys.prefix, i), flags.m_pBuffer[i]);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

void KroGEnvironment::ReadSectionPresetMakerEnable(KroZIniFileIOSection const* section)
{
    for (KroGEnvPresetKind kind : kAllKinds) {
        KroZBuffer<unsigned char>& flags = m_PresetMakerEnable[kind];
        const MakerEnableKeys keys = KeysOf(kind);
        KroZString text;
        if (section == nullptr || section->SearchItem(keys.count, &text, nullptr) != KROZ_OK) {
            flags.DeleteFunc();
            continue;
        }
        int count = 0;
        section->SearchINT32S(keys.count, &count, 1);
        // Flags past the section's items are missing and would read as enabled anyway.
        count = std::min(count, section->GetItemNum());
        if (flags.NewFunc(count, 1) == nullptr)
            continue;
        for (int i = 0; i < count; ++i) {
            unsigned char flag = 1;
            section->SearchBoolean(FlagKey(keys.prefix, i), &flag, 1);
            flags.m_pBuffer[i] = flag;
        }
    }
}

int16_t KroGEnvironment::WriteMiscPresetLists(KroZIniFileIO* io) const
{
    for (KroGEnvPresetKind kind : kAllKinds) {
        const KroZObjContainer<KroGMiscPresetListBase> held(m_MiscPresetList[kind]);
        if (held.Get() == nullptr)
            continue;
        const int16_t status = held.Get()->Write(io);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

void KroGEnvironment::ReadMiscPresetLists(KroZIniFileIO const* io)
{
    for (KroGEnvPresetKind kind : kAllKinds) {
        // The lists' readers append; the file's presets replace the held ones, so reading a
        // file twice does not hold its presets twice.
        if (KroGMiscPresetListBase* list = ReserveMiscPresetList(kind)) {
            list->DeleteAllPresets();
            list->Read(io);
        }
    }
}

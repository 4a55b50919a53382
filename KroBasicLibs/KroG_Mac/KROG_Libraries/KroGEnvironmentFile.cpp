// The whole environment in an ini object: which sections exist, in which order they are written
// and read, and what each whole operation answers.
#include <cstdio>

#include "KroGEnvironment.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZStatus.h"

namespace {
constexpr int16_t kNoEnvironmentSection = -25002;

// The environment section's name with "_EXT".
struct ExtensionSectionName {
    ExtensionSectionName() { std::snprintf(text, sizeof text, "%s_EXT", KroGStringTable::c_pSN_ENVIRONMENT); }
    char text[64];
};

char const* UsmSectionName(KroGEnvironmentBase::USM_FOR usmFor)
{
    return usmFor == KroGEnvironmentBase::USM_FOR_PRINTING ? KroGStringTable::c_pSN_ENV_USMForPrinting
                                                           : KroGStringTable::c_pSN_ENV_USMForBatchDeveloping;
}
}  // namespace

int16_t KroGEnvironment::Write(KroZIniFileIO* io) const
{
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    {
        // An empty section in place of the old one: items no group writes any more are gone.
        KroZIniFileIOSection empty;
        int16_t status = empty.SetSectionName(c_pSN_ENVIRONMENT);
        if (status == KROZ_OK)
            status = io->SetSection(&empty, -1, 1);
        if (status != KROZ_OK)
            return status;
    }
    KroZIniFileIOSection* section = io->SearchSection(c_pSN_ENVIRONMENT, nullptr, 0, 1);
    if (section == nullptr)
        return KROZ_OK;
    int16_t status = WriteSectionDevelopSetting(*section);
    if (status == KROZ_OK)
        status = WriteSectionDisplaySetting(*section);
    if (status == KROZ_OK)
        status = WriteSectionFunctionSetting(*section);
    if (status == KROZ_OK)
        status = WriteSectionKeySetting(*section);
    if (status == KROZ_OK)
        status = WriteSectionMisc(*section);
    if (status == KROZ_OK)
        status = WriteSectionBatchDevelop(*section);
    if (status == KROZ_OK)
        status = WriteSectionSceneDevelop(*section);
    if (status == KROZ_OK)
        status = WriteSectionSceneBatchDevelop(*section);
    if (status == KROZ_OK)
        status = WriteSectionPresetMakerEnable(*section);
    if (status == KROZ_OK)
        status = WriteSavedWndPosSection(io);
    if (status == KROZ_OK)
        status = m_USM[USM_FOR_PRINTING].Write(io, UsmSectionName(USM_FOR_PRINTING));
    if (status == KROZ_OK)
        status = m_USM[USM_FOR_BATCH_DEVELOPING].Write(io, UsmSectionName(USM_FOR_BATCH_DEVELOPING));
    if (status == KROZ_OK)
        status = WriteMiscPresetLists(io);
    if (status == KROZ_OK && m_StringHistory.Get() != nullptr)
        status = m_StringHistory.Get()->Write(io);
    return status != KROZ_OK ? status : WriteSectionsWndPosSaved(io);
}

int16_t KroGEnvironment::WriteSavedWndPosSection(KroZIniFileIO* io) const
{
    const ExtensionSectionName name;
    KroGEnvironmentWndPos const* saved = GetSavedWndPos();
    if (saved == nullptr) {
        // A missing section is what was wanted.
        io->DeleteSection(name.text);
        return KROZ_OK;
    }
    KroZIniFileIOSection section;
    int16_t status = section.SetSectionName(name.text);
    if (status == KROZ_OK)
        status = saved->WriteSectionMisc(section);
    return status == KROZ_OK ? io->SetSection(&section, -1, 1) : status;
}

int16_t KroGEnvironment::Read(KroZIniFileIO const* io)
{
    KroZIniFileIOSection const* section = io != nullptr ? io->SearchSection(c_pSN_ENVIRONMENT, nullptr, 0, 1) : nullptr;
    if (section == nullptr)
        return kNoEnvironmentSection;
    int16_t status = ReadSectionDevelopSetting(section);
    if (status == KROZ_OK)
        status = ReadSectionDisplaySetting(section);
    if (status == KROZ_OK)
        status = ReadSectionFunctionSetting(section);
    if (status == KROZ_OK)
        status = ReadSectionKeySetting(section);
    if (status == KROZ_OK)
        status = ReadSectionMisc(section);
    if (status == KROZ_OK)
        status = ReadSectionBatchDevelop(section);
    if (status == KROZ_OK)
        status = ReadSectionSceneDevelop(section);
    if (status == KROZ_OK)
        status = ReadSectionSceneBatchDevelop(section);
    ReadUsmSections(io);
    if (status == KROZ_OK)
        ReadMiscPresetLists(io);
    ReadSectionPresetMakerEnable(section);
    if (status != KROZ_OK)
        return status;
    KroGStringHistory* history = ReserveStringHistory();
    if (history == nullptr)
        return KROZ_ERR_NO_MEMORY;
    status = history->Read(io);
    if (status != KROZ_OK)
        return status;
    status = ReadSavedWndPosSection(io);
    return status != KROZ_OK ? status : ReadSectionsWndPosSaved(io);
}

void KroGEnvironment::ReadUsmSections(KroZIniFileIO const* io)
{
    for (USM_FOR usmFor : {USM_FOR_PRINTING, USM_FOR_BATCH_DEVELOPING}) {
        if (m_USM[usmFor].Read(io, UsmSectionName(usmFor)) != KROZ_OK)
            m_USM[usmFor] = KroGDPUSM();
    }
}

int16_t KroGEnvironment::ReadSavedWndPosSection(KroZIniFileIO const* io)
{
    KroZIniFileIOSection const* section = io->SearchSection(ExtensionSectionName().text, nullptr, 0, 1);
    if (section == nullptr)
        return KROZ_OK;
    KroGEnvironmentWndPos saved(0);
    const int16_t status = saved.ReadSectionMisc(section);
    if (status < 0)
        return status;
    SetSavedWndPos(&saved);
    return KROZ_OK;
}

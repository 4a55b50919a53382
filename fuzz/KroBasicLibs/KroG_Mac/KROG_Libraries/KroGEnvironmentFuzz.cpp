// Arbitrary bytes as an environment's settings text: the lens lists and maker-enable flags of its
// first section, its string history and its saved window layouts. Reading must end quickly
// whatever counts the text claims, hold no more than the text can supply, and what was read must
// write and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "KroGEnvironment.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZStorageMemory.h"

namespace {

void ReadAll(KroGEnvironment& env, KroZIniFileIO const& ini, KroGStringHistory& history)
{
    KroZIniFileIOSection const* first = ini.GetSection(0);
    env.ReadSectionLensInfo(first);
    env.ReadSectionPresetMakerEnable(first);
    history.Read(&ini);
    env.ReadSectionsWndPosSaved(&ini);
}

int LensCount(KroGEnvironment const& env)
{
    KroZListTemplate<KroGEnvironment::KroGEnvLensInfo> infos;
    env.GetLensInfoList(infos);
    return env.GetLensSetInfoNum() + infos.GetNum();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KroZIniFileIO ini;
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    if (ini.Read(&storage) != 0 || ini.GetSectionNum() == 0)
        return 0;
    KroGEnvironment env;
    KroGStringHistory history;
    ReadAll(env, ini, history);
    const int items = ini.GetSection(0)->GetItemNum();
    if (LensCount(env) > 2 * items)
        std::abort();
    for (int kind = 0; kind < PRESET_KIND_NUM; ++kind) {
        KroZBuffer<unsigned char> flags;
        env.GetPresetMakerEnable(static_cast<KroGEnvPresetKind>(kind), flags);
        if (flags.GetCount() > items)
            std::abort();
    }
    KroZIniFileIOSection const* historySection = ini.SearchSection("STRING_HISTORY", nullptr, 0, 1);
    if (historySection != nullptr && history.GetListNum() > historySection->GetItemNum())
        std::abort();

    KroZIniFileIO written;
    KroZIniFileIOSection section;
    section.SetSectionName("ENVIRONMENT");
    if (env.WriteSectionLensInfo(section) != 0 || env.WriteSectionPresetMakerEnable(section) != 0 ||
        written.SetSection(&section, -1, 1) != 0 || history.Write(&written) != 0 ||
        env.WriteSectionsWndPosSaved(&written) != 0)
        return 0;
    KroGEnvironment back;
    KroGStringHistory backHistory;
    ReadAll(back, written, backHistory);
    // Lists without entries store nothing of their own, so only a history of them may read back shorter.
    if (LensCount(back) != LensCount(env) || backHistory.GetListNum() > history.GetListNum() ||
        back.GetWndPosSaveList().GetNum() != env.GetWndPosSaveList().GetNum() ||
        back.GetWndPosAsSkinSizeList().GetNum() != env.GetWndPosAsSkinSizeList().GetNum())
        std::abort();
    return 0;
}

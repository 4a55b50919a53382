// Arbitrary bytes as an ini text whose first section holds window keys. Reading them must end
// quickly whatever counts the text claims, and what was read must write and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "KroGEnvironmentWndPos.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZStorageMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KroZIniFileIO ini;
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    if (ini.Read(&storage) != 0 || ini.GetSectionNum() == 0)
        return 0;
    KroZIniFileIOSection const* section = ini.GetSection(0);
    KroGEnvironmentWndPos wndPos(0);
    if (wndPos.ReadSectionMisc(section) != 0)
        std::abort();
    if (wndPos.m_ListViewInfo.GetNum() > section->GetItemNum())
        std::abort();

    KroZIniFileIOSection written;
    if (wndPos.WriteSectionMisc(written) != 0)
        return 0;
    KroGEnvironmentWndPos back(0);
    back.ReadSectionMisc(&written);
    KroZIniFileIOSection again;
    back.WriteSectionMisc(again);
    if (written.Compare(again) != 0)
        std::abort();
    return 0;
}

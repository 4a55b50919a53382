// Arbitrary bytes as a whole environment settings file. Reading must end quickly whatever the
// text claims, hold no list longer than the text can supply, and once an environment has been
// through one write and read its text must stay the same through the next.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KroGEnvironment.h"
#include "KroZIniFileIO.h"
#include "KroZStorageMemory.h"

namespace {

bool ReadText(KroZIniFileIO& ini, void const* data, size_t size)
{
    KroZStorageMemBrowse storage(data, static_cast<uint32_t>(size));
    return ini.Read(&storage) == 0 && ini.GetSectionNum() > 0;
}

// The environment's file text; empty when it cannot be written.
std::string Text(KroGEnvironment const& env)
{
    KroZIniFileIO ini;
    KroZStorageMemoryWrite storage;
    if (env.Write(&ini) != 0 || ini.Write(&storage, 1) != 0)
        return {};
    return std::string(reinterpret_cast<char const*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

// Reads the text into a new environment and gives back the text it writes.
std::string Again(std::string const& text)
{
    KroZIniFileIO ini;
    KroGEnvironment env;
    if (!ReadText(ini, text.data(), text.size()) || env.Read(&ini) != 0)
        std::abort();
    return Text(env);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KroZIniFileIO ini;
    if (size > 0x7FFFFFFF || !ReadText(ini, data, size))
        return 0;
    KroGEnvironment env;
    if (env.Read(&ini) != 0)
        return 0;
    // Every entry of a list needs text of its own.
    const size_t entries = static_cast<size_t>(env.m_SaveSizeList.GetNum() + env.m_FrameSizeList.GetNum() +
                                               env.m_FrameTitleList.GetNum() + env.m_SortKeyList.GetNum() +
                                               env.GetLensSetInfoNum());
    if (entries > size)
        std::abort();
    const std::string first = Text(env);
    if (first.empty())
        return 0;
    // The first write settles what a file may hold in two forms (an empty sort-key text reads
    // as one 0); after that the text is a fixed point.
    const std::string second = Again(first);
    if (Again(second) != second)
        std::abort();
    return 0;
}

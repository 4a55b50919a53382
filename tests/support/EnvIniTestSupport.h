#pragma once
// Settings text for the environment's tests: an ini object made from text, and an object's
// text back, so that cases state their sections as a file would hold them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZStorageMemory.h"

inline void ReadIniText(KroZIniFileIO& ini, std::string const& text)
{
    KroZStorageMemBrowse storage(text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_EQ(ini.Read(&storage), 0) << text;
}

inline std::string IniText(KroZIniFileIO const& ini)
{
    KroZStorageMemoryWrite storage;
    if (ini.Write(&storage, 0) != 0)
        return "<write failed>";
    return std::string(reinterpret_cast<char const*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

// The value under the key in the section, or "<none>".
inline std::string IniValue(KroZIniFileIO const& ini, char const* section, char const* key)
{
    KroZIniFileIOSection const* s = ini.SearchSection(section, nullptr, 0, 1);
    KroZString value;
    if (s == nullptr || s->SearchItem(key, &value, nullptr) != 0)
        return "<none>";
    return static_cast<char const*>(value);
}

// The section's keys in their order.
inline std::vector<std::string> SectionKeys(KroZIniFileIOSection const& section)
{
    std::vector<std::string> keys;
    for (int i = 0; i < section.GetItemNum(); ++i) {
        KroZString key;
        section.GetItem(&key, nullptr, i);
        keys.emplace_back(static_cast<char const*>(key));
    }
    return keys;
}

inline bool IniHasSection(KroZIniFileIO const& ini, char const* section)
{
    return ini.SearchSection(section, nullptr, 0, 0) != nullptr;
}

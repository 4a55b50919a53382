#pragma once
// A section with room for a 4096 x 4096 image and its copies in real memory, in a private folder.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KroZFileSpecify.h"
#include "KroZTccbManager.h"

struct BenchSection {
    BenchSection()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ktccbbenchXXXXXX").string();
        folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        manager.Init(192 << 20, nullptr, 0, 65536);
        const KroZFileSpecify spec(folder.c_str());
        section = manager.Create(0, "Bench", &spec, nullptr, 1ull << 30);
    }
    ~BenchSection()
    {
        manager.End();
        std::filesystem::remove_all(folder);
    }
    BenchSection(const BenchSection&) = delete;
    BenchSection& operator=(const BenchSection&) = delete;

    std::string folder;
    KroZTccbManager manager;
    KroZTccbSection* section = nullptr;
};

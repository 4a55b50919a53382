// The section's tile-store file read back into a section on a small virtual memory. The section
// forgets the virtual memory before its images go, so read block numbers are never given back.
#include <cstdint>
#include <cstring>
#include <string>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "KroZFileSpecify.h"
#include "KroZTccb.h"
#include "KroZTccbManager.h"
#include "KroZTccbSection.h"

namespace {

struct Reopened : KroZTccbSection {
    using KroZTccbSection::KroZTccbSection;
    ~Reopened() override { ForgetMemVirtual(); }
};

KroZTccbManager* g_pManager = nullptr;

std::string Folder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != 0 ? dir : "/tmp";
}

// The section's paging files go with the manager when the process ends.
void EndManager() { g_pManager->End(); }

KroZTccbSection* Home()
{
    static KroZTccbSection* section = [] {
        g_pManager = new KroZTccbManager;
        g_pManager->Init(1 << 20, nullptr, 0, 65536);
        std::atexit(&EndManager);
        const std::string name = "lumivane-fuzz-" + std::to_string(getpid()) + "-tcs";
        const KroZFileSpecify spec(Folder().c_str());
        KroZTccbSection* s = g_pManager->Create(0, name.c_str(), &spec, nullptr, 4 << 20);
        for (int i = 0; s != nullptr && i < 16; ++i)
            s->AllocMemVirtual();
        return s;
    }();
    return section;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    KroZTccbSection* home = Home();
    if (home == nullptr)
        return 0;
    const std::string stem = Folder() + "/lumivane-fuzz-" + std::to_string(getpid()) + "-input";
    const std::string path = stem + ".tcs";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush())
            return 0;
    }
    Reopened section(home->GetMemVirtual());
    if (section.Open("fuzz", KroZFileSpecify(stem.c_str())) == 0) {
        for (int i = 0; i < section.GetTccbNum(); ++i)
            section.GetTccb(i)->GetBlockNumber(0, 0);
    }
    std::remove(path.c_str());
    return 0;
}

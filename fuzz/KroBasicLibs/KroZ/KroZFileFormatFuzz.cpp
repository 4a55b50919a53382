// The engine's container file, walked session by session as its readers do: through the storage
// back end at a marker and through the file back end, copying each session into a new container.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "KroZFileFormat.h"
#include "KroZFileSpecify.h"
#include "KroZStorageMemory.h"
#include "ScratchFile.h"

namespace {

// Enough for any walk of a valid input: every session takes at least its 20-byte header.
constexpr int kMaxSessions = 4096;
constexpr uint32_t kMaxReadBytes = 1 << 16;

void Walk(KroZFileFormat& format, KroZFileFormat* copy)
{
    format.IsNeedLBConv();
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kMaxSessions; ++i) {
        uint32_t type = 0;
        uint32_t subType = 0;
        uint32_t length = 0;
        if (format.ReadSessionHeader(&type, &subType, &length) != 0)
            return;
        if (i % 2 == 1) {
            format.UndoReadSessionHeader();
            if (format.ReadSessionHeader(nullptr, nullptr, &length) != 0)
                return;
        }
        if (copy != nullptr && i % 3 == 0) {
            copy->CopyTheSession(format);
            continue;
        }
        bytes.resize(std::min(length, kMaxReadBytes));
        format.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    {
        KroZStorageMemBrowse memory(data, static_cast<uint32_t>(size));
        KroZFileFormat_Storage format(memory);
        Walk(format, nullptr);
        format.Close();
    }

    static ScratchFile const input("container");
    static ScratchFile const output("copy");
    if (!input.Write(data, size))
        return 0;
    KroZFileSpecify inputSpec(input.Path().c_str());
    KroZFileSpecify outputSpec(output.Path().c_str());
    KroZFileFormat format;
    KroZFileFormat copy;
    if (format.OpenForRead(&inputSpec) != 0)
        return 0;
    const bool copying = copy.OpenForWrite(&outputSpec) == 0;
    Walk(format, copying ? &copy : nullptr);
    uint32_t fileSize = 0;
    format.GetFileSize(&fileSize);
    format.Close();
    if (copying)
        copy.Close();
    return 0;
}

// The Sony decompressor on any data: leading bytes give a width and height, the data offset, a
// cancel after some columns and which decoder runs (the table-driven one through the line
// requests, or the bit-serial one); the rest is the storage. Sizes the data cannot hold are
// refused before anything is allocated; whatever decodes must hand out lines in range only.
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "KroZDecompressorSonyARW.h"
#include "KroZProgress.h"
#include "KroZStorageMemory.h"

namespace {

class CancelAfter : public KroZProgress {
public:
    explicit CancelAfter(int32_t columns) : m_nLeft(columns) {}
    bool IsCancel() override { return m_nLeft-- == 0; }

private:
    int32_t m_nLeft;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    int32_t const width = static_cast<int32_t>(input.TakeByte() << 8 | input.TakeByte()) - 8;
    int32_t const height = static_cast<int32_t>(input.TakeByte() << 8 | input.TakeByte()) - 8;
    int32_t const offset = static_cast<int32_t>(input.TakeByte()) - 4;
    uint8_t const options = input.TakeByte();
    CancelAfter progress(options >> 2);
    KroZStorageMemBrowse storage(input.Data(), static_cast<uint32_t>(input.Size()));
    KroZDecompressorSonyARW sony;
    if (sony.Open(&storage, KroZSize(width, height), offset, (options & 1) ? &progress : nullptr) != 0) {
        return 0;
    }
    if (width < 1 || height < 1 || sony.m_nLines < height || sony.m_nLines % 16 != 0) {
        std::abort();
    }
    if (options & 2) {
        sony.CreateReadBufferTest();
    }
    for (int32_t y = -1; y <= sony.m_nLines; ++y) {
        unsigned short const* line = sony.GetLineDatePtr(y);
        if (line != nullptr) {
            if (y < 0 || y >= sony.m_nLines) {
                std::abort();
            }
            volatile unsigned short sink = line[0] ^ line[width - 1];
            (void)sink;
        }
    }
    if (sony.Close() != 0) {
        std::abort();
    }
    return 0;
}

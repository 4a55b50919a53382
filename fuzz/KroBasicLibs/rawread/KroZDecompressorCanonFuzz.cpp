// The Canon decompressor on any data: leading bytes give the decoder-table record (any table
// index and data offset), the camera model (listed with or without low bits, or unlisted), a
// bounded width and height and the record's length; the rest is the storage, low-bit area and
// blocks. Every line must decode without reading past anything.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "KroZDecompressorCanon.h"
#include "KroZStorageMemory.h"

namespace {

constexpr uint32_t kModels[] = {0x1140000, 0x1100000, 0x80000170, 0x3010000, 0x2220000, 0};
constexpr int32_t kMaxSamples = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    uint32_t record[3];
    record[0] = input.TakeU32();
    record[1] = 0;
    record[2] = input.TakeByte() % 128;
    uint8_t const options = input.TakeByte();
    uint32_t const model = kModels[options % (sizeof(kModels) / sizeof(kModels[0]))];
    int32_t const recordBytes = options & 0x80 ? 11 : 12;
    int32_t const width = 1 + (input.TakeByte() << 8 | input.TakeByte()) % 2048;
    int32_t const height = (input.TakeByte() << 8 | input.TakeByte()) % 512;
    int32_t const start = input.TakeByte() % 16;
    KroZStorageMemBrowse storage(input.Data(), static_cast<uint32_t>(input.Size()));
    storage.SetMarker(start, KroZStorage::EStorageFrom_Begin);
    uint8_t bytes[12];
    std::memcpy(bytes, record, sizeof(bytes));
    KroZDecompressorCanon canon;
    int16_t const status = canon.Open(&storage, bytes, recordBytes, nullptr);
    if ((status == 0) != (recordBytes == 12)) {
        std::abort();
    }
    if (status != 0) {
        return 0;
    }
    canon.m_CameraInfo.nModelID = model;
    unsigned short* line = new unsigned short[static_cast<size_t>(width) + 1];
    int32_t const lines = height + 9;
    for (int32_t y = 0; y < lines && (y + 1) * width <= kMaxSamples; ++y) {
        if (canon.Read(line, width, height) != 0) {
            std::abort();
        }
    }
    // A later line of another width is refused.
    if (canon.Read(line, width + 1, height) == 0) {
        std::abort();
    }
    canon.Close();
    delete[] line;
    return 0;
}

// The Nikon decompressor on any strip: leading bytes pick the table (also outside 0-5), the decode
// data (valid flag, split line, predictors, curve length) and a bounded line size; the rest is the
// strip. Every line must decode without reading past anything.
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "KroZDecompressorNikon.h"
#include "KroZStorageMemory.h"
#include "KroZTiffExifNikonDecodeData.h"

namespace {

constexpr int32_t kMaxSamples = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    int32_t const table = static_cast<int8_t>(input.TakeByte()) % 8;
    uint8_t const flags = input.TakeByte();
    int32_t const width = 1 + (input.TakeByte() << 8 | input.TakeByte()) % 2048;
    int32_t const height = 1 + input.TakeByte() % 64;
    uint8_t const split = input.TakeByte();
    KroZTiffExifNikonDecodeData decodeData;
    decodeData.m_bValid = flags & 1;
    decodeData.m_nSplitLine = split == 255 ? 2147483647 : split == 254 ? -5 : split;
    for (int32_t& predictor : decodeData.m_nVPredictor) {
        predictor = static_cast<int32_t>(input.TakeU32());
    }
    int32_t const curveLength = (input.TakeByte() << 8 | input.TakeByte()) % 4097;
    if (curveLength > 0 && decodeData.m_Curve.NewFunc(curveLength, 1) != nullptr) {
        for (int32_t i = 0; i < curveLength; ++i) {
            decodeData.m_Curve.GetBuffer()[i] = static_cast<unsigned short>(i * 7);
        }
    }
    KroZStorageMemBrowse storage(input.Data(), static_cast<uint32_t>(input.Size()));
    KroZDecompressorNikon nikon;
    int16_t const status = nikon.Open(&storage, (flags & 2) ? &decodeData : nullptr, table);
    if ((status == 0) != (table >= 0 && table <= 5)) {
        std::abort();
    }
    if (status != 0) {
        return 0;
    }
    unsigned short* line = new unsigned short[static_cast<size_t>(width)];
    for (int32_t y = 0; y < height && (y + 1) * width <= kMaxSamples; ++y) {
        // Now and then an empty line, which only turns the line parity.
        int32_t const count = (flags & 4) && y % 5 == 3 ? 0 : width;
        if (nikon.Read(line, count) != 0) {
            std::abort();
        }
    }
    nikon.Close();
    delete[] line;
    return 0;
}

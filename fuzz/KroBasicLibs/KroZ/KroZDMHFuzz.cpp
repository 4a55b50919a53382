// Both pixel-run decoders over arbitrary data: the first byte picks the decoder, the next two the
// pixel count. Whatever decodes in full is coded again and must decode to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzInput.h"
#include "KroZDMH.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    const bool alphaOnly = input.TakeByte() & 1;
    const int count = (input.TakeByte() << 8 | input.TakeByte()) % 16384 + 1;
    // Exact-size copies, so the sanitizers see any access past the data or the pixels.
    const std::vector<uint8_t> coded(input.Data(), input.Data() + input.Size());
    std::vector<_KROZPIXEL32> pixels(size_t(count), _KROZPIXEL32{1, 2, 3, 4});
    const int consumed = alphaOnly ? KroZDMH::DecodeAlpha(pixels.data(), coded.data(), coded.size(), count)
                                   : KroZDMH::Decode(pixels.data(), coded.data(), coded.size(), count);
    if (consumed > int(coded.size()))
        std::abort();
    if (consumed < 0)
        return 0;

    std::vector<uint8_t> again(4 * size_t(count) + 1);
    const unsigned int length = alphaOnly ? KroZDMH::EncodeAlpha(pixels.data(), again.data(), count)
                                          : KroZDMH::Encode(pixels.data(), again.data(), count);
    again.resize(length);
    std::vector<_KROZPIXEL32> back(size_t(count), _KROZPIXEL32{1, 2, 3, 4});
    const int reread = alphaOnly ? KroZDMH::DecodeAlpha(back.data(), again.data(), again.size(), count)
                                 : KroZDMH::Decode(back.data(), again.data(), again.size(), count);
    if (reread != int(length))
        std::abort();
    for (int i = 0; i < count; ++i)
        if (back[i].b != pixels[i].b || back[i].g != pixels[i].g || back[i].r != pixels[i].r ||
            back[i].a != pixels[i].a)
            std::abort();
    return 0;
}

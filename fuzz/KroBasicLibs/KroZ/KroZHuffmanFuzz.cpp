// The adaptive Huffman decoder, behind the container sessions that carry it (with or without a
// file header) or on a bare bit stream; whatever decodes is coded again and must come back the
// same. The first byte picks the form, the next two the bare stream's rescale period.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "KroZHuffman.h"
#include "KroZStorageMemory.h"

namespace {

constexpr unsigned int kSessionType = 300;

// Compressed again (forced, and stored when shorter) and decoded back.
void ExpectRoundTrip(KroZStorageMemoryWrite& plain)
{
    const int32_t length = plain.GetLength();
    for (unsigned char force = 0; force < 2; ++force) {
        KroZStorageMemBrowse source(plain.GetPointer(), static_cast<uint32_t>(length));
        KroZStorageMemoryWrite packed;
        if (KroZHuffman::CompressAdaptiveHuffman(&source, &packed, force, 32767, kSessionType, 0, 1) != 0)
            continue;  // an empty source has nothing to store
        packed.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        KroZStorageMemoryWrite back;
        if (KroZHuffman::UncompressHuffman(&packed, &back, kSessionType, KroZHuffman::kAnySubType, nullptr,
                                           nullptr, 1) != 0 ||
            back.GetLength() != length ||
            (length > 0 && std::memcmp(back.GetPointer(), plain.GetPointer(), size_t(length)) != 0))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t form = input.TakeByte() % 3;
    const int period = input.TakeByte() << 8 | input.TakeByte();
    KroZStorageMemBrowse source(input.Data(), static_cast<uint32_t>(input.Size()));
    KroZStorageMemoryWrite plain;
    int16_t status = -1;
    if (form == 0) {
        status = KroZHuffman::UncompressHuffman(&source, &plain, kSessionType, KroZHuffman::kAnySubType, nullptr,
                                                nullptr, 1);
    } else if (form == 1) {
        unsigned char byteOrder = 0;
        unsigned int subType = 0;
        status = KroZHuffman::UncompressHuffman(&source, &plain, kSessionType, KroZHuffman::kAnySubType, &byteOrder,
                                                &subType, 0);
    } else {
        KroZHuffman coder;
        status = coder.Decode(source, &plain, period, nullptr);
    }
    if (status == 0)
        ExpectRoundTrip(plain);
    return 0;
}

// A bzip2 stream unpacked through the engine, into a storage and into a caller's block: a stream
// that unpacks into a storage unpacks into a block of exactly its size, and into no smaller one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KroZBz2Decompress.h"
#include "KroZStorageMemory.h"

namespace {

// The block form's destination when the storage form refused the stream.
constexpr int kBlockBytes = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > INT32_MAX)
        return 0;
    const int compressedBytes = static_cast<int>(size);
    KroZStorageMemBrowse source(data, static_cast<uint32_t>(size));
    KroZStorageMemoryWrite unpacked;
    if (KroZBz2Decompress::Decompress(source, unpacked, 0) != 0) {
        std::vector<uint8_t> block(kBlockBytes);
        source.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        KroZBz2Decompress::Decompress(source, compressedBytes, block.data(), kBlockBytes);
        return 0;
    }
    const int length = unpacked.GetLength();
    std::vector<uint8_t> block(static_cast<size_t>(length) + 1);
    source.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    if (KroZBz2Decompress::Decompress(source, compressedBytes, block.data(), length) != 0 ||
        (length > 0 && std::memcmp(block.data(), unpacked.GetPointer(), size_t(length)) != 0))
        std::abort();
    if (length > 0) {
        source.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        if (KroZBz2Decompress::Decompress(source, compressedBytes, block.data(), length - 1) == 0)
            std::abort();
    }
    return 0;
}

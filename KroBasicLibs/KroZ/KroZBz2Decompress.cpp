#include "KroZBz2Decompress.h"

#include <bzlib.h>

#include <algorithm>

#include "KroZBuffer.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

namespace {

constexpr int64_t kFirstExpansion = 10;

// Reads up to count bytes from the marker into a buffer of its own. The declared count is the
// caller's word: no more is allocated than the storage still holds, and a stream the storage
// delivers short is decompressed as far as it came. False when nothing can be read.
bool ReadCompressed(KroZStorage& source, int64_t count, KroZBuffer<char>* pBuffer, int32_t* pRead)
{
    int64_t const remaining = static_cast<int64_t>(source.GetLength()) - source.GetMarker();
    int32_t const wanted = static_cast<int32_t>(std::min(count, remaining));
    if (wanted <= 0 || pBuffer->NewFunc(wanted, 1) == nullptr) {
        return false;
    }
    int32_t got = wanted;
    if (source.Read(pBuffer->GetBuffer(), got) != KROZ_OK || got <= 0) {
        return false;
    }
    *pRead = got;
    return true;
}

}  // namespace

int16_t KroZBz2Decompress::Decompress(KroZStorage& source, int compressedBytes, void* destination, int destinationBytes)
{
    if (compressedBytes <= 0 || destination == nullptr || destinationBytes < 0) {
        return KROZ_ERR_FAILED;
    }
    KroZBuffer<char> compressed;
    int32_t read = 0;
    if (!ReadCompressed(source, compressedBytes, &compressed, &read)) {
        return KROZ_ERR_FAILED;
    }
    unsigned int outLength = static_cast<unsigned int>(destinationBytes);
    int const result = BZ2_bzBuffToBuffDecompress(static_cast<char*>(destination), &outLength, compressed.GetBuffer(),
                                                  static_cast<unsigned int>(read), 0, 0);
    if (result != BZ_OK || outLength != static_cast<unsigned int>(destinationBytes)) {
        return KROZ_ERR_FAILED;
    }
    return KROZ_OK;
}

int16_t KroZBz2Decompress::Decompress(KroZStorage& source, KroZStorage& destination, int compressedBytes)
{
    int64_t count = compressedBytes;
    if (count == 0) {
        count = static_cast<int64_t>(source.GetLength()) - source.GetMarker();
    }
    if (count <= 0) {
        return KROZ_ERR_FAILED;
    }
    KroZBuffer<char> compressed;
    int32_t read = 0;
    if (!ReadCompressed(source, count, &compressed, &read)) {
        return KROZ_ERR_FAILED;
    }
    KroZBuffer<char> output;
    int64_t capacity = std::min(kFirstExpansion * read, kMaxOutputBytes);
    for (;;) {
        if (output.NewFunc(static_cast<int32_t>(capacity), 1) == nullptr) {
            return KROZ_ERR_FAILED;
        }
        unsigned int outLength = static_cast<unsigned int>(capacity);
        int const result = BZ2_bzBuffToBuffDecompress(output.GetBuffer(), &outLength, compressed.GetBuffer(),
                                                      static_cast<unsigned int>(read), 0, 0);
        if (result == BZ_OK) {
            int32_t written = static_cast<int32_t>(outLength);
            if (destination.Write(output.GetBuffer(), written) != KROZ_OK ||
                written != static_cast<int32_t>(outLength)) {
                return KROZ_ERR_FAILED;
            }
            return KROZ_OK;
        }
        if (result != BZ_OUTBUFF_FULL || capacity >= kMaxOutputBytes) {
            return KROZ_ERR_FAILED;
        }
        capacity = std::min(capacity * 2, kMaxOutputBytes);
    }
}

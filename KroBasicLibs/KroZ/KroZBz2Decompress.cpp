#include "KroZBz2Decompress.h"

#include <bzlib.h>

#include <algorithm>

#include "KroZBuffer.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

namespace {

constexpr int32_t kChunkBytes = 256 * 1024;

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

// The library's decompression state, ended on every path.
class Bz2Stream {
public:
    Bz2Stream() { m_bReady = BZ2_bzDecompressInit(&m_Stream, 0, 0) == BZ_OK; }
    ~Bz2Stream()
    {
        if (m_bReady) {
            BZ2_bzDecompressEnd(&m_Stream);
        }
    }
    Bz2Stream(Bz2Stream const&) = delete;
    Bz2Stream& operator=(Bz2Stream const&) = delete;

    bool IsReady() const { return m_bReady; }
    bz_stream& Get() { return m_Stream; }

private:
    bz_stream m_Stream{};
    bool m_bReady = false;
};

// Unpacks the whole stream into the destination, chunk by chunk.
int16_t StreamOut(char* pIn, int32_t inBytes, KroZStorage& destination, int64_t cap)
{
    KroZBuffer<char> chunk;
    Bz2Stream stream;
    if (!stream.IsReady() || chunk.NewFunc(kChunkBytes, 1) == nullptr) {
        return KROZ_ERR_FAILED;
    }
    bz_stream& s = stream.Get();
    s.next_in = pIn;
    s.avail_in = static_cast<unsigned int>(inBytes);
    int64_t total = 0;
    for (;;) {
        s.next_out = chunk.GetBuffer();
        s.avail_out = kChunkBytes;
        int const result = BZ2_bzDecompress(&s);
        if (result != BZ_OK && result != BZ_STREAM_END) {
            return KROZ_ERR_FAILED;
        }
        int32_t produced = kChunkBytes - static_cast<int32_t>(s.avail_out);
        if (produced > cap - total) {
            return KROZ_ERR_OUT_OF_RANGE;
        }
        if (produced > 0) {
            int32_t const wanted = produced;
            if (destination.Write(chunk.GetBuffer(), produced) != KROZ_OK || produced != wanted) {
                return KROZ_ERR_FAILED;
            }
            total += produced;
        }
        if (result == BZ_STREAM_END) {
            return KROZ_OK;
        }
        // The input ran out before the end of the stream.
        if (produced == 0 && s.avail_in == 0) {
            return KROZ_ERR_FAILED;
        }
    }
}

}  // namespace

int64_t KroZBz2Decompress::DefaultOutputCap(int64_t compressedBytes)
{
    int64_t const scaled = compressedBytes > kMaxOutputBytes / kDefaultExpansion ? kMaxOutputBytes
                                                                                 : compressedBytes * kDefaultExpansion;
    return std::clamp(scaled, kMinDefaultOutputBytes, kMaxOutputBytes);
}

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

int16_t KroZBz2Decompress::Decompress(KroZStorage& source, KroZStorage& destination, int compressedBytes,
                                      int64_t maxOutputBytes)
{
    int64_t count = compressedBytes;
    if (count == 0) {
        count = static_cast<int64_t>(source.GetLength()) - source.GetMarker();
    }
    if (count <= 0 || maxOutputBytes < 0) {
        return KROZ_ERR_FAILED;
    }
    KroZBuffer<char> compressed;
    int32_t read = 0;
    if (!ReadCompressed(source, count, &compressed, &read)) {
        return KROZ_ERR_FAILED;
    }
    int64_t const cap = std::min(maxOutputBytes == 0 ? DefaultOutputCap(read) : maxOutputBytes, kMaxOutputBytes);
    int32_t const start = destination.GetMarker();
    bool const appending = start == destination.GetLength();
    int16_t const status = StreamOut(compressed.GetBuffer(), read, destination, cap);
    if (status != KROZ_OK) {
        if (appending) {
            destination.SetLength(start);
        }
        destination.SetMarker(start, KroZStorage::EStorageFrom_Begin);
    }
    return status;
}

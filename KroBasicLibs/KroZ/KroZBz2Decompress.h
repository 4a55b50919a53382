#pragma once
// Unpacks a bzip2 stream that lies in a storage at its marker, into a memory block of known size
// or into another storage.
//
// A few hundred compressed bytes may expand to gigabytes, so the storage form never holds its
// output: it streams it into the destination in fixed chunks as it unpacks, and stops at an
// output cap.
//
// Both operations are static and keep no state; each call owns its buffers.

#include <cstdint>

class KroZStorage;

class KroZBz2Decompress {
public:
    virtual ~KroZBz2Decompress() = default;

    // compressedBytes from the source's marker into destination, which must come out exactly
    // destinationBytes long. 0, or -1 on any failure (the destination may be written in part).
    static int16_t Decompress(KroZStorage& source, int compressedBytes, void* destination, int destinationBytes);
    // compressedBytes (0: the rest of the source) from the source's marker, decompressed and
    // written at the destination's marker as it unpacks. maxOutputBytes caps the output (0: the
    // default cap of DefaultOutputCap). 0; KROZ_ERR_OUT_OF_RANGE when the output would pass the
    // cap; -1 on any other failure. On a failure the destination's marker is put back and, when
    // the output went on at the destination's end, the destination is cut back to where it was.
    static int16_t Decompress(KroZStorage& source, KroZStorage& destination, int compressedBytes,
                              int64_t maxOutputBytes = 0);

    // Largest output of the storage form: what a storage's 32-bit length can hold.
    static constexpr int64_t kMaxOutputBytes = INT32_MAX;
    // The default cap: kDefaultExpansion times the compressed size, at least kMinDefaultOutputBytes
    // (small streams of plain data legitimately expand far more than large ones), at most
    // kMaxOutputBytes.
    static constexpr int64_t kDefaultExpansion = 100;
    static constexpr int64_t kMinDefaultOutputBytes = int64_t{64} << 20;
    static int64_t DefaultOutputCap(int64_t compressedBytes);
};

#pragma once
// Unpacks a bzip2 stream that lies in a storage at its marker, with the bzip2 library's one-call
// buffer-to-buffer decompression: the whole compressed stream is read into memory first.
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
    // written at the destination's marker; nothing is written unless the whole stream unpacked.
    // The output buffer starts at ten times the input and grows while the output does not fit,
    // up to what one storage write can take (2 GiB - 1). 0, or -1 on any failure.
    static int16_t Decompress(KroZStorage& source, KroZStorage& destination, int compressedBytes);

    // Largest output of the storage form.
    static constexpr int64_t kMaxOutputBytes = INT32_MAX;
};

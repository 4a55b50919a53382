#pragma once
// Lossless coder for runs of 32-bit pixels.
//
// Each byte channel (in the order red, green, blue, alpha) is stored as its value in the first
// pixel and a bit stream of differences between neighbours under a fixed prefix code; one extra
// symbol repeats the last difference for a run. When coding would not make the data smaller the
// raw bytes are stored behind a flag byte instead.
//
// The coder has no state. The tables are built at compile time, so any thread may use them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "KroZPixel.h"

class KroZDMH {
public:
    static constexpr int kSymbolNum = 257;  // 256 differences and the run escape
    static constexpr int kEscape = 256;
    static constexpr int kRoot = 512;       // internal nodes are 257 .. 512
    static constexpr int kRunMin = 8;       // an escape stands for 8 + its count symbol pixels
    static constexpr int kRunMax = 263;
    // Above this the raw size, 4 x count + 1, no longer fits the int the decoders answer.
    static constexpr int kMaxCount = (0x7FFFFFFF - 1) / 4;

    // Code bits (most significant first) and lengths of every symbol.
    static constexpr int kInternalNum = kRoot - kSymbolNum + 1;
    static const std::array<uint16_t, kSymbolNum> m_HuffCode;
    static const std::array<uint8_t, kSymbolNum> m_HuffCodeLength;
    // Children of internal node n at [n - 257]: reached with bit 0 and with bit 1. A child of
    // 256 or less is a leaf, the symbol itself.
    static const std::array<uint16_t, kInternalNum> m_NodeChild1;
    static const std::array<uint16_t, kInternalNum> m_NodeChild2;

    // Both write at most 4 x count + 1 bytes to pOutput and answer the number written; a count
    // outside 1 .. kMaxCount writes nothing.
    static unsigned int Encode(const _KROZPIXEL32* pPixels, uint8_t* pOutput, int count);
    static unsigned int EncodeAlpha(const _KROZPIXEL32* pPixels, uint8_t* pOutput, int count);

    // Decode count pixels from the length bytes at pData and answer the bytes consumed. Corrupt
    // data (a bad flag, a run past the last pixel, a stream that ends early) and a count outside
    // 1 .. kMaxCount answer -1, which no stored length equals; neither reads past length bytes
    // nor writes past count pixels.
    // DecodeAlpha writes byte 3 only and leaves bytes 0 to 2 as they were.
    static int Decode(_KROZPIXEL32* pPixels, const uint8_t* pData, size_t length, int count);
    static int DecodeAlpha(_KROZPIXEL32* pPixels, const uint8_t* pData, size_t length, int count);
};

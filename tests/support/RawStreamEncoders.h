#pragma once
// Encoders of the compressed raw streams the Nikon, Canon and Sony decompressors read, written
// from the code tables themselves (counts of code lengths and leaves, or the Sony code list):
// the codes are assigned canonically here, not taken from the decoders' builders, so a decoder
// that builds its trees wrongly does not agree with them. No real NEF, CRW or ARW file is at
// hand; these streams stand in for them.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "KroZStorageMemory.h"

// MSB-first bit writer; with stuffing every 0xFF byte is followed by a 0x00.
class RawBitWriter {
public:
    explicit RawBitWriter(bool bStuff = false) : m_bStuff(bStuff) {}
    void Put(uint32_t bits, int32_t count);
    // The bytes, the last one padded with zero bits, then padBytes zero bytes.
    std::vector<uint8_t> Finish(size_t padBytes = 0);
    size_t BitCount() const { return m_nBits; }

private:
    void PutByte(uint8_t byte);
    bool m_bStuff;
    std::vector<uint8_t> m_Bytes;
    uint32_t m_nPending = 0;
    int32_t m_nPendingBits = 0;
    size_t m_nBits = 0;
};

// One code of a table: the leaf and its canonical code.
struct RawCode {
    int32_t value;
    uint32_t code;
    int32_t length;
};

// The canonical codes of a row (16 counts of the lengths 1-16, then the leaves), in leaf order:
// increasing lengths, consecutive values within one length, from all zeros.
std::vector<RawCode> RawCanonicalCodes(std::span<uint8_t const> row);

// Bits of a difference in the n-bit sign form (n = bit length of |d|): d itself, or d + 2^n - 1.
int32_t RawDifferenceLength(int32_t d);
uint32_t RawDifferenceBits(int32_t d, int32_t n);

// Nikon NEF strips.
extern uint8_t const kNefTables[6][32];
struct NefEncodeOptions {
    int32_t table = 1;                // 0 to 3
    int32_t splitLine = 2147483647;   // from this line on: table 4 for 0, 5 for 2, the same else
    int32_t vpred[4] = {0, 0, 0, 0};  // as the decode data's initial predictors
};
struct NefStream {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> sums;  // what the decoder must reconstruct, before clamping and shifting
};
// samples: width x height values, line after line. Before the split line the sums equal the
// samples; from it on they are what the quantising table gives.
NefStream NefEncode(std::vector<int32_t> const& samples, int32_t width, int32_t height,
                    NefEncodeOptions const& options);

// Canon CRW data.
extern uint8_t const kCrwFirstTables[3][29];
extern uint8_t const kCrwSecondTables[3][180];
// The block stream of 10-bit values in decoding order (a multiple of 64 of them), the
// predictors restarting at 512 whenever the count of values so far is a multiple of width.
std::vector<uint8_t> CrwEncodeBlocks(std::vector<uint16_t> const& values, int32_t width, uint32_t table);
struct CrwFile {
    std::vector<uint8_t> bytes;          // low-bit area (when asked), then the block stream
    std::array<uint8_t, 12> record{};    // table index, 0, data offset 0; host byte order
};
// samples: width x height (width a multiple of 8, height of 8); 12-bit with low bits, else
// 10-bit.
CrwFile CrwEncode(std::vector<uint16_t> const& samples, int32_t width, int32_t height, uint32_t table, bool bLowBits);

// Sony ARW data: image of width x lines samples (lines a multiple of 16), coded column by column
// from the right, even lines then odd lines, as running 16-bit differences; zero bytes follow.
std::vector<uint8_t> ArwEncode(std::vector<uint16_t> const& image, int32_t width, int32_t lines);
// The Sony codes in order: length and difference bits, the code of fifteen zeros first (g 0).
struct ArwCode {
    uint32_t code;
    int32_t length;
    int32_t g;
};
std::vector<ArwCode> ArwCodes();

// A read-only memory storage that records the byte counts its reads ask for.
class RawCountingStorage : public KroZStorageMemBrowse {
public:
    explicit RawCountingStorage(std::vector<uint8_t> const& bytes)
        : KroZStorageMemBrowse(bytes.data(), static_cast<uint32_t>(bytes.size()))
    {
    }
    int16_t Read(void* pDst, int32_t& count) override
    {
        m_ReadSizes.push_back(count);
        return KroZStorageMemBrowse::Read(pDst, count);
    }
    std::vector<int32_t> m_ReadSizes;
};

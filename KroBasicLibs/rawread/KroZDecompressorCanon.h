#pragma once
// Decodes the compressed raw data of Canon CRW files into 16-bit samples, one line per call.
//
// The data are an optional area of low bits (two per sample, four samples per byte) followed by
// a Huffman-coded stream in which every 0xFF byte is followed by a stuffed byte. The stream is a
// run of 64-sample blocks, each a first difference (first tree) and run/length-coded further
// differences (second tree), in the manner of JPEG AC coefficients. Differences accumulate into
// an even and an odd predictor, both 512 at every line start. Without low bits the 10-bit
// results are scaled by 4; with them the two low bits complete 12-bit samples.
//
// One holder thread uses a decompressor at a time; it takes no lock.

#include <cstdint>
#include <span>

#include "KroZBuffer.h"
#include "KroZCiffCameraInfo.h"
#include "KroZObjContainer.h"
#include "RawHuffmanCode.h"

class KroZProgress;
class KroZStorage;

class KroZDecompressorCanon : public KroZObjContents {
public:
    static constexpr int32_t kTreeRows = 3;
    static constexpr int32_t kFirstTreeBytes = 29;
    static constexpr int32_t kSecondTreeBytes = 180;
    static constexpr int32_t kFirstPoolNodes = 32;
    static constexpr int32_t kSecondPoolNodes = 512;
    static constexpr int32_t kBlockSamples = 64;
    static constexpr int32_t kBandLines = 8;
    static constexpr int32_t kRecordBytes = 12;
    static constexpr int32_t kLowBitProbeBytes = 16384;
    static constexpr int32_t kLineStartBase = 512;

    using CanonDecodeDecoderItem = RawHuffmanCode::TreeNode;

    class CanonDecodeDecoder {
    public:
        // Rows of the code tables: counts of the code lengths 1-16, then the leaves in code
        // order. A first-tree leaf FF means no first difference; a second-tree leaf holds a run
        // of positions to skip in its high nibble and the number of difference bits in its low
        // nibble, 00 ends the block and FF skips one position.
        static uint8_t const first_tree[kTreeRows][kFirstTreeBytes];
        static uint8_t const second_tree[kTreeRows][kSecondTreeBytes];

        CanonDecodeDecoder();
        CanonDecodeDecoder(CanonDecodeDecoder const&) = delete;
        CanonDecodeDecoder& operator=(CanonDecodeDecoder const&) = delete;

        // Both trees for a table index (above 2, read unsigned: row 2). False when a pool runs
        // out.
        bool MakeDecoder(unsigned int table);
        // Builds the subtree at node (the free node of the pool being built) at the given level;
        // places past the row's leaves become leaves of value 0 (end of block).
        bool Make(std::span<uint8_t const> table, CanonDecodeDecoderItem* node, int32_t level);
        CanonDecodeDecoderItem* Root(int32_t tree) { return tree == 0 ? &m_FirstPool[0] : &m_SecondPool[0]; }

        int32_t m_nLeafCount;
        CanonDecodeDecoderItem* m_pFree;
        CanonDecodeDecoderItem m_FirstPool[kFirstPoolNodes];
        CanonDecodeDecoderItem m_SecondPool[kSecondPoolNodes];

    private:
        CanonDecodeDecoderItem* m_pPoolEnd;  // end of the pool being built
    };

    using _CanonHuffmanTableItem = RawHuffmanCode::LookupEntry;

    KroZDecompressorCanon();
    KroZDecompressorCanon(KroZDecompressorCanon const&) = delete;
    KroZDecompressorCanon& operator=(KroZDecompressorCanon const&) = delete;
    ~KroZDecompressorCanon() override;

    // The storage's marker must stand at the start of the low-bit area. pRecord holds three
    // 32-bit words in host order: table index, unused, offset of the compressed data from the
    // marker. -1 for a null storage (nothing changes), a record shorter than 12 bytes or a data
    // position beyond 2^31 - 1 (left closed); -10003 when memory is short.
    virtual int16_t Open(KroZStorage* pStorage, unsigned char const* pRecord, int32_t recordBytes,
                         KroZProgress* pProgress);
    // The next line of width samples into pDst; the height counts only at the first call, which
    // also fixes the width. -1 when not open, for a null line, a width below 1, a negative first
    // height, a width other than the first call's, or positions beyond 2^31 - 1; -10003 when
    // memory is short.
    virtual int16_t Read(unsigned short* pDst, int32_t width, int32_t height);
    virtual int16_t Close();

    // 1 when the data carry low bits, else 0; decided by the camera model identifier where it
    // is known, else by looking for 0xFF followed by a non-zero byte in the first 16,384 bytes.
    int16_t checkLoBit();
    // Decodes blocks of 64 samples into the band.
    void decompress(unsigned short* pBand, int32_t blocks, int32_t width);
    // Fills lookup table 0 or 1 from the tree at root: 1, 0 when the root has no branch 0, or
    // -10003 when the table cannot be allocated.
    int32_t InitHaffmanTable(int32_t table, CanonDecodeDecoderItem* node);
    void SetHaffmanTable(int32_t table, CanonDecodeDecoderItem* node, unsigned short code, unsigned short length);

    KroZStorage* m_pStorage;
    int32_t m_nBasePos;
    int32_t m_nDataPos;
    uint8_t m_bLowBits;
    CanonDecodeDecoder* m_pDecoder;
    int32_t m_nCarry;
    int32_t m_nSampleCount;
    int32_t m_nBase[2];
    uint32_t m_nBitBuffer;
    int32_t m_nBitCount;
    unsigned short* m_pBand;
    int32_t m_nLine;
    KroZBuffer<_CanonHuffmanTableItem> m_HuffmanTable[2];
    _KROCIFF_CAMERA_INFO m_CameraInfo;
    KroZBuffer<unsigned char> m_ReadBuffer;
    int32_t m_nReadPos;
    int32_t m_nReadSize;
    KroZProgress* m_pProgress;

private:
    // First call of Read: band, low-bit decision, seek to the compressed data.
    int16_t StartImage(int32_t width, int32_t height);
    // Completes the band that starts at the current line with its low bits, when they can be
    // read in full; the storage's marker is put back.
    int16_t AddLowBits(int32_t width);
    void FreeBand();
    uint8_t FetchByte();
    void FillBits();
    void ConsumeBits(int32_t n);
    uint32_t TakeBits(int32_t n);
    int32_t NextLeaf(int32_t tree);

    int32_t m_nBandWidth;  // width the band was made for; 0 before the first Read
    bool m_bOpen;          // a successful Open and no Close since
};

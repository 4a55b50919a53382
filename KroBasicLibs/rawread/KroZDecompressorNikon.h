#pragma once
// Decodes the Huffman-compressed raw strips of Nikon NEF files into 16-bit samples, one line per
// call.
//
// The strip is a plain MSB-first bit stream: per sample a code giving the length of a
// difference, then the difference bits. A sample is predicted from the sample two columns to
// its left; the first two of a line from the first two of the line two lines above. From the
// split line on, lossy files switch to a second table whose leaves also carry a shift.
//
// One holder thread uses a decompressor at a time; it takes no lock.

#include <cstdint>
#include <span>

#include "KroZBuffer.h"
#include "KroZObjContainer.h"
#include "RawHuffmanCode.h"

class KroZStorage;
class KroZTiffExifNikonDecodeData;

class KroZDecompressorNikon : public KroZObjContents {
public:
    static constexpr int32_t kNoSplitLine = 2147483647;
    static constexpr int32_t kTreeCount = 6;
    static constexpr int32_t kTreeBytes = 32;
    static constexpr int32_t kPoolNodes = 32;

    using NikonDecodeDecoderItem = RawHuffmanCode::TreeNode;

    class NikonDecodeDecoder {
    public:
        NikonDecodeDecoder();
        NikonDecodeDecoder(NikonDecodeDecoder const&) = delete;
        NikonDecodeDecoder& operator=(NikonDecodeDecoder const&) = delete;

        // Builds the subtree at node (the pool's free node) from a row of nikon_tree; call it on
        // the root with level 0. False when the pool runs out.
        bool Make(std::span<uint8_t const> table, NikonDecodeDecoderItem* node, int32_t level);
        NikonDecodeDecoderItem* Root() { return &m_Pool[0]; }

        int32_t m_nLeafCount;
        NikonDecodeDecoderItem* m_pFree;
        NikonDecodeDecoderItem m_Pool[kPoolNodes];
    };

    using _NikonHuffmanTableItem = RawHuffmanCode::LookupEntry;

    // Six code tables: counts of the code lengths 1-16, then the leaves in code order. Rows 4
    // and 5 serve lossy 12- and 14-bit data from the split line on; their leaves hold the
    // difference length in the low nibble and a shift in the high nibble.
    static uint8_t const nikon_tree[kTreeCount][kTreeBytes];
    static int32_t const nMSBMask[24];  // sign bit of an n-bit difference
    static int32_t const nNegData[18];  // 2^n - 1

    KroZDecompressorNikon();
    KroZDecompressorNikon(KroZDecompressorNikon const&) = delete;
    KroZDecompressorNikon& operator=(KroZDecompressorNikon const&) = delete;
    ~KroZDecompressorNikon() override;

    // The storage's marker must stand at the first compressed byte. pData may be null; it must
    // stay alive and unchanged until Close. Table index 0 to 5. -1 for a null storage or an index
    // outside 0-5 (nothing changes), -10003 when memory is short (left closed); every per-image
    // field starts afresh, so a closed decompressor may be opened again.
    virtual int16_t Open(KroZStorage* pStorage, KroZTiffExifNikonDecodeData* pData, int32_t table);
    // Decodes the next line of count samples into pDst. -1 when not open or pDst is null with a
    // positive count (nothing changes); -10003 when the split table cannot be built (closed).
    virtual int16_t Read(unsigned short* pDst, int32_t count);
    virtual int16_t Close();

    // Fills the lookup table from the tree at root: 1, or 0 when the root has no branch 0 (the
    // table is left cleared), or -10003 when the table cannot be allocated.
    int32_t InitHaffmanTable(NikonDecodeDecoderItem* node);
    void SetHaffmanTable(NikonDecodeDecoderItem* node, unsigned short code, unsigned short length);

    KroZStorage* m_pStorage;
    NikonDecodeDecoder* m_pDecoder;
    KroZBuffer<unsigned short>* m_pCurve;
    KroZBuffer<_NikonHuffmanTableItem> m_HuffmanTable;
    KroZBuffer<unsigned char> m_ReadBuffer;
    int32_t m_nReadPos;
    int32_t m_nReadSize;
    uint32_t m_nBitBuffer;
    int32_t m_nBitCount;
    int32_t m_nVPred[2][2];
    int32_t m_nHPred[2];
    int32_t m_nLine;
    int32_t m_nShift;
    int32_t m_nSplitLine;
    int32_t m_nSplitTree;

private:
    // A fresh tree from a row of nikon_tree in m_pDecoder and its lookup table; -10003 when
    // memory is short.
    int16_t BuildTable(int32_t table);
    void FreeDecoder();
    uint8_t FetchByte();
    // Drops n bits (0 to 16) and tops the buffer up to more than 24 bits.
    void ConsumeBits(int32_t n);
    uint32_t TakeBits(int32_t n);
    int32_t Difference(int32_t leaf, bool bSplit);
    unsigned short Output(int32_t sum) const;
};

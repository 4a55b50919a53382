#pragma once
// Adaptive Huffman coding (FGK) of byte streams, and the container sessions that carry them.
//
// No code table is stored: coder and decoder start from the same two-symbol tree (end of stream,
// escape) and change it identically after every symbol, halving all counts every rescale period.
// A byte value not yet seen is sent as the escape code and the literal byte.
//
// One object codes one stream at a time and takes no lock; the static entry points make their
// own object, so they are reentrant.

#include <cstdint>

#include "ByteReader.h"
#include "KroZBuffer.h"
#include "KroZStorageTools.h"

class KroZStorage;

class KroZHuffman {
public:
    static constexpr int32_t kEndOfStream = 256;
    static constexpr int32_t kEscape = 257;
    static constexpr int32_t kSymbolNum = 258;
    static constexpr int32_t kNodeNum = 2 * kSymbolNum - 1;
    // Container session methods.
    static constexpr uint8_t kMethodStored = 0;
    static constexpr uint8_t kMethodCompressed = 1;
    static constexpr uint32_t kAnySubType = 0xFFFFFFFFu;

    struct _NODE {
        uint32_t weight;
        int32_t parent;       // -1 for the root
        uint8_t childIsLeaf;
        int32_t child;        // a leaf's symbol, or an internal node's first (odd) child
    };

    KroZHuffman();
    KroZHuffman(KroZHuffman const&) = delete;
    KroZHuffman& operator=(KroZHuffman const&) = delete;
    // Gives read-ahead that was not used back to the source.
    virtual ~KroZHuffman();

    void SetSrcStorage(KroZStorage* source);
    void SetDstStorage(KroZStorage* destination);

    void InitializeTree();
    void AddNewNode(int symbol);
    void SwapNodes(int i, int j);
    void UpdateTree(int symbol);
    void RebuildTree();

    // The last one-byte write's status (0 when none was made); a short write is -1.
    int16_t EncodeSymbol(int symbol);
    // 0 with the symbol (0-256) stored; -1 when the source runs out or the stream is corrupt
    // (an escape of a byte already in the tree, or no room left in the node table).
    int16_t DecodeSymbol(int* pSymbol);
    // Appends a code of 0 to 32 bits, most significant first; whole bytes go out while more
    // than 8 bits are pending.
    int16_t OutputBits(unsigned int code, int bitCount);
    int16_t FlushBuffer();
    // Also writes the last partial byte, filled up with zero bits.
    int16_t FlushBufferAll();

    // Codes source->GetLength() bytes from the source's marker, then the end of stream. -1 for a
    // period of 0 without a table, for a missing destination and for a short source; a failed
    // output write is returned as it is.
    int16_t Encode(KroZStorage& source, KroZStorage* destination, int rescalePeriod,
                   KroZBuffer<int> const* frequencyTable);
    // Decodes up to the end-of-stream code; the source's marker is left after the byte holding
    // its last bit. -1 as Encode, and when the stream ends early or is corrupt.
    int16_t Decode(KroZStorage& source, KroZStorage* destination, int rescalePeriod,
                   KroZBuffer<int> const* frequencyTable);
    // Counts the byte values from the marker to the end into 256 entries.
    static int16_t MakeFrequencyTable(KroZStorage& storage, KroZBuffer<int>* table);

    // One container session (optionally behind a file header) at the destination's marker:
    // compressed when forced or when that is shorter, stored otherwise.
    static int16_t CompressAdaptiveHuffman(KroZStorage* source, KroZStorage* destination,
                                           unsigned char forceCompression, int rescalePeriod,
                                           unsigned int type, unsigned int subType,
                                           unsigned char withFileHeader);
    // Decodes the first session of the type (and sub-type, or any with kAnySubType) into the
    // destination. On failure the source's marker is put back.
    static int16_t UncompressHuffman(KroZStorage* source, KroZStorage* destination, unsigned int type,
                                     unsigned int subType, unsigned char* byteOrder,
                                     unsigned int* foundSubType, unsigned char hasFileHeader);

    int32_t GetNodeCount() const { return m_nNextFree; }
    _NODE const& GetNode(int index) const { return m_Nodes[index]; }
    int32_t GetLeaf(int symbol) const { return m_Leaf[symbol]; }

private:
    // A fresh tree between the two storages; false (nothing set) for a missing destination, or for
    // a rescale period of 0 without a table.
    bool StartSession(KroZStorage& source, KroZStorage* destination, int rescalePeriod,
                      KroZBuffer<int> const* frequencyTable);
    void GiveBackReadAhead();
    void AttachReader(KroZStorage* source);
    int16_t TakeByte(uint8_t* pByte);
    int16_t TakeBit(int* pBit);
    int16_t WriteTopByte();
    void CountSymbol(int symbol, int rescalePeriod, int* pCounter);

    _NODE m_Nodes[kNodeNum];
    int32_t m_Leaf[kSymbolNum];
    int32_t m_nNextFree;

    KroZStorage* m_pDst;       // not owned
    uint64_t m_nBits;          // pending bits, left-aligned, room for a 32-bit code on top of 8
    int32_t m_nBitCount;
    int16_t m_nLastWrite;      // status of the last one-byte write
    KroZStorageReader m_Reader;  // refills the read-ahead
    ByteReader m_Input;          // the read-ahead not yet taken; its end is the buffer's end
};

#pragma once
// Decodes the Huffman-coded raw data of Sony ARW files whose samples run down the columns as
// running differences, and hands the image out line by line.
//
// Because the data run down the columns, the whole image is decoded in one pass at the first
// line request and kept until Close. Any thread may ask for lines: the object's own lock (its
// KroZSemaphoreX base) makes the first caller decode while the others wait; afterwards requests
// read the published image without locking. The 65,536-entry lookup table is built once per
// process and shared by every instance.

#include <atomic>
#include <cstdint>

#include "KroZBuffer.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"
#include "KroZSize.h"
#include "KroZStorageTools.h"

class KroZProgress;
class KroZStorage;

class KroZDecompressorSonyARW : public KroZObjContents, public KroZSemaphoreX {
public:
    static constexpr int32_t kTableEntries = 65536;
    static constexpr int32_t kLineRounding = 16;
    // Every code with its difference takes at least this many bits.
    static constexpr int32_t kMinBitsPerSample = 3;
    // CreateReadBuffer's status when the image cannot be had.
    static constexpr int16_t kNoImage = -3;

    // Per entry: the difference in the upper 11 bits (arithmetic) and the difference bit count g
    // in the low 5 bits.
    class KroZDCSonyARWHuffmanTable : public KroZBuffer<short>, public KroZObjContents {};
    // width x lines samples, line after line.
    class KroZDCSonyARWBuffer : public KroZBuffer<unsigned short>, public KroZObjContents {};
    // Reads the storage from its marker at creation; gives the marker back at its position when
    // it goes away.
    class KroZDCSonyARWReader : public KroZStorageReader, public KroZObjContents {
    public:
        explicit KroZDCSonyARWReader(KroZStorage* pStorage) : KroZStorageReader(pStorage) {}
        // The next byte; 0, or the refill's failure when no byte is left.
        int16_t NextByte(uint8_t* pByte);
    };

    // Bits taken in all (code and difference) by an entry with 0 to 8 difference bits.
    static int32_t const nSkipBit[9];
    // The shared table; filled by the first successful Open in the process and held until the
    // process ends. The holder is never destroyed, so no exit-time destructor frees the table
    // after the allocator it came from has gone.
    static KroZObjContainer<KroZDCSonyARWHuffmanTable>& m_spHuffmanTable;

    KroZDecompressorSonyARW();
    KroZDecompressorSonyARW(KroZDecompressorSonyARW const&) = delete;
    KroZDecompressorSonyARW& operator=(KroZDecompressorSonyARW const&) = delete;
    ~KroZDecompressorSonyARW() override;

    // Moves the storage's marker to the data offset. -1 when already open, for a null storage,
    // a width or height below 1, a height that cannot be rounded up to 16 lines or a negative
    // offset; -3 when the samples would need more bits than the storage holds after the offset
    // (nothing allocated); the seek's status; -10003 when the shared table cannot be built.
    virtual int16_t Open(KroZStorage* pStorage, KroZSize size, int32_t offset, KroZProgress* pProgress);
    // The address of the line's width samples, valid until Close; null after an error, when not
    // open or out of range. The first call decodes the image.
    virtual unsigned short* GetLineDatePtr(int32_t line);
    // 0, or -1 when not open.
    virtual int16_t Close();
    // Decodes the whole image: 0, 1 when cancelled, -3 when the image cannot be allocated.
    virtual int16_t CreateReadBuffer();

    // A bit-serial decoder of one difference, and a whole-image decoding on it, line by line
    // with running sums for the even and the odd columns. Nothing else calls them.
    int32_t DecodeData();
    int16_t CreateReadBufferTest();

    KroZStorage* m_pStorage;
    int32_t m_nWidth;
    int32_t m_nLines;
    uint32_t m_nBitBuffer;  // guarded by the object's lock while the image is decoded
    int32_t m_nBitCount;
    uint8_t m_bOpen;
    std::atomic<uint8_t> m_bError;  // published with release, read with acquire
    KroZObjContainer<KroZDCSonyARWBuffer> m_spImage;
    KroZObjContainer<KroZDCSonyARWReader> m_spReader;
    short const* m_pTable;
    KroZProgress* m_pProgress;

private:
    // Tops the bits up to more than 24 when 15 or fewer are held; sets the error flag when the
    // storage runs out with 15 or fewer held.
    void FillBits();
    void ConsumeBits(int32_t n);
    // n bits (1 to 17); zeros, with nothing consumed, once the error flag is set.
    uint32_t TakeBits(int32_t n);
    int32_t DecodeTableDifference();
    // A fresh image buffer and reader; false when either cannot be had.
    bool StartDecoding(KroZDCSonyARWBuffer** ppImage);
    // Gives the storage its marker back and drops the reader; installs the image on success.
    int16_t FinishDecoding(KroZDCSonyARWBuffer* pImage, int16_t result);
    bool Failed() const { return m_bError.load(std::memory_order_acquire) != 0; }

    // The decoded image's samples, published once m_spImage holds them.
    std::atomic<unsigned short*> m_pImageData;
};

#pragma once
// The engine's password-keyed scrambler, and a scrambled-storage format around it.
//
// This is obfuscation, not encryption: it keeps casual eyes off bundled data files and makes
// keyed permutation tables. The key is a fold of the password; anyone with the code and the
// password's check value can recover data, and the format has no integrity protection.
//
// A password folds into a 64-bit key. The key drives, for every position of a block, a byte
// operation with a partner position (swap, swap and complement, or exclusive-or); each operation
// undoes itself, so running the positions backwards unscrambles. The scrambled storage is a
// 256-byte header (with a 16-bit check value of the password), an optional scrambled data block,
// optional scrambled TIFF/EXIF metadata, then the body scrambled in 4 MiB chunks.
//
// No lock beyond the password string's own: an object belongs to one thread for one call.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZString.h"

class KroZStorage;
class KroZTiffExif;

// The header of a scrambled storage; integers in the processor's byte order.
struct _KROZSCRAMBLE_STORAGE_HEADER {
    char magic[4];        // "KRO "
    char text[20];        // "Scramble file format"
    char dot;             // '.'
    uint8_t eofMark;      // 0x1A
    uint8_t zero[38];
    uint32_t reserved;    // 0
    uint32_t content;     // 1: scrambled content
    uint32_t headerSize;  // 256
    uint16_t check;       // low 16 bits of the password's CRC-32
    uint16_t zero2;
    uint32_t dataBytes;   // the scrambled data block
    uint32_t metaBytes;   // the scrambled TIFF/EXIF block
    uint8_t reserved2[168];
};
static_assert(sizeof(_KROZSCRAMBLE_STORAGE_HEADER) == 256, "scrambled storage header layout");

// How the scrambled storage reaches the TIFF/EXIF container, which lives in another part of the
// engine: it registers these operations when it starts. Until then metadata cannot be written or
// read back (-10006), and a source is taken as having none.
struct KroZScrambleTiffExifHooks {
    KroZTiffExif* (*pCreate)();
    void (*pDestroy)(KroZTiffExif* exif);
    int16_t (*pRead)(KroZTiffExif* exif, KroZStorage* storage);   // from the storage's start
    int16_t (*pWrite)(KroZTiffExif* exif, KroZStorage* storage);  // at the storage's marker
    void (*pAssign)(KroZTiffExif* target, KroZTiffExif const* source);
};

class KroZScramble {
public:
    struct _SCRAMBLE_TBL {
        int32_t partner;
        uint32_t operation;  // 0 swap, 1 swap and complement, 2 exclusive-or with the partner
    };
    enum _FILEFORMAT : int32_t {
        FILEFORMAT_UNKNOWN = 0,
        FILEFORMAT_TIFF = 1,  // the source's own TIFF/EXIF metadata is carried along
    };
    static constexpr int32_t kHeaderBytes = 256;
    static constexpr int32_t kChunkBytes = 4 * 1024 * 1024;

    KroZScramble() = default;

    // Derives the key from the text (null: key 0, empty password). Always 0.
    int16_t SetPassword(char const* text);
    // Low 16 bits of the password's CRC-32; 0 for an empty password.
    uint16_t CalcCRC16() const;
    uint64_t GetKey() const { return m_nKey; }

    // A permutation of 0 .. count - 1 that depends only on the key and the count.
    int16_t MakeUpScrambleTbl(int* table, int count);
    // Scrambles (bScramble) or unscrambles length bytes in place, block by block. Data scrambled
    // in one call must be unscrambled in one call of the same length.
    int16_t Scramble(void* buffer, int length, unsigned char bScramble);
    // The same over the whole length as one block, with the key given.
    static int16_t Scramble(void* buffer, int length, unsigned long long key, unsigned char bScramble);
    // Partner and operation of position in a block of length bytes under the key.
    static void MakeScramble(_SCRAMBLE_TBL* entry, int length, unsigned long long key, int position);

    // Checks a scrambled storage's header against the password and takes in its two blocks
    // (each out-pointer may be null). The marker is left at the body. -1 for a wrong password,
    // content that is not scrambled, or blocks the storage does not hold.
    int16_t CanScrambleStorageDecode(KroZStorage* storage, KroZBuffer<unsigned char>* data,
                                     _KROZSCRAMBLE_STORAGE_HEADER* header, KroZTiffExif* exif);
    int16_t CanScrambleFileDecode(void const* path, KroZBuffer<unsigned char>* data,
                                  _KROZSCRAMBLE_STORAGE_HEADER* header, KroZTiffExif* exif);
    // bScramble: writes the scrambled storage of the source's bytes; otherwise reads one and
    // writes the unscrambled body. Stops at the first failure. Metadata (exif, or a TIFF
    // source's own) without registered TIFF/EXIF hooks answers KROZ_ERR_NOT_OFFERED.
    int16_t ScrambleStorage(KroZStorage* source, KroZStorage* destination, unsigned char bScramble,
                            KroZBuffer<unsigned char>* data, KroZTiffExif* exif, _FILEFORMAT kind);
    // ScrambleStorage between two files named by C-text paths. A destination that is the source
    // itself is refused (-10001) before anything is opened.
    int16_t ScrambleFileFile(void const* sourcePath, void const* destinationPath, unsigned char bScramble,
                             KroZBuffer<unsigned char>* data, KroZTiffExif* exif, _FILEFORMAT kind);

    // Registers the TIFF/EXIF operations (null unregisters); returns the previous ones.
    static KroZScrambleTiffExifHooks const* SetTiffExifHooks(KroZScrambleTiffExifHooks const* hooks);

private:
    int16_t WriteScrambled(KroZStorage* source, KroZStorage* destination, KroZBuffer<unsigned char>* data,
                           KroZTiffExif* exif, _FILEFORMAT kind, KroZBuffer<uint8_t>& work);
    int16_t ReadScrambled(KroZStorage* source, KroZStorage* destination, KroZBuffer<unsigned char>* data,
                          KroZTiffExif* exif, KroZBuffer<uint8_t>& work);

    uint64_t m_nKey = 0;
    KroZString m_Password;
};

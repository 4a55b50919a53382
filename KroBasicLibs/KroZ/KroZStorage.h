#pragma once
// The byte-stream storage behind every reader and writer of the engine.
//
// A storage is a random-access sequence of bytes with a current position (the marker) and a
// length. Kinds add the backing store (memory, files, filters, caches); the base supplies the
// portable little-endian encoding of typed values and whole-storage copying on top of the
// virtual byte operations.
//
// A storage takes no lock in its operations: one thread uses it at a time, or its holders
// serialise access (normally through a KroZObjContainer<KroZStorage>).

#include <cstdint>

#include "KroZObjContainer.h"
#include "KroZRect.h"

class KroZCacheManKey;
class KroZFileReadAnalizer;
class KroZFileSpecify4html;
class KroZString;

// Storage statuses besides the shared ones of KroZStatus.h.
enum : int16_t {
    KROZ_STORAGE_COPY_REFUSED = 1,           // CopyFrom: attributes forbid it, or no buffer
    KROZ_ERR_FILTER_NO_STORAGE = -10004,     // filter storage without a wrapped storage
    KROZ_ERR_NOT_OFFERED = -10006,           // operation not offered by this kind
    KROZ_ERR_STORAGE_WRITE_BEYOND = -10601,  // write beyond a fixed block
    KROZ_ERR_STORAGE_READ_BEYOND = -10602,   // read beyond a fixed block
    KROZ_ERR_STORAGE_LENGTH = -10603,        // length cannot be set
    KROZ_ERR_STORAGE_POSITION = -10604,      // position cannot be set
    KROZ_ERR_STORAGE_END = -10605,           // marker at or past the end, end of file
    KROZ_ERR_STORAGE_DISK_FULL = -10606,
};

class KroZStorage : public KroZObjContents {
public:
    // Origin of SetMarker. Other values are accepted and each kind says what they do.
    enum EStorageFrom : int32_t {
        EStorageFrom_Begin = 1,
        EStorageFrom_End = 2,
        EStorageFrom_Current = 3,
    };

    // Kind codes answered by GetType.
    enum EStorageType : int32_t {
        kTypeStorage = 0,  // the base and KroZMemoryStorage
        kTypeCache = 1,    // KroZStorageCache and KroZStorageStrIO
        kTypeFile = 3,
        kTypeFilter = 5,
        kTypeMemBrowse = 6,
        kTypeMemory = 7,
        kTypeMemoryWrite = 8,
        kTypeWriteBack = 9,
        kTypeYFile = 20,
        kTypeYFile2 = 21,
    };

    // Attribute bits answered by GetAttribute; only CopyFrom and canCopy test them.
    enum EStorageAttribute : int32_t {
        kAttrReadable = 0x01,
        kAttrWritable = 0x02,
        kAttrCopyBoth = 0x20,       // may take part in a copy at all
        kAttrCopyDestination = 0x40,  // may be resized and filled by a whole copy
        kAttrCopySource = 0x80,
        kAttrFile = 0x100,
        kAttrDefault = 0xE3,        // the base and the owning memory kinds
    };

    KroZStorage();
    ~KroZStorage() override;

    // Virtual operations, in slot order.
    virtual int32_t GetType() const;
    // Base and memory views: origin 2 counts back from the end (length - offset); the result is
    // clamped to [0, length] and the answer is always 0. Other kinds differ (see their headers).
    virtual int16_t SetMarker(int32_t offset, EStorageFrom from);
    virtual int32_t GetMarker() const;
    virtual int16_t SetMarker64(int64_t offset, EStorageFrom from);  // -1: no 64-bit positions
    virtual int64_t GetMarker64() const;                            // -1
    // Shrinking below the marker pulls the marker back to the new length.
    virtual int16_t SetLength(int32_t length);
    virtual int32_t GetLength() const;
    // count: bytes asked for on entry, bytes moved on return.
    virtual int16_t Write(void const* pSrc, int32_t& count);  // -10006 in the base
    virtual int16_t Read(void* pDst, int32_t& count);         // count 0, -10006 in the base
    virtual int16_t Flush();
    virtual int16_t AutoClose();
    // Makes this storage a copy of the whole source, in chunks (chunkBytes <= 0: one chunk).
    // Both markers are put back. 1 when the attributes refuse or no buffer can be had.
    virtual int16_t CopyFrom(KroZStorage const& source, int32_t chunkBytes);
    virtual int32_t GetAttribute() const;
    virtual int16_t GetItsFileLocation(KroZFileSpecify4html* pSpec) const;  // -1: not a file
    // The bytes from the marker on and their count; null (count 0) when not memory-backed.
    virtual uint8_t* GetDataPtr(int32_t* pRemainBytes);
    virtual int16_t GetCacheManKey(KroZCacheManKey* pKey) const;  // traced, -1 in the base
    // Read-pattern analysis hooks; only the asynchronous file storage offers them (-1 here).
    virtual int16_t SetFileReadPattern(int32_t pattern, int32_t backBytes, int32_t aheadBytes);
    virtual int16_t ResetAnalizeReadLocation();
    virtual int16_t GetAnalizeReadLocation(int32_t* pStart, int32_t* pEnd, int32_t* pNextStart,
                                           int32_t* pNextEnd) const;
    virtual int16_t SetFileReadAnalizer(KroZObjContainer<KroZFileReadAnalizer> analizer);
    virtual int16_t SetFileReadAnalize(uint8_t bAnalize);

    // 1 when the source may be the source of a CopyFrom (bits 0x01, 0x20 and 0x80), else 0.
    int32_t canCopy(KroZStorage const& source) const;
    // Moves count bytes (0: all that remain) from the source's marker to this marker; both
    // markers advance. -1, with nothing moved, when the source holds fewer than count bytes.
    int16_t WriteFrom(KroZStorage& source, int32_t count, int32_t chunkBytes);

    // Portable values: integers little-endian whatever the processor. A read that comes back
    // short reports -1 and leaves its target unchanged.
    int16_t Write_INT8S(int8_t value);
    int16_t Write_INT8U(uint8_t value);
    int16_t Write_INT16S(int16_t value);
    int16_t Write_INT16U(uint16_t value);
    int16_t Write_INT32S(int32_t value);
    int16_t Write_INT32U(uint32_t value);
    int16_t Write_Boolean(unsigned char value);  // the byte as given, not normalised
    // 2-byte exponent e, then a 48-bit field: bit 47 the sign, bits 0-46 the magnitude M, so the
    // value is (M / 10^14) x 2^e. Independent of the processor's floating-point format.
    int16_t Write_FLT64(double value);
    int16_t Write_CString(char const* text);  // 4-byte length, then the bytes, no terminator
    int16_t Write_Point(KroZPoint const& point);

    int16_t Read_INT8S(int8_t& value);
    int16_t Read_INT8U(uint8_t& value);
    int16_t Read_INT16S(int16_t& value);
    int16_t Read_INT16U(uint16_t& value);
    int16_t Read_INT32S(int32_t& value);
    int16_t Read_INT32U(uint32_t& value);
    int16_t Read_Boolean(unsigned char& value);
    int16_t Read_FLT64(double& value);
    // A negative stored length, or one beyond the bytes left, is refused with -1.
    int16_t Read_CString(KroZString& text);
    // The first coordinate is assigned as soon as it is read.
    int16_t Read_Point(KroZPoint& point);

protected:
    // Fields of the base rule; kinds that keep position and length elsewhere leave them alone.
    int32_t m_nMarker;
    int32_t m_nLength;

private:
    // Writes or reads exactly count bytes: a short transfer answers -1.
    int16_t WriteAll(void const* pSrc, int32_t count);
    int16_t ReadAll(void* pDst, int32_t count);
    // One integer of sizeof(T) bytes, least significant first.
    template <class T>
    int16_t WriteLittleEndian(T value);
    template <class T>
    int16_t ReadLittleEndian(T& value);
};

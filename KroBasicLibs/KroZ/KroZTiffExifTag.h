#pragma once
// One TIFF directory entry in memory: number, field type, count, the position of its value and,
// once loaded ("bound"), its values in host byte order. Tags are copied by value (deep copies);
// a tag has no lock and is used by one thread at a time.
//
// Invariant: a non-empty m_Value holds exactly m_nCount x GetFieldBytes(m_nType) bytes, and such
// a size always fits in a signed 32-bit count.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZTiffExifBasicFunctions.h"
#include "KroZTiffExifRational.h"
#include "KroZTiffExifSrational.h"
#include "KroZTiffExifTypeDefine.h"

class KroZString;

class KroZTiffExifTag : public KroZTiffExifBasicFunctions {
public:
    using _TAG_STRING_TBL = KroZTiffExifTypeDefine::_TAG_STRING_TBL;
    using _KROZTIFFEXIF_IFDENTRY = KroZTiffExifTypeDefine::_KROZTIFFEXIF_IFDENTRY;

    KroZTiffExifTag();
    KroZTiffExifTag(KroZTiffExifTag const& other);
    virtual ~KroZTiffExifTag();
    virtual KroZTiffExifTag& operator=(KroZTiffExifTag const& other);

    // Bytes of one value of the type; -1 for an invalid type (0 and above 13).
    static int32_t GetFieldBytes(int32_t type);

    // Typed getters: fill the caller's buffer with m_nCount elements. -1 when the tag is unbound,
    // its type is not accepted or the buffer cannot be allocated.
    int16_t GetBYTE(KroZBuffer<unsigned char>* pOut) const;
    int16_t GetASCII(KroZString* pOut) const;
    int16_t GetSHORT(KroZBuffer<unsigned short>* pOut) const;
    int16_t GetLONG(KroZBuffer<unsigned int>* pOut) const;  // LONG and IFD
    int16_t GetRATIONAL(KroZBuffer<KroZTiffExifRational>* pOut) const;
    int16_t GetSBYTE(KroZBuffer<signed char>* pOut) const;
    int16_t GetUNDEFINED(KroZBuffer<unsigned char>* pOut) const;
    int16_t GetSSHORT(KroZBuffer<short>* pOut) const;
    int16_t GetSLONG(KroZBuffer<int>* pOut) const;
    int16_t GetSRATIONAL(KroZBuffer<KroZTiffExifSrational>* pOut) const;
    int16_t GetFLOAT(KroZBuffer<float>* pOut) const;
    int16_t GetDOUBLE(KroZBuffer<double>* pOut) const;
    int16_t GetINT32U(KroZBuffer<unsigned int>* pOut) const;  // BYTE, SHORT, LONG, IFD widened
    int16_t GetFLT64(KroZBuffer<double>* pOut) const;         // integers and rationals widened

    // One element. -1 (output untouched) when unbound, the index is out of range, the type has
    // no single value (IFD, invalid) or, in the integer form, the value has no int form (a zero
    // denominator, a quotient or real beyond int).
    int16_t GetSingleValue(int* pOut, uint32_t index) const;
    int16_t GetSingleValue(double* pOut, uint32_t index) const;

    // Setters replace the value bytes and set number, type and count. A failed allocation (and a
    // count below 1 in the pointer forms) leaves the tag unbound with count 0, number and type as
    // they were, and answers -1; an empty source buffer answers -1 and changes nothing.
    int16_t SetBYTE(uint16_t tag, unsigned char const* pValues, int32_t count);
    int16_t SetBYTE(uint16_t tag, KroZBuffer<unsigned char> const& values);
    int16_t SetBYTE(uint16_t tag, unsigned char value);
    int16_t SetASCII(uint16_t tag, char const* text);
    int16_t SetASCII(uint16_t tag, KroZString const& text);
    int16_t SetSHORT(uint16_t tag, unsigned short const* pValues, int32_t count);
    int16_t SetSHORT(uint16_t tag, KroZBuffer<unsigned short> const& values);
    int16_t SetSHORT(uint16_t tag, unsigned short value);
    int16_t SetLONG(uint16_t tag, unsigned int const* pValues, int32_t count);
    int16_t SetLONG(uint16_t tag, KroZBuffer<unsigned int> const& values);
    int16_t SetLONG(uint16_t tag, unsigned int value);
    int16_t SetRATIONAL(uint16_t tag, KroZBuffer<KroZTiffExifRational> const& values);
    int16_t SetRATIONAL(uint16_t tag, uint32_t numerator, uint32_t denominator);
    int16_t SetUNDEFINED(uint16_t tag, unsigned char const* pValues, int32_t count);
    int16_t SetUNDEFINED(uint16_t tag, KroZBuffer<unsigned char> const& values);
    int16_t SetSSHORT(uint16_t tag, short const* pValues, int32_t count);
    int16_t SetSSHORT(uint16_t tag, KroZBuffer<short> const& values);
    int16_t SetSSHORT(uint16_t tag, short value);
    int16_t SetSRATIONAL(uint16_t tag, KroZBuffer<KroZTiffExifSrational> const& values);
    int16_t SetSRATIONAL(uint16_t tag, int32_t numerator, int32_t denominator);
    // The current local date and time as "YYYY:MM:DD HH:MM:SS"; the clock's failure is passed on.
    int16_t SetASCII_NowDateTime(uint16_t tag);

    // Loads m_nCount values from file bytes. -1 when already bound, the count is 0, the type is
    // invalid, the size does not fit or memory is short.
    int16_t BindMemory(void const* pSrc, uint8_t bBigEndian);
    // Decodes an entry found at the header-relative position; binds a value of at most 4 bytes.
    int16_t BindIFDEntry(_KROZTIFFEXIF_IFDENTRY const* pEntry, uint32_t entryPosition, uint8_t bBigEndian);
    // 1 with the value position and byte count when the value still has to be loaded; 0 when it
    // is bound, the count is 0 (both outputs 0) or it can never be bound (invalid type, size
    // beyond 32 bits: both outputs 0).
    int16_t IsNeedBindMemory(uint32_t* pPosition, uint32_t* pBytes) const;

    // The values in file byte order, padded to an even length with one zero byte; the length
    // alone with a null destination. -1 (nothing written, length 0) for an invalid type, a size
    // that does not fit, or a count without value bytes.
    int16_t MakeWriteImageMemory(void* pDst, int* pLength, uint8_t bBigEndian) const;
    // 1 when the padded length exceeds 4 bytes (the value goes out of line), else 0.
    int16_t IsNeedMakeWriteImageMemory(int* pLength) const;
    int16_t MakeWriteImageIFDEntry(_KROZTIFFEXIF_IFDENTRY* pEntry, int valueOffset, uint8_t bBigEndian) const;

    // One dump line; a null table means s_TagStringTbl. Always 0.
    int16_t FormatStr(KroZString* pOut, _TAG_STRING_TBL const* pTable) const;

    // Byte size of the values, 64-bit; 0 for an invalid type.
    uint64_t GetValueBytes() const;
    bool IsBound() const { return m_Value.GetCount() > 0; }

    static _TAG_STRING_TBL const s_TagStringTbl[];

    uint16_t m_nTag;
    int32_t m_nType;
    uint32_t m_nCount;
    uint32_t m_nValueOffset;
    int32_t m_nEntryIndex;
    KroZBuffer<unsigned char> m_Value;

private:
    template <class T>
    int16_t GetAs(KroZBuffer<T>* pOut, std::initializer_list<int32_t> accepted) const;
    template <class T>
    int16_t SetValues(uint16_t tag, int32_t type, T const* pValues, int64_t count);
    template <class T>
    int16_t SetFromBuffer(uint16_t tag, int32_t type, KroZBuffer<T> const& values);
    void Unbind();
    void CopyFrom(KroZTiffExifTag const& other);
};

#pragma once
// One TIFF image file directory in memory: tags in ascending tag-number order (ties keep their
// insertion order), read from and written to storages in the TIFF layout. Pointer tags (330,
// 34665, 34853, 40965) are plain offsets here; following them is the document's work. A
// directory has no lock and is used by one thread at a time.

#include <climits>
#include <cstdint>

#include "KroZBuffer.h"
#include "KroZList.h"
#include "KroZString.h"
#include "KroZTiffExifBasicFunctions.h"
#include "KroZTiffExifTag.h"
#include "KroZTiffExifTypeDefine.h"

class KroZStorage;

class KroZTiffExifIFD : public KroZTiffExifBasicFunctions {
public:
    KroZTiffExifIFD();
    KroZTiffExifIFD(KroZTiffExifIFD const& other);
    KroZTiffExifIFD& operator=(KroZTiffExifIFD const& other);
    virtual ~KroZTiffExifIFD();

    // Tag access by 0-based index; 0 on success, -1 for an index out of range.
    int16_t GetTag(KroZTiffExifTag* pTag, int index) const;
    int16_t SetTag(KroZTiffExifTag const& tag, int index);
    // The first tag with the number; either output may be null. -1 when there is none.
    int16_t SearchTag(KroZTiffExifTag* pTag, uint16_t number, int* pIndex) const;
    // position -2: in tag-number order after equal numbers; -1: at the end; 0..count: before that
    // index. Any other position, a full directory (65535 tags) or a failed copy: -1.
    int16_t InsertTag(KroZTiffExifTag const& tag, int position, int entryIndex);
    int16_t InsertIfNoneTag(KroZTiffExifTag const& tag);
    int16_t InsertOrReplaceTag(KroZTiffExifTag const& tag);
    int16_t DeleteTag(int index);
    // 1 (nothing changed) when the directory has no such tag.
    int16_t SearchAndDeleteTag(uint16_t number);
    int16_t DeleteTagAll();
    // The first value of the tag; -1 when absent or not convertible.
    int16_t SearchSingleValue(int* pOut, uint16_t number) const;
    int16_t SearchSingleValue(double* pOut, uint16_t number) const;
    // Whether this directory holds every tag of the source with all its value bytes: a copy made
    // while memory was short may keep a tag without its values.
    bool IsCompleteCopyOf(KroZTiffExifIFD const& source) const;
    // The count of tag 330 (SubIFDs), 0 without it.
    uint32_t GetChildIFDCount() const;
    // Rewrites tag 274 as one SHORT; 1 when the directory has none (nothing inserted).
    int16_t ReplaceOrientation(KroZTiffExifTypeDefine::_ORIENTATION orientation);
    int16_t InsertOrReplaceSoftware(char const* text);
    // Baseline values; a missing or unconvertible tag gives INT_MIN for sizes, counts and
    // offsets, -1 for codes, -1e10 for reals.
    int GetNewSubFileType() const;  // bit 0
    int GetImageWidth() const;
    int GetImageLength() const;
    int GetBitsPerSample() const;
    int GetCompression() const;
    int GetPhotometricInterpretation() const;
    int GetOrientation() const;
    int GetSamplesPerPixel() const;
    int GetRowsPerStrip() const;
    double GetXResolution() const;
    double GetYResolution() const;
    int GetResolutionUnit() const;
    int GetTileWidth() const;
    int GetTileLength() const;
    int GetJpegInterchangeFormat() const;
    int GetJpegInterchangeFormatLength() const;
    // Arrays: 0, or the search status / -1 for a missing tag, a refused type or no memory.
    int16_t GetStripOffsets(KroZBuffer<unsigned int>* pOut) const;
    int16_t GetStripByteCounts(KroZBuffer<unsigned int>* pOut) const;  // BYTE to LONG widened
    int16_t GetTileOffsets(KroZBuffer<unsigned int>* pOut) const;
    int16_t GetTileByteCounts(KroZBuffer<unsigned int>* pOut) const;  // BYTE to LONG widened
    int16_t GetReferenceBlackWhite(KroZBuffer<unsigned int>* pOut) const;
    int16_t GetMinSampleValue(KroZBuffer<unsigned short>* pOut) const;
    int16_t GetMaxSampleValue(KroZBuffer<unsigned short>* pOut) const;
    int16_t GetCFAPattern(KroZBuffer<unsigned char>* pOut) const;
    // ASCII tags only: Make and Model leave the string alone on failure, the others empty it.
    int16_t GetMake(KroZString* pOut) const;
    int16_t GetModel(KroZString* pOut) const;
    KroZString GetSoftware() const;
    KroZString GetDateTime() const;
    // Tag 33421 holds rows first.
    int16_t GetCFARepeatPatternDim(int* pColumns, int* pRows) const;
    // Any of the twelve top-left colour codes; -1 for another pattern or size.
    int GetCFATopLeftColor() const;
    // The code of a 2 x 2 pattern among the first `codes` codes (row order); -1 when absent.
    static int TopLeftColorOf2x2(unsigned char const* pPattern, int codes);
    // The four pattern bytes of a code 0 to 11, else null.
    static unsigned char const* TopLeftColorPattern(int code);
    // The status of reading an ASCII tag into *pOut.
    int16_t GetASCIITag(KroZString* pOut, uint16_t number) const;

    // Whether Read may load the tag's out-of-line value (no-bind list and size limit).
    int16_t IsNeedBindMemory(KroZTiffExifTag const& tag) const;

    // Reads one directory at the storage's position; the storage is left just after the entry
    // block. Positions are header-relative; values are checked against the storage before any
    // memory is sized for them.
    int16_t Read(KroZStorage* pStorage, uint8_t bBigEndian, int headerOffset, uint8_t bLenient, int extraOffset,
                 uint8_t bLoadValues, int entryLimit);
    int16_t Read64(KroZStorage* pStorage, uint8_t bBigEndian, int64_t headerOffset, uint8_t bLenient,
                   int64_t extraOffset, uint8_t bLoadValues, int entryLimit);

    // Bytes a Write takes: 6 + 12 per tag + the padded out-of-line values.
    int64_t CalcWriteBytes() const;
    // Places the directory at a header-relative position and gives every tag its value position.
    int16_t UpdateOffset(uint32_t position);
    // Writes the directory at the storage's position and records each value's storage position.
    int16_t Write(KroZStorage* pStorage, uint8_t bBigEndian, int headerOffset, uint8_t bLast, uint32_t bytesAfter);
    // The same into a byte buffer (pass -P as header offset for bytes placed at header-relative P).
    int16_t Write(KroZBuffer<unsigned char>* pOut, uint8_t bBigEndian, int headerOffset, uint8_t bLast,
                  uint32_t bytesAfter);
    // The furthest header-relative byte the directory accounts for. -2 for an empty, unplaced
    // directory; -1 for inconsistent strip or tile tables or a length beyond INT_MAX.
    virtual int16_t GetValidDataLangth(int* pLength) const;

    uint16_t m_nTagCount;
    KroZListTemplate<KroZTiffExifTag> m_TagList;
    uint32_t m_nIFDOffset;
    int32_t m_nHeaderOffset;
    KroZListTemplate<unsigned short> m_NoBindTagList;
    int32_t m_nMaxBindBytes;
    uint32_t m_nReadEntryCount;

private:
    KroZTiffExifTag const* FindTag(uint16_t number, int* pIndex) const;
    void CopyFrom(KroZTiffExifIFD const& other);
    int16_t ReadEntries(KroZStorage* pStorage, uint8_t bBigEndian, int64_t headerOffset, uint8_t bLenient,
                        int64_t extraOffset, uint8_t bLoadValues, int entryLimit, bool b64);
    int16_t LoadValues(KroZStorage* pStorage, uint8_t bBigEndian, int64_t valueBase, bool b64);
};

#pragma once
// multiLocalizedUnicodeType: record count n at 8, record size at 12 (records are read as 12 bytes
// whatever it says), then n records from 16: language code, country code (16-bit each), string
// length in bytes and string offset from the start of the tag (32-bit each). Strings are
// big-endian UTF-16.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementMultiUnicode : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr uint32_t kRecordsOffset = 16;
    static constexpr uint32_t kRecordBytes = 12;

    // Takes the block when it is longer than 15 bytes; without data it makes a zeroed 16-byte
    // 'mluc' body of its own.
    KroZcmsElementMultiUnicode(uint8_t* pData, uint32_t size);

    bool DumpTo(KroZString& text) const override;
    // Every record and every string lies inside the block.
    bool IsValidData() const override;

    uint32_t GetCount() const { return ReadU32(8); }
    uint32_t GetItemSize() const { return ReadU32(12); }
    uint16_t LanguageCodeOf(uint32_t index) const { return index < GetCount() ? ReadU16(Record(index)) : 0; }
    uint16_t CountryCodeOf(uint32_t index) const { return index < GetCount() ? ReadU16(Record(index) + 2) : 0; }
    uint32_t LengthOf(uint32_t index) const { return index < GetCount() ? ReadU32(Record(index) + 4) : 0; }
    // A new zero-terminated string in host order (length / 2 whole characters) that the caller
    // frees with delete[]; null out of range, for length 0 or when it lies past the block.
    uint16_t* StringOf(uint32_t index) const;
    // The string of the first record with that language (or country) code; its byte length goes
    // to pLength.
    uint16_t* GetStringFor(uint16_t language, unsigned* pLength = nullptr) const;
    uint16_t* GetStringForCountry(uint16_t country, unsigned* pLength = nullptr) const;

private:
    static uint64_t Record(uint32_t index) { return kRecordsOffset + uint64_t{kRecordBytes} * index; }
    uint32_t OffsetOf(uint32_t index) const { return index < GetCount() ? ReadU32(Record(index) + 8) : 0; }
    uint16_t* FirstWith(uint64_t codeOffset, uint16_t code, unsigned* pLength) const;
};

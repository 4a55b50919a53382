#pragma once
// The IPTC-IIM record carried in Photoshop image resources: a list of data sets, each a tag
// marker 0x1C, a record number, a data-set number, a big-endian length and the data. Lengths
// above 32767 use the extended form (bit 15 set, then the count of length bytes that follow).
//
// Only the bytes are kept; interpreting the data sets belongs to the metadata readers. A record
// is used by one thread at a time.

#include <cstdint>

#include "KroZContainer.h"

class ByteReader;

class KroZIptcElem : public KroZContainer {
public:
    static constexpr uint8_t kTagMarker = 0x1C;

    KroZIptcElem();
    KroZIptcElem(uint8_t record, uint8_t dataSet, void const* pData, int32_t length);

    KroZContainer* Dup() const override;
    ~KroZIptcElem() override;
    // The bytes WriteToMemory writes: 5, or 9 in the extended form, plus the data.
    int32_t TotalLength() const override;

    // Parses one data set within length bytes; the bytes covered, or 0 (nothing stored) when
    // the bytes are not a whole data set.
    int32_t ReadFromMemory(uint8_t const* p, int32_t length);
    // The same at the reader's cursor, which moves past the data set; -1 (reader and element
    // unchanged) when the bytes there are not a whole data set.
    int16_t Read(ByteReader& in);
    // -1 when size is below TotalLength.
    int16_t WriteToMemory(uint8_t* p, int32_t size) const;

    uint8_t m_nRecord;
    uint8_t m_nDataSet;
};

class KroZIptcRecord : public KroZContainerHolder {
public:
    KroZIptcRecord() = default;
    ~KroZIptcRecord() override = default;

    // A copy the caller owns; null when memory is short.
    KroZIptcRecord* Dup() const;

    int32_t TotalLength() const;
    // 0 when exactly TotalLength bytes were written, else -1.
    int16_t WriteToMemory(uint8_t* p, int32_t size) const;
    // Replaces the data sets with those parsed from p; -1 when not even the first parses.
    int16_t ReadFromMemory(uint8_t const* p, int32_t length);

    int32_t GetIPTCCount() const { return GetSize(); }
    // Null for an index out of range.
    KroZIptcElem* NthTag(int32_t index);
    KroZIptcElem const* NthTag(int32_t index) const;
};

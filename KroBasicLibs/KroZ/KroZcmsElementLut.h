#pragma once
// lut8Type and lut16Type: channel counts and grid size at 8-10, a 3 x 3 matrix of s15Fixed16
// numbers at 12, then the input tables, the colour lookup table (CLUT) and the output tables.
// The 8-bit form holds 256-entry byte tables from 48; the 16-bit form gives its entry counts at
// 48 and 50 and holds 16-bit values from 52.
//
// The dimensions come from the data: every table read checks its indices against them and its
// position against the block, and answers 0 when either fails.

#include "KroZcmsElement.h"
#include "KroZcmsValueS15Fixed16.h"

class KroZcmsProfile::KroZcmsElementLut : public KroZcmsProfile::KroZcmsElement {
public:
    bool DumpTo(KroZString& text) const override;
    // The input, CLUT and output tables as text; false (text empty) without data or when the
    // tables the counts describe do not lie inside the block.
    bool DumpDetail(KroZString& text) const override;

    virtual uint32_t InputChannel() const = 0;
    virtual uint32_t OutputChannel() const = 0;
    virtual uint32_t ClutNum() const = 0;
    // Matrix element (row, column), both 0 .. 2; 0.0 otherwise.
    virtual double e(uint32_t row, uint32_t column) const = 0;
    virtual uint32_t InputEntry() const = 0;
    virtual uint32_t OutputEntry() const = 0;
    virtual uint16_t InputTableOf(uint32_t channel, uint32_t entry) const = 0;
    // The CLUT value at grid indices (a, b, c) for output channel d, 16-bit scaled.
    virtual uint16_t CLUTof(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const = 0;
    virtual uint16_t OutputTableOf(uint32_t channel, uint32_t entry) const = 0;
    virtual uint32_t _InputChannel() const = 0;
    virtual uint32_t _OutputChannel() const = 0;
    virtual uint32_t _InputEntry() const = 0;
    virtual uint32_t _OutputEntry() const = 0;

    // e(0,0), e(1,0), e(2,0), e(0,1), ... e(2,2): the matrix column by column.
    void e_matrix(double matrix[9]) const;

    uint64_t _InputElemCount() const { return m_nInputElemCount; }
    // Saturates at UINT64_MAX when the grid described cannot exist.
    uint64_t _ClutElemCount() const { return m_nClutElemCount; }
    // The value index of a CLUT point: the input-table values, then d + o x (c + g x (b + a x g)).
    uint64_t _ClutPoint(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const;

protected:
    // Tables of values of valueBytes bytes starting at tableOffset.
    KroZcmsElementLut(uint32_t tableOffset, uint32_t valueBytes)
        : m_nTableOffset(tableOffset), m_nValueBytes(valueBytes)
    {
    }
    void calcCounts();
    // Takes a block longer than `minimum` bytes and counts its tables; called by the constructors
    // of the concrete LUTs, whose header readers it uses.
    void AdoptTables(uint8_t* pData, uint32_t size, uint32_t minimum);
    // The value at a value index counted from the table start (unscaled); 0 outside the block.
    uint16_t ValueAt(uint64_t index) const;
    // The index of an input-table, CLUT or output-table value; UINT64_MAX out of range.
    uint64_t InputIndex(uint32_t channel, uint32_t entry) const;
    uint64_t ClutIndex(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const;
    uint64_t OutputIndex(uint32_t channel, uint32_t entry) const;
    double MatrixAt(uint32_t row, uint32_t column) const;
    // Whether all tables the counts describe lie inside the block.
    bool TablesFit() const;

    uint64_t m_nInputElemCount = 0;
    uint64_t m_nClutElemCount = 0;
    uint64_t m_nOutputElemCount = 0;
    // The dimensions as calcCounts read them, so a table read does not decode the header again.
    uint32_t m_nInputs = 0;
    uint32_t m_nOutputs = 0;
    uint32_t m_nGrid = 0;
    uint32_t m_nInputEntries = 0;
    uint32_t m_nOutputEntries = 0;
    uint32_t m_nTableOffset;
    uint32_t m_nValueBytes;
};

class KroZcmsProfile::KroZcmsElementLut8 : public KroZcmsProfile::KroZcmsElementLut, public KroZcmsValueS15Fixed16 {
public:
    // Takes the block when it is longer than 50 bytes.
    KroZcmsElementLut8(uint8_t* pData, uint32_t size);

    uint32_t InputChannel() const override { return _InputChannel(); }
    uint32_t OutputChannel() const override { return _OutputChannel(); }
    uint32_t ClutNum() const override { return _ClutNum(); }
    double e(uint32_t row, uint32_t column) const override { return MatrixAt(row, column); }
    uint32_t InputEntry() const override { return Data() != nullptr ? _InputEntry() : 0; }
    uint32_t OutputEntry() const override { return Data() != nullptr ? _OutputEntry() : 0; }
    // The byte as it is, 0 .. 255.
    uint16_t InputTableOf(uint32_t channel, uint32_t entry) const override
    {
        return ValueAt(InputIndex(channel, entry));
    }
    // The byte moved into the high byte (value x 256).
    uint16_t CLUTof(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const override;
    uint16_t OutputTableOf(uint32_t channel, uint32_t entry) const override
    {
        return ValueAt(OutputIndex(channel, entry));
    }
    uint32_t _InputChannel() const override { return ReadU8(8); }
    uint32_t _OutputChannel() const override { return ReadU8(9); }
    uint32_t _ClutNum() const { return ReadU8(10); }
    uint32_t _InputEntry() const override { return 256; }
    uint32_t _OutputEntry() const override { return 256; }

    uint8_t const* data() const { return Data(); }
};

class KroZcmsProfile::KroZcmsElementLut16 : public KroZcmsProfile::KroZcmsElementLut, public KroZcmsValueS15Fixed16 {
public:
    // Takes the block when it is longer than 53 bytes.
    KroZcmsElementLut16(uint8_t* pData, uint32_t size);

    uint32_t InputChannel() const override { return _InputChannel(); }
    uint32_t OutputChannel() const override { return _OutputChannel(); }
    uint32_t ClutNum() const override { return ReadU8(10); }
    double e(uint32_t row, uint32_t column) const override { return MatrixAt(row, column); }
    uint32_t InputEntry() const override { return _InputEntry(); }
    uint32_t OutputEntry() const override { return _OutputEntry(); }
    uint16_t InputTableOf(uint32_t channel, uint32_t entry) const override
    {
        return ValueAt(InputIndex(channel, entry));
    }
    uint16_t CLUTof(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const override
    {
        return ValueAt(ClutIndex(a, b, c, d));
    }
    uint16_t OutputTableOf(uint32_t channel, uint32_t entry) const override
    {
        return ValueAt(OutputIndex(channel, entry));
    }
    uint32_t _InputChannel() const override { return ReadU8(8); }
    uint32_t _OutputChannel() const override { return ReadU8(9); }
    uint32_t _InputEntry() const override { return ReadU16(48); }
    uint32_t _OutputEntry() const override { return ReadU16(50); }

    uint8_t const* data() const { return Data(); }
};

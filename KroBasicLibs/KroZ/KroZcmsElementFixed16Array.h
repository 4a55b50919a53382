#pragma once
// s15Fixed16ArrayType and u16Fixed16ArrayType: 32-bit fixed-point entries from byte 8, as many as
// whole words fit in the tag.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementFixed16Array : public KroZcmsProfile::KroZcmsElement {
public:
    bool DumpTo(KroZString& text) const override;
    virtual uint32_t GetNum() const = 0;
    // The entry as a real number; 0.0 out of range.
    virtual double Get(uint32_t index) const = 0;
    // The entry's address in the tag data; null out of range.
    uint8_t const* ptr(uint32_t index) const;

protected:
    // Takes the block when it holds the 8 header bytes; a remainder after the last whole word is
    // ignored.
    KroZcmsElementFixed16Array(uint8_t* pData, uint32_t size);
    uint32_t Stored(uint32_t index) const;

    uint32_t m_nCount = 0;
};

class KroZcmsProfile::KroZcmsElementS15Fixed16Array : public KroZcmsProfile::KroZcmsElementFixed16Array {
public:
    KroZcmsElementS15Fixed16Array(uint8_t* pData, uint32_t size) : KroZcmsElementFixed16Array(pData, size) {}
    uint32_t GetNum() const override { return m_nCount; }
    double Get(uint32_t index) const override;
};

class KroZcmsProfile::KroZcmsElementU16Fixed16Array : public KroZcmsProfile::KroZcmsElementFixed16Array {
public:
    KroZcmsElementU16Fixed16Array(uint8_t* pData, uint32_t size) : KroZcmsElementFixed16Array(pData, size) {}
    uint32_t GetNum() const override { return m_nCount; }
    double Get(uint32_t index) const override;
};

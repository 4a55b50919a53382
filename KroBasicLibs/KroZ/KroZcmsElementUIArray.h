#pragma once
// uInt8ArrayType, uInt16ArrayType and uInt32ArrayType: unsigned entries from byte 8, as many as
// whole entries fit in the tag.

#include "KroZEndian.h"
#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementUI8Array : public KroZcmsProfile::KroZcmsElement, public KroZEndianBig {
public:
    // Takes the block when it holds the 8 header bytes.
    KroZcmsElementUI8Array(uint8_t* pData, uint32_t size);
    bool DumpTo(KroZString& text) const override;
    uint32_t GetNum() const { return m_nCount; }
    // 0 out of range.
    uint8_t Get(uint32_t index) const;
    uint8_t operator[](uint32_t index) const { return Get(index); }

    uint32_t m_nCount = 0;
};

class KroZcmsProfile::KroZcmsElementUI16Array : public KroZcmsProfile::KroZcmsElement {
public:
    KroZcmsElementUI16Array() = default;
    // Takes the block when it holds the 8 header bytes.
    KroZcmsElementUI16Array(uint8_t* pData, uint32_t size);
    bool DumpTo(KroZString& text) const override;
    // The constructor's rule for an element that has no data yet.
    void _attach(uint8_t* pData, uint32_t size);
    uint32_t GetNum() const { return m_nCount; }
    uint16_t Get(uint32_t index) const;
    uint16_t operator[](uint32_t index) const { return Get(index); }
    bool Set(uint32_t index, uint16_t value);
    // Resizes to count entries keeping the header and the entries that still fit, new ones 0.
    // Answers the count now held (the old one when memory runs out).
    uint32_t SetNum(uint32_t count);

    uint32_t m_nCount = 0;
};

class KroZcmsProfile::KroZcmsElementUI32Array : public KroZcmsProfile::KroZcmsElement, public KroZEndianBig {
public:
    // Takes the block when it holds at least one entry.
    KroZcmsElementUI32Array(uint8_t* pData, uint32_t size);
    bool DumpTo(KroZString& text) const override;
    uint32_t GetNum() const { return m_nCount; }
    uint32_t Get(uint32_t index) const;
    uint32_t operator[](uint32_t index) const { return Get(index); }

    uint32_t m_nCount = 0;
};

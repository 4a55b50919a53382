#pragma once
// The profile sequence description (profileSequenceDescType from byte 8 of its tag): a count and
// that many description structures back to back. A structure is five signatures (manufacturer,
// model, attributes high and low, technology) followed by the manufacturer's and the model's text
// description bodies.
//
// Only the structures that lie whole inside the bytes given are listed; the walk stops at the
// first that does not.

#include <cstddef>
#include <cstdint>

#include "KroZEndian.h"
#include "KroZcmsBytes.h"
#include "KroZcmsValueTextDescription.h"

class KroZcmsValueDescStruct {
public:
    static constexpr uint32_t kTextsOffset = 20;

    KroZcmsValueDescStruct() = default;
    KroZcmsValueDescStruct(uint8_t* pStruct, std::size_t available) { AttachData(pStruct, available); }
    KroZcmsValueDescStruct(KroZcmsValueDescStruct const&) = delete;
    KroZcmsValueDescStruct& operator=(KroZcmsValueDescStruct const&) = delete;
    virtual ~KroZcmsValueDescStruct() = default;

    void AttachData(uint8_t* pStruct, std::size_t available);

    // A structure whose two texts lie inside the bytes given.
    bool IsValid() const { return m_bValid; }
    // 20 + both texts' sizes; 0 when not valid.
    uint64_t TotalBytes() const;
    uint32_t MfgSig() const { return Signature(0); }
    uint32_t ModelSig() const { return Signature(4); }
    uint32_t AttribH() const { return Signature(8); }
    uint32_t AttribL() const { return Signature(12); }
    // 0xFFFFFFFF when not valid.
    uint32_t TechSig() const { return m_bValid ? Signature(16) : 0xFFFFFFFF; }
    // The two texts; null when not valid.
    KroZcmsValueTextDescription const* MfgDesc() const { return m_bValid ? &m_Manufacturer : nullptr; }
    KroZcmsValueTextDescription const* ModelDesc() const { return m_bValid ? &m_Model : nullptr; }

private:
    uint32_t Signature(uint64_t offset) const { return m_bValid ? m_Struct.ReadU32(offset) : 0; }

    KroZcmsBytes m_Struct;
    KroZcmsValueTextDescription m_Manufacturer;
    KroZcmsValueTextDescription m_Model;
    bool m_bValid = false;
};

class KroZcmsValueProfileSequenceDesc : public KroZEndianBig {
public:
    KroZcmsValueProfileSequenceDesc() = default;
    KroZcmsValueProfileSequenceDesc(uint8_t* pData, std::size_t available) { AttachData(pData, available); }
    KroZcmsValueProfileSequenceDesc(KroZcmsValueProfileSequenceDesc const&) = delete;
    KroZcmsValueProfileSequenceDesc& operator=(KroZcmsValueProfileSequenceDesc const&) = delete;
    virtual ~KroZcmsValueProfileSequenceDesc();

    // Reads the bytes (not owned) and lists the structures that lie inside them.
    void AttachData(uint8_t* pData, std::size_t available);

    bool IsValid() const { return m_Data.data != nullptr && m_pList != nullptr; }
    // The number of structures listed; 0 when not valid.
    uint32_t GetCount() const { return IsValid() ? m_nListed : 0; }
    // The count word as the data gives it.
    uint32_t getCount() const { return m_Data.ReadU32(0); }
    // Null when not valid or index >= GetCount().
    KroZcmsValueDescStruct const* GetDesc(uint32_t index) const;

private:
    void Purge();

    KroZcmsBytes m_Data;
    KroZcmsValueDescStruct* m_pList = nullptr;
    uint32_t m_nListed = 0;
};

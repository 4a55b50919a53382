#pragma once
// One tag of an ICC profile: the tag's bytes exactly as stored (type signature, four reserved
// bytes, the body; big-endian throughout) and typed access to them. The element owns its block,
// an array made with new[], until Detach hands it out.
//
// Every read stays inside the block of GetSize() bytes: a count or offset in the data that reaches
// past it reads as 0 (or a null pointer), never as bytes beyond the block.
//
// Elements take no lock; one thread uses an element at a time.

#include <cstddef>
#include <cstdint>

#include "KroZNoThrowAlloc.h"
#include "KroZObjContainer.h"
#include "KroZString.h"
#include "KroZcmsBytes.h"
#include "KroZcmsDumpText.h"
#include "KroZcmsProfile.h"
#include "KroZcmsSignature.h"

class KroZcmsProfile::KroZcmsElement : public KroZObjContents {
public:
    static constexpr uint32_t kHeaderBytes = 8;

    KroZcmsElement() = default;
    KroZcmsElement(KroZcmsElement const&) = delete;
    KroZcmsElement& operator=(KroZcmsElement const&) = delete;
    ~KroZcmsElement() override;

    // Bytes 0-3 of the block; 0 without one.
    virtual icTagTypeSignature TagType() const;
    virtual uint32_t GetSize() const;
    // The header line "[type] total:size bytes" in front of the text; false.
    virtual bool DumpTo(KroZString& text) const;
    // Empties the text; false. The LUT elements write their tables.
    virtual bool DumpDetail(KroZString& text) const;
    // GetSize() bytes into the destination; false, with nothing written, when they do not fit.
    virtual bool WriteNativeData(void* pDest, uint32_t destLength) const;
    virtual bool IsValidData() const;

    void SetTagType(icTagTypeSignature type);
    // Bytes 0-3 of raw tag data, which must hold at least four bytes.
    static icTagTypeSignature TagTypeOf(void const* pData);

    // Hands the block to the caller, who frees it with delete[]; the element is left without data.
    uint8_t* Detach(uint32_t* pSize = nullptr);

    // An element of type 'curv', 'text' or 'XYZ ' with a blank body of its own; null otherwise.
    static KroZcmsElement* CreateInstance(icTagTypeSignature type);
    // The element of the type named in bytes 0-3 of the tag data, made over (pData, size), or
    // null. The returned element has taken the block exactly when it holds it as its data; that
    // is also reported through pbTaken. Whenever the block is not taken (null answered, or an
    // element that refused the size and made a blank body of its own) it stays the caller's.
    static KroZcmsElement* Attach(uint8_t* pData, uint32_t size, bool* pbTaken = nullptr);

    // Whether the element holds this very block as its data.
    bool Holds(void const* pData) const { return pData != nullptr && pData == m_pData; }

protected:
    // Takes ownership of the block.
    void Adopt(uint8_t* pData, uint32_t size);
    // Replaces the block by a zeroed one of size bytes with the type signature written; without
    // memory the element is left without data and false is answered.
    bool AllocBlank(uint32_t size, icTagTypeSignature type);
    // Takes a block of exactly `bytes` bytes; any other (or none) gives a blank body of that size.
    void AdoptExactOrBlank(uint8_t* pData, uint32_t size, uint32_t bytes, icTagTypeSignature type);
    // Frees the block and leaves the element without data.
    void Purge();

    uint8_t const* Data() const { return m_pData; }
    uint8_t* Data() { return m_pData; }
    // Whether bytes [offset, offset + count) lie inside the block.
    bool Inside(uint64_t offset, uint64_t count) const { return Bytes().Inside(offset, count); }
    // Their address when they do; null otherwise.
    uint8_t const* At(uint64_t offset, uint64_t count) const { return Bytes().At(offset, count); }
    uint8_t* At(uint64_t offset, uint64_t count) { return Bytes().At(offset, count); }
    // Big-endian reads answering 0 outside the block, and writes doing nothing there.
    uint8_t ReadU8(uint64_t offset) const { return Bytes().ReadU8(offset); }
    uint16_t ReadU16(uint64_t offset) const { return Bytes().ReadU16(offset); }
    uint32_t ReadU32(uint64_t offset) const { return Bytes().ReadU32(offset); }
    void WriteU8(uint64_t offset, uint8_t value) { Bytes().WriteU8(offset, value); }
    void WriteU16(uint64_t offset, uint16_t value) { Bytes().WriteU16(offset, value); }
    void WriteU32(uint64_t offset, uint32_t value) { Bytes().WriteU32(offset, value); }
    // Copies count bytes in or out when the range lies inside the block; nothing otherwise.
    void WriteBytes(uint64_t offset, void const* pSource, std::size_t count);
    void ReadBytes(uint64_t offset, void* pDest, std::size_t count) const;

    // Puts the detail in the text and the header line in front of it; true. False (text left as
    // it was) when memory runs out.
    bool DumpWithHeader(KroZString& text, char const* detail, std::size_t length) const;
    // The same with a detail written by build(KroZcmsDumpText&).
    template <class Build>
    bool DumpBuilt(KroZString& text, Build&& build) const
    {
        KroZcmsDumpText detail;
        return KroZTryAllocate([&] { build(detail); }) && DumpWithHeader(text, detail.c_str(), detail.size());
    }

private:
    KroZcmsBytes Bytes() const { return KroZcmsBytes{m_pData, m_nSize}; }

    uint32_t m_nSize = 0;
    uint8_t* m_pData = nullptr;
};

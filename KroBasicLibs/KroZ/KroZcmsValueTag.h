#pragma once
// Entries of an ICC tag table. KroZcmsValueTag keeps the 12 bytes exactly as in the file
// (signature, offset, size; big-endian) and converts on every access. KroZcmsValueTagShare adds
// the signature of the tag whose data this tag uses (0: data of its own); only the profile writer
// sets it.

#include <cstdint>

#include "KroZcmsSignature.h"

class KroZcmsValueTag {
public:
    explicit KroZcmsValueTag(icTagSignature signature = static_cast<icTagSignature>(0));
    // The 12 bytes of a stored entry.
    static KroZcmsValueTag FromBytes(void const* pEntry);

    icTagSignature Signature() const;
    void Signature(icTagSignature signature);
    uint32_t Offset() const;
    void Offset(uint32_t offset);
    uint32_t Size() const;
    void Size(uint32_t size);

    // Whether the data lie inside a profile of totalLength bytes behind its tag table (which ends
    // at tableEnd): tableEnd <= offset < totalLength and offset + size <= totalLength. The sum is
    // taken in 64 bits, so a size near 2^32 cannot wrap back inside.
    bool IsValidTag(uint32_t totalLength, uint32_t tableEnd) const;

    operator icTag const*() const { return &m_Entry; }

private:
    icTag m_Entry;
};

class KroZcmsValueTagShare : public KroZcmsValueTag {
public:
    explicit KroZcmsValueTagShare(icTagSignature signature = static_cast<icTagSignature>(0))
        : KroZcmsValueTag(signature)
    {
    }
    KroZcmsValueTagShare(KroZcmsValueTagShare const&) = default;
    KroZcmsValueTagShare& operator=(KroZcmsValueTagShare const&) = default;
    // Copies the entry and keeps the shared signature.
    KroZcmsValueTagShare& operator=(KroZcmsValueTag const& entry)
    {
        KroZcmsValueTag::operator=(entry);
        return *this;
    }

    icTagSignature GetSharedSignature() const { return m_SharedSignature; }
    void SetSharedSignature(icTagSignature signature) { m_SharedSignature = signature; }

private:
    icTagSignature m_SharedSignature = static_cast<icTagSignature>(0);
};

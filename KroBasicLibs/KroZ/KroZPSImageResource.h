#pragma once
// Photoshop image resources: the "8BIM" blocks of a PSD file's image-resource section and of a
// JPEG APP13 "Photoshop 3.0" segment.
//
// Block layout, big-endian: "8BIM", a 16-bit id, a Pascal name padded to an even size, a 32-bit
// data length and the data padded to an even size. Only the IPTC-NAA record (id 1028) is
// interpreted; every other block is kept and written back as it was read.
//
// No lock: a list belongs to one reader or writer at a time.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZContainer.h"
#include "KroZString.h"

class ByteReader;
class KroZIptcRecord;
class KroZStorage;

class KroZPSImageResourceElem : public KroZContainer {
public:
    static constexpr uint16_t kIptcId = 1028;
    // A name has at most 255 bytes: its length is one byte. Longer names are cut there.
    static constexpr int32_t kNameMax = 255;

    KroZPSImageResourceElem();
    KroZPSImageResourceElem(KroZPSImageResourceElem const& other);
    KroZPSImageResourceElem& operator=(KroZPSImageResourceElem const& other);

    KroZContainer* Dup() const override;
    ~KroZPSImageResourceElem() override;
    // (data length + 1 + name field + 10) rounded down to even.
    int32_t TotalLength() const override;

    // The name field's size for a name: (n + 2) rounded down to even, n at most 255.
    int32_t lengthOfString(KroZString const& name) const;
    int32_t HeaderLength() const;

    // Parses one block at p within length bytes; the bytes it covers with padding (the final pad
    // byte may lie beyond length), or 0 with the block unchanged.
    uint32_t ReadFromMemory(uint8_t const* p, uint32_t length);
    // The same at the reader's cursor, which moves past the block and its pad byte (when that is
    // there); -1 with reader and block unchanged when the bytes are not a whole block.
    int16_t Read(ByteReader& in);
    // -1 when size is below TotalLength; pad bytes are zero.
    int16_t WriteToMemory(uint8_t* p, int32_t size) const;

    // The name's length as stored: its bytes up to the first zero, at most 255.
    int32_t NameLength() const;

    KroZString m_Name;  // the name bytes as they are, no code-page conversion
    uint16_t m_nID;
};

class KroZPSImageResource : public KroZContainerHolder {
public:
    static constexpr char kJpegSignature[] = "Photoshop 3.0";
    static constexpr int32_t kJpegSignatureBytes = 14;  // with its terminating zero

    KroZPSImageResource() = default;
    KroZPSImageResource(KroZPSImageResource const& other) = default;
    KroZPSImageResource& operator=(KroZPSImageResource const& other) = default;
    ~KroZPSImageResource() override;

    // Reads a section of length bytes at the storage's marker and parses it. -1 for a length of
    // 0 or less, one beyond what the storage still holds, or a short read; a failing read's own
    // status; else as ReadFromMemory.
    int16_t Read(KroZStorage* storage, int32_t length);
    // Replaces the blocks with those parsed from p. -1 when the first block does not parse;
    // otherwise 0 with the blocks read up to the first that does not.
    int32_t ReadFromMemory(uint8_t const* p, int32_t length);
    // The blocks one after another; the first failing block's status.
    int16_t WriteToMemory(uint8_t* p, int32_t size) const;
    // Into a buffer of exactly TotalLength bytes; -1 for an empty list or no memory.
    int16_t WriteToMemory(KroZBuffer<uint8_t>* buffer) const;
    // As above behind the zero-terminated "Photoshop 3.0" of an APP13 segment.
    int32_t WriteToMemoryJpeg(KroZBuffer<uint8_t>* buffer) const;
    int32_t TotalLength() const;

    KroZPSImageResourceElem* Search(uint16_t id);
    KroZPSImageResourceElem const* Search(uint16_t id) const;
    // The index of the first block with the id after index after, or -1.
    int32_t SearchPos(uint16_t id, int32_t after) const;
    KroZPSImageResourceElem* NthResource(int32_t index);
    KroZPSImageResourceElem const* NthResource(int32_t index) const;

    // A new record read from the first IPTC block's data, owned by the caller; null without one.
    KroZIptcRecord* GetIptcRecord() const;
    // Replaces the first IPTC block by one holding the record's bytes (removes it for null).
    int16_t SetIptcRecord(KroZIptcRecord const* record);

private:
    int16_t WriteWithOffset(KroZBuffer<uint8_t>* buffer, int32_t offset) const;
};

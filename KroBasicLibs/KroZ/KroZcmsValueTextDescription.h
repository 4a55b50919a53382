#pragma once
// The body of an ICC textDescriptionType (the tag data from byte 8): an ASCII text, a Unicode
// text and a Macintosh ScriptCode text. With n the ASCII count and m the Unicode count:
//   0 n, 4 ASCII text, n + 4 Unicode language code, n + 8 m, n + 12 Unicode text (m big-endian
//   16-bit characters), n + 2m + 12 ScriptCode code (16-bit), n + 2m + 14 ScriptCode count (8-bit),
//   n + 2m + 15 Macintosh description (67 bytes); the body is n + 2m + 82 bytes.
//
// The value reads a body that belongs to someone else (attached, with the number of bytes that
// lie behind it) or one it made itself (owned). Reads stay inside those bytes: a field a count
// pushes past them reads as 0, a text as null.

#include <cstddef>
#include <cstdint>

#include "KroZEndian.h"
#include "KroZcmsBytes.h"

class KroZcmsValueTextDescription : public KroZEndianBig {
public:
    static constexpr uint32_t kCurrent = 0xFFFFFFFF;
    static constexpr uint32_t kScriptBytes = 67;

    KroZcmsValueTextDescription() = default;
    // Attaches the body (not owned); available is the number of bytes from body on.
    KroZcmsValueTextDescription(uint8_t* pBody, std::size_t available);
    KroZcmsValueTextDescription(KroZcmsValueTextDescription const&) = delete;
    KroZcmsValueTextDescription& operator=(KroZcmsValueTextDescription const&) = delete;
    virtual ~KroZcmsValueTextDescription();

    void AttachData(uint8_t* pBody, std::size_t available);
    void purgeData();
    // An owned zeroed body for the counts; false when it cannot be made (nothing changes).
    bool allocData(uint32_t ascii, uint32_t unicode);
    // An owned body for a new ASCII or Unicode count keeping the other parts; false (old body
    // kept) when it cannot be made.
    bool reAlloc4Desc(uint32_t ascii);
    bool reAlloc4UC(uint32_t unicode);
    bool SetDesc(char const* text);
    // A count of 0 takes the characters up to the first 0.
    bool SetUniCode(uint16_t const* text, uint32_t count);
    // At most 66 characters and a terminating zero; the ScriptCode code is not changed.
    bool SetScript(char const* text);

    bool IsValid() const { return m_Body.data != nullptr; }
    bool IsOwned() const { return m_bOwned; }
    uint32_t GetCount() const { return m_Body.ReadU32(0); }
    uint32_t getCount() const { return GetCount(); }
    // The ASCII text; null when the count is 0 or no terminating zero lies inside the body.
    char const* ReferDesc() const;
    uint32_t GetUCLangCode() const { return m_Body.ReadU32(ucLangCodeOffset(kCurrent)); }
    uint32_t GetUCCount() const { return getUcCount(kCurrent); }
    uint32_t getUcCount(uint32_t ascii) const { return m_Body.ReadU32(ucCountOffset(ascii)); }
    // A new array of m + 1 characters in host order ending in 0, which the caller frees with
    // delete[]; null when m is 0 or the text does not lie inside the body.
    uint16_t* GetUniCode() const;
    uint16_t GetScCode() const { return m_Body.ReadU16(scCodeOffset(kCurrent, kCurrent)); }
    uint8_t GetScCount() const { return m_Body.ReadU8(scCountOffset(kCurrent, kCurrent)); }
    // The Macintosh description; null when its count is 0 or it holds no terminating zero.
    char const* ReferScript() const;
    // n + 2m + 82; 0 without a body.
    uint64_t TotalBytes() const { return IsValid() ? totalBytes(kCurrent, kCurrent) : 0; }

    void SetCount(uint32_t ascii) { setCount(ascii); }
    void setCount(uint32_t ascii) { m_Body.WriteU32(0, ascii); }
    void SetUCLangCode(uint32_t code) { m_Body.WriteU32(ucLangCodeOffset(kCurrent), code); }
    void SetUCCount(uint32_t unicode) { setUcCount(unicode); }
    void setUcCount(uint32_t unicode) { m_Body.WriteU32(ucCountOffset(kCurrent), unicode); }
    void SetScCode(uint16_t code) { m_Body.WriteU16(scCodeOffset(kCurrent, kCurrent), code); }
    void SetScCount(uint8_t count) { m_Body.WriteU8(scCountOffset(kCurrent, kCurrent), count); }

    // Offsets for an ASCII count a and a Unicode count b; kCurrent stands for the current count.
    static constexpr uint64_t descOffset() { return 4; }
    uint64_t ucLangCodeOffset(uint32_t a) const { return Ascii(a) + 4; }
    uint64_t ucCountOffset(uint32_t a) const { return Ascii(a) + 8; }
    uint64_t ucDescOffset(uint32_t a) const { return Ascii(a) + 12; }
    uint64_t scCodeOffset(uint32_t a, uint32_t b) const { return Ascii(a) + 2 * Unicode(b) + 12; }
    uint64_t scCountOffset(uint32_t a, uint32_t b) const { return Ascii(a) + 2 * Unicode(b) + 14; }
    uint64_t scDescOffset(uint32_t a, uint32_t b) const { return Ascii(a) + 2 * Unicode(b) + 15; }
    uint64_t totalBytes(uint32_t a, uint32_t b) const { return Ascii(a) + 2 * Unicode(b) + 82; }

    uint8_t const* Body() const { return m_Body.data; }

private:
    uint64_t Ascii(uint32_t a) const { return a == kCurrent ? GetCount() : a; }
    uint64_t Unicode(uint32_t b) const { return b == kCurrent ? GetUCCount() : b; }
    // A zeroed owned body of 82 + ascii + 2 x unicode bytes with both counts written, or an empty
    // view when it is too large or memory runs out.
    static KroZcmsBytes NewBody(uint32_t ascii, uint32_t unicode);
    void Replace(KroZcmsBytes body);

    KroZcmsBytes m_Body;
    bool m_bOwned = false;
};

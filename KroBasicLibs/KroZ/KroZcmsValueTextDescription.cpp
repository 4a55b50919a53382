#include "KroZcmsValueTextDescription.h"

#include "KroZNoThrowAlloc.h"

#include <algorithm>
#include <cstring>

using TextDescription = KroZcmsValueTextDescription;

namespace {

// Copies count bytes between two bodies when both ranges lie inside them.
void CopyPart(KroZcmsBytes const& from, uint64_t fromOffset, KroZcmsBytes const& to, uint64_t toOffset,
              uint64_t count)
{
    uint8_t const* const source = from.At(fromOffset, count);
    uint8_t* const dest = to.At(toOffset, count);
    if (source != nullptr && dest != nullptr && count != 0) {
        std::memcpy(dest, source, count);
    }
}

// The ScriptCode code, count and as many description bytes as the count gives (at most 67).
void CopyScriptPart(KroZcmsBytes const& from, uint64_t fromOffset, KroZcmsBytes const& to, uint64_t toOffset)
{
    CopyPart(from, fromOffset, to, toOffset, 3);
    uint32_t const count = std::min<uint32_t>(from.ReadU8(fromOffset + 2), KroZcmsValueTextDescription::kScriptBytes);
    CopyPart(from, fromOffset + 3, to, toOffset + 3, count);
}

} // namespace

TextDescription::KroZcmsValueTextDescription(uint8_t* pBody, std::size_t available)
{
    AttachData(pBody, available);
}

TextDescription::~KroZcmsValueTextDescription()
{
    purgeData();
}

void TextDescription::AttachData(uint8_t* pBody, std::size_t available)
{
    purgeData();
    m_Body = KroZcmsBytes{pBody, pBody != nullptr ? available : 0};
}

void TextDescription::purgeData()
{
    if (m_bOwned) {
        delete[] m_Body.data;
    }
    m_Body = KroZcmsBytes{};
    m_bOwned = false;
}

KroZcmsBytes TextDescription::NewBody(uint32_t ascii, uint32_t unicode)
{
    uint64_t const size = uint64_t{ascii} + 2 * uint64_t{unicode} + 82;
    // The element adds its 8 header bytes and answers its size in 32 bits.
    if (size > UINT32_MAX - 8) {
        return {};
    }
    KroZcmsBytes body{KroZNewArrayNoThrow<uint8_t>(size), static_cast<std::size_t>(size)};
    if (body.data == nullptr) {
        return {};
    }
    body.WriteU32(0, ascii);
    body.WriteU32(uint64_t{ascii} + 8, unicode);
    return body;
}

void TextDescription::Replace(KroZcmsBytes body)
{
    purgeData();
    m_Body = body;
    m_bOwned = true;
}

bool TextDescription::allocData(uint32_t ascii, uint32_t unicode)
{
    KroZcmsBytes const body = NewBody(ascii, unicode);
    if (body.data == nullptr) {
        return false;
    }
    Replace(body);
    return true;
}

bool TextDescription::reAlloc4Desc(uint32_t ascii)
{
    // A Unicode text that does not lie inside the old body is not carried over.
    uint32_t unicode = GetUCCount();
    if (!m_Body.Inside(ucDescOffset(kCurrent), 2 * uint64_t{unicode})) {
        unicode = 0;
    }
    KroZcmsBytes const body = NewBody(ascii, unicode);
    if (body.data == nullptr) {
        return false;
    }
    if (IsValid()) {
        CopyPart(m_Body, ucLangCodeOffset(kCurrent), body, uint64_t{ascii} + 4, 4);
        CopyPart(m_Body, ucDescOffset(kCurrent), body, uint64_t{ascii} + 12, 2 * uint64_t{unicode});
        CopyScriptPart(m_Body, scCodeOffset(kCurrent, unicode), body, uint64_t{ascii} + 2 * uint64_t{unicode} + 12);
    }
    Replace(body);
    return true;
}

bool TextDescription::reAlloc4UC(uint32_t unicode)
{
    uint32_t ascii = GetCount();
    if (!m_Body.Inside(descOffset(), ascii)) {
        ascii = 0;
    }
    KroZcmsBytes const body = NewBody(ascii, unicode);
    if (body.data == nullptr) {
        return false;
    }
    if (IsValid()) {
        CopyPart(m_Body, descOffset(), body, descOffset(), ascii);
        CopyPart(m_Body, ucLangCodeOffset(ascii), body, uint64_t{ascii} + 4, 4);
        CopyScriptPart(m_Body, scCodeOffset(ascii, kCurrent), body, uint64_t{ascii} + 2 * uint64_t{unicode} + 12);
    }
    Replace(body);
    return true;
}

bool TextDescription::SetDesc(char const* text)
{
    std::size_t const length = text != nullptr ? std::strlen(text) : 0;
    if (length == 0) {
        return reAlloc4Desc(0);
    }
    if (length >= UINT32_MAX || !reAlloc4Desc(static_cast<uint32_t>(length + 1))) {
        return false;
    }
    std::memcpy(m_Body.At(descOffset(), length + 1), text, length + 1);
    return true;
}

bool TextDescription::SetUniCode(uint16_t const* text, uint32_t count)
{
    if (count == 0 && text != nullptr) {
        while (text[count] != 0 && count < INT32_MAX) {
            ++count;
        }
    }
    if (count == 0 || static_cast<int32_t>(count) < 0 || text == nullptr) {
        return reAlloc4UC(0);
    }
    if (!reAlloc4UC(count)) {
        return false;
    }
    uint64_t const start = ucDescOffset(kCurrent);
    for (uint32_t i = 0; i < count; ++i) {
        m_Body.WriteU16(start + 2 * uint64_t{i}, text[i]);
    }
    return true;
}

bool TextDescription::SetScript(char const* text)
{
    std::size_t const length = text != nullptr ? std::strlen(text) : 0;
    auto const count = static_cast<uint8_t>(length == 0 ? 0 : std::min<std::size_t>(length + 1, kScriptBytes));
    if (!IsValid() && !allocData(0, 0)) {
        return false;
    }
    uint8_t* const script = m_Body.At(scDescOffset(kCurrent, kCurrent), kScriptBytes);
    if (script == nullptr) {
        return false;
    }
    m_Body.WriteU8(scCountOffset(kCurrent, kCurrent), count);
    std::memset(script, 0, kScriptBytes);
    if (count > 1) {
        std::memcpy(script, text, count - 1u);
    }
    return true;
}

char const* TextDescription::ReferDesc() const
{
    uint32_t const count = GetCount();
    uint8_t const* const text = count != 0 ? m_Body.At(descOffset(), count) : nullptr;
    if (text == nullptr || std::memchr(text, 0, count) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<char const*>(text);
}

uint16_t* TextDescription::GetUniCode() const
{
    uint32_t const count = GetUCCount();
    uint64_t const start = ucDescOffset(kCurrent);
    if (count == 0 || !m_Body.Inside(start, 2 * uint64_t{count})) {
        return nullptr;
    }
    uint16_t* const text = KroZNewArrayNoThrow<uint16_t>(uint64_t{count} + 1);
    if (text == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        text[i] = m_Body.ReadU16(start + 2 * uint64_t{i});
    }
    text[count] = 0;
    return text;
}

char const* TextDescription::ReferScript() const
{
    if (GetScCount() == 0) {
        return nullptr;
    }
    uint8_t const* const script = m_Body.At(scDescOffset(kCurrent, kCurrent), kScriptBytes);
    if (script == nullptr || std::memchr(script, 0, kScriptBytes) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<char const*>(script);
}

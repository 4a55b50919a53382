#include "KroZcmsElementText.h"

#include <cstring>

using Text = KroZcmsProfile::KroZcmsElementText;

Text::KroZcmsElementText(uint8_t* pData, uint32_t size)
{
    if (pData == nullptr) {
        AllocBlank(12, icSigTextType);
    } else if (size > 11) {
        Adopt(pData, size);
    }
}

bool Text::IsValidData() const
{
    return GetText() != nullptr;
}

char const* Text::GetText() const
{
    uint32_t const size = GetSize();
    if (size <= kHeaderBytes) {
        return nullptr;
    }
    uint8_t const* const text = At(kHeaderBytes, size - kHeaderBytes);
    if (text == nullptr || std::memchr(text, 0, size - kHeaderBytes) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<char const*>(text);
}

bool Text::SetText(char const* text)
{
    uint64_t const length = text != nullptr ? std::strlen(text) : 0;
    uint64_t const size = kHeaderBytes + ((length + 4) & ~uint64_t{3});
    if (size > UINT32_MAX) {
        return false;
    }
    uint8_t* const block = KroZNewArrayNoThrow<uint8_t>(size);
    if (block == nullptr) {
        return false;
    }
    Adopt(block, static_cast<uint32_t>(size));
    SetTagType(icSigTextType);
    if (length != 0) {
        std::memcpy(At(kHeaderBytes, length), text, length);
    }
    return true;
}

bool Text::DumpTo(KroZString& text) const
{
    char const* const body = GetText();
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        if (body != nullptr) {
            out.Append(body, std::strlen(body));
        }
    });
}

#include "KroZcmsElementTxtDesc.h"

#include <cstring>

using TxtDesc = KroZcmsProfile::KroZcmsElementTxtDesc;

TxtDesc::KroZcmsElementTxtDesc(uint8_t* pData, uint32_t size)
{
    if (pData != nullptr && size > 15) {
        Adopt(pData, size);
        AttachData(pData + kHeaderBytes, size - kHeaderBytes);
    }
}

TxtDesc::~KroZcmsElementTxtDesc()
{
    // The text lets go of its body before the element frees the block it may point into.
    purgeData();
}

uint32_t TxtDesc::GetSize() const
{
    if (!IsOwned()) {
        return KroZcmsElement::GetSize();
    }
    return static_cast<uint32_t>(TotalBytes() + kHeaderBytes);
}

bool TxtDesc::IsValidData() const
{
    return !IsValid() || uint64_t{GetSize()} >= TotalBytes() + kHeaderBytes;
}

bool TxtDesc::WriteNativeData(void* pDest, uint32_t destLength) const
{
    if (!IsOwned()) {
        return KroZcmsElement::WriteNativeData(pDest, destLength);
    }
    if (destLength < GetSize() || pDest == nullptr) {
        return false;
    }
    auto* const dest = static_cast<uint8_t*>(pDest);
    if (uint8_t const* const head = At(0, kHeaderBytes)) {
        std::memcpy(dest, head, kHeaderBytes);
    } else {
        std::memset(dest, 0, kHeaderBytes);
        KroZEndianBig::Set(dest, static_cast<unsigned int>(icSigTextDescriptionType));
    }
    std::memcpy(dest + kHeaderBytes, Body(), static_cast<std::size_t>(TotalBytes()));
    return true;
}

bool TxtDesc::DumpTo(KroZString& text) const
{
    char const* const ascii = ReferDesc();
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Add("%d bytes\r\n", static_cast<int>(TotalBytes()));
        if (ascii != nullptr) {
            out.Append(ascii, std::strlen(ascii));
        }
        out.Add("\r\nUnicode LangCode=%08lX length=%d\r\nScript code=%08lX length=%d\r\n",
                static_cast<unsigned long>(GetUCLangCode()), static_cast<int>(GetUCCount()),
                static_cast<unsigned long>(GetScCode()), static_cast<int>(GetScCount()));
    });
}

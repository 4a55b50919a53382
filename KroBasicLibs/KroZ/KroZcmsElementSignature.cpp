#include "KroZcmsElementSignature.h"

using Signature = KroZcmsProfile::KroZcmsElementSignature;

Signature::KroZcmsElementSignature(uint8_t* pData, uint32_t size)
{
    AdoptExactOrBlank(pData, size, 12, icSigSignatureType);
}

bool Signature::DumpTo(KroZString& text) const
{
    uint32_t const signature = GetSignature();
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Add("Signature=[%c%c%c%c]", static_cast<char>(signature >> 24), static_cast<char>(signature >> 16),
                static_cast<char>(signature >> 8), static_cast<char>(signature));
    });
}

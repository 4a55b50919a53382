#include "KroZTextScan.h"

#include "KroZKanji.h"
#include "KroZString.h"
#include "TextEncoding.h"

namespace {

bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

int UTF8SequenceBytes(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

} // namespace

KroZTextScanRule KroZTextScanRuleFor(int codePage)
{
    if (codePage == KroZStringTypeDefine::CODEPAGE_UNISHIFTJIS)
        return KroZTextScanRule::DoubleByte;
    const TextEncoding encoding = TextEncodingForCodePage(codePage);
    if (TextEncodingIsShiftJIS(encoding))
        return KroZTextScanRule::DoubleByte;
    if (TextEncodingIsUTF8(encoding))
        return KroZTextScanRule::UTF8;
    return KroZTextScanRule::Bytes;
}

int KroZTextCharBytes(char const* text, KroZTextScanRule rule)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead == 0)
        return 0;
    switch (rule) {
    case KroZTextScanRule::DoubleByte:
        return (KroZKanji::IsLeadByte(lead) && text[1] != '\0') ? 2 : 1;
    case KroZTextScanRule::UTF8: {
        const int bytes = UTF8SequenceBytes(lead);
        for (int i = 1; i < bytes; ++i) {
            if (!IsContinuation(text[i]))
                return 1;
        }
        return bytes;
    }
    case KroZTextScanRule::Bytes:
        break;
    }
    return 1;
}

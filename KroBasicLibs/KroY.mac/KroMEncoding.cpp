#include "KroMEncoding.h"

#include <algorithm>

#include "TextEncoding.h"

namespace {

bool IsShiftJISLead(int byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsShiftJISTrail(int byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool ScriptIsJapanese(int16_t script)
{
    if (script == KroMEncoding::SCRIPT_SYSTEM)
        return TextEncodingIsShiftJIS(CFStringGetSystemEncoding());
    return script == KroMEncoding::SCRIPT_JAPANESE;
}

} // namespace

KroMEncoding::KroMEncoding(int16_t script) : m_bFoundTable(0)
{
    std::fill(std::begin(m_ByteType), std::end(m_ByteType), uint8_t(BYTE_SINGLE));
    if (!ScriptIsJapanese(script))
        return;
    for (int byte = 0; byte < 256; ++byte) {
        if (IsShiftJISLead(byte))
            m_ByteType[byte] = BYTE_LEAD;
        else if (IsShiftJISTrail(byte))
            m_ByteType[byte] = BYTE_TRAIL;
    }
    m_bFoundTable = 1;
}

int KroMEncoding::NCharacterByteType(const char* text, int index) const
{
    if (!text || index < 0)
        return 0;
    const auto typeAt = [&](int i) { return m_ByteType[static_cast<unsigned char>(text[i])]; };
    const uint8_t type = typeAt(index);
    // A byte is a second byte when an odd run of lead bytes stands right before it.
    int run = 0;
    for (int i = index - 1; i >= 0 && typeAt(i) == BYTE_LEAD; --i)
        ++run;
    if (run % 2 == 1)
        return type != BYTE_SINGLE ? 1 : 0;
    return type == BYTE_LEAD ? -1 : 0;
}

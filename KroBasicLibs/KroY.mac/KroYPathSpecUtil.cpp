#include "KroYPathSpecUtil.h"

#include "KroYPathSpecString.h"

KroZString KroYPathSpecUtil::CreateSerializeString(unsigned char tag, KroZString& text)
{
    KroZString result(text.GetCodePage());
    const int length = text.GetLength();
    if (length < 1 || length > SERIALIZE_MAX_BYTES)
        return result;
    result += static_cast<char>(tag);
    result += ConvHex2Ascii4PathSpec(static_cast<unsigned char>(length / 256));
    result += ConvHex2Ascii4PathSpec(static_cast<unsigned char>((length / 16) % 16));
    result += ConvHex2Ascii4PathSpec(static_cast<unsigned char>(length % 16));
    result += text;
    return result;
}

KroYPathSpecUtil::_RECORD_STATUS KroYPathSpecUtil::ReadSerializeRecord(char const** cursor, char const* end,
                                                                       _RECORD* record)
{
    char const* p = *cursor;
    if (*p != '0' && *p != '1')
        return RECORD_BAD_TAG;
    const auto remaining = end - p;
    if (remaining < 4)
        return RECORD_OVERRUN;
    const int32_t length = ConvAscii2Hex4PathSpec(p + 1) * 256 + ConvAscii2Hex4PathSpec(p + 2) * 16 + ConvAscii2Hex4PathSpec(p + 3);
    if (remaining < static_cast<long>(length) + 4)
        return RECORD_OVERRUN;
    record->tag = *p;
    record->length = length;
    record->payload = p + 4;
    *cursor = p + 4 + length;
    return RECORD_OK;
}

#include "KroZTextEncode.h"

#include <cstddef>

namespace {

struct ByteRange {
    int first;
    int last;
    uint8_t classes;
};

constexpr uint8_t kLeadTrail = KroZTextEncode::TABLE_LEAD | KroZTextEncode::TABLE_TRAIL;

// Bytes not listed (0x00-0x3F, 0x7F, 0xFD-0xFF) are characters of their own; the terminating 0
// therefore never becomes half of a character.
constexpr ByteRange kShiftJISRanges[] = {
    {0x40, 0x7E, KroZTextEncode::TABLE_TRAIL},
    {0x80, 0x80, KroZTextEncode::TABLE_TRAIL},
    {0x81, 0x9F, kLeadTrail},
    {0xA0, 0xDF, KroZTextEncode::TABLE_TRAIL},
    {0xE0, 0xFC, kLeadTrail},
};

constexpr std::array<uint8_t, 256> BuildShiftJISTable()
{
    std::array<uint8_t, 256> table{};
    for (ByteRange const& range : kShiftJISRanges)
        for (int b = range.first; b <= range.last; ++b)
            table[static_cast<size_t>(b)] = range.classes;
    return table;
}

} // namespace

constinit const std::array<uint8_t, 256> KroZTextEncode::ms_table{};
constinit const std::array<uint8_t, 256> KroZTextEncode_SJIS::ms_table = BuildShiftJISTable();

constinit KroZTextEncode g_Encode_base;
constinit KroZTextEncode_SJIS g_Encode_sjis;

uint8_t const* KroZTextEncode::GetTableAddress() const
{
    return ms_table.data();
}

int32_t KroZTextEncode::GetEncodeType() const
{
    return ENCODE_BASE;
}

KroZTextEncode* KroZTextEncode::GetTextEncode(EEncodeType type)
{
    switch (type) {
    case ENCODE_DEFAULT:
    case ENCODE_SJIS:
        return &g_Encode_sjis;
    case ENCODE_BASE:
        return &g_Encode_base;
    }
    return nullptr;
}

uint8_t const* KroZTextEncode_SJIS::GetTableAddress() const
{
    return ms_table.data();
}

int32_t KroZTextEncode_SJIS::GetEncodeType() const
{
    return ENCODE_SJIS;
}

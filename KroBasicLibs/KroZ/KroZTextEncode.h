#pragma once
// Which bytes begin and end a double-byte character in a multibyte text. The two process-wide
// encoders are fixed objects that text runs point to and never own.

#include <array>
#include <cstdint>

class KroZTextEncode {
public:
    enum EEncodeType : int32_t {
        ENCODE_DEFAULT = 0,  // the Shift-JIS encoder
        ENCODE_BASE = 1,
        ENCODE_SJIS = 2,
    };
    enum : uint8_t {
        TABLE_LEAD = 1,   // begins a double-byte character
        TABLE_TRAIL = 2,  // may follow a lead byte as its second byte
    };

    constexpr KroZTextEncode() = default;
    KroZTextEncode(KroZTextEncode const&) = delete;
    KroZTextEncode& operator=(KroZTextEncode const&) = delete;

    // 256 byte classes indexed by the unsigned byte.
    virtual uint8_t const* GetTableAddress() const;
    virtual ~KroZTextEncode() = default;
    virtual int32_t GetEncodeType() const;

    // The process-wide encoder of a type; null for an unknown type.
    static KroZTextEncode* GetTextEncode(EEncodeType type);

    // Every byte is a character of its own.
    static const std::array<uint8_t, 256> ms_table;
};

class KroZTextEncode_SJIS : public KroZTextEncode {
public:
    constexpr KroZTextEncode_SJIS() = default;

    uint8_t const* GetTableAddress() const override;
    ~KroZTextEncode_SJIS() override = default;
    int32_t GetEncodeType() const override;

    static const std::array<uint8_t, 256> ms_table;
};

extern KroZTextEncode g_Encode_base;
extern KroZTextEncode_SJIS g_Encode_sjis;

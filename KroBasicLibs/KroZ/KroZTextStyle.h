#pragma once
// A text style: font name, point size, style bits and colour. The drawing layers read it to
// choose and imitate a face; a style belongs to one thread at a time.

#include <cstdint>

#include "KroZString.h"

class KroZTextStyle {
public:
    enum : uint32_t {
        STYLE_BOLD = 1,
        STYLE_ITALIC = 2,
        STYLE_UNDERLINE = 4,
        STYLE_OUTLINE = 8,
        STYLE_SHADOW = 16,
        STYLE_CONDENSE = 32,
        STYLE_EXTEND = 64,
        STYLE_FORCE_HORIZONTAL = 128,
    };

    KroZTextStyle() = default;
    KroZTextStyle(const char* fontName, uint32_t size, uint32_t style = 0)
        : m_FontName(fontName), m_nSize(size), m_nStyle(style)
    {
    }

    const KroZString& GetFontName() const { return m_FontName; }
    void SetFontName(const char* name) { m_FontName = name; }
    uint32_t GetSize() const { return m_nSize; }
    void SetSize(uint32_t size) { m_nSize = size; }
    uint32_t GetStyle() const { return m_nStyle; }
    void SetStyle(uint32_t style) { m_nStyle = style; }
    bool IsBold() const { return (m_nStyle & STYLE_BOLD) != 0; }
    bool IsItalic() const { return (m_nStyle & STYLE_ITALIC) != 0; }

    // 16-bit channels, 65535 full intensity.
    uint16_t GetRed() const { return m_nRed; }
    uint16_t GetGreen() const { return m_nGreen; }
    uint16_t GetBlue() const { return m_nBlue; }
    void SetColor(uint16_t red, uint16_t green, uint16_t blue)
    {
        m_nRed = red;
        m_nGreen = green;
        m_nBlue = blue;
    }
    // 8-bit channels widened so that 255 becomes 65535.
    void SetColor8(uint8_t red, uint8_t green, uint8_t blue) { SetColor(red * 257u, green * 257u, blue * 257u); }

private:
    KroZString m_FontName;
    uint32_t m_nSize = 12;
    uint32_t m_nStyle = 0;
    uint16_t m_nRed = 0;
    uint16_t m_nGreen = 0;
    uint16_t m_nBlue = 0;
};

#pragma once
// A Windows-style font that records nothing: text is drawn through the platform's own fonts.

#include "CGdiObject.h"

struct tagLogfont;

class CFont : public CGdiObject {
public:
    CFont() { m_hSelf = this; }
    ~CFont() override = default;

    // Succeeds without storing anything.
    bool CreateFontIndirect(tagLogfont const* pFont);
    // 0, leaving the record as the caller had it.
    int GetLogFont(tagLogfont* pFont);
};

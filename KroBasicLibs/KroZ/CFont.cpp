#include "CFont.h"

bool CFont::CreateFontIndirect(tagLogfont const*)
{
    return true;
}

int CFont::GetLogFont(tagLogfont*)
{
    return 0;
}

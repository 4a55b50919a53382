#include "Locales.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace {

// Built once and kept for the life of the process; null when the tables are not installed.
locale_t UnicodeCharacterLocale()
{
    static const locale_t s_Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return s_Locale;
}

} // namespace

void AdoptUserLocaleWithCNumbers()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

uint32_t FoldToLowerCase(uint32_t codePoint)
{
    const locale_t locale = UnicodeCharacterLocale();
    if (locale != static_cast<locale_t>(nullptr))
        return static_cast<uint32_t>(towlower_l(static_cast<wint_t>(codePoint), locale));
    return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + ('a' - 'A') : codePoint;
}

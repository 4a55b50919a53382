#include "ScopedCLocale.h"

namespace {
locale_t CLocale()
{
    // Built once and kept for the life of the process; newlocale with "C" cannot fail for lack
    // of locale files, and when it fails for lack of memory the global locale stays in force.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
}

ScopedCLocale::ScopedCLocale() : m_previous(static_cast<locale_t>(nullptr))
{
    const locale_t c = CLocale();
    if (c != static_cast<locale_t>(nullptr))
        m_previous = uselocale(c);
}

ScopedCLocale::~ScopedCLocale()
{
    if (m_previous != static_cast<locale_t>(nullptr))
        uselocale(m_previous);
}

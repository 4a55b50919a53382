#pragma once
// Numbers are written and read in the C locale whatever locale the user runs: "1.5" stays 1.5
// after setlocale(LC_ALL, ""). While a ScopedCLocale lives, the calling thread's printf and
// string-to-number functions use the C locale; other threads are not affected.

#include <locale.h>

class ScopedCLocale {
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous;
};

#pragma once
// Text forms of vectors and matrices with printf formats that callers may supply. A caller's format
// may only print the doubles it is given: anything else (%s, %n, '*' widths, a wrong number of
// conversions) would read or write memory the call never passed, so such formats are refused.

#include <cstddef>
#include <string>

class KroZNumberText {
public:
    KroZNumberText() = delete;

    // True when format holds exactly count conversions, each of f, F, e, E, g, G, a or A with
    // optional flags, width, precision and an 'l' modifier; "%%" prints a percent sign.
    static bool IsDoubleFormat(const char* format, int count);

    // The count values printed with format; false (text empty) when the format is refused.
    static bool Format(std::string* text, const char* format, const double* values, int count);

    // The n x n values of a square matrix (anything with At(row, column)), row by row, printed
    // with format as Format does.
    template <int n, class Matrix>
    static std::string RowsText(const Matrix& m, const char* format)
    {
        double values[n * n];
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                values[n * r + c] = m.At(r, c);
        std::string text;
        Format(&text, format, values, n * n);
        return text;
    }

    // Copies text into a buffer of size bytes, cut to fit and always terminated; returns the
    // length of the whole text, as snprintf does.
    static int CopyOut(const std::string& text, void* buffer, size_t size);
};

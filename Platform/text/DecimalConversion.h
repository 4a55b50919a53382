#pragma once
// Decimal conversion in the shape of the Mac numerics library: num2dec turns a double into a
// decimal record under a decimal form, dec2str turns the record into text.

#include "MacTypes.h"

enum : char {
    FLOATDECIMAL = 0,  // digits counts significant digits: "-1.2345e+3"
    FIXEDDECIMAL = 1,  // digits counts digits after the point: "-1234.50"
};

enum {
    SIGDIGLEN = 36,     // most significand digits a decimal record holds
    DECSTROUTLEN = 80,  // bytes dec2str may write, terminating zero included
};

struct decform {
    char style;
    char unused;
    short digits;
};

// value = (sgn ? -1 : 1) × sig × 10^exp, sig a string of decimal digits. A sig of "N" is not a
// number, "I" infinity.
struct decimal {
    char sgn;
    char unused;
    short exp;
    struct {
        unsigned char length;
        unsigned char text[SIGDIGLEN];
        unsigned char unused;
    } sig;
};

// Floating notation keeps 1 .. 17 significant digits; fixed notation 0 .. 34 digits after the
// point and falls back to SIGDIGLEN significant digits for values too long to hold.
void num2dec(const decform* f, double x, decimal* d);
// Writes at most DECSTROUTLEN bytes into s; a fixed-notation text that would not fit is written
// in floating notation.
void dec2str(const decform* f, const decimal* d, char* s);

// The Text Utilities' number-format records. Nothing here reads them; they only appear in
// signatures.
struct NumFormatString;
struct NumberParts;

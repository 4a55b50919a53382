#pragma once
// Number scanning for the environment's settings texts. Every number saturates at the limits of
// int instead of wrapping, so a huge number in a file never turns into a small valid one.

#include <string>

#include "KroZRect.h"

class KroGEnvTextScan {
public:
    // One decimal number after optional blanks; moves p past it. False when there is none.
    static bool ParseInt(char const*& p, int& value);
    // The pieces of a comma list, each read as a number (a piece without one is 0), up to max;
    // the count read. An empty text is one piece, 0.
    static int ReadIntList(char const* text, int* values, int max);
    // The number of comma-separated pieces; 0 for an empty text.
    static int CountPieces(char const* text);
    // Four numbers written "%d, %d, %d, %d", read as "%d,%d,%d,%d": each number may follow
    // blanks, each comma must follow its number directly. Numbers not supplied are 0.
    static KroZRect ScanRect(char const* text);
    // The text ScanRect reads: "%d, %d, %d, %d" (left, top, right, bottom).
    static std::string FormatRect(KroZRect const& rect);
    // One hexadecimal number, saturated to 32 bits. False when the text holds none.
    static bool ParseHex(char const* text, unsigned int& value);
};

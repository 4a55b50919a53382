#pragma once
// Byte strings of up to 65535 bytes as short checked texts of digits and upper-case letters,
// fit to stand as ini values (the lens identifiers of the environment's lens lists).
//
// The data, behind a 4-byte header of a CRC-32 fold and the length, is nibble-coded (a zero
// nibble is one 0 bit, any other is a 1 bit and its four bits) once or twice, written 5 bits a
// character in the alphabet "0123456789ABCDEFGHIJKLMNOPQRSTUV", and closed by "C" (coded once) or
// "D" (twice). The alphabet fixes the stored form: texts written with another do not read.
// A text is accepted only when re-encoding what it decodes to gives it back (case ignored).
//
// Static operations only; no state.

#include <cstdint>

class KroZString;

class KroZBinaryTextCodec {
public:
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

    // Nibble-codes count bytes; the output must hold (5 × count + 4) / 4 bytes. 0.
    static int16_t Compress(unsigned char const* input, unsigned int count, unsigned char* output,
                            unsigned int* outputCount);
    // Decodes a whole coded stream, padding included; the output must hold 4 × count bytes. 0.
    static int16_t Decompress(unsigned char const* input, unsigned int count, unsigned char* output,
                              unsigned int* outputCount);
    // The characters of the bytes, 5 bits each, least significant bit first. 0.
    static int16_t TransToText(unsigned char const* bytes, unsigned int count, KroZString* text);
    // The bytes of the characters: (5 × length + 7) / 8, and the output must hold one more.
    // -1 for an empty text or a character outside the alphabet (case matters here).
    static int16_t TransFromText(KroZString const* text, unsigned char* output, unsigned int* outputCount);

    // The text of the data; -1 (text untouched) when no work memory can be had.
    static int16_t EncodeBinaryData(KroZString* text, void const* data, unsigned short length);
    // The data of a text, checked; -1 with the outputs untouched for anything but the exact
    // encoding of data that fits capacity bytes.
    static int16_t DecodeBinaryData(KroZString const* text, void* data, unsigned short* length, unsigned int capacity);

    // The longest text any datum can encode to; longer texts are refused before any work.
    static constexpr unsigned int kMaxTextLength = (8 * ((10 * (65535u + 4) + 7) / 8) + 4) / 5 + 1;
};

#pragma once
// Conversions for the file layer between UTF-8, File Manager names (UTF-16), the system text
// encoding, length-prefixed text and Core Foundation strings. One object per operation or loop:
// it holds six converters; it is not shared between threads and not copied.
//
// Conversions are strict: text the target cannot hold fails with the converter's status instead
// of being approximated.

#include <string>

#include "CFString.h"
#include "FileManager.h"
#include "TextEncoding.h"

// A length byte followed by up to 255 bytes of text.
typedef unsigned char Str255[256];

class tTextConvert {
public:
    tTextConvert();
    ~tTextConvert();
    tTextConvert(const tTextConvert&) = delete;
    tTextConvert& operator=(const tTextConvert&) = delete;

    // Creates the converters; on failure every converter is disposed of and the status returned.
    OSStatus Initialize();
    void Finalize();

    // A name that cannot be converted or needs more than 255 units comes out empty, which every
    // File Manager call refuses, never cut short.
    void UTF8StringToHFSUniStr255(const std::string& utf8, HFSUniStr255& name);
    OSStatus HFSUniStr255ToUTF8String(const HFSUniStr255& name, std::string& utf8);

    OSStatus TextToUTF8String(const char* text, std::string& utf8);
    OSStatus TextToUTF8String(std::string& inOut);
    OSStatus UTF8StringToText(const std::string& utf8, std::string& text);
    OSStatus UTF8StringToText(std::string& inOut);
    OSStatus HFSUniStr255ToText(const HFSUniStr255& name, std::string& text);
    OSStatus PascalTextToUTF8String(const Str255 pascalText, std::string& utf8);
    // Keeps the first 255 bytes of a longer text; the length byte is 0 on failure.
    OSStatus UTF8StringToPascalText(const std::string& utf8, Str255 pascalText);
    OSStatus PascalTextToHFSUniStr255(const Str255 pascalText, HFSUniStr255& name);

    // The caller releases the string; null when the text is not valid UTF-8. Always 0.
    OSStatus UTF8StringToCFString(const std::string& utf8, CFStringRef& string);
    // 1 for a null string or a failed conversion, with the output untouched.
    OSStatus CFStringToUTF8String(CFStringRef string, std::string& utf8);

private:
    // Converts the whole input, growing the output from `firstSize` by `growth` while it is full.
    static OSStatus GrowingConvert(TECObjectRef converter, const void* input, size_t inputLength, size_t firstSize,
                                   size_t growth, std::string& output);

    TextEncoding m_SystemEncoding;
    TECObjectRef m_UTF8ToUTF16;
    TECObjectRef m_UTF16ToUTF8;
    TECObjectRef m_UTF8ToText;
    TECObjectRef m_UTF16ToText;
    TECObjectRef m_TextToUTF8;
    TECObjectRef m_TextToUTF16;
};

#pragma once
// Text Encoding Converter stand-in over glibc iconv. Conversions are strict: a byte sequence that
// is malformed in the source or a character the target cannot hold fails the conversion; nothing
// is ever transliterated, skipped or replaced. Converters are cached per thread, so creating and
// disposing of one per call costs no iconv_open after the first use on a thread.
//
// Encoding values follow the Mac layout: base in bits 0-15, variant in bits 16-25, format in bits
// 26-31, so kCFStringEncodingUTF8 (0x08000100) is the Unicode base in UTF-8 format. Variants
// (such as canonical decomposition) are accepted and ignored: iconv does not normalise.

#include <cstddef>
#include <cstdint>
#include <string>

#include "MacTypes.h"

using ConstTextPtr = const uint8_t*;
using TextPtr = uint8_t*;
using TextEncoding = uint32_t;
using TextEncodingBase = uint32_t;
using TextEncodingVariant = uint32_t;
using TextEncodingFormat = uint32_t;
using CFStringEncoding = uint32_t;
using TECObjectRef = struct OpaqueTECObjectRef*;

enum : TextEncodingBase {
    kTextEncodingMacRoman = 0,
    kTextEncodingUnicodeDefault = 0x100,
    kTextEncodingUnicodeV2_1 = 0x103,
    kTextEncodingDOSJapanese = 0x421,   // Windows code page 932
    kTextEncodingWindowsLatin1 = 0x500, // Windows code page 1252
};

enum : TextEncodingVariant {
    kTextEncodingDefaultVariant = 0,
    kUnicodeCanonicalDecompVariant = 2,
};

enum : TextEncodingFormat {
    kUnicode16BitFormat = 0,
    kUnicodeUTF8Format = 2,
};

enum : CFStringEncoding {
    kCFStringEncodingUTF8 = 0x08000100,
};

enum : OSStatus {
    kTECNullObjectErr = -50,
    kTextUnsupportedEncodingErr = -8738,
    kTextMalformedInputErr = -8739,       // malformed source, or a character the target lacks
    kTECNoConversionPathErr = -8749,
    kTECPartialCharErr = -8753,           // the input ends inside a character
    kTECOutputBufferFullStatus = -8785,
};

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant, TextEncodingFormat format);
TextEncodingBase GetTextEncodingBase(TextEncoding encoding);
TextEncodingFormat GetTextEncodingFormat(TextEncoding encoding);

// Makes a converter; kTECNoConversionPathErr when either encoding is unknown to us or to iconv.
OSStatus TECCreateConverter(TECObjectRef* converter, TextEncoding from, TextEncoding to);
// Converts a whole input range. 0 only when every input byte was consumed; otherwise the error
// above that applies, with the counts of what was consumed and produced up to the failure.
OSStatus TECConvertText(TECObjectRef converter, ConstTextPtr input, ByteCount inputLength, ByteCount* inputRead,
                        TextPtr output, ByteCount outputLength, ByteCount* outputWritten);
// Hands the converter back to this thread's cache.
OSStatus TECDisposeConverter(TECObjectRef converter);

// The system text encoding: a process setting, UTF-8 unless pinned.
CFStringEncoding CFStringGetSystemEncoding();
void SetSystemTextEncoding(TextEncoding encoding);

// The encoding an engine code page stands for: 65001 UTF-8, 932 CP932, 1252 CP1252, 10000 Mac
// Roman; every other value (-1, -2, 65530 included) the system text encoding.
TextEncoding TextEncodingForCodePage(int32_t codePage);
bool TextEncodingIsUTF8(TextEncoding encoding);
bool TextEncodingIsShiftJIS(TextEncoding encoding);
// UTF-16 in the processor's byte order, as the engine's 16-bit units hold it.
TextEncoding TextEncodingUTF16();

// Converts a whole text in one call with a converter from this thread's cache; `output` is
// replaced only on success.
OSStatus TextEncodingConvert(TextEncoding from, TextEncoding to, const void* input, size_t inputLength,
                             std::string& output);

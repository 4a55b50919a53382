#pragma once
// Byte-order conversions and date texts shared by every TIFF/EXIF class. The flag of each
// conversion is the file's byte order: non-zero big-endian ("MM"), zero little-endian ("II").
// Maker-note and raw-format parsers use the conversions on their own structures too.

#include <cstdint>
#include <ctime>

class KroZString;

class KroZTiffExifBasicFunctions {
public:
    static uint16_t Cnv_ShortToINT16U(void const* pSrc, uint8_t bBigEndian);
    static uint32_t Cnv_LongToINT32U(void const* pSrc, uint8_t bBigEndian);
    static float Cnv_FloatToFLT32(void const* pSrc, uint8_t bBigEndian);
    static double Cnv_DoubleToFLT64(void const* pSrc, uint8_t bBigEndian);
    static void Cnv_INT16UToShort(void* pDst, uint16_t value, uint8_t bBigEndian);
    static void Cnv_INT32UToLong(void* pDst, uint32_t value, uint8_t bBigEndian);
    static void Cnv_FLT32ToFloat(void* pDst, float value, uint8_t bBigEndian);
    static void Cnv_FLT64ToDouble(void* pDst, double value, uint8_t bBigEndian);

    // Date texts in the machine's local time zone. The formatters leave their output empty (the
    // IPTC form: unchanged) when the value has no local-time form; the parsers answer what
    // mktime makes of the fields they find, -1 included.
    static void TimeToExifString(KroZString* pOut, std::time_t value);
    static std::time_t ExifStringToTime(KroZString const& text);
    static void TimeToIPTCIIMString(KroZString* pDate, KroZString* pTime, std::time_t value);
    static std::time_t IPTCIIMStringToTime(uint8_t const* pDate, int32_t dateLength, uint8_t const* pTime,
                                           int32_t timeLength);
    static void TimeToIPTCXMPString(KroZString* pOut, std::time_t value);
};

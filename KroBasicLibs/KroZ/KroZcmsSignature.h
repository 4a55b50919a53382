#pragma once
// The ICC signatures the engine reads and writes: 32-bit numbers whose big-endian bytes are four
// characters. Our own definitions, so no engine header depends on a colour-management library.

#include <cstdint>

enum icTagTypeSignature : uint32_t {
    icSigNullType = 0,
    icSigCrdInfoType = 0x63726469,                  // 'crdi'
    icSigCurveType = 0x63757276,                    // 'curv'
    icSigDataType = 0x64617461,                     // 'data'
    icSigDateTimeType = 0x6474696D,                 // 'dtim'
    icSigLut16Type = 0x6D667432,                    // 'mft2'
    icSigLut8Type = 0x6D667431,                     // 'mft1'
    icSigMeasurementType = 0x6D656173,              // 'meas'
    icSigMultiLocalizedUnicodeType = 0x6D6C7563,    // 'mluc'
    icSigNamedColor2Type = 0x6E636C32,              // 'ncl2'
    icSigParametricCurveType = 0x70617261,          // 'para'
    icSigProfileSequenceDescType = 0x70736571,      // 'pseq'
    icSigS15Fixed16ArrayType = 0x73663332,          // 'sf32'
    icSigScreeningType = 0x7363726E,                // 'scrn'
    icSigSignatureType = 0x73696720,                // 'sig '
    icSigTextType = 0x74657874,                     // 'text'
    icSigTextDescriptionType = 0x64657363,          // 'desc'
    icSigU16Fixed16ArrayType = 0x75663332,          // 'uf32'
    icSigUcrBgType = 0x62666420,                    // 'bfd '
    icSigUInt16ArrayType = 0x75693136,              // 'ui16'
    icSigUInt32ArrayType = 0x75693332,              // 'ui32'
    icSigUInt64ArrayType = 0x75693634,              // 'ui64'
    icSigUInt8ArrayType = 0x75693038,               // 'ui08'
    icSigViewingConditionsType = 0x76696577,        // 'view'
    icSigXYZType = 0x58595A20,                      // 'XYZ '
    // A first word some writers leave in place of 'XYZ '; read as an XYZ tag.
    icSigXYZLegacyType = 0x07C3B10C,
};

enum icIlluminant : uint32_t {
    icIlluminantUnknown = 0,
    icIlluminantD50 = 1,
    icIlluminantD65 = 2,
    icIlluminantD93 = 3,
    icIlluminantF2 = 4,
    icIlluminantD55 = 5,
    icIlluminantA = 6,
    icIlluminantEquiPowerE = 7,
    icIlluminantF8 = 8,
};

enum icStandardObserver : uint32_t {
    icStdObsUnknown = 0,
    icStdObs1931TwoDegrees = 1,
    icStdObs1964TenDegrees = 2,
};

enum icMeasurementGeometry : uint32_t {
    icGeometryUnknown = 0,
    icGeometry045or450 = 1,
    icGeometry0dord0 = 2,
};

enum icMeasurementFlare : uint32_t {
    icFlare0 = 0x00000000,
    icFlare100 = 0x00000001,
};

enum icTechnologySignature : uint32_t {
    icSigDigitalCamera = 0x6463616D,          // 'dcam'
    icSigFilmScanner = 0x6673636E,            // 'fscn'
    icSigReflectiveScanner = 0x7273636E,      // 'rscn'
    icSigInkJetPrinter = 0x696A6574,          // 'ijet'
    icSigThermalWaxPrinter = 0x74776178,      // 'twax'
    icSigElectrophotographicPrinter = 0x6570686F, // 'epho'
    icSigElectrostaticPrinter = 0x65737461,   // 'esta'
    icSigDyeSublimationPrinter = 0x64737562,  // 'dsub'
    icSigPhotographicPaperPrinter = 0x7270686F, // 'rpho'
    icSigFilmWriter = 0x6670726E,             // 'fprn'
    icSigVideoMonitor = 0x7669646D,           // 'vidm'
    icSigVideoCamera = 0x76696463,            // 'vidc'
    icSigProjectionTelevision = 0x706A7476,   // 'pjtv'
    icSigCRTDisplay = 0x43525420,             // 'CRT '
    icSigPMDisplay = 0x504D4420,              // 'PMD '
    icSigAMDisplay = 0x414D4420,              // 'AMD '
    icSigPhotoCD = 0x4B504344,                // 'KPCD'
    icSigPhotoImageSetter = 0x696D6773,       // 'imgs'
    icSigGravure = 0x67726176,                // 'grav'
    icSigOffsetLithography = 0x6F666673,      // 'offs'
    icSigSilkscreen = 0x73696C6B,             // 'silk'
    icSigFlexography = 0x666C6578,            // 'flex'
};

// The signature whose big-endian bytes are the four characters.
constexpr uint32_t KroZcmsFourCC(char const (&text)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
}

enum icTagSignature : uint32_t {
    icSigBlueColorantTag = KroZcmsFourCC("bXYZ"),
    icSigBlueTRCTag = KroZcmsFourCC("bTRC"),
    icSigCopyrightTag = KroZcmsFourCC("cprt"),
    icSigDeviceMfgDescTag = KroZcmsFourCC("dmnd"),
    icSigDeviceModelDescTag = KroZcmsFourCC("dmdd"),
    icSigGreenColorantTag = KroZcmsFourCC("gXYZ"),
    icSigGreenTRCTag = KroZcmsFourCC("gTRC"),
    icSigLuminanceTag = KroZcmsFourCC("lumi"),
    icSigMeasurementTag = KroZcmsFourCC("meas"),
    icSigMediaBlackPointTag = KroZcmsFourCC("bkpt"),
    icSigMediaWhitePointTag = KroZcmsFourCC("wtpt"),
    icSigProfileDescriptionTag = KroZcmsFourCC("desc"),
    icSigProfileSequenceDescTag = KroZcmsFourCC("pseq"),
    icSigRedColorantTag = KroZcmsFourCC("rXYZ"),
    icSigRedTRCTag = KroZcmsFourCC("rTRC"),
    icSigTechnologyTag = KroZcmsFourCC("tech"),
    icSigViewingCondDescTag = KroZcmsFourCC("vued"),
    icSigViewingConditionsTag = KroZcmsFourCC("view"),
};

enum icProfileClassSignature : uint32_t {
    icSigInputClass = KroZcmsFourCC("scnr"),
    icSigDisplayClass = KroZcmsFourCC("mntr"),
    icSigOutputClass = KroZcmsFourCC("prtr"),
    icSigLinkClass = KroZcmsFourCC("link"),
    icSigAbstractClass = KroZcmsFourCC("abst"),
    icSigColorSpaceClass = KroZcmsFourCC("spac"),
    icSigNamedColorClass = KroZcmsFourCC("nmcl"),
};

enum icColorSpaceSignature : uint32_t {
    icSigXYZData = KroZcmsFourCC("XYZ "),
    icSigLabData = KroZcmsFourCC("Lab "),
    icSigRgbData = KroZcmsFourCC("RGB "),
    icSigGrayData = KroZcmsFourCC("GRAY"),
    icSigCmykData = KroZcmsFourCC("CMYK"),
};

enum icPlatformSignature : uint32_t {
    icSigMacintosh = KroZcmsFourCC("APPL"),
    icSigMicrosoft = KroZcmsFourCC("MSFT"),
    icSigSolaris = KroZcmsFourCC("SUNW"),
    icSigSGI = KroZcmsFourCC("SGI "),
    icSigTaligent = KroZcmsFourCC("TGNT"),
};

constexpr uint32_t icMagicNumber = KroZcmsFourCC("acsp");
// Manufacturer and creator of the profiles the engine makes.
constexpr uint32_t kKroZcmsEngineSignature = KroZcmsFourCC("KRO ");

// One tag-table entry as stored: signature, offset, size, each big-endian.
struct icTag {
    uint8_t sig[4];
    uint8_t offset[4];
    uint8_t size[4];
};
static_assert(sizeof(icTag) == 12, "a tag-table entry is 12 bytes");

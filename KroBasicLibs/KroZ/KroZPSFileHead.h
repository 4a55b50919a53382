#pragma once
// The first sections of a Photoshop document (PSD): the 26-byte file header, and the colour-mode
// data and layer-and-mask sections, which the engine passes over (it reads the merged image and
// the image resources only).
//
// None of these objects locks anything: each belongs to one PSD reader.

#include <cstdint>

class ByteReader;
class KroZStorage;

// The header exactly as it lies in the file; every multi-byte field is big-endian.
struct KROZPHOTOSHOPFILEHEAD {
    char signature[4];       // "8BPS"
    uint8_t version[2];      // 1
    uint8_t reserved[6];
    uint8_t channels[2];
    uint8_t height[4];
    uint8_t width[4];
    uint8_t depth[2];        // bits per channel
    uint8_t colorMode[2];    // passed on as it is (3 RGB, 4 CMYK)
};
static_assert(sizeof(KROZPHOTOSHOPFILEHEAD) == 26, "PSD file header layout");

class KroZPSFileHead : public KROZPHOTOSHOPFILEHEAD {
public:
    // An empty valid header: zeroes, "8BPS", version 1.
    KroZPSFileHead();
    // Takes the five values of a valid header; another header gives an invalid one (version 0).
    explicit KroZPSFileHead(KROZPHOTOSHOPFILEHEAD const& header);
    ~KroZPSFileHead() = default;
    // Copies channels, depth, mode, height and width; signature and version stay.
    KroZPSFileHead& operator=(KROZPHOTOSHOPFILEHEAD const& header);

    void Init();
    bool IsValid() const;
    // The storage's failure, -1 for fewer than 26 bytes or an invalid header, else 0. The bytes
    // read stay in the header either way.
    int16_t Read(KroZStorage* storage);
    // The same from the reader's cursor, which moves past the bytes taken.
    int16_t Read(ByteReader& in);

    uint32_t ImageWidth() const;
    uint32_t ImageHeight() const;
    uint16_t NumberOfChannel() const;
    uint16_t Depth() const;
    uint16_t ColorMode() const;
    uint16_t Version() const;

    void SetImageWidth(unsigned int value);
    void SetImageHeight(unsigned int value);
    void SetNumberOfChannel(unsigned short value);
    void SetDepth(unsigned short value);
    void SetColorMode(unsigned short value);
    void SetVersion(unsigned short value);
};

// Section readers take the section's declared length and move the storage past it without
// keeping anything: 0 for a length of 0, -1 for a negative length or one beyond what the
// storage holds, otherwise the storage's status.
class KroZPSColorModeData {
public:
    int16_t Read(KroZStorage* storage, int32_t length);
};

class KroZPSLayerMaskInformation {
public:
    virtual ~KroZPSLayerMaskInformation() = default;
    int16_t Read(KroZStorage* storage, int32_t length);
};

class KroZPSLayerInfo {
public:
    // Bytes of a layer-information head understood at p: 0 when its length exceeds count (or
    // count cannot hold it), 4 for a length of 0 or less, else 6 (length and layer count).
    int32_t Read(uint8_t const* p, int32_t count);
};

#pragma once
// The 128-byte ICC profile header kept in file form (big-endian), so it is copied byte for byte
// into and out of profile data. Every accessor converts the byte order of its one field.

#include <cstddef>
#include <cstdint>

#include "KroZcmsSignature.h"
#include "KroZcmsValueDateTime.h"
#include "KroZcmsXYZNumber.h"

class KroZcmsProfileHead {
public:
    static constexpr uint32_t kBytes = 128;

    // All zero but the size (128) and the magic ('acsp').
    KroZcmsProfileHead();
    // The first 128 bytes at pBytes; the default header for null.
    explicit KroZcmsProfileHead(void const* pBytes);
    KroZcmsProfileHead(KroZcmsProfileHead const&) = default;
    KroZcmsProfileHead& operator=(KroZcmsProfileHead const&) = default;

    void init();

    uint32_t Size() const { return Get(m_Size); }
    void SetSize(uint32_t value) { Set(m_Size, value); }
    uint32_t CmmID() const { return Get(m_CmmID); }
    void SetCmmID(uint32_t value) { Set(m_CmmID, value); }
    uint32_t Version() const { return Get(m_Version); }
    void SetVersion(uint32_t value) { Set(m_Version, value); }
    icProfileClassSignature DeviceClass() const { return static_cast<icProfileClassSignature>(Get(m_DeviceClass)); }
    void SetDeviceClass(icProfileClassSignature value) { Set(m_DeviceClass, value); }
    icColorSpaceSignature ColorSpace() const { return static_cast<icColorSpaceSignature>(Get(m_ColorSpace)); }
    void SetColorSpace(icColorSpaceSignature value) { Set(m_ColorSpace, value); }
    icColorSpaceSignature Pcs() const { return static_cast<icColorSpaceSignature>(Get(m_Pcs)); }
    void SetPcs(icColorSpaceSignature value) { Set(m_Pcs, value); }
    KroZcmsValueDateTime* Date() { return &m_Date; }
    KroZcmsValueDateTime const* Date() const { return &m_Date; }
    void SetDate(KroZcmsValueDateTime const& value) { m_Date = value; }
    // The date becomes the current local time.
    void MakeCurrentLocalTime() { m_Date.MakeCurrentLocalTime(); }
    uint32_t Magic() const { return Get(m_Magic); }
    void SetMagic(uint32_t value) { Set(m_Magic, value); }
    icPlatformSignature Platform() const { return static_cast<icPlatformSignature>(Get(m_Platform)); }
    void SetPlatform(icPlatformSignature value) { Set(m_Platform, value); }
    uint32_t Flags() const { return Get(m_Flags); }
    void SetFlags(uint32_t value) { Set(m_Flags, value); }
    uint32_t Manufacturer() const { return Get(m_Manufacturer); }
    void SetManufacturer(uint32_t value) { Set(m_Manufacturer, value); }
    uint32_t Model() const { return Get(m_Model); }
    void SetModel(uint32_t value) { Set(m_Model, value); }
    uint32_t AttributesH() const { return Get(m_AttributesH); }
    uint32_t AttributesL() const { return Get(m_AttributesL); }
    void SetAttribute(uint32_t high, uint32_t low)
    {
        Set(m_AttributesH, high);
        Set(m_AttributesL, low);
    }
    uint32_t RenderingIntent() const { return Get(m_RenderingIntent); }
    void SetRenderingIntent(uint32_t value) { Set(m_RenderingIntent, value); }
    KroZcmsXYZNumber* Illuminant() { return &m_Illuminant; }
    KroZcmsXYZNumber const* Illuminant() const { return &m_Illuminant; }
    void SetIlluminant(KroZcmsXYZNumber const& value) { m_Illuminant = value; }
    uint32_t Creator() const { return Get(m_Creator); }
    void SetCreator(uint32_t value) { Set(m_Creator, value); }

    // The header of a profile the engine makes: version 2.1.0, a display profile of RGB data in
    // an XYZ connection space, dated now, platform 'MSFT', made by 'KRO ', intent 0, under the
    // given illuminant or D50 for null. Size, magic and the other fields keep their values.
    void InitForKRO(KroZcmsXYZNumber const* pIlluminant);

    // The 128 bytes in file form.
    uint8_t const* Bytes() const { return reinterpret_cast<uint8_t const*>(this); }

private:
    static uint32_t Get(uint8_t const (&field)[4]);
    static void Set(uint8_t (&field)[4], uint32_t value);

    uint8_t m_Size[4];
    uint8_t m_CmmID[4];
    uint8_t m_Version[4];
    uint8_t m_DeviceClass[4];
    uint8_t m_ColorSpace[4];
    uint8_t m_Pcs[4];
    KroZcmsValueDateTime m_Date;
    uint8_t m_Magic[4];
    uint8_t m_Platform[4];
    uint8_t m_Flags[4];
    uint8_t m_Manufacturer[4];
    uint8_t m_Model[4];
    uint8_t m_AttributesH[4];
    uint8_t m_AttributesL[4];
    uint8_t m_RenderingIntent[4];
    KroZcmsXYZNumber m_Illuminant;
    uint8_t m_Creator[4];
    uint8_t m_Reserved[44];
};
static_assert(sizeof(KroZcmsProfileHead) == KroZcmsProfileHead::kBytes, "the ICC header is 128 bytes");

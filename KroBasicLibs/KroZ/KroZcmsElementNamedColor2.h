#pragma once
// namedColor2Type: vendor flag at 8, colour count at 12, device coordinate count m at 16, prefix
// (32 bytes) at 20, suffix (32 bytes) at 52, then from 84 one record of 38 + 2m bytes per colour:
// name (32 bytes), three PCS coordinates, m device coordinates (16-bit each).
// A record that does not lie whole inside the block reads as absent.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementNamedColor2 : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr uint32_t kRecordsOffset = 84;
    static constexpr uint32_t kNameBytes = 32;

    // Takes the block when it is longer than 88 bytes.
    KroZcmsElementNamedColor2(uint8_t* pData, uint32_t size);

    uint8_t const* data() const { return At(8, 0); }
    uint32_t GetCount() const { return _GetCount(); }
    uint32_t GetDeviceCoordinates() const { return _GetDeviceCoordinates(); }
    uint32_t _GetCount() const { return ReadU32(12); }
    uint32_t _GetDeviceCoordinates() const { return ReadU32(16); }
    // The texts; empty without data or when they hold no terminating zero.
    char const* Prefix() const { return Name(20); }
    char const* Suffix() const { return Name(52); }
    uint8_t const* topOf(uint32_t index) const;
    char const* ColorName(uint32_t index) const;
    uint16_t PCSCoords(uint32_t index, uint32_t coordinate) const;
    uint16_t DeviceCoords(uint32_t index, uint32_t coordinate) const;

private:
    uint64_t RecordBytes() const { return 38 + 2 * uint64_t{GetDeviceCoordinates()}; }
    uint64_t RecordOffset(uint32_t index) const { return kRecordsOffset + RecordBytes() * index; }
    char const* Name(uint64_t offset) const;
};

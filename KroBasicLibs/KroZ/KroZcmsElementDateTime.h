#pragma once
// dateTimeType, 20 bytes: a dateTimeNumber at 8.

#include "KroZcmsElement.h"
#include "KroZcmsValueDateTime.h"

class KroZcmsProfile::KroZcmsElementDateTime : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr uint32_t kBytes = 20;

    // Takes a block of exactly 20 bytes; otherwise makes a zeroed body of its own whose type
    // signature stays 0 until SetTagType.
    KroZcmsElementDateTime(uint8_t* pData, uint32_t size);
    // A zeroed body of its own holding the other element's date and time.
    KroZcmsElementDateTime(KroZcmsElementDateTime const& other);
    // Copies the date and time when both elements have data.
    KroZcmsElementDateTime& operator=(KroZcmsElementDateTime const& other);

    KroZcmsValueDateTime* data();
    KroZcmsValueDateTime const* data() const;

    uint16_t Year() const { return ReadU16(8); }
    uint16_t Month() const { return ReadU16(10); }
    uint16_t Day() const { return ReadU16(12); }
    uint16_t Hours() const { return ReadU16(14); }
    uint16_t Minutes() const { return ReadU16(16); }
    uint16_t Seconds() const { return ReadU16(18); }
    void Year(uint16_t value) { WriteU16(8, value); }
    void Month(uint16_t value) { WriteU16(10, value); }
    void Day(uint16_t value) { WriteU16(12, value); }
    void Hours(uint16_t value) { WriteU16(14, value); }
    void Minutes(uint16_t value) { WriteU16(16, value); }
    void Seconds(uint16_t value) { WriteU16(18, value); }
    void SetDateTime(KroZcmsValueDateTime const& dateTime);
};

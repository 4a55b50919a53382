#pragma once
// The ICC dateTimeNumber: exactly 12 bytes, six unsigned 16-bit big-endian words: year, month,
// day, hours, minutes, seconds.

#include <cstdint>

class KroZcmsValueDateTime {
public:
    KroZcmsValueDateTime() = default;

    uint16_t Year() const { return Get(0); }
    uint16_t Month() const { return Get(1); }
    uint16_t Day() const { return Get(2); }
    uint16_t Hours() const { return Get(3); }
    uint16_t Minutes() const { return Get(4); }
    uint16_t Seconds() const { return Get(5); }
    void Year(uint16_t value) { Set(0, value); }
    void Month(uint16_t value) { Set(1, value); }
    void Day(uint16_t value) { Set(2, value); }
    void Hours(uint16_t value) { Set(3, value); }
    void Minutes(uint16_t value) { Set(4, value); }
    void Seconds(uint16_t value) { Set(5, value); }

    // All six fields from the host's current time in the local time zone; the fields stay as
    // they were when the clock or the zone cannot be read.
    void MakeCurrentLocalTime();

    uint16_t m_Words[6] = {};

private:
    uint16_t Get(int index) const;
    void Set(int index, uint16_t value);
};
static_assert(sizeof(KroZcmsValueDateTime) == 12, "a dateTimeNumber is 12 bytes of tag data");

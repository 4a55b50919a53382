#pragma once
// One unsharp-mask setting: amount ("FACTOR"), radius and threshold. Unlike other develop values
// a new one holds values. Beside it live the user-interface rules for the three numbers, the
// one place that judges their ranges.

#include <cstdint>

#include "KroGDPBase.h"

class KroZIniFileIO;
class KroZIniFileIOSection;

class KroGDPUSM : public KroGDPBase {
public:
    static constexpr int32_t kFactMin = 0;
    static constexpr int32_t kFactMax = 500;
    static constexpr double kRadiusMin = 0.2;
    static constexpr double kRadiusMax = 5.0;
    static constexpr double kRadiusDefault = 0.6;
    static constexpr double kThresholdDefault = 1.0 / 255.0;

    KroGDPUSM();
    KroGDPUSM(KroGDPUSM const& other);
    KroGDPUSM& operator=(KroGDPUSM const& other);
    ~KroGDPUSM() override;

    // Equal valid flags and amounts; radius and threshold within the engine tolerance relative to
    // the other value's number. Titles do not count.
    bool operator==(KroGDPUSM const& other) const;
    bool operator!=(KroGDPUSM const& other) const { return !(*this == other); }

    // Every number within its range (a NaN is not).
    static bool IsConsistent(int32_t fact, double radius, double threshold);
    bool IsConsistent() const { return IsConsistent(m_Fact, m_Radius, m_Threshold); }

    // The bare-section form: the three keys in a section the caller chose. Each key out of range
    // or missing reads as its default; the value then holds values. Always 0.
    int16_t Read(KroZIniFileIOSection const* section);
    // Writes the three keys whatever the valid flag; the first failing status, else 0.
    int16_t Write(KroZIniFileIOSection& section) const;
    // The named form: the title and the three keys of section sectionName; -25002 when the
    // section is missing (the value then holds no values and keeps its numbers).
    int16_t Read(KroZIniFileIO const* io, char const* sectionName);
    // Nothing for a value without values; otherwise a section of that name with the three keys.
    int16_t Write(KroZIniFileIO* io, char const* sectionName) const;

    // The user-interface rules. The threshold is shown as an integer 0-255; setters ignore a
    // value outside its range.
    static int GetUsmFact(KroGDPUSM const* usm);
    static double GetUsmRadius(KroGDPUSM const* usm);
    static int GetUsmThreshold(KroGDPUSM const* usm);
    static void SetUsmFact(KroGDPUSM* usm, int fact);
    static void SetUsmRadius(KroGDPUSM* usm, double radius);
    static void SetUsmThreshold(KroGDPUSM* usm, int threshold);

    int32_t m_Fact;
    double m_Radius;
    double m_Threshold;
};

#pragma once
// Spectral records: a reflectance (KroZColorSpectreObject) or an illuminant
// (KroZColorSpectreLight) sampled from start to end nm in steps, with a label.
//
// The spectral arithmetic (standard illuminants, the Macbeth and skin reflectances, products and
// the conversion to XYZ) belongs to the spectral colour science subsystem, which installs it with
// SetArithmetic. Until then every arithmetic operation answers -1 and leaves its output alone.
//
// A record is used by one thread at a time; the installed arithmetic is read atomically.

#include <atomic>
#include <cstdint>

#include "KroZMatrix3.h"
#include "KroZObjContainer.h"
#include "KroZString.h"
#include "KroZVectorN.h"

class KroZColorSpectreBase;
class KroZColorSpectreObject;
class KroZColorSpectreLight;

// The operations the spectral subsystem provides; each answers 0 or a failure status.
struct KroZColorSpectreArithmetic {
    int16_t (*setStandardIlluminant)(KroZColorSpectreLight& light, int32_t illuminant);
    int16_t (*setMacbeth)(KroZColorSpectreObject& patch, int32_t index);
    // A haemoglobin skin reflectance.
    int16_t (*setHb)(KroZColorSpectreObject& skin);
    // out = a x b sample by sample.
    int16_t (*mul)(KroZColorSpectreBase& out, const KroZColorSpectreBase& a, const KroZColorSpectreBase& b);
    // CIE XYZ of a spectrum under the 1931 observer, X in slot 0.
    int16_t (*xyz)(_KROZVECTOR3& out, const KroZColorSpectreBase& spectre);
};

class KroZColorSpectreBasicFunctions {
public:
    // Installs the arithmetic (null removes it); returns the one it replaces.
    static const KroZColorSpectreArithmetic* SetArithmetic(const KroZColorSpectreArithmetic* arithmetic);

    static int16_t SetStandardIlluminant(KroZColorSpectreLight& light, int32_t illuminant);
    static int16_t SetMacbeth(KroZColorSpectreObject& patch, int32_t index);
    static int16_t SetHb(KroZColorSpectreObject& skin);
    static int16_t Mul(KroZColorSpectreBase& out, const KroZColorSpectreBase& a, const KroZColorSpectreBase& b);
    static int16_t XYZ(_KROZVECTOR3& out, const KroZColorSpectreBase& spectre);

protected:
    ~KroZColorSpectreBasicFunctions() = default;

private:
    static std::atomic<const KroZColorSpectreArithmetic*> ms_pArithmetic;
};

class KroZColorSpectreBase : public KroZObjContents, public KroZColorSpectreBasicFunctions {
public:
    // 375 to 385 nm in steps of 5: three zero samples, an empty name.
    KroZColorSpectreBase();
    ~KroZColorSpectreBase() override = default;

    // Replaces the range and gives ceil((end - start) / step - allowance) + 1 zero samples; -1 for
    // a step that is not positive, an end before the start or more than 100000 samples.
    int16_t SetRange(double start, double end, double step);
    int32_t GetSampleCount() const { return m_Samples.GetLength(); }

    double m_Start;
    double m_End;
    double m_Step;
    KroZVectorN m_Samples;
    KroZString m_Name;
};

class KroZColorSpectreObject : public KroZColorSpectreBase {};

class KroZColorSpectreLight : public KroZColorSpectreBase {};

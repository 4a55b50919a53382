// The profile's settings: construction, copies, stage setters and getters. Every setter that
// changes an input of the conversion cache ends by disposing of it.

#include "KroZColorProfile.h"

#include "KroZMath.h"

#include <cmath>

namespace {
constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZColorProfile";
constexpr double kAllowance = KroZMath::m_allowance;

bool IsUnitMatrix(const _KROZMATRIX3& m)
{
    for (int i = 0; i < 3; ++i) {
        if (!KroZVector3(KroZMatrix3::m_unit.v[i]).IsSameAllowance(m.v[i]))
            return false;
    }
    return true;
}

// a then b for row vectors: (x a) b = x (a b).
KroZMatrix3 Product(const _KROZMATRIX3& a, const _KROZMATRIX3& b)
{
    KroZMatrix3 out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += a.v[i].v[k] * b.v[k].v[j];
            out.v[i].v[j] = sum;
        }
    }
    return out;
}
}  // namespace

const int KroZColorProfile::m_DitherTbl44[3][4][4] = {
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}},
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}},
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}},
};

KroZColorProfile::KroZColorProfile()
{
    Init();
}

KroZColorProfile::KroZColorProfile(const KroZColorProfile& other)
{
    CopySettings(other);
    CopyEnvironment(other);
}

KroZColorProfile::~KroZColorProfile() = default;

KroZColorProfile& KroZColorProfile::operator=(const KroZColorProfile& other)
{
    if (this == &other)
        return *this;
    CopySettings(other);
    DisposeCache();
    CopyEnvironment(other);
    m_WorkBuffer.DeleteFunc();
    return *this;
}

void KroZColorProfile::CopySettings(const KroZColorProfile& o)
{
    m_LinearMatrix = o.m_LinearMatrix;
    m_LinearGain = o.m_LinearGain;
    m_bLinear = o.m_bLinear;
    m_ConvertMatrix = o.m_ConvertMatrix;
    m_bNonLinear = o.m_bNonLinear;
    m_NonLinear = o.m_NonLinear;
    m_bAfterNonLinear0 = o.m_bAfterNonLinear0;
    m_AfterNonLinear0 = o.m_AfterNonLinear0;
    m_bAfterTone = o.m_bAfterTone;
    m_AfterTone = o.m_AfterTone;
    m_bAfterGamma = o.m_bAfterGamma;
    m_AfterGamma = o.m_AfterGamma;
    m_bAfterNonLinear1 = o.m_bAfterNonLinear1;
    m_AfterNonLinear1 = o.m_AfterNonLinear1;
    m_bAvgToneMode = o.m_bAvgToneMode;
    m_AvgTone = o.m_AvgTone;
    m_PointxMax = o.m_PointxMax;
    m_Gamma = o.m_Gamma;
    m_ColorLimitLuminanceFact = o.m_ColorLimitLuminanceFact;
    m_ColorLimitHueFact = o.m_ColorLimitHueFact;
    m_ColorLimitHighest = o.m_ColorLimitHighest;
    m_ColorLimitMode = o.m_ColorLimitMode;
    m_Tone = o.m_Tone;
    m_ReverseTone = o.m_ReverseTone;
    m_bFrontMatrix = o.m_bFrontMatrix;
    m_FrontMatrix = o.m_FrontMatrix;
    m_bAfterMatrix = o.m_bAfterMatrix;
    m_AfterMatrix = o.m_AfterMatrix;
    m_bFirstTransform = o.m_bFirstTransform;
    m_FirstTransform = o.m_FirstTransform;
    m_bFirstOffset = o.m_bFirstOffset;
    m_FirstOffset = o.m_FirstOffset;
    m_bFinalMatrix = o.m_bFinalMatrix;
    m_FinalMatrix = o.m_FinalMatrix;
}

void KroZColorProfile::CopyEnvironment(const KroZColorProfile& o)
{
    m_EnvRangePercent = o.m_EnvRangePercent;
    m_EnvRedMult = o.m_EnvRedMult;
    m_EnvBlueMult = o.m_EnvBlueMult;
    m_EnvCommonMult = o.m_EnvCommonMult;
    m_bToe = o.m_bToe;
    m_nOverSampling = o.m_nOverSampling;
    m_nOutputMax = o.m_nOutputMax;
    m_AfterExponent = o.m_AfterExponent;
    m_bFinalDither = o.m_bFinalDither;
}

void KroZColorProfile::Init()
{
    m_Gamma = 1.0;
    ResetLinear();
    ResetNonLinear();
    ResetAfterNonLinear0();
    ResetAfterTone();
    ResetAfterGamma();
    ResetAfterNonLinear1();
    ResetAvgTone();
    m_PointxMax = 255.0;
    m_ColorLimitLuminanceFact = -1;
    m_ColorLimitHueFact = -1;
    m_ColorLimitHighest = 2147483647;
    m_ColorLimitMode = 0;
    ResetTone();
    ResetFrontMatrix();
    ResetAfterMatrix();
    ResetFirstTransform();
    SetFinalMatrix(&KroZMatrix3::m_unit);
    DisposeCache();
    m_EnvRangePercent = 100.0;
    m_EnvRedMult = 1.0;
    m_EnvBlueMult = 1.0;
    m_EnvCommonMult = 1.0;
    m_bToe = 1;
    m_nOverSampling = 1;
    m_nOutputMax = -1;
    m_bFinalDither = 0;
    m_bCacheValid.store(0, std::memory_order_release);
    m_bFrontMatrix = 0;
    m_bAfterMatrix = 0;
    m_bFirstTransform = 0;
    m_bFirstOffset = 0;
    m_bFinalMatrix = 0;
}

// Linear stage.

KROZSTATUS KroZColorProfile::SetLinear(const _KROZMATRIX3* matrix, const double* ratioR, const double* ratioB,
                                       const double* green)
{
    if (matrix != nullptr)
        m_LinearMatrix = *matrix;
    double* gain = m_LinearGain.v;
    if (green != nullptr) {
        const double k = *green / gain[1];
        gain[2] *= k;
        gain[0] *= k;
        gain[1] = *green;
    }
    if (ratioR != nullptr)
        gain[2] = *ratioR * gain[1];
    if (ratioB != nullptr)
        gain[0] = *ratioB * gain[1];
    CalcConvertMatrix();
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::GetLinear(_KROZMATRIX3* matrix, double* ratioR, double* ratioB, double* green) const
{
    if (matrix != nullptr)
        *matrix = m_LinearMatrix;
    if (ratioR != nullptr)
        *ratioR = m_LinearGain.v[2] / m_LinearGain.v[1];
    if (ratioB != nullptr)
        *ratioB = m_LinearGain.v[0] / m_LinearGain.v[1];
    if (green != nullptr)
        *green = m_LinearGain.v[1];
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::ResetLinear()
{
    m_LinearMatrix = KroZMatrix3::m_unit;
    m_LinearGain = KroZVector3(1.0, 1.0, 1.0);
    CalcConvertMatrix();
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetLinearColorBalance(double red, double green, double blue, double scale,
                                                   unsigned char bNormalize)
{
    m_LinearMatrix = KroZMatrix3::m_unit;
    const double k = bNormalize != 0 ? 10.0 / (3.0 * red + 6.0 * green + blue) : 1.0;
    m_LinearGain = KroZVector3(k * blue * scale, k * green * scale, k * red * scale);
    CalcConvertMatrix();
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetLinearWhiteBalance(double ratioR, double ratioB)
{
    const double one = 1.0;
    return SetLinear(&KroZMatrix3::m_unit, &ratioR, &ratioB, &one);
}

KROZSTATUS KroZColorProfile::SetLinearExposureBias(double ev)
{
    const double one = 1.0;
    const double green = std::pow(2.0, ev);
    return SetLinear(&KroZMatrix3::m_unit, &one, &one, &green);
}

KROZSTATUS KroZColorProfile::SetLinearHueRotate(double degrees)
{
    // A rotation about the grey axis.
    const double theta = M_PI * degrees / 180.0;
    const double c = std::cos(theta);
    const double b = (1.0 - c) * 0.3333333333333334;
    const double s = std::sin(theta) * 0.5773502691896258;
    _KROZMATRIX3 m = {{{{c + b, b - s, b + s}}, {{b + s, c + b, b - s}}, {{b - s, b + s, c + b}}}};
    const double one = 1.0;
    return SetLinear(&m, &one, &one, &one);
}

KROZSTATUS KroZColorProfile::SetLinearSaturation(double saturation)
{
    KroZMatrix3 m;
    const KROZSTATUS status = m.MakeUpSaturation(saturation);
    if (status != KROZ_OK)
        return status;
    const double one = 1.0;
    return SetLinear(&m, &one, &one, &one);
}

KROZSTATUS KroZColorProfile::SetLinearMono(const _KROZVECTOR3* weights)
{
    const _KROZVECTOR3 w = weights != nullptr ? *weights : _KROZVECTOR3{{1.0, 6.0, 3.0}};
    const double sum = w.v[0] + w.v[1] + w.v[2];
    if (std::fabs(sum) <= kAllowance)
        return -1;
    _KROZMATRIX3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.v[i].v[j] = w.v[i] / sum;
    const double one = 1.0;
    return SetLinear(&m, &one, &one, &one);
}

KROZSTATUS KroZColorProfile::SetLinearSepia(const _KROZVECTOR3* weights, const _KROZVECTOR3* tint)
{
    const KROZSTATUS status = SetLinearMono(weights);
    if (status != KROZ_OK)
        return status;
    const _KROZVECTOR3 t = tint != nullptr ? *tint : _KROZVECTOR3{{56.0, 146.0, 230.0}};
    const double sum = t.v[0] + t.v[1] + t.v[2];
    if (std::fabs(sum) <= kAllowance)
        return -1;
    KroZMatrix3 m = m_LinearMatrix;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.v[i].v[j] *= 3.0 / sum * t.v[j];
    const double one = 1.0;
    return SetLinear(&m, &one, &one, &one);
}

void KroZColorProfile::CalcConvertMatrix()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_ConvertMatrix.v[i].v[j] = m_LinearGain.v[i] * m_LinearMatrix.v[i].v[j];
    m_bLinear = IsUnitMatrix(m_ConvertMatrix) ? 0 : 1;
}

// Nonlinear sets.

KROZSTATUS KroZColorProfile::SetNonLinearSet(KroZColorNonlinear& target, unsigned char& flag,
                                             const KroZColorNonlinear* set, bool bUnitScale)
{
    if (set != nullptr) {
        target = *set;
        if (bUnitScale)
            target.SetScale(100.0, 1.0, 1.0, 1.0, 1.0);
        else
            target.SetScale(m_EnvRangePercent, m_PointxMax, m_EnvRedMult, m_EnvBlueMult, m_EnvCommonMult);
        flag = target.IsActive() ? 1 : 0;
    } else {
        for (KroZCnvPolyLine& curve : target.m_Curve)
            curve.SetPoint(nullptr, 0, 1);
        flag = 0;
    }
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetNonLinear(const KroZColorNonlinear* set)
{
    return SetNonLinearSet(m_NonLinear, m_bNonLinear, set, false);
}

KROZSTATUS KroZColorProfile::SetAfterNonLinear0(const KroZColorNonlinear* set)
{
    return SetNonLinearSet(m_AfterNonLinear0, m_bAfterNonLinear0, set, false);
}

KROZSTATUS KroZColorProfile::SetAfterTone(const KroZColorNonlinear* set)
{
    return SetNonLinearSet(m_AfterTone, m_bAfterTone, set, true);
}

KROZSTATUS KroZColorProfile::SetAfterNonLinear1(const KroZColorNonlinear* set)
{
    return SetNonLinearSet(m_AfterNonLinear1, m_bAfterNonLinear1, set, false);
}

KROZSTATUS KroZColorProfile::GetNonLinear(KroZColorNonlinear* set) const
{
    *set = m_NonLinear;
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::GetAfterNonLinear0(KroZColorNonlinear* set) const
{
    *set = m_AfterNonLinear0;
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::GetAfterTone(KroZColorNonlinear* set) const
{
    *set = m_AfterTone;
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::GetAfterNonLinear1(KroZColorNonlinear* set) const
{
    *set = m_AfterNonLinear1;
    return KROZ_OK;
}

void KroZColorProfile::ScaleNonLinearSets(double pointxMax)
{
    for (KroZColorNonlinear* set : {&m_NonLinear, &m_AfterNonLinear0, &m_AfterNonLinear1})
        set->SetScale(m_EnvRangePercent, pointxMax, m_EnvRedMult, m_EnvBlueMult, m_EnvCommonMult);
}

// Tone and gamma.

KROZSTATUS KroZColorProfile::SetTone(const KroZCnvPolyLine* tone)
{
    if (tone != nullptr)
        m_Tone = *tone;
    else
        m_Tone.ResetPoint();
    m_ReverseTone.SetReverse(m_Tone);
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetAvgTone(const KroZCnvPolyLine* tone)
{
    if (tone != nullptr) {
        m_AvgTone = *tone;
        m_bAvgToneMode = 1;
    } else {
        m_AvgTone.ResetPoint();
        m_bAvgToneMode = 0;
    }
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetGamma(double gamma)
{
    m_Gamma = gamma;
    DisposeCache();
    m_AfterExponent = m_AfterGamma / m_Gamma;
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetAfterGamma(double value)
{
    if (!(value >= 0.0))
        return -1;
    if (std::fabs(value - 1.0) <= kAllowance) {
        m_AfterGamma = 1.0;
        m_bAfterGamma = 0;
    } else {
        m_AfterGamma = value;
        m_bAfterGamma = 1;
    }
    m_AfterExponent = m_AfterGamma / m_Gamma;
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::ResetAfterGamma()
{
    m_AfterGamma = 1.0;
    m_bAfterGamma = 0;
    m_AfterExponent = 1.0 / m_Gamma;
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetPointxMax(double x)
{
    if (std::fabs(x - m_PointxMax) > std::fabs(x * kAllowance)) {
        m_PointxMax = x;
        DisposeCache();
    }
    for (KroZColorNonlinear* set : {&m_NonLinear, &m_AfterNonLinear0, &m_AfterNonLinear1})
        set->m_FullScale = m_PointxMax;
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetEnvironment(double gamma, double pointxMax, const KroZCnvPolyLine* tone,
                                            double rangePercent, double redMult, double blueMult, double commonMult)
{
    m_Gamma = gamma;
    m_PointxMax = pointxMax;
    if (tone != nullptr)
        m_Tone = *tone;
    else
        m_Tone.ResetPoint();
    m_ReverseTone.SetReverse(m_Tone);
    DisposeCache();
    m_EnvRangePercent = rangePercent;
    m_EnvRedMult = redMult;
    m_EnvBlueMult = blueMult;
    m_EnvCommonMult = commonMult;
    ScaleNonLinearSets(pointxMax);
    m_AfterExponent = m_AfterGamma / m_Gamma;
    return KROZ_OK;
}

// Matrices.

KROZSTATUS KroZColorProfile::SetMatrixStage(KroZMatrix3& target, unsigned char& flag, const _KROZMATRIX3* matrix)
{
    target = matrix != nullptr ? KroZMatrix3(*matrix) : KroZMatrix3::m_unit;
    flag = IsUnitMatrix(target) ? 0 : 1;
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetFrontMatrix(const _KROZMATRIX3* matrix)
{
    return SetMatrixStage(m_FrontMatrix, m_bFrontMatrix, matrix);
}

KROZSTATUS KroZColorProfile::SetAfterMatrix(const _KROZMATRIX3* matrix)
{
    return SetMatrixStage(m_AfterMatrix, m_bAfterMatrix, matrix);
}

KROZSTATUS KroZColorProfile::SetFrontAfterMatrix(const _KROZMATRIX3* front, const _KROZMATRIX3* after)
{
    _KROZMATRIX3 inverse;
    if (front != nullptr && after == nullptr) {
        const KROZSTATUS status = KroZMatrix3(*front).Rev(&inverse);
        if (status != KROZ_OK)
            return status;
        after = &inverse;
    } else if (front == nullptr && after != nullptr) {
        const KROZSTATUS status = KroZMatrix3(*after).Rev(&inverse);
        if (status != KROZ_OK)
            return status;
        front = &inverse;
    }
    SetFrontMatrix(front);
    return SetAfterMatrix(after);
}

KROZSTATUS KroZColorProfile::SetFirstTransform(const _KROZMATRIX3* matrix, const _KROZVECTOR3* offset)
{
    m_FirstTransform = matrix != nullptr ? KroZMatrix3(*matrix) : KroZMatrix3::m_unit;
    m_FirstOffset = offset != nullptr ? KroZVector3(*offset) : KroZVector3();
    m_bFirstTransform = IsUnitMatrix(m_FirstTransform) ? 0 : 1;
    m_bFirstOffset = m_FirstOffset.Length() > kAllowance ? 1 : 0;
    DisposeCache();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::SetFinalMatrix(const _KROZMATRIX3* matrix)
{
    return SetMatrixStage(m_FinalMatrix, m_bFinalMatrix, matrix);
}

// Other.

void KroZColorProfile::DisposeCache() const
{
    m_Lock.LockExclusive(__LINE__, kSourcePath);
    ReleaseTables();
    m_bCacheValid.store(0, std::memory_order_release);
    m_Lock.UnlockExclusive();
}

void KroZColorProfile::ReleaseTables() const
{
    m_FrontTbl.DeleteFunc();
    for (int c = 0; c < 3; ++c) {
        m_NonLinearTbl[c].DeleteFunc();
        m_AfterNonLinear0Tbl[c].DeleteFunc();
        m_AfterTbl[c].DeleteFunc();
    }
}

KroZColorProfile KroZColorProfile::operator+(const KroZColorProfile& other) const
{
    KroZColorProfile result(*this);
    const KroZMatrix3 combined = Product(other.m_ConvertMatrix, m_ConvertMatrix);
    const double one = 1.0;
    result.SetLinear(&combined, &one, &one, &one);
    return result;
}

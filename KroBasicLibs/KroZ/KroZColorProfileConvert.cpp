// The profile's conversions in doubles, the conversion cache built from them and its key.

#include "KroZColorProfile.h"

#include "KroZDebug.h"
#include "KroZMath.h"
#include "KroZMatrix3INT32S.h"
#include "KroZProgress.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZColorProfileConvert";
constexpr double kAllowance = KroZMath::m_allowance;
constexpr int kCancelCheckMask = 2047;
constexpr int kOverSample = 16;

// floor(v + 0.5) within 0..65535; not a number gives 0.
unsigned short ToEntry(double v)
{
    if (!(v >= 0.0))
        return 0;
    const double r = std::floor(v + 0.5);
    return r >= 65535.0 ? 65535 : static_cast<unsigned short>(r);
}

// floor(v + 1e-10) within 0..65535, for the reducing final table.
unsigned short ToFinalEntry(double v)
{
    if (!(v >= 0.0))
        return 0;
    const double r = std::floor(v + 1e-10);
    return r >= 65535.0 ? 65535 : static_cast<unsigned short>(r);
}

bool IsWithin(double x, double y)
{
    const double tol = std::fabs(y * kAllowance);
    return y - tol <= x && x <= y + tol;
}

bool IsGrey(const _KROZVECTOR3& v)
{
    return IsWithin(v.v[0], v.v[1]) && IsWithin(v.v[1], v.v[2]);
}

// Entry count of the N-entry tables, 0 when the point-x maximum has no table.
int TableEntries(double pointxMax)
{
    if (!std::isfinite(pointxMax))
        return 0;
    const double top = std::ceil(pointxMax - 1e-10);
    if (top < 0.0)
        return 1;
    return static_cast<int>(std::min(top, 65535.0)) + 1;
}

bool Cancelled(KroZProgress* progress, int i)
{
    return progress != nullptr && (i & kCancelCheckMask) == 0 && progress->IsCancel();
}

void AppendInt(KroZCacheManKey& key, int v)
{
    key.Append(static_cast<unsigned int>(v));
}
}  // namespace

void MakeUpIntegerMatrix(int* out, const _KROZMATRIX3& m)
{
    for (int j = 0; j < 3; ++j) {
        const int a = KroZMatrix3INT32S::FixedPoint(m.v[0].v[j], 1024.0);
        const int c = KroZMatrix3INT32S::FixedPoint(m.v[2].v[j], 1024.0);
        const int sum = KroZMatrix3INT32S::FixedPoint(m.v[0].v[j] + m.v[1].v[j] + m.v[2].v[j], 1024.0);
        out[3 * j] = a;
        out[3 * j + 1] = KroZMatrix3INT32S::SaturateInt32(static_cast<int64_t>(sum) - a - c);
        out[3 * j + 2] = c;
    }
}

double KroZColorProfile::GammaWithToe(double x, double p) const
{
    if (m_bToe == 0)
        return KroZMath::PowHS(x, p);
    if (std::fabs(p - 1.0) <= kAllowance)
        return x;
    // A straight toe near black: slope 1/16 when decoding, 16 when encoding.
    const double power = KroZMath::PowHS(x, p);
    return p > 1.0 ? std::max(x * 0.0625, power) : std::min(x * 16.0, power);
}

_KROZVECTOR3 KroZColorProfile::ConvertFrontGammaTone(const _KROZVECTOR3& v) const
{
    _KROZVECTOR3 out;
    for (int c = 0; c < 3; ++c) {
        const double x = std::clamp(v.v[c] / m_PointxMax, 0.0, 1.0);
        const double z = m_ReverseTone.Convert(GammaWithToe(x, m_Gamma), 0);
        out.v[c] = std::clamp(z * m_PointxMax, 0.0, m_PointxMax);
    }
    return out;
}

_KROZVECTOR3 KroZColorProfile::ConvertAfterGammaToneNonLinear1(const _KROZVECTOR3& v) const
{
    bool bGrey = IsGrey(v);
    _KROZVECTOR3 t;
    for (int c = 0; c < 3; ++c)
        t.v[c] = (bGrey && c > 0) ? t.v[0] : std::clamp(m_Tone.Convert(v.v[c] / m_PointxMax, 0), 0.0, 1.0);
    if (m_bAfterTone != 0) {
        t = m_AfterTone.Convert(t);
        bGrey = bGrey && IsGrey(t);
    }
    _KROZVECTOR3 g;
    for (int c = 0; c < 3; ++c)
        g.v[c] = (bGrey && c > 0) ? g.v[0] : m_PointxMax * GammaWithToe(t.v[c], m_AfterExponent);
    return m_AfterNonLinear1.Convert(g);
}

_KROZVECTOR3 KroZColorProfile::ConvertAfter(const _KROZVECTOR3& v) const
{
    _KROZVECTOR3 w;
    for (int j = 0; j < 3; ++j)
        w.v[j] = v.v[0] * m_AfterMatrix.v[0].v[j] + v.v[1] * m_AfterMatrix.v[1].v[j] +
                 v.v[2] * m_AfterMatrix.v[2].v[j];
    _KROZVECTOR3 out = ConvertAfterGammaToneNonLinear1(w);
    if (m_nOutputMax > 0) {
        const double f = m_nOutputMax / m_PointxMax;
        for (double& c : out.v)
            c *= f;
    }
    return out;
}

_KROZVECTOR3 KroZColorProfile::RconvertAfterGammaToneNonLinear1(const _KROZVECTOR3& target, double tolerance) const
{
    _KROZVECTOR3 in = {{0.0, 0.0, 0.0}};
    for (int c = 0; c < 3; ++c) {
        const double goal = target.v[c];
        in.v[c] = 0.0;
        const double atLow = ConvertAfterGammaToneNonLinear1(in).v[c];
        if (IsWithin(atLow, goal) || atLow >= goal)
            continue;
        in.v[c] = m_PointxMax;
        const double atHigh = ConvertAfterGammaToneNonLinear1(in).v[c];
        if (IsWithin(atHigh, goal) || atHigh <= goal)
            continue;
        double low = 0.0;
        double high = m_PointxMax;
        double mid = 0.0;
        for (int i = 0; i < 32; ++i) {
            mid = (low + high) / 2.0;
            in.v[c] = mid;
            const double r = ConvertAfterGammaToneNonLinear1(in).v[c];
            const bool bDone = tolerance >= 0.0 ? std::fabs(r - goal) <= std::fabs(tolerance * goal) : IsWithin(r, goal);
            if (bDone)
                break;
            if (r < goal)
                low = mid;
            else
                high = mid;
        }
        in.v[c] = mid;
    }
    return in;
}

KROZSTATUS KroZColorProfile::RconvertAfter(const _KROZVECTOR3& target, _KROZVECTOR3* out) const
{
    if (out == nullptr)
        return -1;
    if (m_bAfterMatrix == 0) {
        *out = RconvertAfterGammaToneNonLinear1(target, 1e-10);
        return KROZ_OK;
    }
    _KROZMATRIX3 inverse;
    const KROZSTATUS status = m_AfterMatrix.Rev(&inverse);
    if (status != KROZ_OK)
        return status;
    const _KROZVECTOR3 w = RconvertAfterGammaToneNonLinear1(target, 1e-10);
    for (int j = 0; j < 3; ++j)
        out->v[j] = w.v[0] * inverse.v[0].v[j] + w.v[1] * inverse.v[1].v[j] + w.v[2] * inverse.v[2].v[j];
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::MakeUpConvertCacheInternal(KroZProgress* progress, unsigned char bFromKey) const
{
    m_Lock.LockExclusive(__LINE__, kSourcePath);
    KROZSTATUS status = KROZ_OK;
    if (m_bCacheValid.load(std::memory_order_acquire) == 0) {
        status = BuildCache(progress, bFromKey);
        if (status == KROZ_OK)
            m_bCacheValid.store(1, std::memory_order_release);
    }
    m_Lock.UnlockExclusive();
    return status;
}

KROZSTATUS KroZColorProfile::EnsureCache() const
{
    if (m_bCacheValid.load(std::memory_order_acquire) != 0)
        return KROZ_OK;
    return MakeUpConvertCacheInternal(nullptr, 0);
}

KROZSTATUS KroZColorProfile::BuildCache(KroZProgress* progress, unsigned char bFromKey) const
{
    // Integer conversions of non-finite values are undefined; such a profile has no tables.
    if (!(std::isfinite(m_Gamma) && m_Gamma > 0.0))
        return -1;
    const int n = TableEntries(m_PointxMax);
    if (n <= 0)
        return -1;
    KroZBuffer<unsigned short>* tables[10] = {&m_FrontTbl,          &m_NonLinearTbl[0],       &m_NonLinearTbl[1],
                                              &m_NonLinearTbl[2],   &m_AfterNonLinear0Tbl[0], &m_AfterNonLinear0Tbl[1],
                                              &m_AfterNonLinear0Tbl[2], &m_AfterTbl[0],       &m_AfterTbl[1],
                                              &m_AfterTbl[2]};
    for (KroZBuffer<unsigned short>* table : tables) {
        if (table->NewFunc(n, 1) == nullptr) {
            ReleaseTables();
            return -1;
        }
    }
    if (m_bAvgToneMode != 0) {
        KroZDebug::Assert(bFromKey != 0 || m_nOverSampling > 1, kSourcePath, __LINE__,
                          "The average-luminance reference tone needs oversampling.");
        const KROZSTATUS status = m_ReverseAvgTone.SetReverse(m_AvgTone);
        if (status != KROZ_OK)
            return status;
    }
    for (int i = 0; i < n; ++i) {
        const double d = i;
        const _KROZVECTOR3 grey = {{d, d, d}};
        m_FrontTbl.m_pBuffer[i] = ToEntry(ConvertFrontGammaTone(grey).v[0]);
        const _KROZVECTOR3 nl = m_NonLinear.Convert(grey);
        const _KROZVECTOR3 an0 = m_AfterNonLinear0.Convert(grey);
        const _KROZVECTOR3 after = ConvertAfterGammaToneNonLinear1(grey);
        for (int c = 0; c < 3; ++c) {
            m_NonLinearTbl[c].m_pBuffer[i] = ToEntry(nl.v[c]);
            m_AfterNonLinear0Tbl[c].m_pBuffer[i] = ToEntry(an0.v[c]);
            const double a = m_bAvgToneMode != 0 ? m_PointxMax * m_ReverseAvgTone.Convert(after.v[c] / m_PointxMax, 0)
                                                 : after.v[c];
            m_AfterTbl[c].m_pBuffer[i] = ToEntry(a);
        }
        if (Cancelled(progress, i))
            return KROZ_CANCELLED;
    }
    MakeUpIntegerMatrix(m_FrontMatrixINT, m_FrontMatrix);
    MakeUpIntegerMatrix(m_AfterMatrixINT, m_AfterMatrix);
    MakeUpIntegerMatrix(m_LinearMatrixINT, m_ConvertMatrix);
    MakeUpIntegerMatrix(m_FirstTransformINT, m_FirstTransform);
    for (int c = 0; c < 3; ++c)
        m_FirstOffsetINT[c] = KroZMatrix3INT32S::FixedPoint(m_FirstOffset.v[c], n);
    MakeUpIntegerMatrix(m_FinalMatrixINT, m_FinalMatrix);
    if (m_nOverSampling == 1) {
        m_nStep = 1;
        m_nSubStep = 1;
    } else if (m_nOverSampling == kOverSample) {
        const KROZSTATUS status = BuildOverSampled(progress, n);
        if (status != KROZ_OK)
            return status;
    } else {
        return -1;
    }
    ComputeCacheKey();
    return KROZ_OK;
}

KROZSTATUS KroZColorProfile::BuildOverSampled(KroZProgress* progress, int n) const
{
    const int m = kOverSample * (n + 1);
    for (KroZBuffer<unsigned short>& table : m_AfterOSTbl) {
        if (table.NewFunc(m, 1) == nullptr)
            return -1;
    }
    const bool bAvg = m_bAvgToneMode != 0;
    double s = 1.0;
    double r = 1.0;
    bool bFinal = bAvg;
    if (m_nOutputMax > 0) {
        const double h = m_nOutputMax / m_PointxMax;
        if (h < 1.0 && (m_bFinalDither != 0 || bAvg)) {
            r = h;
            bFinal = true;
        } else {
            s = h;
            bFinal = bAvg;
        }
    }
    for (int j = 0; j < m; ++j) {
        const double u = static_cast<double>(j) * (n - 1) / (m - 1);
        const _KROZVECTOR3 w = ConvertAfterGammaToneNonLinear1(_KROZVECTOR3{{u, u, u}});
        for (int c = 0; c < 3; ++c) {
            const double v = bAvg ? s * m_PointxMax * m_ReverseAvgTone.Convert(w.v[c] / m_PointxMax, 0) : s * w.v[c];
            m_AfterOSTbl[c].m_pBuffer[j] = ToEntry(v);
        }
        if (Cancelled(progress, j))
            return KROZ_CANCELLED;
    }
    if (bFinal) {
        int top = 0;
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) {
                    const double t = std::floor(m_DitherTbl44[c][row][col] / (r * kOverSample) + 0.5);
                    m_DitherThreshold[c][row][col] = static_cast<int>(std::clamp(t, 0.0, 65535.0));
                    top = std::max(top, m_DitherThreshold[c][row][col]);
                }
        int highest = 0;
        for (int c = 0; c < 3; ++c)
            highest = std::max(highest, static_cast<int>(*std::max_element(m_AfterOSTbl[c].m_pBuffer,
                                                                             m_AfterOSTbl[c].m_pBuffer + m)));
        const int count = top + highest + (bAvg ? 0 : 1);
        const int entries = bAvg ? count + 1 : count;
        if (m_FinalTbl.NewFunc(entries, 1) == nullptr)
            return -1;
        for (int i = 0; i < entries; ++i) {
            const double x = bAvg ? m_AvgTone.Convert(static_cast<double>(i) / count, 0) * count * r : i * r;
            unsigned short e = ToFinalEntry(x);
            if (m_nOutputMax > 0)
                e = static_cast<unsigned short>(std::min<int>(e, m_nOutputMax));
            m_FinalTbl.m_pBuffer[i] = e;
        }
    } else {
        m_FinalTbl.DeleteFunc();
        for (auto& rows : m_DitherThreshold)
            for (auto& row : rows)
                std::fill(std::begin(row), std::end(row), 0);
    }
    m_nStep = n < 1025 ? 16 : (n < 2049 ? 8 : (n < 4097 ? 4 : (n < 8193 ? 2 : 1)));
    m_nSubStep = kOverSample / m_nStep;
    return KROZ_OK;
}

void KroZColorProfile::ComputeCacheKey() const
{
    KroZCacheManKey key;
    auto mixMatrix = [&key](unsigned char flag, const KroZMatrix3& m) {
        if (flag == 0)
            return;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                key.SetFLT64(m.v[i].v[j]);
    };
    mixMatrix(1, m_LinearMatrix);
    for (double g : m_LinearGain.v)
        key.SetFLT64(g);
    if (m_bNonLinear != 0)
        key.SetNonLinear(m_NonLinear);
    if (m_bAfterNonLinear0 != 0)
        key.SetNonLinear(m_AfterNonLinear0);
    if (m_bAfterTone != 0)
        key.SetNonLinear(m_AfterTone);
    if (m_bAfterGamma != 0)
        key.SetFLT64(m_AfterGamma);
    if (m_bAfterNonLinear1 != 0)
        key.SetNonLinear(m_AfterNonLinear1);
    if (m_bAvgToneMode != 0)
        key.SetPolyLine(m_AvgTone);
    key.SetFLT64(m_PointxMax);
    key.SetFLT64(m_Gamma);
    AppendInt(key, m_ColorLimitLuminanceFact);
    AppendInt(key, m_ColorLimitHueFact);
    AppendInt(key, m_ColorLimitHighest);
    key.Append16(m_ColorLimitMode != 0 ? 1 : 0);
    key.SetPolyLine(m_Tone);
    mixMatrix(m_bFrontMatrix, m_FrontMatrix);
    mixMatrix(m_bAfterMatrix, m_AfterMatrix);
    mixMatrix(m_bFirstTransform, m_FirstTransform);
    if (m_bFirstOffset != 0)
        for (double o : m_FirstOffset.v)
            key.SetFLT64(o);
    mixMatrix(m_bFinalMatrix, m_FinalMatrix);
    // The environment scales the nonlinear tables. Only a non-default one is mixed in, so keys of
    // the usual environment stay as they always were.
    if (m_EnvRangePercent != 100.0 || m_EnvRedMult != 1.0 || m_EnvBlueMult != 1.0 || m_EnvCommonMult != 1.0) {
        key.SetFLT64(m_EnvRangePercent);
        key.SetFLT64(m_EnvRedMult);
        key.SetFLT64(m_EnvBlueMult);
        key.SetFLT64(m_EnvCommonMult);
    }
    m_CacheManKey = key;
}

KroZCacheManKey KroZColorProfile::GetCacheManKey(unsigned char bWithOutput) const
{
    MakeUpConvertCacheInternal(nullptr, 1);
    m_Lock.LockExclusive(__LINE__, kSourcePath);
    KroZCacheManKey key = m_CacheManKey;
    m_Lock.UnlockExclusive();
    if (bWithOutput != 0) {
        key.Append16(m_bToe != 0 ? 1 : 0);
        AppendInt(key, m_nOverSampling);
        AppendInt(key, m_nOutputMax);
        key.Append16(m_bFinalDither != 0 ? 1 : 0);
    }
    return key;
}

void KroZColorProfile::TestCode()
{
    KroZColorProfile profile;
    profile.SetEnvironment(2.2, 65535.0, nullptr, 100.0, 1.0, 1.0, 1.0);
    if (profile.MakeUpConvertCacheInternal(nullptr, 0) != KROZ_OK)
        return;
    _KROZPIXEL48 line[16];
    for (int i = 0; i < 16; ++i) {
        const uint16_t v = static_cast<uint16_t>(i * 4369);
        line[i] = {v, static_cast<uint16_t>(65535 - v), static_cast<uint16_t>(v / 2)};
        const _KROZVECTOR3 in = {{static_cast<double>(line[i].b), static_cast<double>(line[i].g),
                                  static_cast<double>(line[i].r)}};
        profile.ConvertFrontGammaTone(in);
        profile.ConvertAfter(in);
    }
    profile.ConvertFrontInternal(line, 16, static_cast<unsigned short>(0), 0, 0);
    profile.ConvertAfterInternal(line, 16, static_cast<unsigned short>(0), 0, 0, 0);
    profile.m_ColorLimitLuminanceFact = 256;
    profile.m_ColorLimitHueFact = 256;
    profile.DisposeCache();
    profile.ConvertAfterInternal(line, 16, static_cast<unsigned short>(0), 0, 0, 0);
}

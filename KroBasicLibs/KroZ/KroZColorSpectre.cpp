#include "KroZColorSpectre.h"

#include <cmath>

#include "KroZMath.h"
#include "KroZStatus.h"

std::atomic<const KroZColorSpectreArithmetic*> KroZColorSpectreBasicFunctions::ms_pArithmetic{nullptr};

namespace {

constexpr int32_t kMaxSamples = 100000;

int32_t SampleCount(double start, double end, double step)
{
    return static_cast<int32_t>(std::ceil((end - start) / step - KroZMath::m_allowance)) + 1;
}

}  // namespace

const KroZColorSpectreArithmetic* KroZColorSpectreBasicFunctions::SetArithmetic(
    const KroZColorSpectreArithmetic* arithmetic)
{
    return ms_pArithmetic.exchange(arithmetic, std::memory_order_acq_rel);
}

int16_t KroZColorSpectreBasicFunctions::SetStandardIlluminant(KroZColorSpectreLight& light, int32_t illuminant)
{
    const KroZColorSpectreArithmetic* a = ms_pArithmetic.load(std::memory_order_acquire);
    return a != nullptr && a->setStandardIlluminant != nullptr ? a->setStandardIlluminant(light, illuminant)
                                                               : int16_t(KROZ_ERR_FAILED);
}

int16_t KroZColorSpectreBasicFunctions::SetMacbeth(KroZColorSpectreObject& patch, int32_t index)
{
    const KroZColorSpectreArithmetic* a = ms_pArithmetic.load(std::memory_order_acquire);
    return a != nullptr && a->setMacbeth != nullptr ? a->setMacbeth(patch, index) : int16_t(KROZ_ERR_FAILED);
}

int16_t KroZColorSpectreBasicFunctions::SetHb(KroZColorSpectreObject& skin)
{
    const KroZColorSpectreArithmetic* a = ms_pArithmetic.load(std::memory_order_acquire);
    return a != nullptr && a->setHb != nullptr ? a->setHb(skin) : int16_t(KROZ_ERR_FAILED);
}

int16_t KroZColorSpectreBasicFunctions::Mul(KroZColorSpectreBase& out, const KroZColorSpectreBase& a,
                                            const KroZColorSpectreBase& b)
{
    const KroZColorSpectreArithmetic* s = ms_pArithmetic.load(std::memory_order_acquire);
    return s != nullptr && s->mul != nullptr ? s->mul(out, a, b) : int16_t(KROZ_ERR_FAILED);
}

int16_t KroZColorSpectreBasicFunctions::XYZ(_KROZVECTOR3& out, const KroZColorSpectreBase& spectre)
{
    const KroZColorSpectreArithmetic* a = ms_pArithmetic.load(std::memory_order_acquire);
    return a != nullptr && a->xyz != nullptr ? a->xyz(out, spectre) : int16_t(KROZ_ERR_FAILED);
}

KroZColorSpectreBase::KroZColorSpectreBase() : m_Start(375.0), m_End(385.0), m_Step(5.0)
{
    m_Samples.SetLength(SampleCount(m_Start, m_End, m_Step));
}

int16_t KroZColorSpectreBase::SetRange(double start, double end, double step)
{
    if (!(step > 0.0) || !(end >= start) || (end - start) / step > kMaxSamples)
        return KROZ_ERR_FAILED;
    try {
        m_Samples.SetLength(SampleCount(start, end, step));
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    m_Start = start;
    m_End = end;
    m_Step = step;
    return KROZ_OK;
}

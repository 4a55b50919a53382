#include "KroGDPUSM.h"

#include <cmath>
#include <limits>

#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZMath.h"
#include "KroZStatus.h"

namespace {
char const* const kKeyFactor = "FACTOR";
char const* const kKeyRadius = "RADIUS";
char const* const kKeyThreshold = "THRESHOLD";
constexpr int16_t kErrSectionMissing = -25002;

bool InRange(double value, double low, double high) { return value >= low && value <= high; }

bool NearlyEqual(double value, double other)
{
    const double tolerance = std::fabs(other * KroZMath::m_allowance);
    return value >= other - tolerance && value <= other + tolerance;
}
}

KroGDPUSM::KroGDPUSM() : m_Fact(0), m_Radius(kRadiusDefault), m_Threshold(kThresholdDefault) { m_bValid = 1; }

KroGDPUSM::KroGDPUSM(KroGDPUSM const& other)
    : KroGDPBase(other), m_Fact(other.m_Fact), m_Radius(other.m_Radius), m_Threshold(other.m_Threshold)
{
}

KroGDPUSM& KroGDPUSM::operator=(KroGDPUSM const& other)
{
    KroGDPBase::operator=(other);
    m_Fact = other.m_Fact;
    m_Radius = other.m_Radius;
    m_Threshold = other.m_Threshold;
    return *this;
}

KroGDPUSM::~KroGDPUSM() = default;

bool KroGDPUSM::operator==(KroGDPUSM const& other) const
{
    return m_bValid == other.m_bValid && m_Fact == other.m_Fact && NearlyEqual(m_Radius, other.m_Radius) &&
           NearlyEqual(m_Threshold, other.m_Threshold);
}

bool KroGDPUSM::IsConsistent(int32_t fact, double radius, double threshold)
{
    return fact >= kFactMin && fact <= kFactMax && InRange(radius, kRadiusMin, kRadiusMax) &&
           InRange(threshold, 0.0, 1.0);
}

int16_t KroGDPUSM::Read(KroZIniFileIOSection const* section)
{
    m_bValid = 0;
    int fact = 0;
    double radius = 0.0;
    double threshold = 0.0;
    const bool haveFact = section != nullptr && section->SearchINT32S(kKeyFactor, &fact, 1) == 1;
    const bool haveRadius = section != nullptr && section->SearchFLT64(kKeyRadius, &radius, 1) == 1;
    const bool haveThreshold = section != nullptr && section->SearchFLT64(kKeyThreshold, &threshold, 1) == 1;
    m_Fact = haveFact && fact >= kFactMin && fact <= kFactMax ? fact : 0;
    m_Radius = haveRadius && InRange(radius, kRadiusMin, kRadiusMax) ? radius : kRadiusDefault;
    m_Threshold = haveThreshold && InRange(threshold, 0.0, 1.0) ? threshold : kThresholdDefault;
    m_bValid = 1;
    return KROZ_OK;
}

int16_t KroGDPUSM::Write(KroZIniFileIOSection& section) const
{
    int16_t status = section.SetINT32S(kKeyFactor, m_Fact);
    if (status == KROZ_OK)
        status = section.SetFLT64(kKeyRadius, m_Radius);
    if (status == KROZ_OK)
        status = section.SetFLT64(kKeyThreshold, m_Threshold);
    return status;
}

int16_t KroGDPUSM::Read(KroZIniFileIO const* io, char const* sectionName)
{
    m_bValid = 0;
    const int16_t status = KroGDPBase::Read(io, sectionName);
    if (status != KROZ_OK)
        return status;
    KroZIniFileIOSection const* section = io != nullptr ? io->SearchSection(sectionName, nullptr, 0, 1) : nullptr;
    if (section == nullptr)
        return kErrSectionMissing;
    return Read(section);
}

int16_t KroGDPUSM::Write(KroZIniFileIO* io, char const* sectionName) const
{
    if (m_bValid == 0)
        return KROZ_OK;
    if (io == nullptr)
        return KROZ_ERR_FAILED;
    KroZIniFileIOSection section;
    int16_t status = section.SetSectionName(sectionName);
    if (status == KROZ_OK)
        status = Write(section);
    if (status == KROZ_OK)
        status = io->SetSection(&section, -1, 1);
    return status;
}

int KroGDPUSM::GetUsmFact(KroGDPUSM const* usm) { return usm->m_Fact; }

double KroGDPUSM::GetUsmRadius(KroGDPUSM const* usm) { return usm->m_Radius; }

int KroGDPUSM::GetUsmThreshold(KroGDPUSM const* usm)
{
    const double scaled = std::floor(255.0 * usm->m_Threshold + 0.5);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

void KroGDPUSM::SetUsmFact(KroGDPUSM* usm, int fact)
{
    if (fact >= kFactMin && fact <= kFactMax)
        usm->m_Fact = fact;
}

void KroGDPUSM::SetUsmRadius(KroGDPUSM* usm, double radius)
{
    if (InRange(radius, kRadiusMin, kRadiusMax))
        usm->m_Radius = radius;
}

void KroGDPUSM::SetUsmThreshold(KroGDPUSM* usm, int threshold)
{
    const double value = static_cast<double>(threshold) / 255.0;
    if (InRange(value, 0.0, 1.0))
        usm->m_Threshold = value;
}

#include "KroXcmsProfile.h"

#include <vector>

#include "ColorSync.h"
#include "KroXcmsProfileData.h"
#include "KroYcmsProfile.h"
#include "KroZNoThrowAlloc.h"

KroXcmsProfile::KroXcmsProfile() = default;

KroXcmsProfile::KroXcmsProfile(KroXcmsProfile const& other) : KroZcmsProfile(other) {}

KroXcmsProfile::KroXcmsProfile(KroZcmsProfileData const& data) : KroZcmsProfile(data) {}

KroXcmsProfile::~KroXcmsProfile()
{
    if (m_pRef != nullptr)
        CMCloseProfile(m_pRef);
}

KroXcmsProfile& KroXcmsProfile::operator=(KroZcmsProfile const& other)
{
    KroZcmsProfile::operator=(other);
    return *this;
}

int16_t KroXcmsProfile::Open(unsigned char mode)
{
    int16_t const r = KroZcmsProfile::Open(mode);
    if (r != 0)
        return r;
    KroZcmsProfileData* pData = ProfileData();
    CMProfileLocation* pLocation = pData != nullptr ? pData->GetProfileLocation() : nullptr;
    if (pLocation != nullptr && m_pRef == nullptr && CMOpenProfile(&m_pRef, pLocation) != noErr)
        m_pRef = nullptr;
    return 0;
}

int16_t KroXcmsProfile::Close()
{
    int16_t const r = KroZcmsProfile::Close();
    if (m_pRef != nullptr && CMCloseProfile(m_pRef) == noErr) {
        m_pRef = nullptr;
        return 0;
    }
    return r;
}

void* KroXcmsProfile::GetHandle() const { return m_pRef; }
bool KroXcmsProfile::IsValid() const { return false; }

KroXcmsProfile* KroXcmsProfile::Dup() const
{
    if (IsOpen() || ProfileData() == nullptr)
        return nullptr;
    return KroZNewNoThrow<KroXcmsProfile>(*ProfileData());
}

bool KroXcmsProfile::InitializeRGB(KroZString const& description, KroZVector3 const& red, KroZVector3 const& green,
                                   KroZVector3 const& blue, double gammaR, double gammaG, double gammaB,
                                   icProfileClassSignature profileClass, KroZVector3 const* pWhite,
                                   KroZVector3 const* pBlack, KroZVector3 const* pIlluminant)
{
    std::vector<uint8_t> bytes;
    if (!KroYcmsProfile::MakeRGBProfile(bytes, profileClass, description, red, green, blue, gammaR, gammaG, gammaB,
                                        pWhite, pBlack, pIlluminant))
        return false;
    KroXcmsProfileData const data(bytes.data(), static_cast<int>(bytes.size()));
    KroZcmsProfile const made(data);
    KroZcmsProfile::operator=(made);
    if (Open(kModeRead) != 0)
        return false;
    Close();
    return true;
}

bool KroXcmsProfile::CreateICCFile(KroYPathSpecA const& path, void const* pBytes, unsigned size)
{
    return KroYcmsProfile::CreateICCFile(path, pBytes, size);
}

bool KroXcmsProfile::CreateICCFile(KroYPathSpecA const& path, KroZString const& description, KroZVector3 const& red,
                                   KroZVector3 const& green, KroZVector3 const& blue, double gammaR, double gammaG,
                                   double gammaB, KroZVector3 const* pWhite, KroZVector3 const* pBlack,
                                   KroZVector3 const* pIlluminant)
{
    return KroYcmsProfile::CreateICCFile(path, description, red, green, blue, gammaR, gammaG, gammaB, pWhite, pBlack,
                                         pIlluminant);
}

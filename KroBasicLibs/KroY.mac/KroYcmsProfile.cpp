#include "KroYcmsProfile.h"

#include "FileTransfer.h"
#include "KroYPathSpecA.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStorageMemory.h"
#include "KroZcmsProfileWriter.h"

namespace {
// The D65 white point every engine-made RGB profile carries unless given another.
constexpr uint32_t kD65X = 62289;
constexpr uint32_t kD65Y = 65536;
constexpr uint32_t kD65Z = 71372;

KroZVector3 FromRaw(uint32_t x, uint32_t y, uint32_t z)
{
    return KroZcmsXYZNumber(x, y, z).GetXYZ();
}
} // namespace

bool KroYcmsProfile::CreateICCFile(KroYPathSpecA const& path, void const* pBytes, unsigned size)
{
    if (pBytes == nullptr || size == 0)
        return false;
    KroZString const fullPath = path.GetFullpathString();
    return !fullPath.IsEmpty() &&
           FSWriteFileAtomically(static_cast<char const*>(fullPath), pBytes, std::size_t{size}) == noErr;
}

bool KroYcmsProfile::FillRGBProfile(KroZcmsProfileWriter& writer, icProfileClassSignature profileClass,
                                    KroZString const& description, KroZVector3 const& red, KroZVector3 const& green,
                                    KroZVector3 const& blue, double gammaR, double gammaG, double gammaB,
                                    KroZVector3 const* pWhite, KroZVector3 const* pBlack,
                                    KroZVector3 const* pIlluminant)
{
    KroZcmsProfileHead header;
    KroZcmsXYZNumber illuminant;
    if (pIlluminant != nullptr)
        illuminant.SetXYZ(*pIlluminant);
    header.InitForKRO(pIlluminant != nullptr ? &illuminant : nullptr);
    header.SetDeviceClass(profileClass);
    return writer.SetHeader(header) == 0 && writer.SetCopyright() && writer.SetDescription(description) &&
           writer.SetWhitePoint(pWhite != nullptr ? *pWhite : FromRaw(kD65X, kD65Y, kD65Z)) &&
           writer.SetBlackPoint(pBlack != nullptr ? *pBlack : KroZVector3()) && writer.SetRXYZ(red) &&
           writer.SetGXYZ(green) && writer.SetBXYZ(blue) && writer.SetGammaR(gammaR) && writer.SetGammaG(gammaG) &&
           writer.SetGammaB(gammaB);
}

bool KroYcmsProfile::MakeRGBProfile(std::vector<uint8_t>& bytes, icProfileClassSignature profileClass,
                                    KroZString const& description, KroZVector3 const& red, KroZVector3 const& green,
                                    KroZVector3 const& blue, double gammaR, double gammaG, double gammaB,
                                    KroZVector3 const* pWhite, KroZVector3 const* pBlack,
                                    KroZVector3 const* pIlluminant)
{
    bytes.clear();
    KroZcmsProfileWriter writer;
    if (writer.Open(KroZcmsProfileWriter::kModeWrite) != 0)
        return false;
    KroZStorageMemoryWrite storage;
    bool const written = FillRGBProfile(writer, profileClass, description, red, green, blue, gammaR, gammaG,
                                        gammaB, pWhite, pBlack, pIlluminant) &&
                         writer.WriteToStrage(storage);
    writer.Close();
    uint8_t const* pBytes = storage.GetPointer();
    int32_t const length = storage.GetLength();
    return written && pBytes != nullptr && length > 0 &&
           KroZTryAllocate([&] { bytes.assign(pBytes, pBytes + length); });
}

bool KroYcmsProfile::CreateICCFile(KroYPathSpecA const& path, KroZString const& description, KroZVector3 const& red,
                                   KroZVector3 const& green, KroZVector3 const& blue, double gammaR, double gammaG,
                                   double gammaB, KroZVector3 const* pWhite, KroZVector3 const* pBlack,
                                   KroZVector3 const* pIlluminant)
{
    std::vector<uint8_t> bytes;
    return MakeRGBProfile(bytes, icSigDisplayClass, description, red, green, blue, gammaR, gammaG, gammaB, pWhite,
                          pBlack, pIlluminant) &&
           CreateICCFile(path, bytes.data(), static_cast<unsigned>(bytes.size()));
}

#include "KroZPSFileHead.h"

#include <algorithm>
#include <cstring>

#include "ByteReader.h"
#include "KroZEndian.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

namespace {

constexpr char kSignature[4] = {'8', 'B', 'P', 'S'};

// Passes over a section by seeking: its length is the file's word, so nothing is allocated for
// it and a section longer than the storage is refused.
int16_t SkipSection(KroZStorage* storage, int32_t length)
{
    if (length == 0) {
        return KROZ_OK;
    }
    if (storage == nullptr || length < 0) {
        return KROZ_ERR_FAILED;
    }
    int64_t const start = storage->GetMarker();
    if (length > static_cast<int64_t>(storage->GetLength()) - start) {
        return KROZ_ERR_FAILED;
    }
    int16_t const status = storage->SetMarker(length, KroZStorage::EStorageFrom_Current);
    if (status != KROZ_OK) {
        return status;
    }
    if (storage->GetMarker() != start + length) {
        return KROZ_ERR_FAILED;
    }
    return KROZ_OK;
}

}  // namespace

KroZPSFileHead::KroZPSFileHead()
{
    Init();
}

KroZPSFileHead::KroZPSFileHead(KROZPHOTOSHOPFILEHEAD const& header)
{
    Init();
    if (std::memcmp(header.signature, kSignature, sizeof(kSignature)) == 0 && KroZEndianBig::GetWORD(header.version) == 1) {
        *this = header;
    } else {
        SetVersion(0);
    }
}

KroZPSFileHead& KroZPSFileHead::operator=(KROZPHOTOSHOPFILEHEAD const& header)
{
    std::memcpy(channels, header.channels, sizeof(channels));
    std::memcpy(depth, header.depth, sizeof(depth));
    std::memcpy(colorMode, header.colorMode, sizeof(colorMode));
    std::memcpy(height, header.height, sizeof(height));
    std::memcpy(width, header.width, sizeof(width));
    return *this;
}

void KroZPSFileHead::Init()
{
    std::memset(static_cast<KROZPHOTOSHOPFILEHEAD*>(this), 0, sizeof(KROZPHOTOSHOPFILEHEAD));
    std::memcpy(signature, kSignature, sizeof(signature));
    SetVersion(1);
}

bool KroZPSFileHead::IsValid() const
{
    return std::memcmp(signature, kSignature, sizeof(signature)) == 0 && Version() == 1;
}

int16_t KroZPSFileHead::Read(KroZStorage* storage)
{
    if (storage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    uint8_t bytes[sizeof(KROZPHOTOSHOPFILEHEAD)] = {};
    int32_t count = sizeof(bytes);
    int16_t const status = storage->Read(bytes, count);
    if (status != KROZ_OK) {
        return status;
    }
    ByteReader in(bytes, static_cast<size_t>(std::clamp<int32_t>(count, 0, sizeof(bytes))));
    return Read(in);
}

int16_t KroZPSFileHead::Read(ByteReader& in)
{
    // Every field is a byte array in file order, so the head is taken as it lies.
    auto* pHead = static_cast<KROZPHOTOSHOPFILEHEAD*>(this);
    if (in.Remaining() < sizeof(KROZPHOTOSHOPFILEHEAD)) {
        (void)in.GetBytes(pHead, in.Remaining());
        return KROZ_ERR_FAILED;
    }
    if (in.GetBytes(pHead, sizeof(KROZPHOTOSHOPFILEHEAD)) != KROZ_OK || !IsValid()) {
        return KROZ_ERR_FAILED;
    }
    return KROZ_OK;
}

uint32_t KroZPSFileHead::ImageWidth() const { return KroZEndianBig::GetDWORD(width); }
uint32_t KroZPSFileHead::ImageHeight() const { return KroZEndianBig::GetDWORD(height); }
uint16_t KroZPSFileHead::NumberOfChannel() const { return KroZEndianBig::GetWORD(channels); }
uint16_t KroZPSFileHead::Depth() const { return KroZEndianBig::GetWORD(depth); }
uint16_t KroZPSFileHead::ColorMode() const { return KroZEndianBig::GetWORD(colorMode); }
uint16_t KroZPSFileHead::Version() const { return KroZEndianBig::GetWORD(version); }

void KroZPSFileHead::SetImageWidth(unsigned int value) { KroZEndianBig::Set(width, value); }
void KroZPSFileHead::SetImageHeight(unsigned int value) { KroZEndianBig::Set(height, value); }
void KroZPSFileHead::SetNumberOfChannel(unsigned short value) { KroZEndianBig::Set(channels, value); }
void KroZPSFileHead::SetDepth(unsigned short value) { KroZEndianBig::Set(depth, value); }
void KroZPSFileHead::SetColorMode(unsigned short value) { KroZEndianBig::Set(colorMode, value); }
void KroZPSFileHead::SetVersion(unsigned short value) { KroZEndianBig::Set(version, value); }

int16_t KroZPSColorModeData::Read(KroZStorage* storage, int32_t length)
{
    return SkipSection(storage, length);
}

int16_t KroZPSLayerMaskInformation::Read(KroZStorage* storage, int32_t length)
{
    return SkipSection(storage, length);
}

int32_t KroZPSLayerInfo::Read(uint8_t const* p, int32_t count)
{
    ByteReader in(p, static_cast<size_t>(std::max(count, 0)));
    uint32_t field = 0;
    if (in.GetU32BE(&field) != KROZ_OK) {
        return 0;
    }
    int32_t const length = static_cast<int32_t>(field);
    if (length > count) {
        return 0;
    }
    if (length <= 0) {
        return 4;
    }
    // The layer count after the length is read only when the bytes are there.
    uint16_t layers = 0;
    return in.GetU16BE(&layers) == KROZ_OK ? 6 : 0;
}

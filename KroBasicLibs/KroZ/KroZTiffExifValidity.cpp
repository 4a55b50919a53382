#include "KroZStorage.h"
#include "KroZStorageTools.h"
#include "KroZTiffExif.h"

#include <algorithm>
#include <set>

namespace {

constexpr uint16_t kTagNewSubFileType = 254;
constexpr uint16_t kTagBitsPerSample = 258;
constexpr uint16_t kTagExifIFD = 34665;

// What the TIFF writer puts in every image directory, and what it never puts there.
constexpr uint16_t kImageTags[] = {256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296};
constexpr uint16_t kNoImageTagsIFD0[] = {513, 514, 529};
constexpr uint16_t kNoImageTagsIFD1[] = {513, 514};
constexpr uint16_t kExifTags[] = {36864, 40960, 40961};
constexpr uint16_t kNoExifTags[] = {37121, 37122, 40962, 40963, 40965};

template <size_t N, size_t M>
bool HasShape(KroZTiffExifIFD const* pIFD, uint16_t const (&required)[N], uint16_t const (&forbidden)[M])
{
    auto has = [pIFD](uint16_t number) { return pIFD->SearchTag(nullptr, number, nullptr) == 0; };
    return std::all_of(std::begin(required), std::end(required), has) &&
           std::none_of(std::begin(forbidden), std::end(forbidden), has);
}

bool IsDepth8or16(KroZTiffExifIFD const* pIFD)
{
    int bits = 0;
    return pIFD->SearchSingleValue(&bits, kTagBitsPerSample) == 0 && (bits == 8 || bits == 16);
}

}  // namespace

int16_t KroZTiffExif::PreCheckTIFF(KroZBuffer<unsigned char> const& bytes)
{
    if (bytes.GetCount() < 4) {
        return -1;
    }
    unsigned char const* p = bytes.GetBuffer();
    bool big = p[0] == 'M' && p[1] == 'M' && p[2] == 0x00 && p[3] == 0x2A;
    bool little = p[0] == 'I' && p[1] == 'I' && p[2] == 0x2A && p[3] == 0x00;
    return big || little ? 0 : -1;
}

int16_t KroZTiffExif::GetValidDataLangth(int* pLength) const
{
    int64_t furthest = 0;
    for (int family = IFD_TYPE_MAIN; family <= IFD_TYPE_GPS; ++family) {
        IFD_TYPE type = static_cast<IFD_TYPE>(family);
        for (int n = 0; n < GetFamilyIFDCount(type); ++n) {
            int end = 0;
            if (GetConstFamilyIFDPtr(type, nullptr, n)->GetValidDataLangth(&end) != 0) {
                return -1;
            }
            furthest = std::max<int64_t>(furthest, end);
        }
    }
    if (furthest < 1) {
        return -2;
    }
    if (pLength != nullptr) {
        *pLength = static_cast<int>(furthest);
    }
    return 0;
}

int16_t KroZTiffExif::IsValidTIFF(KroZStorage* pStorage, int* pLength)
{
    if (pStorage == nullptr) {
        return -1;
    }
    int32_t start = KroZStorageTools::TellStorage(pStorage);
    int16_t status = Read(pStorage);
    if (status != 0) {
        return status;
    }
    KroZTiffExifIFD const* pIFD0 = GetConstIFDPtr(nullptr, 0);
    if (pIFD0 == nullptr || !HasShape(pIFD0, kImageTags, kNoImageTagsIFD0)) {
        return -1;
    }
    KroZTiffExifIFD const* pExif = GetConstExifIFDPtr(nullptr, 0);
    if (pExif != nullptr && !HasShape(pExif, kExifTags, kNoExifTags)) {
        return -1;
    }
    KroZTiffExifIFD const* pIFD1 = GetConstIFDPtr(nullptr, 1);
    if (pIFD1 != nullptr && !HasShape(pIFD1, kImageTags, kNoImageTagsIFD1)) {
        return -1;
    }
    int subFileType = 0;
    if (pIFD0->SearchSingleValue(&subFileType, kTagNewSubFileType) == 0 && subFileType == 1) {
        // A reduced IFD0: the depth is that of the first full-size Sub IFD.
        for (int n = 0; n < GetSubIFDCount(); ++n) {
            KroZTiffExifIFD const* pSub = GetConstSubIFDPtr(nullptr, n);
            int kind = -1;
            if (pSub->SearchSingleValue(&kind, kTagNewSubFileType) != 0 || kind != 0) {
                continue;
            }
            if (pSub->SearchTag(nullptr, kTagBitsPerSample, nullptr) == 0 && !IsDepth8or16(pSub)) {
                return -1;
            }
            break;
        }
    } else if (!IsDepth8or16(pIFD0)) {
        return -1;
    }
    int length = 0;
    status = GetValidDataLangth(&length);
    if (status != 0) {
        return status;
    }
    int64_t even = (static_cast<int64_t>(length) + 1) & ~int64_t{1};
    if (even > INT32_MAX || static_cast<int64_t>(start) + even - 1 > INT32_MAX) {
        return -1;
    }
    status = KroZStorageTools::SeekStorage(pStorage, static_cast<int32_t>(start + even - 1),
                                           KroZStorage::EStorageFrom_Begin);
    unsigned char last = 0;
    if (status == 0) {
        status = KroZStorageTools::ReadStorage(pStorage, &last, 1);
    }
    if (status != 0) {
        return status;
    }
    if (pLength != nullptr) {
        *pLength = static_cast<int>(even);
    }
    return 0;
}

int16_t KroZTiffExif::Read4IFDCheck(KroZStorage* pStorage, uint8_t bBigWithoutMark, uint8_t bReadExif)
{
    if (pStorage == nullptr) {
        return -1;
    }
    unsigned char header[8];
    int16_t status = KroZStorageTools::ReadStorage(pStorage, header, 8);
    if (status != 0) {
        return status;
    }
    bool big = false;
    if (header[0] == 'I' && header[1] == 'I') {
        big = false;
    } else if (header[0] == 'M' && header[1] == 'M') {
        big = true;
    } else if (bBigWithoutMark <= 1) {
        big = bBigWithoutMark == 1;
    } else {
        return -1;
    }
    m_bIndeanBig = big ? 1 : 0;
    m_MagicNumber = Cnv_ShortToINT16U(header + 2, m_bIndeanBig);
    uint32_t offset = Cnv_LongToINT32U(header + 4, m_bIndeanBig);

    DeleteIFDAll();
    // Any repeated offset ends the chain, so directories linked in a ring are read once.
    std::set<uint32_t> seen;
    status = 0;
    while (offset != 0 && seen.insert(offset).second) {
        int n = GetIFDCount();
        status = ReadFamilyIFD(pStorage, IFD_TYPE_MAIN, offset, &n);
        if (status != 0) {
            break;
        }
        unsigned char nextBytes[4];
        if (KroZStorageTools::ReadStorage(pStorage, nextBytes, 4) != 0) {
            break;
        }
        offset = Cnv_LongToINT32U(nextBytes, m_bIndeanBig);
    }
    if (status != 0 || !bReadExif) {
        return status;
    }
    DeleteExifIFDAll();
    for (int i = 0; i < GetIFDCount(); ++i) {
        KroZTiffExifTag tag;
        KroZBuffer<unsigned int> values;
        KroZTiffExifIFD const* pIFD = GetConstIFDPtr(nullptr, i);
        if (pIFD->SearchTag(&tag, kTagExifIFD, nullptr) != 0 || tag.GetLONG(&values) != 0 || values.GetCount() < 1) {
            continue;
        }
        status = ReadFamilyIFD(pStorage, IFD_TYPE_EXIF, values.GetBuffer()[0], nullptr);
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

#include "KroZIptcRecord.h"
#include "KroZPSImageResource.h"
#include "KroZStorage.h"
#include "KroZStorageTools.h"
#include "KroZTiffExif.h"
#include "KroZTiffExifWithMakerNote.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr uint16_t kTagSubIFDs = 330;
constexpr uint16_t kTagIPTC = 33723;
constexpr uint16_t kTagExifIFD = 34665;
constexpr uint16_t kTagICC = 34675;
constexpr uint16_t kTagGPSIFD = 34853;
constexpr uint16_t kTagInteropIFD = 40965;
constexpr uint32_t kJpegAfterIFD = 0xFFD8FFDBu;
constexpr int kRawChunkHeader = 14;
constexpr int kRawPlaneChunkBytes = 65536;
char const kXMPIdentifier[] = "http://ns.adobe.com/xap/1.0/";

using Storage = KroZStorage;
using Tools = KroZStorageTools;

int16_t ReadBytes(Storage* s, void* p, int32_t n) { return Tools::ReadStorage(s, p, n); }
int16_t SeekTo(Storage* s, int64_t pos)
{
    if (pos < 0 || pos > INT32_MAX) {
        return -1;
    }
    return Tools::SeekStorage(s, static_cast<int32_t>(pos), KroZStorage::EStorageFrom_Begin);
}

bool IsSOF(int c)
{
    return (c >= 0xC0 && c <= 0xCF) && c != 0xC4 && c != 0xC8 && c != 0xCC;
}

// The first LONG value of a pointer tag, false when it has none.
bool FirstLong(KroZTiffExifIFD const* pIFD, uint16_t number, KroZBuffer<unsigned int>* pValues,
               KroZTiffExifTag* pTag = nullptr)
{
    KroZTiffExifTag tag;
    if (pIFD == nullptr || pIFD->SearchTag(&tag, number, nullptr) != 0) {
        return false;
    }
    if (tag.GetLONG(pValues) != 0 || pValues->GetCount() < 1) {
        return false;
    }
    if (pTag != nullptr) {
        *pTag = tag;
    }
    return true;
}

// Places one engine raw-plane chunk; chunks without a place in the plane are skipped.
void PlaceRawChunk(KroZBuffer<unsigned char>* pPlane, int sequence, int count, unsigned char const* pChunk,
                   int32_t bytes, int64_t dataPerChunk, int64_t firstBlock)
{
    if (sequence == 1) {
        if (count < 1 || bytes > static_cast<int64_t>(count) * kRawPlaneChunkBytes) {
            return;
        }
        unsigned char* p = pPlane->NewFunc(count * kRawPlaneChunkBytes, 1);
        if (p == nullptr) {
            return;
        }
        std::memset(p, 0, static_cast<size_t>(pPlane->GetCount()));
        std::memcpy(p, pChunk, static_cast<size_t>(bytes));
        return;
    }
    if (sequence < 1 || sequence > count || pPlane->GetCount() <= 0) {
        return;
    }
    int64_t at = (sequence - 1) * dataPerChunk + firstBlock;
    if (at + bytes > pPlane->GetCount()) {
        return;
    }
    std::memcpy(pPlane->GetBuffer() + at, pChunk, static_cast<size_t>(bytes));
}

}  // namespace

int16_t KroZTiffExif::ReadMakerNote(KroZStorage*)
{
    // The maker classes are not available to a plain document yet: no maker view is attached.
    return -1;
}

int16_t KroZTiffExif::ReadFamilyIFD(KroZStorage* pStorage, IFD_TYPE family, int64_t offset, int* pIndex)
{
    int16_t status = SeekTo(pStorage, static_cast<int64_t>(m_nTiffHeaderOffset) + offset);
    if (status != 0) {
        return status;
    }
    int n = GetFamilyIFDCount(family);
    status = InsertFamilyIFD(family, KroZTiffExifIFD(), n);
    if (status != 0) {
        return status;
    }
    KroZTiffExifIFD* pIFD = GetFamilyIFDPtr(family, nullptr, n);
    SetNoBindInformation(pIFD, n, family);
    status = pIFD->Read(pStorage, m_bIndeanBig, m_nTiffHeaderOffset, 1, 0, 1, 0x7FFFFFFF);
    if (status != 0) {
        DeleteFamilyIFD(family, n);
        return status;
    }
    if (pIndex != nullptr) {
        *pIndex = n;
    }
    return 0;
}

int16_t KroZTiffExif::ReadJpegMarkers(KroZStorage* pStorage, int32_t* pTiffPos)
{
    std::vector<std::vector<unsigned char>> iccChunks;
    int32_t tiff = 0;
    for (;;) {
        unsigned char marker[2];
        int16_t status = ReadBytes(pStorage, marker, 2);
        if (status != 0) {
            return status;
        }
        if (marker[0] != 0xFF) {
            return -1;
        }
        int c = marker[1];
        if (c == 0x00 || c == 0xFF) {
            return -1;
        }
        int32_t length = 0;
        unsigned char lengthBytes[2] = {0, 0};
        if (c < 0xD0 || c > 0xD9) {
            status = ReadBytes(pStorage, lengthBytes, 2);
            if (status != 0) {
                return status;
            }
            length = (lengthBytes[0] << 8) | lengthBytes[1];
            if (length < 2) {
                return -1;
            }
        }
        int32_t payload = c >= 0xD0 && c <= 0xD9 ? 0 : length - 2;
        int32_t start = Tools::TellStorage(pStorage);
        int64_t next = static_cast<int64_t>(start) + payload;
        if (IsSOF(c)) {
            if (payload < 8 || start < 0) {
                return -1;
            }
            std::vector<unsigned char> bytes(static_cast<size_t>(payload));
            status = ReadBytes(pStorage, bytes.data(), payload);
            if (status != 0) {
                return status;
            }
            m_nJpegHeight = (bytes[1] << 8) | bytes[2];
            m_nJpegWidth = (bytes[3] << 8) | bytes[4];
            continue;
        }
        if (c == 0xD9 || c == 0xDA) {
            int16_t walk = 0;
            if (tiff > 0) {
                m_nTiffHeaderOffset = tiff;
                walk = SeekTo(pStorage, tiff);
            }
            if (!iccChunks.empty()) {
                std::vector<unsigned char> joined;
                for (auto const& chunk : iccChunks) {
                    joined.insert(joined.end(), chunk.begin(), chunk.end());
                }
                SetICCProfile(joined.data(), static_cast<int>(joined.size()));
            }
            *pTiffPos = tiff;
            return walk;
        }
        if (c >= 0xE1 && c <= 0xED && (c == 0xE1 || c == 0xE2 || c == 0xE3 || c == 0xE7 || c == 0xED)) {
            if (start < 0) {
                return -1;
            }
        }
        switch (c) {
        case 0xE1: {
            unsigned char head[6];
            status = ReadBytes(pStorage, head, 6);
            if (status != 0) {
                return status;
            }
            if (std::memcmp(head, "Exif\0", 5) == 0) {
                if (tiff <= 0) {
                    tiff = Tools::TellStorage(pStorage);
                    m_nApp1ExifPos = start - 4;
                    m_nApp1ExifBytes = length + 2;
                }
            } else if (SeekTo(pStorage, start) == 0) {
                std::vector<unsigned char> bytes(static_cast<size_t>(payload));
                size_t idBytes = sizeof(kXMPIdentifier);
                if (ReadBytes(pStorage, bytes.data(), payload) == 0 && bytes.size() >= idBytes &&
                    std::memcmp(bytes.data(), kXMPIdentifier, idBytes) == 0) {
                    KroZBuffer<unsigned char> packet;
                    int32_t packetBytes = payload - static_cast<int32_t>(idBytes);
                    if (packetBytes > 0 && packet.NewFunc(packetBytes, 1) != nullptr) {
                        std::memcpy(packet.GetBuffer(), bytes.data() + idBytes, static_cast<size_t>(packetBytes));
                        SetXMPMetadata(packet);
                    }
                }
            }
            break;
        }
        case 0xE2: {
            unsigned char head[kRawChunkHeader];
            status = ReadBytes(pStorage, head, kRawChunkHeader);
            if (status != 0) {
                return status;
            }
            bool icc = std::memcmp(head, "ICC_PROFILE\0", 12) == 0;
            bool y = std::memcmp(head, "KRORAWCAMYY\0", 12) == 0;
            bool cc = std::memcmp(head, "KRORAWCAMCC\0", 12) == 0;
            if ((icc || y || cc) && length > 16) {
                std::vector<unsigned char> chunk(static_cast<size_t>(length - 16));
                status = ReadBytes(pStorage, chunk.data(), length - 16);
                if (status != 0) {
                    return status;
                }
                if (icc) {
                    iccChunks.push_back(std::move(chunk));
                } else if (y) {
                    PlaceRawChunk(&m_YRaw, head[12], head[13], chunk.data(), length - 16, 65465, 52);
                } else {
                    PlaceRawChunk(&m_CbCrRaw, head[12], head[13], chunk.data(), length - 16, 65473, 44);
                }
            }
            break;
        }
        case 0xE3:
        case 0xE7: {
            _KROZTIFFEXIF_JPEGMARKER record = {{0xFF, static_cast<uint8_t>(c)}, {lengthBytes[0], lengthBytes[1]}};
            if (c == 0xE3) {
                ReadApp3(pStorage, &record);
            } else {
                ReadApp7(pStorage, &record);
            }
            break;
        }
        case 0xED: {
            if (length > 2) {
                std::vector<unsigned char> bytes(static_cast<size_t>(payload));
                status = ReadBytes(pStorage, bytes.data(), payload);
                if (status != 0) {
                    return status;
                }
                if (payload >= 14 && std::memcmp(bytes.data(), "Photoshop 3.0\0", 14) == 0) {
                    KroZPSImageResource resources;
                    if (resources.ReadFromMemory(bytes.data() + 14, payload - 14) == 0) {
                        KroZIptcRecord* pRecord = resources.GetIptcRecord();
                        if (pRecord != nullptr) {
                            SetIPTCRecord(pRecord);
                            delete pRecord;
                        }
                    }
                }
            }
            break;
        }
        default:
            break;
        }
        status = SeekTo(pStorage, next);
        if (status != 0) {
            return status;
        }
    }
}

int16_t KroZTiffExif::ReadIFD1Image(KroZStorage* pStorage)
{
    KroZTiffExifIFD const* pIFD1 = GetConstIFDPtr(nullptr, 1);
    int compression = pIFD1->GetCompression();
    int64_t storageBytes = pStorage->GetLength();
    if (compression == 6) {
        int offset = pIFD1->GetJpegInterchangeFormat();
        int bytes = pIFD1->GetJpegInterchangeFormatLength();
        if (offset <= 0 || bytes <= 0 || bytes > storageBytes) {
            return 0;
        }
        if (m_IFD1Image.NewFunc(bytes, 1) == nullptr) {
            return 0;
        }
        int16_t status = SeekTo(pStorage, static_cast<int64_t>(m_nTiffHeaderOffset) + offset);
        if (status == 0) {
            status = ReadBytes(pStorage, m_IFD1Image.GetBuffer(), bytes);
        }
        if (status != 0) {
            m_IFD1Image.DeleteFunc();
            return status;
        }
        m_bIFD1Jpeg = 1;
        return 0;
    }
    if (compression != 1) {
        return 0;
    }
    int width = pIFD1->GetImageWidth();
    int height = pIFD1->GetImageLength();
    int rowsPerStrip = pIFD1->GetRowsPerStrip();
    KroZBuffer<unsigned int> strips;
    if (width <= 0 || height <= 0 || rowsPerStrip <= 0 || pIFD1->GetBitsPerSample() != 8 ||
        pIFD1->GetSamplesPerPixel() != 3 || pIFD1->GetStripOffsets(&strips) != 0) {
        return 0;
    }
    // The tags are outside input: the image has to fit in what the storage holds.
    int64_t rowBytes = static_cast<int64_t>(width) * 3;
    int64_t imageBytes = rowBytes * height;
    if (imageBytes > storageBytes || imageBytes > INT32_MAX) {
        return 0;
    }
    if ((static_cast<int64_t>(height) - 1) / rowsPerStrip >= strips.GetCount()) {
        return 0;
    }
    if (m_IFD1Image.NewFunc(static_cast<int32_t>(imageBytes), 1) == nullptr) {
        return 0;
    }
    for (int j = 0; j < height; ++j) {
        int64_t at = static_cast<int64_t>(m_nTiffHeaderOffset) + strips.GetBuffer()[j / rowsPerStrip] +
                     (j % rowsPerStrip) * rowBytes;
        int16_t status = SeekTo(pStorage, at);
        if (status == 0) {
            status = ReadBytes(pStorage, m_IFD1Image.GetBuffer() + j * rowBytes, static_cast<int32_t>(rowBytes));
        }
        if (status != 0) {
            m_IFD1Image.DeleteFunc();
            return status;
        }
    }
    m_nIFD1Width = width;
    m_nIFD1Height = height;
    m_bIFD1Jpeg = 0;
    return 0;
}

int16_t KroZTiffExif::ReadTiffBlocks()
{
    KroZTiffExifIFD const* pIFD0 = GetConstIFDPtr(nullptr, 0);
    int16_t status = 0;
    KroZTiffExifTag tag;
    if (pIFD0 == nullptr || pIFD0->SearchTag(&tag, kTagIPTC, nullptr) != 0) {
        SetIPTCRecord(nullptr);
    } else if (tag.m_nType == FIELD_BYTE || tag.m_nType == FIELD_LONG) {
        KroZIptcRecord record;
        if (tag.IsBound()) {
            // LONG records are IPTC bytes stored as 32-bit words: the file's own bytes are the record.
            int length = 0;
            std::vector<unsigned char> bytes;
            if (tag.MakeWriteImageMemory(nullptr, &length, m_bIndeanBig) == 0 && length > 0) {
                bytes.resize(static_cast<size_t>(length));
                tag.MakeWriteImageMemory(bytes.data(), &length, m_bIndeanBig);
                record.ReadFromMemory(bytes.data(), static_cast<int32_t>(tag.GetValueBytes()));
            }
        }
        SetIPTCRecordLONG(tag.m_nType == FIELD_LONG ? 1 : 0);
        SetIPTCRecord(&record);
    } else {
        status = -1;
    }
    if (pIFD0 != nullptr && pIFD0->SearchTag(&tag, kTagICC, nullptr) == 0) {
        if (tag.m_nType == FIELD_UNDEFINED && tag.IsBound()) {
            SetICCProfile(tag.m_Value.GetBuffer(), tag.m_Value.GetCount());
        } else {
            SetICCProfile(static_cast<KroZBuffer<unsigned char> const*>(nullptr));
        }
        status = 0;
    }
    return status;
}

int16_t KroZTiffExif::Read(KroZStorage* pStorage)
{
    if (pStorage == nullptr) {
        return -1;
    }
    m_nJpegSOIPos = -1;
    m_nApp1ExifPos = -1;
    m_nApp1ExifBytes = -1;
    int32_t start = Tools::TellStorage(pStorage);
    unsigned char soi[2];
    int16_t status = ReadBytes(pStorage, soi, 2);
    if (status != 0) {
        return status;
    }
    bool hasTiff = true;
    if (soi[0] == 0xFF && soi[1] == 0xD8) {
        m_bTIFF = 0;
        m_nJpegSOIPos = start;
        int32_t tiff = 0;
        status = ReadJpegMarkers(pStorage, &tiff);
        if (status != 0) {
            return status;
        }
        hasTiff = tiff > 0;
    } else {
        m_bTIFF = 1;
        m_nTiffHeaderOffset = start;
        status = SeekTo(pStorage, start);
        if (status != 0) {
            return status;
        }
    }
    if (hasTiff) {
        status = ReadTiffStructure(pStorage);
        if (status != 0) {
            return status;
        }
    }
    if (GetFileKind() == -1) {
        SetFileKind(m_bTIFF ? 100 : 101);
    }
    if (IsReadMakerNote()) {
        ReadMakerNote(pStorage);
    }
    double maxValue = 255.0;
    if (m_bTIFF) {
        KroZBuffer<unsigned short> maxSample;
        KroZBuffer<unsigned int> blackWhite;
        if (GetMaxSampleValue(&maxSample, 0) == 0 && maxSample.GetCount() > 0) {
            maxValue = maxSample.GetBuffer()[0];
        } else if (GetReferenceBlackWhite(&blackWhite, 0) == 0 && blackWhite.GetCount() >= 2) {
            maxValue = blackWhite.GetBuffer()[1];
        } else {
            int bits = GetBitsPerSample(0);
            maxValue = bits < 1 ? 255.0 : static_cast<double>((uint64_t(1) << (bits > 32 ? 32 : bits)) - 1);
        }
    }
    m_Profile.SetEnvironment(2.2, maxValue, nullptr, 100.0, 1.0, 1.0, 1.0);
    return 0;
}

int16_t KroZTiffExif::ReadTiffStructure(KroZStorage* pStorage)
{
    unsigned char header[8];
    int16_t status = ReadBytes(pStorage, header, 8);
    if (status != 0) {
        return status;
    }
    if ((header[0] != 'I' && header[0] != 'M') || header[1] != header[0]) {
        return -1;
    }
    m_bIndeanBig = header[0] == 'M' ? 1 : 0;
    m_MagicNumber = Cnv_ShortToINT16U(header + 2, m_bIndeanBig);
    uint32_t offset = Cnv_LongToINT32U(header + 4, m_bIndeanBig);

    DeleteIFDAll();
    // A chain may loop back to any earlier directory, not only to itself.
    std::set<uint32_t> seen;
    while (offset != 0 && seen.insert(offset).second) {
        status = ReadFamilyIFD(pStorage, IFD_TYPE_MAIN, offset, nullptr);
        if (status != 0) {
            return status;
        }
        unsigned char nextBytes[4];
        if (ReadBytes(pStorage, nextBytes, 4) != 0) {
            break;
        }
        uint32_t next = Cnv_LongToINT32U(nextBytes, m_bIndeanBig);
        if (next == kJpegAfterIFD) {
            break;
        }
        offset = next;
    }

    KroZBuffer<unsigned int> values;
    DeleteExifIFDAll();
    for (int i = 0; i < GetIFDCount(); ++i) {
        if (FirstLong(GetConstIFDPtr(nullptr, i), kTagExifIFD, &values)) {
            status = ReadFamilyIFD(pStorage, IFD_TYPE_EXIF, values.GetBuffer()[0], nullptr);
            if (status != 0) {
                return status;
            }
        }
    }
    DeleteIOIFDAll();
    if (m_bReadIOIFD) {
        for (int i = 0; i < GetExifIFDCount(); ++i) {
            KroZTiffExifTag tag;
            if (!FirstLong(GetConstExifIFDPtr(nullptr, i), kTagInteropIFD, &values, &tag)) {
                continue;
            }
            uint32_t at = values.GetCount() == 1 ? values.GetBuffer()[0] : tag.m_nValueOffset;
            status = ReadFamilyIFD(pStorage, IFD_TYPE_IO, at, nullptr);
            if (status != 0) {
                return status;
            }
        }
    }
    DeleteSubIFDAll();
    if (m_bReadSubIFD) {
        for (int i = 0; i < GetIFDCount(); ++i) {
            if (!FirstLong(GetConstIFDPtr(nullptr, i), kTagSubIFDs, &values)) {
                continue;
            }
            KroZBuffer<unsigned int> subs = values;
            for (int k = 0; k < subs.GetCount(); ++k) {
                status = ReadFamilyIFD(pStorage, IFD_TYPE_SUB, subs.GetBuffer()[k], nullptr);
                if (status != 0) {
                    return status;
                }
            }
        }
    }
    DeleteGPSIFDAll();
    for (int i = 0; i < GetIFDCount(); ++i) {
        int gps = 0;
        if (SearchSingleValue(&gps, i, kTagGPSIFD) != 0) {
            continue;
        }
        status = ReadFamilyIFD(pStorage, IFD_TYPE_GPS, static_cast<uint32_t>(gps), nullptr);
        if (status != 0) {
            KroZString make;
            if (GetMake(&make, 0) == 0 && make == "Canon") {
                break;
            }
            return status;
        }
    }
    if (m_bCustomize && GetIFDCount() >= 2) {
        status = ReadIFD1Image(pStorage);
        if (status != 0) {
            return status;
        }
    }
    return m_bTIFF ? ReadTiffBlocks() : 0;
}

int16_t KroZTiffExifWithMakerNote::Read(KroZStorage* pStorage)
{
    int16_t status = KroZTiffExif::Read(pStorage);
    if (status == 0 && m_bMakerNotePreRead == 0) {
        ReadMakerNote(pStorage);
    }
    return status;
}

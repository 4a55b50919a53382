#include "KroZScramble.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

#include "FileManager.h"
#include "KroZCRC32.h"
#include "KroZFile.h"
#include "KroZFileSpecify.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZStorageFile.h"
#include "KroZStorageMemory.h"
#include "KroZStorageTools.h"

namespace {

// The key fold. Fixed once: changing either value makes every scrambled file unreadable.
constexpr uint64_t kKeyInitialValue = 0x4C554D4956414E45ULL;
constexpr int kKeyRotation = 13;

std::atomic<KroZScrambleTiffExifHooks const*> g_pTiffExifHooks{nullptr};

uint64_t PositionValue(uint64_t key, int64_t position)
{
    uint64_t const p = static_cast<uint64_t>(position);
    return key ^ ((p << 32) | p);
}

void ApplyOperation(uint8_t* bytes, int32_t p, KroZScramble::_SCRAMBLE_TBL const& entry)
{
    uint8_t& a = bytes[p];
    uint8_t& b = bytes[entry.partner];
    switch (entry.operation) {
    case 0:
        std::swap(a, b);
        break;
    case 1: {
        uint8_t const oldA = a;
        a = static_cast<uint8_t>(~b);
        b = static_cast<uint8_t>(~oldA);
        break;
    }
    default:
        a = static_cast<uint8_t>(a ^ b);
        break;
    }
}

// Block length bounds of the member Scramble for a buffer of length bytes.
std::pair<int64_t, int64_t> BlockBounds(int64_t length)
{
    if (length < 128) {
        return {128, 128};
    }
    if (length <= 255) {
        return {128, length};
    }
    if (length > 65535) {
        return {32768, 65536};
    }
    return {length / 2, length};
}

// A TIFF/EXIF object made through the registered hooks, destroyed with them.
struct TiffExifDeleter {
    KroZScrambleTiffExifHooks const* pHooks;
    void operator()(KroZTiffExif* p) const { pHooks->pDestroy(p); }
};
using TiffExifPtr = std::unique_ptr<KroZTiffExif, TiffExifDeleter>;

}  // namespace

KroZScrambleTiffExifHooks const* KroZScramble::SetTiffExifHooks(KroZScrambleTiffExifHooks const* hooks)
{
    return g_pTiffExifHooks.exchange(hooks);
}

int16_t KroZScramble::SetPassword(char const* text)
{
    uint64_t key = 0;
    if (text != nullptr) {
        key = kKeyInitialValue;
        for (unsigned char const* p = reinterpret_cast<unsigned char const*>(text); *p != 0; ++p) {
            key ^= *p;
            key = (key << kKeyRotation) | (key >> (64 - kKeyRotation));
        }
    }
    m_nKey = key;
    m_Password = text != nullptr ? text : "";
    return KROZ_OK;
}

uint16_t KroZScramble::CalcCRC16() const
{
    KroZString const password(m_Password);
    return static_cast<uint16_t>(KroZCRC32::CalcCRC32(static_cast<char const*>(password)) & 0xFFFF);
}

void KroZScramble::MakeScramble(_SCRAMBLE_TBL* entry, int length, unsigned long long key, int position)
{
    uint64_t const v = PositionValue(key, position);
    uint64_t const r = v % static_cast<uint64_t>(length - 1);
    if (r < static_cast<uint64_t>(position)) {
        entry->partner = static_cast<int32_t>(r);
    } else {
        entry->partner = r + 1 < static_cast<uint64_t>(length) ? static_cast<int32_t>(r + 1) : 0;
    }
    entry->operation = static_cast<uint32_t>(v % 3);
}

int16_t KroZScramble::Scramble(void* buffer, int length, unsigned long long key, unsigned char bScramble)
{
    if (buffer == nullptr || length <= 1) {
        return KROZ_OK;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    _SCRAMBLE_TBL entry{};
    for (int32_t i = 0; i < length; ++i) {
        int32_t const p = bScramble ? i : length - 1 - i;
        MakeScramble(&entry, length, key, p);
        ApplyOperation(bytes, p, entry);
    }
    return KROZ_OK;
}

int16_t KroZScramble::Scramble(void* buffer, int length, unsigned char bScramble)
{
    if (buffer == nullptr || length <= 1) {
        return KROZ_OK;
    }
    auto const [lower, upper] = BlockBounds(length);
    auto* bytes = static_cast<uint8_t*>(buffer);
    int64_t offset = 0;
    for (uint64_t k = 0; offset < length; ++k) {
        int64_t drawn = lower;
        if (lower < upper) {
            uint64_t const t = static_cast<uint64_t>(length) + k;
            uint64_t const u = m_nKey ^ ((t << 32) | t);
            drawn = lower + static_cast<int64_t>(u % static_cast<uint64_t>(upper - lower + 1));
        }
        int64_t const block = std::min<int64_t>(drawn, length - offset);
        Scramble(bytes + offset, static_cast<int>(block), m_nKey + k, bScramble);
        offset += block;
    }
    return KROZ_OK;
}

int16_t KroZScramble::MakeUpScrambleTbl(int* table, int count)
{
    if (table == nullptr || count <= 0) {
        return KROZ_OK;
    }
    for (int i = 0; i < count; ++i) {
        table[i] = i;
    }
    if (count < 2) {
        return KROZ_OK;
    }
    _SCRAMBLE_TBL entry{};
    for (int i = 0; i < count; ++i) {
        MakeScramble(&entry, count, m_nKey, i);
        std::swap(table[i], table[entry.partner]);
    }
    return KROZ_OK;
}

int16_t KroZScramble::CanScrambleStorageDecode(KroZStorage* storage, KroZBuffer<unsigned char>* data,
                                               _KROZSCRAMBLE_STORAGE_HEADER* header, KroZTiffExif* exif)
{
    if (storage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int16_t status = storage->SetMarker(0, KroZStorage::EStorageFrom_Begin);
    _KROZSCRAMBLE_STORAGE_HEADER own{};
    if (status == KROZ_OK) {
        status = KroZStorageTools::ReadStorage(storage, &own, kHeaderBytes);
    }
    if (status != KROZ_OK) {
        return status;
    }
    if (own.content != 1 || own.check != CalcCRC16()) {
        return KROZ_ERR_FAILED;
    }
    // Blocks the storage does not hold would leave a negative body: refuse the header.
    int64_t const room = static_cast<int64_t>(storage->GetLength()) - kHeaderBytes;
    if (static_cast<int64_t>(own.dataBytes) + own.metaBytes > room) {
        return KROZ_ERR_FAILED;
    }
    if (header != nullptr) {
        *header = own;
    }
    int32_t const dataBytes = static_cast<int32_t>(own.dataBytes);
    if (dataBytes != 0) {
        if (data != nullptr) {
            if (data->NewFunc(dataBytes, 1) == nullptr) {
                return KROZ_ERR_FAILED;
            }
            status = KroZStorageTools::ReadStorage(storage, data->GetBuffer(), dataBytes);
            if (status != KROZ_OK) {
                return status;
            }
            Scramble(data->GetBuffer(), dataBytes, 0);
        } else {
            status = storage->SetMarker(dataBytes, KroZStorage::EStorageFrom_Current);
            if (status != KROZ_OK) {
                return status;
            }
        }
    }
    int32_t const metaBytes = static_cast<int32_t>(own.metaBytes);
    if (metaBytes == 0) {
        return KROZ_OK;
    }
    if (exif == nullptr) {
        return storage->SetMarker(metaBytes, KroZStorage::EStorageFrom_Current);
    }
    KroZScrambleTiffExifHooks const* pHooks = g_pTiffExifHooks.load();
    if (pHooks == nullptr) {
        return KROZ_ERR_NOT_OFFERED;
    }
    KroZBuffer<uint8_t> meta;
    if (meta.NewFunc(metaBytes, 1) == nullptr) {
        return KROZ_ERR_FAILED;
    }
    status = KroZStorageTools::ReadStorage(storage, meta.GetBuffer(), metaBytes);
    if (status != KROZ_OK) {
        return status;
    }
    Scramble(meta.GetBuffer(), metaBytes, 0);
    TiffExifPtr read(pHooks->pCreate(), TiffExifDeleter{pHooks});
    if (read == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    KroZStorageMemBrowse view(meta.GetBuffer(), static_cast<uint32_t>(metaBytes));
    status = pHooks->pRead(read.get(), &view);
    if (status == KROZ_OK) {
        pHooks->pAssign(exif, read.get());
    }
    return status;
}

int16_t KroZScramble::CanScrambleFileDecode(void const* path, KroZBuffer<unsigned char>* data,
                                            _KROZSCRAMBLE_STORAGE_HEADER* header, KroZTiffExif* exif)
{
    if (path == nullptr) {
        return KROZ_ERR_FAILED;
    }
    KroZStorageFile file(KroZFileSpecify4html(static_cast<char const*>(path)));
    int16_t status = file.Open(KroZFile::EOpenPerm_Read);
    if (status != KROZ_OK) {
        return status;
    }
    status = CanScrambleStorageDecode(&file, data, header, exif);
    file.Close();
    return status;
}

int16_t KroZScramble::WriteScrambled(KroZStorage* source, KroZStorage* destination, KroZBuffer<unsigned char>* data,
                                     KroZTiffExif* exif, _FILEFORMAT kind, KroZBuffer<uint8_t>& work)
{
    int32_t const length = source->GetLength();
    if (length < 1) {
        return KROZ_ERR_FAILED;
    }
    _KROZSCRAMBLE_STORAGE_HEADER header{};
    std::memcpy(header.magic, "KRO ", 4);
    std::memcpy(header.text, "Scramble file format", 20);
    header.dot = '.';
    header.eofMark = 0x1A;
    header.content = 1;
    header.headerSize = kHeaderBytes;
    header.check = CalcCRC16();
    header.dataBytes = data != nullptr ? static_cast<uint32_t>(std::max(data->GetCount(), 0)) : 0;

    KroZStorageMemoryWrite meta;
    meta.SetEstimateSize(65536);
    KroZScrambleTiffExifHooks const* pHooks = g_pTiffExifHooks.load();
    KroZTiffExif* pMeta = exif;
    TiffExifPtr fromSource(nullptr, TiffExifDeleter{pHooks});
    // Without the container the metadata could be neither written nor carried along: dropping
    // it silently would lose what the user asked to keep.
    if (pHooks == nullptr && (pMeta != nullptr || kind == FILEFORMAT_TIFF)) {
        return KROZ_ERR_NOT_OFFERED;
    }
    if (pMeta == nullptr && kind == FILEFORMAT_TIFF && pHooks != nullptr) {
        // The source's own metadata; a source it cannot be read from simply has none.
        int16_t const seek = source->SetMarker(0, KroZStorage::EStorageFrom_Begin);
        fromSource.reset(pHooks->pCreate());
        if (seek == KROZ_OK && fromSource != nullptr && pHooks->pRead(fromSource.get(), source) == KROZ_OK) {
            pMeta = fromSource.get();
        }
    }
    if (pMeta != nullptr) {
        int16_t const written = pHooks->pWrite(pMeta, &meta);
        if (written != KROZ_OK) {
            return written;
        }
        Scramble(meta.GetPointer(), meta.GetLength(), 1);
        header.metaBytes = static_cast<uint32_t>(meta.GetLength());
    }

    int16_t status = source->SetMarker(0, KroZStorage::EStorageFrom_Begin);
    if (status == KROZ_OK) {
        status = destination->SetMarker(0, KroZStorage::EStorageFrom_Begin);
    }
    if (status == KROZ_OK) {
        status = KroZStorageTools::WriteStorage(destination, &header, kHeaderBytes);
    }
    if (status == KROZ_OK && header.dataBytes != 0) {
        int32_t const dataBytes = static_cast<int32_t>(header.dataBytes);
        KroZBuffer<uint8_t> copy;
        if (copy.NewFunc(dataBytes, 1) == nullptr) {
            return KROZ_ERR_FAILED;
        }
        std::memcpy(copy.GetBuffer(), data->GetBuffer(), static_cast<size_t>(dataBytes));
        Scramble(copy.GetBuffer(), dataBytes, 1);
        status = KroZStorageTools::WriteStorage(destination, copy.GetBuffer(), dataBytes);
    }
    if (status == KROZ_OK && header.metaBytes != 0) {
        status = KroZStorageTools::WriteStorage(destination, meta.GetPointer(), static_cast<int32_t>(header.metaBytes));
    }
    for (int32_t remaining = length; status == KROZ_OK && remaining > 0;) {
        int32_t const chunk = std::min(remaining, kChunkBytes);
        status = KroZStorageTools::ReadStorage(source, work.GetBuffer(), chunk);
        if (status == KROZ_OK) {
            Scramble(work.GetBuffer(), chunk, 1);
            status = KroZStorageTools::WriteStorage(destination, work.GetBuffer(), chunk);
        }
        remaining -= chunk;
    }
    return status;
}

int16_t KroZScramble::ReadScrambled(KroZStorage* source, KroZStorage* destination, KroZBuffer<unsigned char>* data,
                                    KroZTiffExif* exif, KroZBuffer<uint8_t>& work)
{
    int32_t const length = source->GetLength();
    if (length < 1) {
        return KROZ_ERR_FAILED;
    }
    _KROZSCRAMBLE_STORAGE_HEADER header{};
    int16_t status = CanScrambleStorageDecode(source, data, &header, exif);
    if (status == KROZ_OK) {
        status = destination->SetMarker(0, KroZStorage::EStorageFrom_Begin);
    }
    int64_t remaining = static_cast<int64_t>(length) - kHeaderBytes - header.dataBytes - header.metaBytes;
    if (status == KROZ_OK && remaining < 0) {
        status = KROZ_ERR_FAILED;
    }
    while (status == KROZ_OK && remaining > 0) {
        int32_t const chunk = static_cast<int32_t>(std::min<int64_t>(remaining, kChunkBytes));
        status = KroZStorageTools::ReadStorage(source, work.GetBuffer(), chunk);
        if (status == KROZ_OK) {
            Scramble(work.GetBuffer(), chunk, 0);
            status = KroZStorageTools::WriteStorage(destination, work.GetBuffer(), chunk);
        }
        remaining -= chunk;
    }
    return status;
}

int16_t KroZScramble::ScrambleStorage(KroZStorage* source, KroZStorage* destination, unsigned char bScramble,
                                      KroZBuffer<unsigned char>* data, KroZTiffExif* exif, _FILEFORMAT kind)
{
    if (source == nullptr || destination == nullptr) {
        return KROZ_ERR_FAILED;
    }
    // No chunk is longer than the source: a small storage needs no 4 MiB buffer.
    KroZBuffer<uint8_t> work;
    if (work.NewFunc(std::clamp(source->GetLength(), 1, kChunkBytes), 1) == nullptr) {
        return KROZ_ERR_FAILED;
    }
    return bScramble ? WriteScrambled(source, destination, data, exif, kind, work)
                     : ReadScrambled(source, destination, data, exif, work);
}

int16_t KroZScramble::ScrambleFileFile(void const* sourcePath, void const* destinationPath, unsigned char bScramble,
                                       KroZBuffer<unsigned char>* data, KroZTiffExif* exif, _FILEFORMAT kind)
{
    if (sourcePath == nullptr || destinationPath == nullptr) {
        return KROZ_ERR_FAILED;
    }
    // Opening the destination for writing empties it: it must not be the source under any name.
    FSRef sourceRef;
    FSRef destinationRef;
    if (FSPathMakeRef(static_cast<char const*>(sourcePath), &sourceRef, nullptr) == kFMNoErr &&
        FSPathMakeRef(static_cast<char const*>(destinationPath), &destinationRef, nullptr) == kFMNoErr &&
        sourceRef.device == destinationRef.device && sourceRef.inode == destinationRef.inode) {
        return KROZ_ERR_INVALID_ARG;
    }
    KroZStorageFile source(KroZFileSpecify4html(static_cast<char const*>(sourcePath)));
    int16_t status = source.Open(KroZFile::EOpenPerm_Read);
    if (status != KROZ_OK) {
        return status;
    }
    KroZStorageFile destination(KroZFileSpecify4html(static_cast<char const*>(destinationPath)));
    status = destination.Create(KroZFile::EOpenPerm_WriteNew);
    if (status != KROZ_OK) {
        status = destination.Open(KroZFile::EOpenPerm_WriteNew);
    }
    if (status != KROZ_OK) {
        source.Close();
        return status;
    }
    status = ScrambleStorage(&source, &destination, bScramble, data, exif, kind);
    destination.Close();
    source.Close();
    return status;
}

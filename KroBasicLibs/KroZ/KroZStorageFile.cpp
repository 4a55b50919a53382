#include "KroZStorageFile.h"

#include <limits>

#include "KroZStatus.h"

KroZStorageFile::KroZStorageFile(KroZFileSpecify4html const& spec) : KroZStorageFile(&spec) {}

KroZStorageFile::KroZStorageFile(KroZFileSpecify4html const* pSpec) : KroZFile4html(pSpec), m_nFileMarker(0)
{
    if (CreateCacheManKey(&m_CacheManKey) != KROZ_OK)
        m_CacheManKey = KroZCacheManKey();
}

int16_t KroZStorageFile::SetCacheManKey(KroZCacheManKey& key)
{
    if (!m_CacheManKey.IsEmpty())
        return 0;
    m_CacheManKey = key;
    return 1;
}

int16_t KroZStorageFile::GetCacheManKey(KroZCacheManKey* pKey) const
{
    if (!pKey || m_CacheManKey.IsEmpty())
        return KROZ_ERR_FAILED;
    *pKey = m_CacheManKey;
    return KROZ_OK;
}

KroZStorageFile::~KroZStorageFile() = default;

int16_t KroZStorageFile::ConvertErrorNumber(int32_t fileStatus)
{
    switch (fileStatus) {
    case KROZ_OK:
        return KROZ_OK;
    case KROZ_ERR_FILE_END:
        return KROZ_ERR_STORAGE_END;
    case KROZ_ERR_FILE_DISK_FULL:
        return KROZ_ERR_STORAGE_DISK_FULL;
    default:
        return KROZ_ERR_INVALID_ARG;
    }
}

int16_t KroZStorageFile::Open(EOpenPerm perm)
{
    const int16_t status = KroZFile4html::Open(perm);
    if (status == KROZ_OK && IsOpen())
        RereadMarker();
    return status;
}

int32_t KroZStorageFile::GetType() const
{
    return kTypeFile;
}

void KroZStorageFile::RereadMarker()
{
    uint64_t position = 0;
    m_nFileMarker = KroZFile::GetPosition64(&position) == KROZ_OK ? int64_t(position) : -1;
}

int16_t KroZStorageFile::MoveMarker(int64_t offset, EStorageFrom from)
{
    if ((from == EStorageFrom_Begin && offset == m_nFileMarker) || (from == EStorageFrom_Current && offset == 0))
        return KROZ_OK;
    ESeekFrom fileFrom = ESeekFrom_Begin;
    if (from == EStorageFrom_End)
        fileFrom = ESeekFrom_End;
    else if (from == EStorageFrom_Current)
        fileFrom = ESeekFrom_Current;
    // The file's 64-bit call: the 32-bit one of a KroZFile64 is not offered, and a file storage
    // answers for its position either way.
    const int16_t status = KroZFile::SetPosition64(offset, fileFrom);
    if (status != KROZ_OK) {
        RereadMarker();
        return ConvertErrorNumber(status);
    }
    if (from == EStorageFrom_Begin)
        m_nFileMarker = offset;
    else if (from == EStorageFrom_Current && m_nFileMarker >= 0)
        m_nFileMarker += offset;
    else
        RereadMarker();
    return KROZ_OK;
}

int16_t KroZStorageFile::SetMarker(int32_t offset, EStorageFrom from)
{
    return MoveMarker(offset, from);
}

int32_t KroZStorageFile::GetMarker() const
{
    return int32_t(m_nFileMarker);
}

int16_t KroZStorageFile::SetMarker64(int64_t offset, EStorageFrom from)
{
    return MoveMarker(offset, from);
}

int64_t KroZStorageFile::GetMarker64() const
{
    return m_nFileMarker;
}

int16_t KroZStorageFile::SetLength(int32_t length)
{
    const int16_t status = length < 0 ? int16_t(KROZ_ERR_INVALID_ARG) : KroZFile::SetLength(uint32_t(length));
    uint64_t position = 0;
    if (KroZFile::GetPosition64(&position) == KROZ_OK)
        m_nFileMarker = int64_t(position);
    return ConvertErrorNumber(status);
}

int32_t KroZStorageFile::GetLength() const
{
    uint64_t length = 0;
    if (GetLengthInternal(length) != KROZ_OK || length > uint64_t(std::numeric_limits<int32_t>::max()))
        return 0;
    return int32_t(length);
}

int16_t KroZStorageFile::Write(void const* pSrc, int32_t& count)
{
    int32_t written = 0;
    const int16_t status = KroZFile::Write(pSrc, count, &written);
    if (status == KROZ_OK)
        Advance(written);
    else
        count = CountAfterFailure();
    return ConvertErrorNumber(status);
}

int16_t KroZStorageFile::Read(void* pDst, int32_t& count)
{
    int32_t read = 0;
    const int16_t status = KroZFile::Read(pDst, count, &read);
    if (status == KROZ_OK || status == KROZ_ERR_FILE_END) {
        count = read;
        Advance(read);
    } else {
        count = CountAfterFailure();
    }
    return ConvertErrorNumber(status);
}

void KroZStorageFile::Advance(int32_t bytes)
{
    if (m_nFileMarker >= 0)
        m_nFileMarker += bytes;
    else
        RereadMarker();
}

// What a failed transfer moved, as far as the file's position tells.
int32_t KroZStorageFile::CountAfterFailure()
{
    const int64_t before = m_nFileMarker;
    RereadMarker();
    if (before < 0 || m_nFileMarker < before)
        return 0;
    return int32_t(m_nFileMarker - before);
}

int16_t KroZStorageFile::Flush()
{
    return KroZFile::Flush();
}

// Files take part in copies as source or destination, but cannot be resized by a whole copy.
constexpr int32_t kFileAttributes = KroZStorage::kAttrCopyBoth | KroZStorage::kAttrCopySource | KroZStorage::kAttrFile;

int32_t KroZStorageFile::GetAttribute() const
{
    switch (GetOpenPermission()) {
    case EOpenPerm_Read:
    case EOpenPerm_ReadWrite:
        return kFileAttributes | kAttrReadable | kAttrWritable;
    case EOpenPerm_WriteNew:
        return kFileAttributes | kAttrWritable;
    default:
        return kFileAttributes;
    }
}

int16_t KroZStorageFile::GetItsFileLocation(KroZFileSpecify4html* pSpec) const
{
    if (!pSpec)
        return KROZ_ERR_FAILED;
    *pSpec = KroZFileSpecify4html(m_FileSpecify);
    return KROZ_OK;
}

#include "KroZFile.h"

#include <limits>
#include <strings.h>

#include "ForkPosition.h"
#include "KroZCacheManKey.h"
#include "KroZStatus.h"

namespace {

constexpr char const* kKROImageExt[] = {"taf", "klf", "ktf", "kbf", "kif", "tci",
                                        "tlf", "thf", "khf", "kmf", "tgf"};
constexpr int kKROImageExtCount = int(sizeof(kKROImageExt) / sizeof(kKROImageExt[0]));

struct ErrorRow {
    OSErr fileManager;
    int16_t status;
};

constexpr ErrorRow kErrorTable[] = {
    {kFMNoErr, KROZ_OK},
    {-34, KROZ_ERR_FILE_DISK_FULL},
    {-35, KROZ_ERR_FILE_NO_VOLUME},
    {-37, KROZ_ERR_FILE_BAD_NAME},
    {-38, KROZ_ERR_FILE_FORK_NOT_OPEN},
    {-39, KROZ_ERR_FILE_END},
    {-42, KROZ_ERR_FILE_TOO_MANY_OPEN},
    {-43, KROZ_ERR_FILE_NOT_FOUND},
    {-44, KROZ_ERR_FILE_WRITE_PROTECTED},
    {-45, KROZ_ERR_FILE_LOCKED},
    {-48, KROZ_ERR_FILE_DUPLICATE},
    {-49, KROZ_ERR_FILE_OPEN_FOR_WRITE},
};

int8_t ForkPermission(KroZFile::EOpenPerm perm)
{
    switch (perm) {
    case KroZFile::EOpenPerm_Read:
        return fsRdPerm;
    case KroZFile::EOpenPerm_ReadWrite:
        return fsRdWrPerm;
    case KroZFile::EOpenPerm_WriteNew:
        return fsWrPerm;
    default:
        return fsCurPerm;
    }
}

bool PositionMode(KroZFile::ESeekFrom from, uint16_t& mode)
{
    switch (from) {
    case KroZFile::ESeekFrom_Begin:
        mode = fsFromStart;
        return true;
    case KroZFile::ESeekFrom_End:
        mode = fsFromLEOF;
        return true;
    case KroZFile::ESeekFrom_Current:
        mode = fsFromMark;
        return true;
    default:
        return false;
    }
}

// A 64-bit value for a 32-bit target: all ones and -10002 when it does not fit.
int16_t Narrow(int16_t status, uint64_t value, uint32_t* pTarget)
{
    if (status != KROZ_OK)
        return status;
    if (value > std::numeric_limits<uint32_t>::max())
        return KROZ_ERR_OUT_OF_RANGE;
    *pTarget = uint32_t(value);
    return KROZ_OK;
}

} // namespace

KroZFile::KroZFile(KroZFileSpecify const* pSpec)
    : m_nForkRefNum(-1), m_FileType(kUnknownFourCC), m_Creator(kUnknownFourCC), m_FileSpecify(pSpec),
      m_OpenPermission(EOpenPerm_None)
{
}

KroZFile::~KroZFile()
{
    if (KroZFile::IsOpen())
        KroZFile::Close();
}

KroZFileSpecify KroZFile::GetFileSpecify() const
{
    return m_FileSpecify;
}

KroZFile::EOpenPerm KroZFile::GetOpenPermission() const
{
    return m_OpenPermission;
}

int16_t KroZFile::ConvertFileError(OSErr err)
{
    for (ErrorRow const& row : kErrorTable) {
        if (row.fileManager == err)
            return row.status;
    }
    return KROZ_ERR_INVALID_ARG;
}

int16_t KroZFile::Create(EOpenPerm perm)
{
    if (IsExist())
        return KROZ_ERR_FILE_DUPLICATE;
    const int16_t status = ConvertFileError(m_FileSpecify.m_MacFileSpec.CreateFile());
    if (status != KROZ_OK)
        return status;
    return Open(perm);
}

int16_t KroZFile::Delete()
{
    if (IsOpen())
        return KROZ_ERR_FILE_ALREADY_OPEN;
    return ConvertFileError(m_FileSpecify.m_MacFileSpec.DeleteFile());
}

int16_t KroZFile::Open(EOpenPerm perm)
{
    return OpenFork(perm, true);
}

// The access-control-list removal and second attempt of the Mac have nothing to act on here:
// a failed open reports its error.
int16_t KroZFile::OpenFork(EOpenPerm perm, bool recreate)
{
    if (IsOpen())
        return KROZ_ERR_FILE_ALREADY_OPEN;
    if (perm == EOpenPerm_None)
        return KROZ_OK;
    tOSXFileSpec& spec = m_FileSpecify.m_MacFileSpec;
    if (perm == EOpenPerm_WriteNew && recreate) {
        spec.DeleteFile();
        spec.CreateFile();
    }
    int16_t forkRefNum = -1;
    const int16_t status = ConvertFileError(spec.OpenFork(ForkPermission(perm), forkRefNum));
    if (status != KROZ_OK)
        return status;
    m_nForkRefNum = forkRefNum;
    m_OpenPermission = perm;
    return KROZ_OK;
}

int16_t KroZFile::Close()
{
    if (!IsOpen())
        return KROZ_ERR_FILE_NOT_OPEN;
    CloseFork();
    return KROZ_OK;
}

void KroZFile::CloseFork()
{
    if (m_nForkRefNum >= 0)
        FSCloseFork(m_nForkRefNum);
    m_nForkRefNum = -1;
    m_FileType = kUnknownFourCC;
    m_Creator = kUnknownFourCC;
    m_OpenPermission = EOpenPerm_None;
}

int16_t KroZFile::Flush()
{
    if (!IsOpen())
        return KROZ_ERR_FILE_NOT_OPEN;
    return ConvertFileError(FSFlushFork(m_nForkRefNum));
}

int16_t KroZFile::CreateOpen(EOpenPerm perm)
{
    if (Create(perm) != KROZ_OK)
        return Open(perm);
    return KROZ_OK;
}

int16_t KroZFile::Transfer(void* pBuffer, int64_t count, int64_t* pDone, bool write)
{
    if (!IsOpen())
        return KROZ_ERR_FILE_NOT_OPEN;
    if (count < 0 || (count > 0 && !pBuffer))
        return KROZ_ERR_INVALID_ARG;
    size_t actual = 0;
    const OSErr err = write ? FSWriteForkAtMark(m_nForkRefNum, size_t(count), pBuffer, &actual)
                            : FSReadForkAtMark(m_nForkRefNum, size_t(count), pBuffer, &actual);
    const int16_t status = ConvertFileError(err);
    // A write that fails tells nothing of its count; a read that meets the end tells what it read.
    if (pDone && (status == KROZ_OK || (status == KROZ_ERR_FILE_END && !write)))
        *pDone = int64_t(actual);
    return status;
}

int16_t KroZFile::Write(void const* pSrc, int32_t count, int32_t* pWritten)
{
    int64_t done = 0;
    const int16_t status = Transfer(const_cast<void*>(pSrc), count, &done, true);
    if (pWritten && status == KROZ_OK)
        *pWritten = int32_t(done);
    return status;
}

int16_t KroZFile::Read(void* pDst, int32_t count, int32_t* pRead)
{
    int64_t done = -1;
    const int16_t status = Transfer(pDst, count, &done, false);
    if (pRead && done >= 0)
        *pRead = int32_t(done);
    return status;
}

int16_t KroZFile::SetPosition(int32_t offset, ESeekFrom from)
{
    return KroZFile::SetPosition64(offset, from);
}

int16_t KroZFile::GetPosition(uint32_t* pPosition) const
{
    if (!pPosition)
        return KROZ_ERR_INVALID_ARG;
    *pPosition = 0xFFFFFFFF;
    uint64_t position = 0;
    const int16_t status = KroZFile::GetPosition64(&position);
    return Narrow(status, position, pPosition);
}

int16_t KroZFile::SetPosition64(int64_t offset, ESeekFrom from)
{
    if (!IsOpen())
        return KROZ_ERR_FILE_NOT_OPEN;
    uint16_t mode = fsFromStart;
    if (!PositionMode(from, mode))
        return KROZ_OK;
    return ConvertFileError(FSSetForkPosition(m_nForkRefNum, mode, offset));
}

int16_t KroZFile::GetPosition64(uint64_t* pPosition) const
{
    if (!pPosition)
        return KROZ_ERR_INVALID_ARG;
    *pPosition = std::numeric_limits<uint64_t>::max();
    if (!IsOpen())
        return KROZ_ERR_FILE_NOT_OPEN;
    int64_t position = 0;
    const int16_t status = ConvertFileError(FSGetForkPosition(m_nForkRefNum, &position));
    if (status == KROZ_OK)
        *pPosition = uint64_t(position);
    return status;
}

int16_t KroZFile::SetLengthInternal(uint64_t length)
{
    if (!IsOpen())
        return KROZ_ERR_FILE_NOT_OPEN;
    if (length > uint64_t(std::numeric_limits<int64_t>::max()))
        return KROZ_ERR_OUT_OF_RANGE;
    return ConvertFileError(FSSetForkSize(m_nForkRefNum, fsFromStart, int64_t(length)));
}

int16_t KroZFile::SetLength(uint32_t length)
{
    return SetLengthInternal(length);
}

int16_t KroZFile::GetLengthInternal(uint64_t& length) const
{
    if (!IsExist())
        return KROZ_ERR_FILE_NOT_FOUND;
    uint64_t size = 0;
    const OSErr err = IsOpen() ? FSGetForkSize(m_nForkRefNum, &size)
                               : m_FileSpecify.m_MacFileSpec.GetLogicalFileLength(size);
    const int16_t status = ConvertFileError(err);
    if (status == KROZ_OK)
        length = size;
    return status;
}

int16_t KroZFile::GetLength(uint32_t* pLength) const
{
    if (!pLength)
        return KROZ_ERR_INVALID_ARG;
    *pLength = 0xFFFFFFFF;
    uint64_t length = 0;
    const int16_t status = GetLengthInternal(length);
    return Narrow(status, length, pLength);
}

bool KroZFile::IsExist() const
{
    return m_FileSpecify.m_MacFileSpec.IsExistFileOrDirectory();
}

int16_t KroZFile::Rename(KroZFile* pNameSource)
{
    if (!pNameSource)
        return KROZ_ERR_INVALID_ARG;
    const std::string name = pNameSource->GetFileSpecify().m_MacFileSpec.GetFileNameUTF8String();
    tOSXFileSpec spec = m_FileSpecify.m_MacFileSpec;
    return ConvertFileError(spec.RenameFileUTF8String(name.c_str()));
}

int16_t KroZFile::Refresh()
{
    if (!IsOpen())
        return KROZ_ERR_FILE_NOT_OPEN;
    const EOpenPerm perm = m_OpenPermission;
    uint64_t position = 0;
    int16_t status = KroZFile::GetPosition64(&position);
    if (status != KROZ_OK)
        return status;
    CloseFork();
    status = OpenFork(perm, false);
    if (status == KROZ_OK)
        status = KroZFile::SetPosition64(int64_t(position), ESeekFrom_Begin);
    return status;
}

bool KroZFile::IsOpen() const
{
    return m_OpenPermission != EOpenPerm_None;
}

void KroZFile::InitializeInternal()
{
    m_nForkRefNum = -1;
}

int16_t KroZFile::CreateCacheManKey(KroZCacheManKey* pKey) const
{
    if (!pKey)
        return KROZ_OK;
    for (char const byte : m_FileSpecify.m_MacFileSpec.GetFullPathUTF8String())
        pKey->Append16(static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(byte))));
    // A file replaced under the same path must not meet the results cached for its predecessor.
    FSRef ref;
    FSCatalogInfo info;
    if (m_FileSpecify.m_MacFileSpec.GetFSRef(ref) &&
        FSGetCatalogInfo(&ref, kFSCatInfoVolume | kFSCatInfoNodeID | kFSCatInfoDataSizes | kFSCatInfoContentMod, &info,
                         nullptr, nullptr) == kFMNoErr) {
        pKey->SetINT64(uint64_t(info.volume));
        pKey->SetINT64(uint64_t(info.nodeID));
        pKey->SetINT64(info.dataLogicalSize);
        pKey->SetINT64(uint64_t(info.contentModDate.seconds));
        pKey->Append(info.contentModDate.nanoseconds);
    }
    return KROZ_OK;
}

int KroZFile::IsKROImageExt(char const* ext)
{
    if (!ext)
        return 0;
    if (*ext == '.')
        ++ext;
    for (char const* known : kKROImageExt) {
        if (strcasecmp(ext, known) == 0)
            return 1;
    }
    return 0;
}

char const* const* KroZFile::GetKROImageExt(int& count)
{
    count = kKROImageExtCount;
    return kKROImageExt;
}

int16_t KroZFile64::Write(void const*, int32_t, int32_t*)
{
    return KROZ_ERR_FAILED;
}

int16_t KroZFile64::Read(void*, int32_t, int32_t*)
{
    return KROZ_ERR_FAILED;
}

int16_t KroZFile64::SetPosition(int32_t, ESeekFrom)
{
    return KROZ_ERR_FAILED;
}

int16_t KroZFile64::GetPosition(uint32_t*) const
{
    return KROZ_ERR_FAILED;
}

int16_t KroZFile64::SetLength(uint32_t)
{
    return KROZ_ERR_FAILED;
}

int16_t KroZFile64::GetLength(uint32_t*) const
{
    return KROZ_ERR_FAILED;
}

int16_t KroZFile64::Write64(void const* pSrc, int64_t count, int64_t* pWritten)
{
    return Transfer(const_cast<void*>(pSrc), count, pWritten, true);
}

int16_t KroZFile64::Read64(void* pDst, int64_t count, int64_t* pRead)
{
    return Transfer(pDst, count, pRead, false);
}

int16_t KroZFile64::SetLength64(uint64_t length)
{
    return SetLengthInternal(length);
}

int16_t KroZFile64::GetLength64(uint64_t* pLength) const
{
    if (!pLength)
        return KROZ_ERR_INVALID_ARG;
    *pLength = std::numeric_limits<uint64_t>::max();
    return GetLengthInternal(*pLength);
}

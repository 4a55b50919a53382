#include "KroZMemVirtualFileIO.h"

#include <algorithm>
#include <memory>

#include "KroZFile.h"
#include "KroZNoThrowAlloc.h"

namespace {

constexpr uint64_t kLargestCreateLength = 0xFFFFFFFFull;
constexpr int64_t kCopyPieceBytes = 16384;
constexpr OSErr kDuplicateNameErr = -48;

const char* PathText(const KroZFileSpecify* pPath)
{
    return pPath != nullptr ? static_cast<const char*>(pPath->m_FullPathName) : nullptr;
}

KROZSTATUS Status(OSErr err) { return KroZFile::ConvertFileError(err); }

} // namespace

KroZMemVirtualFileIO::KroZMemVirtualFileIO() = default;

KroZMemVirtualFileIO::~KroZMemVirtualFileIO()
{
    if (IsOpen())
        Close();
}

KROZSTATUS KroZMemVirtualFileIO::Create(const KroZFileSpecify* pPath, uint64_t length)
{
    if (IsOpen())
        return KROZ_ERR_VMFILE_ALREADY_OPEN;
    if (length > kLargestCreateLength)
        return KROZ_ERR_VMFILE_TOO_LONG;
    const char* path = PathText(pPath);
    if (path == nullptr || *path == '\0')
        return KROZ_ERR_INVALID_ARG;
    if (ScratchFile::Exists(path))
        return KROZ_ERR_VMFILE_EXISTS;
    const OSErr err = m_File.Create(path);
    if (err != 0)
        return err == kDuplicateNameErr ? KROZSTATUS(KROZ_ERR_VMFILE_EXISTS) : Status(err);
    m_Path = *pPath;
    m_nLength = 0;
    m_nPosition = 0;
    const KROZSTATUS status = Expand(length);
    if (status != KROZ_OK) {
        m_File.Close();
        ScratchFile::Remove(path);
    }
    return status;
}

KROZSTATUS KroZMemVirtualFileIO::Open(const KroZFileSpecify* pPath, uint64_t expectedLength)
{
    if (IsOpen())
        return KROZ_ERR_VMFILE_ALREADY_OPEN;
    const char* path = PathText(pPath);
    if (path == nullptr || !ScratchFile::Exists(path))
        return KROZ_ERR_VMFILE_NOT_FOUND;
    OSErr err = m_File.Open(path);
    if (err != 0)
        return Status(err);
    uint64_t length = 0;
    err = m_File.GetLength(&length);
    if (err != 0 || (expectedLength != kAnyLength && length != expectedLength)) {
        m_File.Close();
        return err != 0 ? Status(err) : KROZSTATUS(KROZ_ERR_VMFILE_LENGTH);
    }
    m_Path = *pPath;
    m_nLength = length;
    m_nPosition = 0;
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtualFileIO::Delete(const KroZFileSpecify* pPath)
{
    const char* path = PathText(pPath);
    if (path == nullptr)
        return KROZ_ERR_INVALID_ARG;
    return Status(ScratchFile::Remove(path));
}

KROZSTATUS KroZMemVirtualFileIO::CopyToFile(const KroZFileSpecify* pPath)
{
    if (!IsOpen())
        return KROZ_ERR_VMFILE_NOT_OPEN;
    std::unique_ptr<unsigned char[]> buffer(KroZNewArrayNoThrow<unsigned char>(kCopyPieceBytes));
    if (!buffer)
        return KROZ_ERR_NO_MEMORY;
    const char* path = PathText(pPath);
    if (path == nullptr || *path == '\0')
        return KROZ_ERR_INVALID_ARG;
    ScratchFile::Remove(path);
    KroZMemVirtualFileIO copy;
    KROZSTATUS status = copy.Create(pPath, 0);
    if (status != KROZ_OK)
        return status;
    status = copy.Expand(m_nLength);
    for (uint64_t done = 0; status == KROZ_OK && done < m_nLength;) {
        const int64_t piece = static_cast<int64_t>(std::min<uint64_t>(kCopyPieceBytes, m_nLength - done));
        status = Read(buffer.get(), piece, done);
        if (status == KROZ_OK)
            status = copy.Write(buffer.get(), piece, done);
        done += static_cast<uint64_t>(piece);
    }
    copy.Close();
    if (status != KROZ_OK)
        ScratchFile::Remove(path);
    return status;
}

KROZSTATUS KroZMemVirtualFileIO::Close()
{
    if (!IsOpen())
        return KROZ_ERR_VMFILE_CLOSE_NOT_OPEN;
    return Status(m_File.Close());
}

KROZSTATUS KroZMemVirtualFileIO::Transfer(void* pBuffer, int64_t size, uint64_t position, bool bWrite)
{
    if (!IsOpen())
        return KROZ_ERR_VMFILE_NOT_OPEN;
    if (size < 0 || (pBuffer == nullptr && size > 0))
        return KROZ_ERR_INVALID_ARG;
    if (position == kCurrentPosition)
        position = m_nPosition;
    const auto bytes = static_cast<size_t>(size);
    const OSErr err = bWrite ? m_File.WriteAt(pBuffer, bytes, position) : m_File.ReadAt(pBuffer, bytes, position);
    if (err != 0)
        return Status(err);
    m_nPosition = position + static_cast<uint64_t>(size);
    if (bWrite)
        m_nLength = std::max(m_nLength, m_nPosition);
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtualFileIO::Read(void* pBuffer, int64_t size, uint64_t position)
{
    return Transfer(pBuffer, size, position, false);
}

KROZSTATUS KroZMemVirtualFileIO::Write(const void* pBuffer, int64_t size, uint64_t position)
{
    return Transfer(const_cast<void*>(pBuffer), size, position, true);
}

KROZSTATUS KroZMemVirtualFileIO::Flush()
{
    if (!IsOpen())
        return KROZ_ERR_VMFILE_NOT_OPEN;
    return Status(m_File.Flush());
}

KROZSTATUS KroZMemVirtualFileIO::Expand(uint64_t length)
{
    if (!IsOpen())
        return KROZ_ERR_VMFILE_NOT_OPEN;
    if (length == m_nLength)
        return KROZ_OK;
    if (length < m_nLength)
        return KROZ_ERR_VMFILE_SHRINK;
    return SetLength(length);
}

KROZSTATUS KroZMemVirtualFileIO::SetLength(uint64_t length)
{
    if (!IsOpen())
        return KROZ_ERR_VMFILE_NOT_OPEN;
    const KROZSTATUS status = Status(m_File.SetLength(length));
    if (status == KROZ_OK)
        m_nLength = length;
    return status;
}

KROZSTATUS KroZMemVirtualFileIO::Refresh()
{
    const KROZSTATUS closed = Close();
    const KroZFileSpecify path(m_Path);
    const KROZSTATUS opened = Open(&path, kAnyLength);
    return closed != KROZ_OK ? closed : opened;
}

uint64_t KroZMemVirtualFileIO::GetFileSize() const { return m_nLength; }

#include "KroZFileFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "KroZBuffer.h"
#include "KroZFile.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

namespace {

constexpr uint32_t kFileHeaderBytes = sizeof(_KROZFILEFORMAT_HEADER);
constexpr uint32_t kSessionHeaderBytes = sizeof(_KROZFILEFORMAT_SESSIONHEADER);
constexpr uint32_t kFormatVersion = 1;
// The file back end seeks with a signed 32-bit offset, so no container position may pass this.
constexpr uint32_t kLargestPosition = uint32_t(std::numeric_limits<int32_t>::max());
constexpr uint32_t kCopyChunkBytes = 1 << 20;
constexpr char kMagic[4] = {'K', 'R', 'O', ' '};
constexpr char kText[] = "Multi purpose file format.";

constexpr bool kBigEndianHost = std::endian::native == std::endian::big;

void SwapWord(uint32_t& word)
{
    word = __builtin_bswap32(word);
}

// A transfer of length bytes that moved fewer with a good status is a failure.
int16_t WholeTransfer(int16_t status, int32_t moved, uint32_t length)
{
    if (status != KROZ_OK)
        return status;
    return uint32_t(moved) == length ? int16_t(KROZ_OK) : int16_t(KROZ_ERR_FAILED);
}

} // namespace

KroZFileFormat::KroZFileFormat()
    : m_bOpen(false), m_bSessionOpen(false), m_Header(), m_SessionHeader(), m_nSessionCursor(0)
{
}

KroZFileFormat::~KroZFileFormat()
{
    if (m_bOpen && m_pFile)
        m_pFile->Close();
}

void KroZFileFormat::InitFileHeader(_KROZFILEFORMAT_HEADER* pHeader)
{
    std::memset(pHeader, 0, sizeof *pHeader);
    std::memcpy(pHeader->magic, kMagic, sizeof pHeader->magic);
    std::memcpy(pHeader->text, kText, sizeof pHeader->text);
    pHeader->eofMark = 0x1A;
    pHeader->byteOrder = kBigEndianHost ? 0xFFFFFFFF : 0;
    pHeader->version = kFormatVersion;
    pHeader->headerSize = kFileHeaderBytes;
}

void KroZFileFormat::InitFileHeader()
{
    InitFileHeader(&m_Header);
}

bool KroZFileFormat::IsNeedLBConv() const
{
    return kBigEndianHost ? m_Header.byteOrder == 0 : m_Header.byteOrder != 0;
}

bool KroZFileFormat::AttachFile(KroZFileSpecify const* pSpec)
{
    m_pFile.reset(KroZNewNoThrow<KroZFile>(pSpec));
    return m_pFile != nullptr;
}

int16_t KroZFileFormat::CreateFile(KroZFileSpecify const* pSpec)
{
    if (m_pFile)
        return KROZ_ERR_FORMAT_CREATE;
    if (!AttachFile(pSpec))
        return KROZ_ERR_NO_MEMORY;
    return m_pFile->Create(KroZFile::EOpenPerm_WriteNew);
}

int16_t KroZFileFormat::OpenFileForRead(KroZFileSpecify const* pSpec)
{
    if (m_pFile)
        return KROZ_ERR_FORMAT_OPEN;
    if (!AttachFile(pSpec))
        return KROZ_ERR_NO_MEMORY;
    return m_pFile->Open(KroZFile::EOpenPerm_Read);
}

int16_t KroZFileFormat::OpenFileForWrite(KroZFileSpecify const* pSpec)
{
    if (m_pFile)
        return KROZ_ERR_FORMAT_OPEN;
    if (!AttachFile(pSpec))
        return KROZ_ERR_NO_MEMORY;
    return m_pFile->Open(KroZFile::EOpenPerm_WriteNew);
}

int16_t KroZFileFormat::CloseFile()
{
    if (!m_pFile)
        return KROZ_ERR_FORMAT_CLOSE;
    const int16_t status = m_pFile->Close();
    if (status == KROZ_OK)
        m_pFile.reset();
    return status;
}

int16_t KroZFileFormat::WriteFile(void const* pData, uint32_t length)
{
    if (!m_pFile)
        return KROZ_ERR_FORMAT_WRITE;
    uint32_t position = 0;
    const int16_t status = m_pFile->GetPosition(&position);
    if (status != KROZ_OK)
        return status;
    if (position > kLargestPosition || length > kLargestPosition - position)
        return KROZ_ERR_OUT_OF_RANGE;
    int32_t written = 0;
    const int16_t writeStatus = m_pFile->Write(pData, int32_t(length), &written);
    return WholeTransfer(writeStatus, written, length);
}

int16_t KroZFileFormat::ReadFile(void* pData, uint32_t length)
{
    if (!m_pFile)
        return KROZ_ERR_FORMAT_READ;
    if (length > kLargestPosition)
        return KROZ_ERR_OUT_OF_RANGE;
    int32_t read = 0;
    const int16_t status = m_pFile->Read(pData, int32_t(length), &read);
    return WholeTransfer(status, read, length);
}

int16_t KroZFileFormat::DeleteFile(KroZFileSpecify const* pSpec)
{
    KroZFile file(pSpec);
    return file.Delete();
}

int16_t KroZFileFormat::RenameFile(KroZFileSpecify const* pFrom, KroZFileSpecify const* pTo)
{
    KroZFile from(pFrom);
    KroZFile to(pTo);
    return from.Rename(&to);
}

int16_t KroZFileFormat::GetFilePointer(uint32_t* pPosition)
{
    if (!m_pFile)
        return KROZ_ERR_FORMAT_GET_POINTER;
    return m_pFile->GetPosition(pPosition);
}

int16_t KroZFileFormat::SetFilePointer(uint32_t position)
{
    if (!m_pFile)
        return KROZ_ERR_FORMAT_SET_POINTER;
    if (position > kLargestPosition)
        return KROZ_ERR_OUT_OF_RANGE;
    return m_pFile->SetPosition(int32_t(position), KroZFile::ESeekFrom_Begin);
}

int16_t KroZFileFormat::WriteHeaderAndOpen(int16_t openStatus)
{
    if (openStatus != KROZ_OK)
        return openStatus;
    InitFileHeader();
    const int16_t status = WriteFile(&m_Header, kFileHeaderBytes);
    if (status != KROZ_OK) {
        CloseFile();
        return status;
    }
    m_bOpen = true;
    return KROZ_OK;
}

int16_t KroZFileFormat::Create(KroZFileSpecify const* pSpec)
{
    if (m_bOpen)
        return KROZ_ERR_FORMAT_CREATE;
    return WriteHeaderAndOpen(CreateFile(pSpec));
}

int16_t KroZFileFormat::OpenForWrite(KroZFileSpecify const* pSpec)
{
    if (m_bOpen)
        return KROZ_ERR_FORMAT_OPEN;
    return WriteHeaderAndOpen(OpenFileForWrite(pSpec));
}

int16_t KroZFileFormat::OpenForRead(KroZFileSpecify const* pSpec)
{
    if (m_bOpen)
        return KROZ_ERR_FORMAT_OPEN;
    int16_t status = OpenFileForRead(pSpec);
    if (status != KROZ_OK)
        return status;
    status = ReadFile(&m_Header, kFileHeaderBytes);
    if (status != KROZ_OK) {
        CloseFile();
        return status;
    }
    if (IsNeedLBConv()) {
        SwapWord(m_Header.byteOrder);
        SwapWord(m_Header.version);
        SwapWord(m_Header.headerSize);
    }
    if (m_Header.version != kFormatVersion) {
        CloseFile();
        return KROZ_ERR_FORMAT_VERSION;
    }
    m_bOpen = true;
    return KROZ_OK;
}

int16_t KroZFileFormat::Close()
{
    if (!m_bOpen)
        return KROZ_ERR_FORMAT_CLOSE;
    const int16_t status = CloseFile();
    if (status == KROZ_OK)
        m_bOpen = false;
    return status;
}

int16_t KroZFileFormat::Delete(KroZFileSpecify const* pSpec)
{
    return DeleteFile(pSpec);
}

int16_t KroZFileFormat::Rename(KroZFileSpecify const* pFrom, KroZFileSpecify const* pTo)
{
    return RenameFile(pFrom, pTo);
}

int16_t KroZFileFormat::BeginSession(uint32_t type, uint32_t subType)
{
    if (!m_bOpen || m_bSessionOpen)
        return KROZ_ERR_FORMAT_BEGIN_SESSION;
    uint32_t position = 0;
    int16_t status = GetFilePointer(&position);
    if (status != KROZ_OK)
        return status;
    m_SessionHeader = {0, 1, type, subType, kSessionHeaderBytes};
    m_nSessionCursor = position;
    status = WriteFile(&m_SessionHeader, kSessionHeaderBytes);
    if (status != KROZ_OK)
        return status;
    m_bSessionOpen = true;
    return KROZ_OK;
}

int16_t KroZFileFormat::Write(void const* pData, uint32_t length)
{
    if (!m_bOpen || !m_bSessionOpen)
        return KROZ_ERR_FORMAT_WRITE;
    return WriteFile(pData, length);
}

int16_t KroZFileFormat::EndSession()
{
    if (!m_bOpen || !m_bSessionOpen)
        return KROZ_ERR_FORMAT_END_SESSION;
    uint32_t end = 0;
    int16_t status = GetFilePointer(&end);
    if (status != KROZ_OK)
        return status;
    m_SessionHeader.length = end - m_nSessionCursor;
    status = SetFilePointer(m_nSessionCursor);
    if (status == KROZ_OK)
        status = WriteFile(&m_SessionHeader, kSessionHeaderBytes);
    if (status == KROZ_OK)
        status = SetFilePointer(end);
    if (status != KROZ_OK)
        return status;
    m_bSessionOpen = false;
    return KROZ_OK;
}

int16_t KroZFileFormat::Read(void* pData, uint32_t length)
{
    if (!m_bOpen)
        return KROZ_ERR_FORMAT_READ;
    return ReadFile(pData, length);
}

int16_t KroZFileFormat::ReadSessionHeader(uint32_t* pType, uint32_t* pSubType, uint32_t* pDataLength)
{
    if (!m_bOpen)
        return KROZ_ERR_FORMAT_SESSION_HEADER;
    uint32_t next = m_Header.headerSize;
    if (m_nSessionCursor != 0 && __builtin_add_overflow(m_nSessionCursor, m_SessionHeader.length, &next))
        return KROZ_ERR_FORMAT_SESSION_HEADER;
    // A first session inside the file header would be read as the cursor's "none yet".
    if (next < kFileHeaderBytes || next > kLargestPosition)
        return KROZ_ERR_FORMAT_SESSION_HEADER;
    m_nSessionCursor = next;
    int16_t status = SetFilePointer(next);
    _KROZFILEFORMAT_SESSIONHEADER header;
    if (status == KROZ_OK)
        status = ReadFile(&header, kSessionHeaderBytes);
    if (status != KROZ_OK)
        return status;
    if (IsNeedLBConv()) {
        for (uint32_t* pWord : {&header.length, &header.one, &header.type, &header.subType, &header.headerSize})
            SwapWord(*pWord);
    }
    m_SessionHeader = header;
    // Length 0 is a session never ended; below 20 is damage. Neither leads on to a next session:
    // the walk stays on this header, so every later call refuses it again.
    if (header.length < kSessionHeaderBytes) {
        m_SessionHeader.length = 0;
        return KROZ_ERR_FORMAT_SESSION_HEADER;
    }
    if (pType)
        *pType = header.type;
    if (pSubType)
        *pSubType = header.subType;
    if (pDataLength)
        *pDataLength = header.length - kSessionHeaderBytes;
    return KROZ_OK;
}

int16_t KroZFileFormat::UndoReadSessionHeader()
{
    if (m_SessionHeader.length == 0)
        return KROZ_ERR_FORMAT_UNDO;
    m_SessionHeader.length = 0;
    return KROZ_OK;
}

int16_t KroZFileFormat::CopyTheSession(KroZFileFormat& source)
{
    if (source.m_nSessionCursor == 0 || source.m_SessionHeader.length < kSessionHeaderBytes)
        return KROZ_ERR_FORMAT_SESSION_HEADER;
    uint32_t sourcePosition = 0;
    int16_t status = source.GetFilePointer(&sourcePosition);
    if (status != KROZ_OK)
        return status;
    const uint32_t dataLength = source.m_SessionHeader.length - kSessionHeaderBytes;
    status = source.SetFilePointer(source.m_nSessionCursor + kSessionHeaderBytes);
    if (status == KROZ_OK)
        status = BeginSession(source.m_SessionHeader.type, source.m_SessionHeader.subType);
    if (status == KROZ_OK) {
        KroZBuffer<uint8_t> buffer;
        const uint32_t chunk = std::min(dataLength, kCopyChunkBytes);
        if (chunk > 0 && !buffer.NewFunc(int32_t(chunk), 1))
            status = KROZ_ERR_NO_MEMORY;
        for (uint32_t copied = 0; status == KROZ_OK && copied < dataLength;) {
            const uint32_t bytes = std::min(chunk, dataLength - copied);
            status = source.Read(buffer.GetBuffer(), bytes);
            if (status == KROZ_OK)
                status = Write(buffer.GetBuffer(), bytes);
            copied += bytes;
        }
        if (status == KROZ_OK)
            status = EndSession();
    }
    source.SetFilePointer(sourcePosition);
    return status;
}

int16_t KroZFileFormat::GetFileSize(uint32_t* pSize) const
{
    uint64_t length = 0;
    if (!pSize || !m_pFile || m_pFile->GetFileSpecify().m_MacFileSpec.GetLogicalFileLength(length) != 0 ||
        length > std::numeric_limits<uint32_t>::max())
        return KROZ_ERR_FORMAT_READ;
    *pSize = uint32_t(length);
    return KROZ_OK;
}

KroZFileFormat_Storage::KroZFileFormat_Storage(KroZStorage& storage)
    : m_Storage(storage), m_nBaseOffset(storage.GetMarker()), m_nHighWaterMark(0)
{
    OpenForRead(nullptr);
}

KroZFileFormat_Storage::~KroZFileFormat_Storage() = default;

int16_t KroZFileFormat_Storage::CreateFile(KroZFileSpecify const*)
{
    return KROZ_OK;
}

int16_t KroZFileFormat_Storage::OpenFileForRead(KroZFileSpecify const*)
{
    return KROZ_OK;
}

int16_t KroZFileFormat_Storage::OpenFileForWrite(KroZFileSpecify const*)
{
    return KROZ_OK;
}

int16_t KroZFileFormat_Storage::CloseFile()
{
    const int32_t marker = m_Storage.GetMarker();
    if (marker >= 0 && uint32_t(marker) < m_nHighWaterMark)
        m_Storage.SetMarker(int32_t(m_nHighWaterMark), KroZStorage::EStorageFrom_Begin);
    return KROZ_OK;
}

int16_t KroZFileFormat_Storage::WriteFile(void const* pData, uint32_t length)
{
    if (length > kLargestPosition)
        return KROZ_ERR_OUT_OF_RANGE;
    int32_t count = int32_t(length);
    const int16_t status = m_Storage.Write(pData, count);
    return WholeTransfer(status, count, length);
}

int16_t KroZFileFormat_Storage::ReadFile(void* pData, uint32_t length)
{
    if (length > kLargestPosition)
        return KROZ_ERR_OUT_OF_RANGE;
    int32_t count = int32_t(length);
    const int16_t status = m_Storage.Read(pData, count);
    return WholeTransfer(status, count, length);
}

int16_t KroZFileFormat_Storage::DeleteFile(KroZFileSpecify const*)
{
    return KROZ_ERR_OUT_OF_RANGE;
}

int16_t KroZFileFormat_Storage::RenameFile(KroZFileSpecify const*, KroZFileSpecify const*)
{
    return KROZ_ERR_OUT_OF_RANGE;
}

int16_t KroZFileFormat_Storage::SetFileSpecify(char const*)
{
    return KROZ_ERR_OUT_OF_RANGE;
}

int16_t KroZFileFormat_Storage::GetFilePointer(uint32_t* pPosition)
{
    const int32_t marker = m_Storage.GetMarker();
    if (!pPosition || marker < m_nBaseOffset)
        return KROZ_ERR_OUT_OF_RANGE;
    *pPosition = uint32_t(marker - m_nBaseOffset);
    return KROZ_OK;
}

int16_t KroZFileFormat_Storage::SetFilePointer(uint32_t position)
{
    const int64_t target = int64_t(position) + m_nBaseOffset;
    if (target > kLargestPosition)
        return KROZ_ERR_OUT_OF_RANGE;
    const int32_t marker = m_Storage.GetMarker();
    if (target < marker && marker >= 0 && uint32_t(marker) > m_nHighWaterMark)
        m_nHighWaterMark = uint32_t(marker);
    return m_Storage.SetMarker(int32_t(target), KroZStorage::EStorageFrom_Begin);
}

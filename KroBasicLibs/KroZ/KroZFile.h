#pragma once
// The engine's handle on one file on disk: opens its data fork with a permission, reads,
// writes, positions, sizes, renames and deletes it, and turns every file-system result into an
// engine status. KroZFile64 is the same handle with 64-bit counts, positions and lengths.
//
// No lock: a file object is used by one thread at a time.

#include <cstdint>

#include "KroZFileSpecify.h"

class KroZCacheManKey;
#include "MacTypes.h"

// Engine file statuses.
enum : int16_t {
    KROZ_ERR_FILE_DUPLICATE = -10501,
    KROZ_ERR_FILE_ALREADY_OPEN = -10502,
    KROZ_ERR_FILE_NOT_OPEN = -10503,
    KROZ_ERR_FILE_NOT_FOUND = -10504,
    KROZ_ERR_FILE_BAD_NAME = -10505,
    KROZ_ERR_FILE_NO_VOLUME = -10506,
    KROZ_ERR_FILE_OPEN_FOR_WRITE = -10507,
    KROZ_ERR_FILE_TOO_MANY_OPEN = -10508,
    KROZ_ERR_FILE_FORK_NOT_OPEN = -10509,
    KROZ_ERR_FILE_END = -10510,
    KROZ_ERR_FILE_DISK_FULL = -10511,
    KROZ_ERR_FILE_LOCKED = -10512,
    KROZ_ERR_FILE_WRITE_PROTECTED = -10513,
};

class KroZFile {
public:
    enum EOpenPerm : int32_t {
        EOpenPerm_None = 0,
        EOpenPerm_Read = 1,
        EOpenPerm_ReadWrite = 2,
        EOpenPerm_WriteNew = 3,  // the file is deleted and created empty, then opened for writing
        // Any other value opens with the file system's default permission.
    };

    // Not the numbering of the storage origins.
    enum ESeekFrom : int32_t {
        ESeekFrom_Begin = 0,
        ESeekFrom_End = 1,  // the offset is added to the length
        ESeekFrom_Current = 2,
        // Any other value leaves the position where it is.
    };

    explicit KroZFile(KroZFileSpecify const* pSpec);
    KroZFile(KroZFile const&) = delete;
    KroZFile& operator=(KroZFile const&) = delete;
    virtual ~KroZFile();

    // Virtual operations, in slot order.
    virtual KroZFileSpecify GetFileSpecify() const;
    virtual EOpenPerm GetOpenPermission() const;  // 0 while closed
    // -10501 when a file or folder of the name exists; the created file stays when the open fails.
    virtual int16_t Create(EOpenPerm perm);
    virtual int16_t Delete();  // -10502 while open
    virtual int16_t Open(EOpenPerm perm);
    virtual int16_t Close();
    virtual int16_t Flush();
    // Opens, creating the file when it does not exist.
    virtual int16_t CreateOpen(EOpenPerm perm);
    // At the end of the file a read stores the count it did read and answers -10510.
    virtual int16_t Write(void const* pSrc, int32_t count, int32_t* pWritten);
    virtual int16_t Read(void* pDst, int32_t count, int32_t* pRead);
    virtual int16_t SetPosition(int32_t offset, ESeekFrom from);
    // The targets hold 0xFFFFFFFF when the call fails; a value beyond 32 bits is -10002.
    virtual int16_t GetPosition(uint32_t* pPosition) const;
    virtual int16_t SetPosition64(int64_t offset, ESeekFrom from);
    virtual int16_t GetPosition64(uint64_t* pPosition) const;
    virtual int16_t SetLength(uint32_t length);
    virtual int16_t GetLength(uint32_t* pLength) const;  // -10504 for a missing file
    virtual bool IsExist() const;                        // a file or a folder
    // Renames this file, in its own folder, to the other file's name. The object keeps its old
    // specification.
    virtual int16_t Rename(KroZFile* pNameSource);
    // Closes and opens again with the same permission and position. A file opened to be written
    // new is opened again for writing without being emptied.
    virtual int16_t Refresh();
    virtual bool IsOpen() const;

    // Puts back the closed-file state of the fork reference only.
    void InitializeInternal();

    // The extensions of the engine's own image and layer files, without the dot.
    static int IsKROImageExt(char const* ext);
    static char const* const* GetKROImageExt(int& count);

    // Mixes the file's full path (UTF-8, each byte widened with its sign) into the key, which is
    // not cleared first, then, for an existing file, its identity as it stands now: device,
    // inode, size and modification time. Always 0.
    int16_t CreateCacheManKey(KroZCacheManKey* pKey) const;

    // The engine status for a File Manager result.
    static int16_t ConvertFileError(OSErr err);

protected:
    static constexpr uint32_t kUnknownFourCC = 0x3F3F3F3F;  // "????"

    // The fork calls without the bookkeeping of derived classes, so that Refresh passes through
    // closed and back without counting as a close and an open.
    int16_t OpenFork(EOpenPerm perm, bool recreate);
    void CloseFork();
    int16_t Transfer(void* pBuffer, int64_t count, int64_t* pDone, bool write);
    int16_t GetLengthInternal(uint64_t& length) const;
    int16_t SetLengthInternal(uint64_t length);

    int16_t m_nForkRefNum;
    uint32_t m_FileType;
    uint32_t m_Creator;
    KroZFileSpecify m_FileSpecify;
    EOpenPerm m_OpenPermission;
};

// The same handle for files beyond 4 GiB: the 32-bit transfers, positions and lengths answer -1.
class KroZFile64 : public KroZFile {
public:
    using KroZFile::KroZFile;

    int16_t Write(void const* pSrc, int32_t count, int32_t* pWritten) override;
    int16_t Read(void* pDst, int32_t count, int32_t* pRead) override;
    int16_t SetPosition(int32_t offset, ESeekFrom from) override;
    int16_t GetPosition(uint32_t* pPosition) const override;
    int16_t SetLength(uint32_t length) override;
    int16_t GetLength(uint32_t* pLength) const override;

    virtual int16_t Write64(void const* pSrc, int64_t count, int64_t* pWritten);
    virtual int16_t Read64(void* pDst, int64_t count, int64_t* pRead);
    virtual int16_t SetLength64(uint64_t length);
    virtual int16_t GetLength64(uint64_t* pLength) const;
};

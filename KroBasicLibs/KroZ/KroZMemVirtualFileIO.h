#pragma once
// The paging file of a virtual memory: a scratch file of whole blocks at block-aligned
// positions, with the length the object knows it to have. The same object serves the tile-store
// file as a plain file.
//
// The object's own operations take no lock: whoever uses it serialises its use (a virtual memory
// under its own lock). m_Sem is there for such users.

#include <cstdint>

#include "KroZFileSpecify.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"
#include "ScratchFile.h"

// Statuses of the virtual memory, its manager and its paging file.
enum : int16_t {
    KROZ_ERR_VM_BAD_BLOCK = -10302,        // block number out of range, free, or not locked that way
    KROZ_ERR_VM_NOT_DIRTY = -10303,        // WriteBlock of a block that is not dirty
    KROZ_ERR_VM_BLOCK_LOCKED = -10304,     // ReadBlock or WriteBlock of a locked block
    KROZ_ERR_VM_ALREADY_INIT = -10305,     // Init of an initialised manager
    KROZ_ERR_VM_NOT_IN_LIST = -10307,      // Dispose or Close of a foreign virtual memory
    KROZ_ERR_VMFILE_ALREADY_OPEN = -10308,
    KROZ_ERR_VMFILE_CLOSE_NOT_OPEN = -10309,
    KROZ_ERR_VMFILE_TOO_LONG = -10310,     // Create with a length above 0xFFFFFFFF
    KROZ_ERR_VMFILE_NOT_OPEN = -10315,
    KROZ_ERR_VM_NO_ENTRY = -10316,         // Alloc with every entry in use and no room to grow
    KROZ_ERR_VM_NOT_RESIDENT = -10317,     // ReadBlock or WriteBlock without memory (or slot)
    KROZ_ERR_VMFILE_NOT_FOUND = -10318,
    KROZ_ERR_VMFILE_LENGTH = -10319,       // Open with another expected length
    KROZ_ERR_VMFILE_SHRINK = -10320,       // Expand to a smaller length
    KROZ_ERR_VMS_VERSION = -10321,
    KROZ_ERR_VMFILE_EXISTS = -10322,
    KROZ_ERR_VM_DIFFERENT = -10324,        // blocks to merge differ
};

class KroZMemVirtualFileIO {
public:
    // Read and Write at the current position.
    static constexpr uint64_t kCurrentPosition = ~0ull;
    // Open accepts any length.
    static constexpr uint64_t kAnyLength = ~0ull;

    KroZMemVirtualFileIO();
    KroZMemVirtualFileIO(const KroZMemVirtualFileIO&) = delete;
    KroZMemVirtualFileIO& operator=(const KroZMemVirtualFileIO&) = delete;
    // Closes the file when one is open.
    virtual ~KroZMemVirtualFileIO();

    // Virtual operations, in slot order.
    // A new file (none may exist at the path) opened for reading and writing, made `length`
    // long. On failure the object has no file, and a file it created is removed again.
    virtual KROZSTATUS Create(const KroZFileSpecify* pPath, uint64_t length);
    virtual KROZSTATUS Open(const KroZFileSpecify* pPath, uint64_t expectedLength);
    // Deletes the file at the path, whatever this object has open.
    virtual KROZSTATUS Delete(const KroZFileSpecify* pPath);
    // A copy of the open file at the path (any file there is replaced); a partial copy is removed.
    virtual KROZSTATUS CopyToFile(const KroZFileSpecify* pPath);
    virtual KROZSTATUS Close();
    // The whole size or a failure (the end of the file is -10510); a negative size is -10001.
    virtual KROZSTATUS Read(void* pBuffer, int64_t size, uint64_t position);
    virtual KROZSTATUS Write(const void* pBuffer, int64_t size, uint64_t position);
    // Nothing is forced to the disk: the file is scratch, deleted with its owner.
    virtual KROZSTATUS Flush();
    // Lengthens the file; a smaller length is refused.
    virtual KROZSTATUS Expand(uint64_t length);
    // Closes and opens the remembered path again.
    virtual KROZSTATUS Refresh();
    virtual uint64_t GetFileSize() const;

    // Sets the length either way; the paging file is shortened through this.
    KROZSTATUS SetLength(uint64_t length);
    bool IsOpen() const { return m_File.IsOpen(); }
    const KroZFileSpecify& GetPath() const { return m_Path; }

    KroZSemaphoreX m_Sem;

private:
    KROZSTATUS Transfer(void* pBuffer, int64_t size, uint64_t position, bool bWrite);

    ScratchFile m_File;
    KroZFileSpecify m_Path;
    uint64_t m_nLength = 0;
    uint64_t m_nPosition = 0;  // where a transfer without a position starts
};

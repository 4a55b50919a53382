#pragma once
// A private scratch file of fixed-position whole-buffer transfers: made only where nothing
// exists yet, readable and writable by its owner alone, never inherited by child processes.
// Its contents are worthless once the process ends, so nothing is ever forced to the disk.
// Results are File Manager statuses (FSErrorFromErrno); a read that meets the end of the file
// is eofErr.
//
// No lock: one thread at a time uses an object.

#include <cstddef>
#include <cstdint>

#include "MacTypes.h"

class ScratchFile {
public:
    ScratchFile() = default;
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Creates and opens a new empty file (mode 0600); dupFNErr when anything exists at the path,
    // paramErr while a file is open.
    OSErr Create(const char* path);
    // Opens an existing file for reading and writing; paramErr while a file is open.
    OSErr Open(const char* path);
    // fnOpnErr when no file is open.
    OSErr Close();
    bool IsOpen() const { return m_nFd >= 0; }

    // The whole size or a failure: a transfer is repeated until it is complete.
    OSErr ReadAt(void* pBuffer, size_t size, uint64_t position);
    OSErr WriteAt(const void* pBuffer, size_t size, uint64_t position);
    OSErr SetLength(uint64_t length);
    OSErr GetLength(uint64_t* pLength) const;
    // noErr while open: the file is never synchronised to the disk.
    OSErr Flush();

    static OSErr Remove(const char* path);
    static bool Exists(const char* path);

private:
    OSErr Transfer(void* pBuffer, size_t size, uint64_t position, bool bWrite);

    int m_nFd = -1;
};

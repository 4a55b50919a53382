#pragma once
// A fork reader for the asynchronous I/O threads that holds every read back until the test
// opens the gate, so a test can keep a request pending as long as it needs. Every wait is
// bounded.

#include <cstddef>
#include <cstdint>

#include "AsyncFileRead.h"

class StorageFileAsyncGate {
public:
    // Installs the gated reader; the destructor opens the gate and puts the previous reader back.
    StorageFileAsyncGate();
    ~StorageFileAsyncGate();
    StorageFileAsyncGate(StorageFileAsyncGate const&) = delete;
    StorageFileAsyncGate& operator=(StorageFileAsyncGate const&) = delete;

    // True once a read has reached the gate (waits up to 10 s).
    bool WaitForArrival();
    void Open();

private:
    static OSErr GatedRead(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, void* buffer,
                           size_t* actualCount);
    AsyncForkReader m_previous;
};

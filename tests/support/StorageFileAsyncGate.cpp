#include "StorageFileAsyncGate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex g_mutex;  // guards the two flags
std::condition_variable g_changed;
bool g_arrived = false;
bool g_open = false;

} // namespace

StorageFileAsyncGate::StorageFileAsyncGate() : m_previous(nullptr)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_arrived = false;
        g_open = false;
    }
    m_previous = SetAsyncForkReader(&GatedRead);
}

StorageFileAsyncGate::~StorageFileAsyncGate()
{
    Open();
    SetAsyncForkReader(m_previous);
}

bool StorageFileAsyncGate::WaitForArrival()
{
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_changed.wait_for(lock, std::chrono::seconds(10), [] { return g_arrived; });
}

void StorageFileAsyncGate::Open()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_open = true;
    g_changed.notify_all();
}

OSErr StorageFileAsyncGate::GatedRead(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, void* buffer,
                                      size_t* actualCount)
{
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        g_arrived = true;
        g_changed.notify_all();
        g_changed.wait_for(lock, std::chrono::seconds(10), [] { return g_open; });
    }
    return FSReadFork(forkRefNum, offset, requestCount, buffer, actualCount);
}

#include "PrintBackend.h"

#include <mutex>

namespace {

std::mutex g_BackendLock;
std::shared_ptr<PrintBackend> g_Backend;  // guarded by g_BackendLock

} // namespace

void SetPrintBackend(std::shared_ptr<PrintBackend> backend)
{
    std::lock_guard<std::mutex> guard(g_BackendLock);
    g_Backend = std::move(backend);
}

std::shared_ptr<PrintBackend> CurrentPrintBackend()
{
    std::lock_guard<std::mutex> guard(g_BackendLock);
    return g_Backend;
}

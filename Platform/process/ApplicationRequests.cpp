#include "ApplicationRequests.h"

#include <atomic>

namespace {

std::atomic<QuitRequestHandler> g_QuitHandler{nullptr};

} // namespace

QuitRequestHandler SetQuitRequestHandler(QuitRequestHandler handler)
{
    return g_QuitHandler.exchange(handler);
}

bool RequestApplicationQuit()
{
    const QuitRequestHandler handler = g_QuitHandler.load();
    return handler && handler();
}

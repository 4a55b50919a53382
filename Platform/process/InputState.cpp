#include "InputState.h"

#include <atomic>

namespace {

std::atomic<KeyStateQuery> g_KeyQuery{nullptr};
std::atomic<MouseButtonQuery> g_MouseQuery{nullptr};

} // namespace

KeyStateQuery SetKeyStateQuery(KeyStateQuery query)
{
    return g_KeyQuery.exchange(query);
}

MouseButtonQuery SetMouseButtonQuery(MouseButtonQuery query)
{
    return g_MouseQuery.exchange(query);
}

bool IsMacKeyDown(uint16_t macKeyCode)
{
    const KeyStateQuery query = g_KeyQuery.load();
    return query && query(macKeyCode);
}

bool IsMouseButtonDown(int button)
{
    const MouseButtonQuery query = g_MouseQuery.load();
    return query && query(button);
}

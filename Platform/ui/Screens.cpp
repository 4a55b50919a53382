#include "Screens.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<ScreenQuery> g_ScreenQuery{nullptr};
std::atomic<MouseLocationQuery> g_MouseQuery{nullptr};
std::atomic<CurrentEventLocationQuery> g_EventQuery{nullptr};

} // namespace

ScreenQuery SetScreenQuery(ScreenQuery query)
{
    return g_ScreenQuery.exchange(query);
}

MouseLocationQuery SetMouseLocationQuery(MouseLocationQuery query)
{
    return g_MouseQuery.exchange(query);
}

CurrentEventLocationQuery SetCurrentEventLocationQuery(CurrentEventLocationQuery query)
{
    return g_EventQuery.exchange(query);
}

size_t GetScreenFrames(ScreenFrame* screens, size_t capacity)
{
    const ScreenQuery query = g_ScreenQuery.load();
    if (!query || !screens)
        return 0;
    capacity = std::min(capacity, kMaxScreens);
    // A query answering more than it was given room for is not believed beyond that room.
    return std::min(query(screens, capacity), capacity);
}

CGPoint GetMouseLocation()
{
    const MouseLocationQuery query = g_MouseQuery.load();
    return query ? query() : CGPointZero;
}

CGPoint GetCurrentEventLocation()
{
    const CurrentEventLocationQuery query = g_EventQuery.load();
    CGPoint location = CGPointZero;
    if (!query || !query(&location))
        return CGPointZero;
    return location;
}

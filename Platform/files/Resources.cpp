#include "Resources.h"

namespace {

thread_local OSErr t_ResError = noErr;

} // namespace

Handle GetResource(ResType, int16_t)
{
    t_ResError = resNotFound;
    return nullptr;
}

Handle Get1Resource(ResType type, int16_t id)
{
    return GetResource(type, id);
}

int16_t Count1Resources(ResType)
{
    t_ResError = noErr;
    return 0;
}

void LoadResource(Handle)
{
    t_ResError = resNotFound;
}

int16_t GetResAttrs(Handle)
{
    t_ResError = resNotFound;
    return 0;
}

void ReleaseResource(Handle)
{
    t_ResError = resNotFound;
}

OSErr ResError()
{
    return t_ResError;
}

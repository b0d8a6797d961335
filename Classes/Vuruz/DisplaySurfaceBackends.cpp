#include <map>
#include "Classes/Vuruz/DisplaySurface.h"

namespace
{
std::map<int32_t, DisplaySurfaceBackend*>& Backends()
{
    static std::map<int32_t, DisplaySurfaceBackend*> backends;
    return backends;
}

void (*s_FrameResolvedHook)() = nullptr;
} // namespace

void SetDisplayFrameResolvedHook(void (*hook)())
{
    s_FrameResolvedHook = hook;
}

void NotifyDisplayFrameResolved()
{
    if (s_FrameResolvedHook != nullptr)
        s_FrameResolvedHook();
}

void RegisterDisplaySurfaceBackend(int32_t api, DisplaySurfaceBackend* backend)
{
    if (backend != nullptr)
        Backends()[api] = backend;
    else
        Backends().erase(api);
}

DisplaySurfaceBackend* GetDisplaySurfaceBackend(int32_t api)
{
    auto found = Backends().find(api);
    return found != Backends().end() ? found->second : nullptr;
}

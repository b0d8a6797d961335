#include "Classes/Vuruz/DisplaySurface.h"

namespace
{
// One slot per API code; plain pointers, so owners torn down at exit may still unregister.
DisplaySurfaceBackend* s_Backends[8] = {};

bool IsAPICode(int32_t api)
{
    return api >= 0 && api < int32_t(sizeof(s_Backends) / sizeof(s_Backends[0]));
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
    if (IsAPICode(api))
        s_Backends[api] = backend;
}

DisplaySurfaceBackend* GetDisplaySurfaceBackend(int32_t api)
{
    return IsAPICode(api) ? s_Backends[api] : nullptr;
}

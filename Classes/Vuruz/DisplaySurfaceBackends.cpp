#include <map>
#include "Classes/Vuruz/DisplaySurface.h"

namespace
{
std::map<int32_t, DisplaySurfaceBackend*>& Backends()
{
    static std::map<int32_t, DisplaySurfaceBackend*> backends;
    return backends;
}
} // namespace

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

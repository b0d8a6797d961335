/*
 * Builds the client's surface records and copies the shared head from one to a real surface,
 * keeping the two kinds of resolve link apart.
 */
#include "Runtime/GfxDevice/Threaded/ClientRenderSurface.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

ClientRenderSurface* CreateClientRenderSurface(bool color, MemLabelId label)
{
    void* memory = MallocWithLabel(sizeof(ClientRenderSurface), label, 16, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(ClientRenderSurface));
    ClientRenderSurface* surface = static_cast<ClientRenderSurface*>(memory);
    surface->samples = 1;
    surface->colorSurface = color;
    surface->proxy = true;
    return surface;
}

void CopyClientSurfaceHead(RenderSurfaceBase& destination, const RenderSurfaceBase& source)
{
    // The assignment overwrites the whole head, so the destination's own link is saved first; the
    // source's link names another client record.
    RenderSurfaceBase* const link = destination.resolveSurface;
    static_cast<RenderSurfaceBase&>(destination) = source;
    destination.resolveSurface = link;
    destination.proxy = false;
}

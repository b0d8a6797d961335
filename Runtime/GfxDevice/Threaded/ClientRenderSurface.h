#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

// The client's stand-in for a render surface while rendering is threaded. The head is the common
// surface record with `proxy` set, so that surface-resolving code follows `realSurface`;
// `resolveSurface` of the head links other client records. The worker fills `realSurface` once
// the real device has made the surface.
struct ClientRenderSurface : RenderSurfaceBase
{
    RenderSurfaceBase* realSurface;
    int32_t recordValue;
    // Load/store mark; nothing in this engine turns tracking on, so it stays 0.
    int32_t mark;
};

// A zeroed record with the defaults of a fresh surface (allocated 16-aligned under `label`).
ClientRenderSurface* CreateClientRenderSurface(bool color, MemLabelId label);
// Copies the descriptive head of `source` (all but the link to other client records) over
// `destination` and marks it as a real surface.
void CopyClientSurfaceHead(RenderSurfaceBase& destination, const RenderSurfaceBase& source);
// The real surface of a client record; null for null.
inline RenderSurfaceBase* GetRealSurface(const RenderSurfaceBase* surface)
{
    return surface != nullptr ? static_cast<const ClientRenderSurface*>(surface)->realSurface : nullptr;
}

#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/RenderTargetsDesc.h"

class GfxDevice;
struct RenderSurfaceBase;

// One render-target binding with the load and store actions of its attachments.
typedef RenderTargetsDesc TargetSurfaceSetup;

// Load actions: 0 load, 2 don't care. Store actions: 0 store, 3 don't care.
enum : uint8_t
{
    kSurfaceLoadActionLoad = 0,
    kSurfaceLoadActionDontCare = 2,
    kSurfaceStoreActionStore = 0,
    kSurfaceStoreActionDontCare = 3,
};

// Memoryless surfaces can neither load nor store: those requests become don't-care, warned once.
void ApplyMemorylessActions(TargetSurfaceSetup& setup);

// Builds a set-up from the surfaces, consuming their pending actions (memoryless ones keep them),
// applies the memoryless rule and hands it to the validated set-targets road.
void SetTargetsFromSurfaces(GfxDevice& device, int32_t colorCount, RenderSurfaceBase* const* colorSurfaces,
                            RenderSurfaceBase* depthSurface, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice,
                            uint32_t flags);

/*
 * Builds a render target setup from surfaces and the load and store actions pending on them, then
 * hands it to validation. Memoryless surfaces have no backing memory to load from or store to, so
 * such actions are replaced with "don't care" before the setup is passed on.
 */
#include "Runtime/Camera/TargetSurfaceSetup.h"
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool IsMemoryless(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->flags & kSurfaceMemoryless) != 0;
}

// Only Load and Store are replaced; other actions stay. Each warning is logged once, so a setup
// repeated every frame does not flood the log.
void ReplaceActions(uint8_t& load, uint8_t& store, const char* loadWarning, const char* storeWarning)
{
    if (load == kSurfaceLoadActionLoad)
    {
        load = kSurfaceLoadActionDontCare;
        PostLogRecordOnce(loadWarning, kLogModeScriptingWarning, 0);
    }
    if (store == kSurfaceStoreActionStore)
    {
        store = kSurfaceStoreActionDontCare;
        PostLogRecordOnce(storeWarning, kLogModeScriptingWarning, 0);
    }
}

void TakePendingActions(RenderSurfaceBase* surface, uint8_t& load, uint8_t& store)
{
    load = surface->loadAction;
    store = surface->storeAction;
    // Pending actions serve one setup and are then reset to 0, except on memoryless surfaces,
    // which keep theirs.
    if (!IsMemoryless(surface))
    {
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
}
} // namespace

void ApplyMemorylessActions(TargetSurfaceSetup& setup)
{
    const uint32_t maxColors = TargetSurfaceSetup::kMaxColors;
    // Bounds the loop by the array size even if a caller filled in a larger count.
    const uint32_t count = setup.colorCount < maxColors ? setup.colorCount : maxColors;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (IsMemoryless(setup.color[i]))
            ReplaceActions(setup.colorLoadAction[i], setup.colorStoreAction[i],
                           "Ignoring color surface load action as it is memoryless",
                           "Ignoring color surface store action as it is memoryless");
    }
    if (IsMemoryless(setup.depth))
        ReplaceActions(setup.depthLoadAction, setup.depthStoreAction,
                       "Ignoring depth surface load action as it is memoryless",
                       "Ignoring depth surface store action as it is memoryless");
}

void SetTargetsFromSurfaces(GfxDevice& device, int32_t colorCount, RenderSurfaceBase* const* colorSurfaces,
                            RenderSurfaceBase* depthSurface, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice,
                            uint32_t flags)
{
    // Tested while still signed, as a count of -1 would become 4294967295 in the unsigned field.
    if (colorCount < 0 || colorCount > TargetSurfaceSetup::kMaxColors)
    {
        ErrorString("SetRenderTargets: Too many color render targets");
        return;
    }
    TargetSurfaceSetup setup;
    setup.colorCount = static_cast<uint32_t>(colorCount);
    for (int32_t i = 0; i < colorCount; ++i)
    {
        setup.color[i] = colorSurfaces[i];
        // A null slot is allowed and keeps the default actions of the setup.
        if (colorSurfaces[i] != nullptr)
            TakePendingActions(colorSurfaces[i], setup.colorLoadAction[i], setup.colorStoreAction[i]);
    }
    setup.depth = depthSurface;
    if (depthSurface != nullptr)
        TakePendingActions(depthSurface, setup.depthLoadAction, setup.depthStoreAction);
    setup.mipLevel = mipLevel;
    setup.cubemapFace = cubeFace;
    setup.depthSlice = depthSlice;
    setup.flags = flags;
    // Runs after the actions were collected and before validation, which thus sees the corrected
    // ones.
    ApplyMemorylessActions(setup);
    ValidateRenderTargetSetup(device, setup);
}

/*
 * Plugs small steps into the player loop: collection of temporary textures, the upload time slice,
 * custom render textures and the screen's work go into the frame-services table, the read-back
 * poll into the loop's step-slot array. The steps fetch their managers at each call, and those for
 * the screen and custom textures do nothing while the manager is absent.
 */
#include "Runtime/Graphics/RenderTargetFrameSteps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
// The frame count becomes the pool's maximum age: textures not borrowed for that long are
// destroyed.
void ReleaseTemporaryTextures(int32_t unusedFrames)
{
    GetRenderBufferManager().GarbageCollect(unusedFrames);
}

void AsyncUploadTimeSlicedUpdate()
{
    ApplyAsyncUploadQualitySettings(GetUncheckedGfxDevice());
}

void UpdateAsyncReadbackManager()
{
    GetAsyncReadbackManager().Update();
}

void UpdateCustomRenderTextures()
{
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->Update(false);
}

bool ScreenExists()
{
    return GetScreenManagerPtr() != nullptr;
}

void ProcessMouseInWindow()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->UpdateMouseInWindow();
}

// A requested resolution takes effect at this step.
void UpdateResolution()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ApplyRequestedResolution();
}
} // namespace

void InstallRenderTargetFrameSteps()
{
    // This is a reference to the live table, so the assignments count at once and need no
    // write-back.
    PlayerFrameServices& services = GetPlayerFrameServices();
    services.releaseTemporaryTextures = &ReleaseTemporaryTextures;
    services.asyncUploadTimeSlicedUpdate = &AsyncUploadTimeSlicedUpdate;
    services.updateCustomRenderTextures = &UpdateCustomRenderTextures;
    services.screenExists = &ScreenExists;
    services.screenProcessMouseInWindow = &ProcessMouseInWindow;
    services.screenUpdateResolution = &UpdateResolution;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_UpdateAsyncReadbackManager] = &UpdateAsyncReadbackManager;
}

// A step added to the installer needs its null here as well.
void RemoveRenderTargetFrameSteps()
{
    PlayerFrameServices& services = GetPlayerFrameServices();
    services.releaseTemporaryTextures = nullptr;
    services.asyncUploadTimeSlicedUpdate = nullptr;
    services.updateCustomRenderTextures = nullptr;
    services.screenExists = nullptr;
    services.screenProcessMouseInWindow = nullptr;
    services.screenUpdateResolution = nullptr;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_UpdateAsyncReadbackManager] = nullptr;
}

#pragma once
#include <cstdint>
#include "Runtime/Camera/CameraEvent.h"

class Camera;
class CullResults;
class RenderNodeQueue;
class ShaderPassContext;
struct CameraLoopContext;

// What the loops ask of the camera layer and the steps beside them (camera clear and render set-up,
// command-buffer events, skybox, halos, image effects). Installed at start-up; a null entry skips
// the step.
struct RenderLoopHooks
{
    void (*clearCamera)(Camera& camera);
    void (*reapplyCameraRenderSetup)(Camera& camera);
    void (*runCameraEvent)(Camera& camera, int32_t event, RenderNodeQueue* commandBufferNodes);
    void (*drawSkybox)(Camera& camera);
    void (*renderHalos)(CullResults& results, Camera& camera);
    // Runs the opaque or the final image effects; answers the texture the camera draws into next
    // (null: unchanged).
    void (*runImageEffects)(Camera& camera, bool opaque);
    // The opaque step of the deferred paths (2 light pre-pass, 3 deferred shading), leftovers drawn
    // forward; null draws those paths' opaque lists forward.
    void (*renderDeferredOpaque)(CameraLoopContext& context, int32_t renderingPath, CullResults& results);
    // After the transparent list: adds its objects to the depth textures the deferred step left in the
    // context; null does nothing.
    void (*addTransparentObjectsToDepthTextures)(CameraLoopContext& context);
};

void SetRenderLoopHooks(const RenderLoopHooks& hooks);
const RenderLoopHooks& GetRenderLoopHooks();

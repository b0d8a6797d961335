#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"

class Camera;
class CullResults;

// The render loop of one camera render: builds the context's draw lists from the culled nodes, runs
// the opaque loop of the path, then skybox, motion vectors, halos, opaque image effects and the
// transparent objects. The camera made the context (CreateCameraLoopContext) beforehand and
// releases it afterwards; it runs its final image effects itself. Paths: 0 vertex lit, 1 forward;
// 2 deferred and 3 legacy pre-pass run their loops through the deferred hook, forward without it.
void DoRenderLoop(CameraRenderLoop& holder, int32_t renderingPath, CullResults& cullResults, void* shadowDataCache);

// The opaque (12/13) or final (18/19) image-effect step with its camera events.
void DoCameraImageEffects(CameraRenderLoop& holder, bool opaque);
// The camera's view and projection on the device.
void SetCameraMatricesForLoop(Camera& camera, bool standardProjection);

// One camera render through the render loop: a loop context for the results' scene snapshot,
// DoRenderLoop, then the context's release. What the camera's default perform-render step calls.
void RenderCameraWithRenderLoop(Camera* camera, int32_t renderingPath, CullResults* results);

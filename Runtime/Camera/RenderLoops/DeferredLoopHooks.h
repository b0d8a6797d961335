#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"

class CullResults;

// The opaque step of paths 2 and 3: the loop of the path, keeping its depth textures in the context,
// then its leftovers through the forward loop (scene fog off for path 3) and into the depth-normals
// texture.
void RenderDeferredOpaque(CameraLoopContext& context, int32_t renderingPath, CullResults& results);
// Completes the depth textures the path's loop made with forward-drawn objects: the depth texture
// through a depth pass (unless skipped, and only when the camera asks for depth), the depth-normals
// texture through the depth-normals replacement pass by "RenderType" (when the camera asks for it and
// the built-in shader slot names a shader). Nothing without a depth texture or objects.
void AddForwardObjectsToDepthTextures(CameraLoopContext& context, const DrawList& list, bool skipDepth);
// The same for the transparent list after it was drawn.
void AddTransparentObjectsToDepthTextures(CameraLoopContext& context);

// Whether the device runs the path's loop (2 light pre-pass, 3 deferred shading): the graphics
// capabilities' pre-pass and deferred flags.
bool DeviceSupportsRenderingPath(int32_t renderingPath);

// Fills the driver's deferred hook and the cameras' path-support service; the player calls it after
// it set the render-loop hooks.
void InstallDeferredRenderLoops();
void RemoveDeferredRenderLoops();

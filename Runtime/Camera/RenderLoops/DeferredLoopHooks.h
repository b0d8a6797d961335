#pragma once
#include <cstdint>

class CullResults;
struct CameraLoopContext;

// The opaque step of paths 2 and 3: the loop of the path, then its leftovers through the forward
// loop (scene fog off for path 3).
void RenderDeferredOpaque(CameraLoopContext& context, int32_t renderingPath, CullResults& results);

// Whether the device runs the path's loop (2 light pre-pass, 3 deferred shading): the graphics
// capabilities' pre-pass and deferred flags.
bool DeviceSupportsRenderingPath(int32_t renderingPath);

// Fills the driver's deferred hook and the cameras' path-support service; the player calls it after
// it set the render-loop hooks.
void InstallDeferredRenderLoops();
void RemoveDeferredRenderLoops();

#pragma once
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"

class ReflectionProbe;
class RenderTexture;

// Fills a "Deferred Reflections" target with the default reflection and every probe box; null out
// when the pass does not run (no reflections material or no target).
void RenderDeferredReflections(const DeferredPassState& loop, RenderTexture* cameraTarget,
                               RenderTexture*& outReflectionsTarget);
// Drawing order: importance ascending, then the larger box first; later probes blend over earlier.
bool ReflectionProbeDrawLess(const ReflectionProbe* a, const ReflectionProbe* b);
// Adds the reflections into the accumulation target when the shader has a second pass.
void CombineDeferredReflections(const DeferredPassState& loop, RenderTexture* reflectionsTarget,
                                RenderTexture* accumulationTarget);

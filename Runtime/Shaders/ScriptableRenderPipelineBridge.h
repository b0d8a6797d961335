#pragma once
#include <cstddef>
#include "Runtime/Camera/RenderManager.h"

// What the render manager sees of an active scriptable pipeline: each frame's cameras are handed to
// the managed render loop through a render context that lives for that one call.
class ScriptableRenderPipelineBridge : public IScriptableRenderPipeline
{
public:
    void Render(Camera* const* cameras, size_t count) override;
};

// Hands the render manager the bridge while a scriptable pipeline is active and the built-in passes
// otherwise; the frame calls it before its cameras render. True when the bridge is installed.
bool UpdateScriptableRenderPipelineBridge();

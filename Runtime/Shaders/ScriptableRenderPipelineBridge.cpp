#include "Runtime/Shaders/ScriptableRenderPipelineBridge.h"
#include <vector>
#include "Runtime/Shaders/ScriptableRenderContext.h"
#include "Runtime/Shaders/ScriptableRenderPipeline.h"

namespace
{
ScriptableRenderPipelineBridge s_Bridge;
} // namespace

void ScriptableRenderPipelineBridge::Render(Camera* const* cameras, size_t count)
{
    // No camera, no context: its construction may already log about the blit shader.
    if (count == 0)
        return;
    const std::vector<Camera*> list(cameras, cameras + count);
    ScriptableRenderContext context;
    context.Render(list, nullptr, nullptr);
}

bool UpdateScriptableRenderPipelineBridge()
{
    const bool active = IsScriptableRenderPipelineActive();
    IScriptableRenderPipeline* current = RenderManager::GetScriptableRenderPipeline();
    if (active && current == nullptr)
        RenderManager::SetScriptableRenderPipeline(&s_Bridge);
    // Another pipeline (a test's) is not ours to remove.
    else if (!active && current == &s_Bridge)
        RenderManager::SetScriptableRenderPipeline(nullptr);
    return RenderManager::GetScriptableRenderPipeline() == &s_Bridge;
}

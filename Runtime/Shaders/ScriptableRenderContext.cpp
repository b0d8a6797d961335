/*
 * Runs one frame of managed rendering. Construction makes sure the shared blit material exists,
 * Render passes the pipeline object, the cameras and the context's own address to the managed
 * render loop, and destruction gives back what was registered in between. Releasing resources,
 * creating the material and clearing cameras go through the pipeline hooks, where a null hook
 * skips its step. The blit material is file-level state that outlives the contexts.
 */
#include "Runtime/Shaders/ScriptableRenderContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ScriptableRenderPipeline.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Hidden and not saved, like every engine-made helper material.
const int32_t kBlitMaterialHideFlags = 61;
const size_t kReservedEntries = 128;

Object* s_BlitMaterial = nullptr;

// Creates the material at most once. A missing shader or a null createMaterial hook leaves the
// static null, so the next context tries again.
void EnsureBlitMaterial()
{
    if (s_BlitMaterial != nullptr)
        return;
    ScriptMapper* mapper = GetScriptMapper();
    Object* found = mapper != nullptr ? mapper->FindShader(core::string("Hidden/BlitCopyWithDepth")) : nullptr;
    const ScriptableRenderPipelineHooks& hooks = GetScriptableRenderPipelineHooks();
    if (found == nullptr || !found->Is<Shader>())
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return;
    }
    if (hooks.createMaterial != nullptr)
        s_BlitMaterial = hooks.createMaterial(*static_cast<Shader*>(found), kBlitMaterialHideFlags);
}
} // namespace

ScriptableRenderContext::ScriptableRenderContext()
{
    m_Entries.reserve(kReservedEntries);
    EnsureBlitMaterial();
}

ScriptableRenderContext::~ScriptableRenderContext()
{
    const ScriptableRenderPipelineHooks& hooks = GetScriptableRenderPipelineHooks();
    for (void* results : m_CullResults)
        if (hooks.destroyCullResults != nullptr)
            hooks.destroyCullResults(results);
    for (void* buffer : m_CommandBuffers)
        if (hooks.releaseCommandBuffer != nullptr)
            hooks.releaseCommandBuffer(buffer);
    for (void* texture : m_TemporaryTextures)
        if (hooks.releaseTemporaryTexture != nullptr)
            hooks.releaseTemporaryTexture(texture);
}

Object* ScriptableRenderContext::GetBlitMaterial()
{
    return s_BlitMaterial;
}

void ScriptableRenderContext::Render(const std::vector<Camera*>& cameras, RenderCallback callback, void* userData)
{
    const ScriptableRenderPipelineHooks& hooks = GetScriptableRenderPipelineHooks();
    if (hooks.isScriptingRuntimeUp == nullptr || !hooks.isScriptingRuntimeUp())
        return;
    // Stored before the call, so that GetCallback and GetUserData already answer while the managed
    // loop runs.
    m_Callback = callback;
    m_UserData = userData;
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ScriptingMethodPtr method = core.renderPipelineManager_DoRenderLoop_Internal;
    if (method != nullptr && core.camera != nullptr)
    {
        ScriptingArrayPtr array = scripting_array_new(core.camera, sizeof(ScriptingObjectPtr), cameras.size());
        for (size_t i = 0; i < cameras.size() && array != nullptr; ++i)
        {
            // A null camera still takes its slot, as a null element, so array positions match the
            // list. If the array itself could not be made, the loop is skipped and the method is
            // invoked with a null array.
            ScriptingObjectPtr wrapper = cameras[i] != nullptr ? GetOrCreateScriptingWrapper(cameras[i]) : nullptr;
            *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(ScriptingObjectPtr), i)) =
                wrapper;
        }
        ScriptingInvocation invocation(method);
        invocation.AddObject(GetRenderPipelineInstance());
        invocation.AddArray(array);
        invocation.AddIntPtr(this);
        invocation.Invoke();
    }
    // Also runs when the managed method was not found; only the early return for a missing runtime
    // skips it.
    for (Camera* camera : cameras)
        if (camera != nullptr && hooks.clearPerCameraData != nullptr)
            hooks.clearPerCameraData(*camera);
}

/*
 * Links native code to the managed object of the scriptable pipeline through one replaceable table
 * of hooks. The pipeline asset comes from a hook or from the graphics settings, and its cached
 * managed object is the pipeline instance. Both the activity test and the default material lookup
 * build on that instance.
 */
#include "Runtime/Shaders/ScriptableRenderPipeline.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
bool ScriptingManagerExists()
{
    return GetMonoManagerPtr() != nullptr;
}

ScriptableRenderPipelineHooks s_Hooks = {&ScriptingManagerExists, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr};

// Indexed by RenderPipelineDefaultMaterialKind, so the order must follow the enum: kind 4 gives
// GetDefaultUIMaterial.
const char* const kDefaultMaterialMethods[kRenderPipelineDefaultMaterialKindCount] = {
    "GetDefaultMaterial",        "GetDefaultParticleMaterial",    "GetDefaultLineMaterial",
    "GetDefaultTerrainMaterial", "GetDefaultUIMaterial",          "GetDefaultUIOverdrawMaterial",
    "GetDefaultUIETC1SupportedMaterial", "GetDefault2DMaterial",
};

bool ScriptingRuntimeUp()
{
    return s_Hooks.isScriptingRuntimeUp != nullptr && s_Hooks.isScriptingRuntimeUp();
}

Object* PipelineAsset()
{
    // An installed hook has the last word: if it returns null, the graphics settings are not
    // asked.
    if (s_Hooks.getPipelineAsset != nullptr)
        return s_Hooks.getPipelineAsset();
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    // Id 0 stands for no pipeline chosen, and missing settings are treated the same way.
    const int32_t id = settings != nullptr ? settings->GetCustomRenderPipeline() : 0;
    return id != 0 ? InstanceIDToObject(id) : nullptr;
}

void ClearCamera(Camera& camera)
{
    if (s_Hooks.clearPerCameraData != nullptr)
        s_Hooks.clearPerCameraData(camera);
}
} // namespace

void SetScriptableRenderPipelineHooks(const ScriptableRenderPipelineHooks& hooks)
{
    // The whole table is replaced, so entries left null drop earlier hooks. Only the runtime check
    // falls back to a default.
    s_Hooks = hooks;
    if (s_Hooks.isScriptingRuntimeUp == nullptr)
        s_Hooks.isScriptingRuntimeUp = &ScriptingManagerExists;
}

const ScriptableRenderPipelineHooks& GetScriptableRenderPipelineHooks()
{
    return s_Hooks;
}

ScriptingObjectPtr GetRenderPipelineInstance()
{
    Object* asset = PipelineAsset();
    return asset != nullptr ? asset->GetCachedScriptingObject() : nullptr;
}

bool IsScriptableRenderPipelineActive()
{
    return ScriptingRuntimeUp() && GetRenderPipelineInstance() != nullptr;
}

const char* GetRenderPipelineDefaultMaterialMethodName(int32_t kind)
{
    // The range test keeps negative kinds and the count value itself from indexing past the table.
    return kind >= 0 && kind < kRenderPipelineDefaultMaterialKindCount ? kDefaultMaterialMethods[kind] : nullptr;
}

Object* GetRenderPipelineDefaultMaterial(int32_t kind)
{
    const char* methodName = GetRenderPipelineDefaultMaterialMethodName(kind);
    if (methodName == nullptr || !ScriptingRuntimeUp())
        return nullptr;
    ScriptingObjectPtr instance = GetRenderPipelineInstance();
    if (instance == nullptr)
        return nullptr;
    ScriptingInvocation invocation(instance, methodName);
    // A pipeline without the method has no opinion on that kind; no message.
    if (invocation.method() == nullptr)
        return nullptr;
    ScriptingObjectPtr result = invocation.Invoke();
    Object* material = result != nullptr ? GetCachedPtrFromScriptingWrapper(result) : nullptr;
    // The managed method may return an object of another class; anything not derived from Material
    // becomes null.
    return material != nullptr && material->IsDerivedFrom(&TypeRecords::Material) ? material : nullptr;
}

void ClearAllPerCameraData()
{
    if (s_Hooks.forEachCamera != nullptr)
        s_Hooks.forEachCamera(&ClearCamera);
}

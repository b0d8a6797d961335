#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

class Camera;
class Object;
class Shader;

// Kinds of GetRenderPipelineDefaultMaterial.
enum RenderPipelineDefaultMaterialKind
{
    kRenderPipelineDefaultMaterial = 0,
    kRenderPipelineDefaultParticleMaterial,
    kRenderPipelineDefaultLineMaterial,
    kRenderPipelineDefaultTerrainMaterial,
    kRenderPipelineDefaultUIMaterial,
    kRenderPipelineDefaultUIOverdrawMaterial,
    kRenderPipelineDefaultUIETC1SupportedMaterial,
    kRenderPipelineDefault2DMaterial,
    kRenderPipelineDefaultMaterialKindCount
};

// What the bridge needs of layers above it: cameras, materials, temporary textures and command
// buffers. Any entry may be null (the step is then skipped).
struct ScriptableRenderPipelineHooks
{
    // The scripting runtime is up (the default asks for the scripting manager).
    bool (*isScriptingRuntimeUp)();
    // The custom render pipeline asset (null: the one the graphics settings name).
    Object* (*getPipelineAsset)();
    // Empties a camera's list of per-camera objects.
    void (*clearPerCameraData)(Camera& camera);
    // Every camera whose per-camera data is cleared after a scriptable frame.
    void (*forEachCamera)(void (*visit)(Camera& camera));
    // A material made from the shader with the hide flags (the material code's creation).
    Object* (*createMaterial)(Shader& shader, int32_t hideFlags);
    void (*releaseTemporaryTexture)(void* texture);
    void (*releaseCommandBuffer)(void* buffer);
    void (*destroyCullResults)(void* results);
};
void SetScriptableRenderPipelineHooks(const ScriptableRenderPipelineHooks& hooks);
const ScriptableRenderPipelineHooks& GetScriptableRenderPipelineHooks();

// True when the scripting runtime is up and the graphics settings name a pipeline asset that exists
// and has a managed instance.
bool IsScriptableRenderPipelineActive();
// The managed object of the active pipeline asset, or null.
ScriptingObjectPtr GetRenderPipelineInstance();
// The material the pipeline asset's managed method of the kind returns (a Material object), or null.
Object* GetRenderPipelineDefaultMaterial(int32_t kind);
// The managed method name of a kind, or null.
const char* GetRenderPipelineDefaultMaterialMethodName(int32_t kind);
// After a frame drawn by a scriptable pipeline: every camera's per-camera objects go.
void ClearAllPerCameraData();

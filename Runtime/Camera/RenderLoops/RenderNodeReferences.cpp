#include "Runtime/Camera/RenderLoops/RenderNodeReferences.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Nodes are written on job threads too: there the look-up never loads and a material is taken only
// when it is already up to date; the main thread brings it up to date and may make the default one.
const SharedMaterialData* SharedDataOf(Material& material, bool mainThread)
{
    return mainThread ? material.GetSharedMaterialData() : material.AcquireSharedMaterialDataIfReady();
}

const SharedMaterialData* AcquireMaterial(const BaseRenderer& renderer, int32_t index, int32_t& customRenderQueue)
{
    const int32_t id = renderer.GetMaterialID(index);
    const bool mainThread = CurrentThreadIsMainThread();
    Object* object = id != 0 ? InstanceIDToObjectThreaded(id, !mainThread) : nullptr;
    if (object != nullptr && object->Is<Material>())
    {
        Material& material = *static_cast<Material*>(object);
        customRenderQueue = material.GetCustomRenderQueue();
        return SharedDataOf(material, mainThread);
    }
    customRenderQueue = -1;
    Material* fallback = mainThread ? GetBuiltinDefaultMaterial() : nullptr;
    return fallback != nullptr ? SharedDataOf(*fallback, mainThread) : nullptr;
}

void ReleaseMaterial(const SharedMaterialData* material)
{
    const_cast<SharedMaterialData*>(material)->Release();
}

void RetainSheet(const ShaderPropertySheet* sheet)
{
    const_cast<ShaderPropertySheet*>(sheet)->AddRef();
}

void ReleaseSheet(const ShaderPropertySheet* sheet)
{
    const_cast<ShaderPropertySheet*>(sheet)->Release();
}

void SheetHashes(const ShaderPropertySheet* sheet, uint32_t& hash, uint32_t& layoutHash)
{
    hash = sheet->GetHash();
    layoutHash = sheet->GetLayoutHash();
}
} // namespace

bool AreRendererMaterialsReady(const BaseRenderer& renderer)
{
    const int32_t count = renderer.GetMaterialCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t id = renderer.GetMaterialID(i);
        if (id == 0)
            continue;
        // A material not loaded yet is not ready either: loading belongs to the main thread.
        Object* object = InstanceIDToObjectThreaded(id, true);
        if (object == nullptr || !object->Is<Material>() || !static_cast<Material*>(object)->IsReadyForRendering())
            return false;
    }
    return true;
}

void InstallRenderNodeReferences()
{
    RenderNodeReferenceHooks hooks = {};
    hooks.retainPropertySheet = &RetainSheet;
    hooks.releasePropertySheet = &ReleaseSheet;
    hooks.getPropertySheetHashes = &SheetHashes;
    hooks.acquireMaterial = &AcquireMaterial;
    hooks.releaseMaterial = &ReleaseMaterial;
    SetRenderNodeReferenceHooks(hooks);
}

void RemoveRenderNodeReferences()
{
    SetRenderNodeReferenceHooks(RenderNodeReferenceHooks{});
}

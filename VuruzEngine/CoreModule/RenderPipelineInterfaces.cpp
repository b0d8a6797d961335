/*
 * Lets native code call the two script interfaces of a render pipeline, the asset that creates
 * pipelines and the pipeline that renders. Each wrapper looks up the implementation in the
 * receiver's class by interface and slot number, casts it to the matching function type and calls
 * it with the receiver as first argument. The interface descriptions at the end fix the slot order
 * the wrappers rely on.
 */
#include "VuruzEngine/CoreModule/RenderPipelineInterfaces.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"

namespace
{
// Slots follow the declaration order below.
enum AssetSlot : uint32_t
{
    // These numbers are positions in the interface description below: DestroyCreatedInstances is
    // declared first and gets 0, CreatePipeline second and gets 1. Reordering either side alone
    // would make a wrapper call the wrong method through the wrong signature.
    kSlotDestroyCreatedInstances = 0,
    kSlotCreatePipeline = 1,
};
enum PipelineSlot : uint32_t
{
    kSlotGetDisposed = 0,
    kSlotRender = 1,
};
} // namespace

void IRenderPipelineAsset_DestroyCreatedInstances(ScriptingObject* asset)
{
    // The resolved method is an untyped address, so this typedef is the sole statement of its
    // signature and must agree with the description below.
    typedef void (*Function)(ScriptingObject*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(
        asset, VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_IRenderPipelineAsset), kSlotDestroyCreatedInstances))(
        asset);
}

ScriptingObject* IRenderPipelineAsset_CreatePipeline(ScriptingObject* asset)
{
    typedef ScriptingObject* (*Function)(ScriptingObject*);
    return reinterpret_cast<Function>(ResolveInterfaceMethod(
        asset, VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_IRenderPipelineAsset), kSlotCreatePipeline))(asset);
}

bool IRenderPipeline_get_disposed(ScriptingObject* pipeline)
{
    typedef bool (*Function)(ScriptingObject*);
    return reinterpret_cast<Function>(ResolveInterfaceMethod(
        pipeline, VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_IRenderPipeline), kSlotGetDisposed))(pipeline);
}

void IRenderPipeline_Render(ScriptingObject* pipeline, VuruzEngine_Experimental_Rendering_ScriptableRenderContext context,
                            ScriptingArray* cameras)
{
    // The context travels by value and the receiver comes first, the same shape as
    // RenderPipeline_Render, which can be the target of this call.
    typedef void (*Function)(ScriptingObject*, VuruzEngine_Experimental_Rendering_ScriptableRenderContext,
                             ScriptingArray*);
    reinterpret_cast<Function>(ResolveInterfaceMethod(
        pipeline, VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_IRenderPipeline), kSlotRender))(pipeline, context,
                                                                                                cameras);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_Experimental_Rendering_IRenderPipelineAsset, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Rendering", "IRenderPipelineAsset", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("DestroyCreatedInstances", "System.Void", "", kMethodAttrPublic);
    // The return type is the interface and not a class, so an asset may hand back a pipeline that
    // does not derive from RenderPipeline.
    VO2ROD_ABSTRACT_METHOD("CreatePipeline", "VuruzEngine.Experimental.Rendering.IRenderPipeline", "",
                           kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(VuruzEngine_Experimental_Rendering_IRenderPipeline, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Rendering", "IRenderPipeline", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("get_disposed", "System.Boolean", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // The parameter list is spelled exactly as where RenderPipeline registers its Render; a change
    // to one has to be made to the other.
    VO2ROD_ABSTRACT_METHOD("Render", "System.Void",
                           "VuruzEngine.Experimental.Rendering.ScriptableRenderContext,VuruzEngine.Camera[]",
                           kMethodAttrPublic);
VO2ROD_CLASS_END()

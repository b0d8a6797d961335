/*
 * Keeps one script pipeline asset and the pipeline it created in static fields, and drives them
 * from the engine's render loop. Each DoRenderLoop_Internal call first runs PrepareRenderPipeline,
 * which switches assets when needed and replaces a missing or disposed pipeline, then renders with
 * the result. CleanupRenderPipeline undoes this state, both as an entry of its own and as a step
 * of an asset switch.
 */
#include "VuruzEngine/CoreModule/RenderPipelineManager.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/RenderPipelineInterfaces.h"
#include "VuruzEngine/CoreModule/SupportedRenderingFeatures.h"

namespace
{
// Makes sure the class is initialised before its static fields are read or written.
VuruzEngine_Experimental_Rendering_RenderPipelineManager_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_RenderPipelineManager));
    return VO2ROD_STATICS(VuruzEngine_Experimental_Rendering_RenderPipelineManager);
}
} // namespace

ScriptingObject* RenderPipelineManager_get_currentPipeline()
{
    return Statics()->currentPipeline;
}

void RenderPipelineManager_set_currentPipeline(ScriptingObject* value)
{
    Statics()->currentPipeline = value;
}

void RenderPipelineManager_CleanupRenderPipeline()
{
    // Without a current asset there is nothing to tear down, so a second cleanup in a row does
    // nothing and leaves the active rendering features alone.
    VuruzEngine_Experimental_Rendering_RenderPipelineManager_StaticFields* statics = Statics();
    if (statics->s_CurrentPipelineAsset == nullptr)
        return;
    // The asset is told while it is still recorded. If its method raises, the lines below do not
    // run and both fields keep their values, so a later cleanup calls the asset again.
    IRenderPipelineAsset_DestroyCreatedInstances(statics->s_CurrentPipelineAsset);
    statics->s_CurrentPipelineAsset = nullptr;
    statics->currentPipeline = nullptr;
    // Installs a newly made feature set, so that what was active under the old asset does not
    // carry over to the next one or to rendering without a script pipeline.
    SupportedRenderingFeatures_set_active(SupportedRenderingFeatures_New());
}

void RenderPipelineManager_DoRenderLoop_Internal(ScriptingObject* asset, ScriptingArray* cameras, intptr_t loopWrapper)
{
    RenderPipelineManager_PrepareRenderPipeline(asset);
    // Read after the preparation, which may have replaced or cleared the pipeline. It is null when
    // the engine passed no asset or when the asset's CreatePipeline returned null; the cameras are
    // then not rendered here.
    ScriptingObject* pipeline = Statics()->currentPipeline;
    if (pipeline == nullptr)
        return;
    // The context wraps the engine's loop pointer and is built on the stack anew for each call.
    VuruzEngine_Experimental_Rendering_ScriptableRenderContext context;
    ScriptableRenderContext_ctor(&context, loopWrapper);
    IRenderPipeline_Render(pipeline, context, cameras);
}

void RenderPipelineManager_PrepareRenderPipeline(ScriptingObject* asset)
{
    VuruzEngine_Experimental_Rendering_RenderPipelineManager_StaticFields* statics = Statics();
    // Example: with asset A current and B passed in, cleanup has A destroy its instances and
    // clears both fields, B is recorded, and the empty pipeline field then leads to B's
    // CreatePipeline. Passing null while A is current stops after the cleanup. Passing A again
    // skips this block.
    if (asset != statics->s_CurrentPipelineAsset)
    {
        if (statics->s_CurrentPipelineAsset != nullptr)
            RenderPipelineManager_CleanupRenderPipeline();
        statics->s_CurrentPipelineAsset = asset;
    }
    if (statics->s_CurrentPipelineAsset == nullptr)
        return;
    // The null test must come first, since an interface call on a null pipeline raises. A live
    // pipeline is kept from frame to frame, so CreatePipeline runs just after a switch, after a
    // disposal or when the last attempt gave null.
    if (statics->currentPipeline != nullptr && !IRenderPipeline_get_disposed(statics->currentPipeline))
        return;
    statics->currentPipeline = IRenderPipelineAsset_CreatePipeline(statics->s_CurrentPipelineAsset);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_RenderPipelineManager, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Rendering", "RenderPipelineManager", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    typedef VuruzEngine_Experimental_Rendering_RenderPipelineManager_StaticFields Statics;
    const uint32_t field = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_CurrentPipelineAsset, "VuruzEngine.Experimental.Rendering.IRenderPipelineAsset",
                        field);
    // Registered by hand because the script name of the backing field is not a valid C++
    // identifier; the offset and the total size of the statics are therefore given explicitly.
    builder.StaticField("<currentPipeline>k__BackingField", "VuruzEngine.Experimental.Rendering.IRenderPipeline",
                        static_cast<uint32_t>(offsetof(Statics, currentPipeline)),
                        static_cast<uint32_t>(sizeof(Statics)), field);
    // Both accessors share these flags and differ in visibility: scripts can read the current
    // pipeline, but the setter is private.
    const uint32_t accessor = kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_currentPipeline", RenderPipelineManager_get_currentPipeline,
                  "VuruzEngine.Experimental.Rendering.IRenderPipeline", "", accessor | kMethodAttrPublic);
    VO2ROD_METHOD("set_currentPipeline", RenderPipelineManager_set_currentPipeline, "System.Void",
                  "VuruzEngine.Experimental.Rendering.IRenderPipeline", accessor | kMethodAttrPrivate);
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("CleanupRenderPipeline", RenderPipelineManager_CleanupRenderPipeline, "System.Void", "", entry);
    VO2ROD_METHOD("DoRenderLoop_Internal", RenderPipelineManager_DoRenderLoop_Internal, "System.Void",
                  "VuruzEngine.Experimental.Rendering.IRenderPipelineAsset,VuruzEngine.Camera[],System.IntPtr", entry);
    VO2ROD_METHOD("PrepareRenderPipeline", RenderPipelineManager_PrepareRenderPipeline, "System.Void",
                  "VuruzEngine.Experimental.Rendering.IRenderPipelineAsset", entry);
VO2ROD_CLASS_END()

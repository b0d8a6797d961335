#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.RenderPipelineManager: the current script pipeline asset and the
// pipeline it made, which the engine's render loop hands each frame's cameras to.
struct VuruzEngine_Experimental_Rendering_RenderPipelineManager
{
    ScriptingObject header;
};
struct VuruzEngine_Experimental_Rendering_RenderPipelineManager_StaticFields
{
    ScriptingObject* s_CurrentPipelineAsset; // IRenderPipelineAsset
    ScriptingObject* currentPipeline;        // IRenderPipeline
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_RenderPipelineManager);

ScriptingObject* RenderPipelineManager_get_currentPipeline();
void RenderPipelineManager_set_currentPipeline(ScriptingObject* value);
// Engine entries. Exceptions of the script asset or pipeline go on to the engine's invocation.
void RenderPipelineManager_CleanupRenderPipeline();
void RenderPipelineManager_DoRenderLoop_Internal(ScriptingObject* asset, ScriptingArray* cameras, intptr_t loopWrapper);
// Makes the asset current (cleaning up the previous one) and gives it a live pipeline.
void RenderPipelineManager_PrepareRenderPipeline(ScriptingObject* asset);

#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/ScriptableRenderContext.h"

// The two faces a script pipeline shows the engine, both implemented by script classes:
// VuruzEngine.Experimental.Rendering.IRenderPipelineAsset (makes pipelines and destroys what it made)
// and VuruzEngine.Experimental.Rendering.IRenderPipeline (renders until it reports itself disposed).
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_IRenderPipelineAsset);
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_IRenderPipeline);

// Interface calls, dispatched through the object's class; a null receiver raises NullReferenceException.
void IRenderPipelineAsset_DestroyCreatedInstances(ScriptingObject* asset);
ScriptingObject* IRenderPipelineAsset_CreatePipeline(ScriptingObject* asset);
bool IRenderPipeline_get_disposed(ScriptingObject* pipeline);
void IRenderPipeline_Render(ScriptingObject* pipeline, VuruzEngine_Experimental_Rendering_ScriptableRenderContext context,
                            ScriptingArray* cameras);

#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/ScriptableRenderContext.h"

// Action<Camera>: what hears that a camera is about to render.
struct VuruzEngine_Experimental_Rendering_CameraAction
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_CameraAction);

// RenderPipeline.CamerasAction: what hears that a frame's cameras are about to render.
struct VuruzEngine_Experimental_Rendering_CamerasAction
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_CamerasAction);

// VuruzEngine.Experimental.Rendering.RenderPipeline: the base of script pipelines. Disposing only
// marks it; the manager then asks its asset for a new one on the next frame.
struct VuruzEngine_Experimental_Rendering_RenderPipeline
{
    ScriptingObject header;
    bool disposed;
};
struct VuruzEngine_Experimental_Rendering_RenderPipeline_StaticFields
{
    VuruzEngine_Experimental_Rendering_CamerasAction* beginFrameRendering;
    VuruzEngine_Experimental_Rendering_CameraAction* beginCameraRendering;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_RenderPipeline);

void RenderPipeline_ctor(VuruzEngine_Experimental_Rendering_RenderPipeline* self);
// The base only refuses a disposed pipeline, with ObjectDisposedException.
void RenderPipeline_Render(VuruzEngine_Experimental_Rendering_RenderPipeline* self,
                           VuruzEngine_Experimental_Rendering_ScriptableRenderContext context, ScriptingArray* cameras);
bool RenderPipeline_get_disposed(VuruzEngine_Experimental_Rendering_RenderPipeline* self);
void RenderPipeline_set_disposed(VuruzEngine_Experimental_Rendering_RenderPipeline* self, bool value);
void RenderPipeline_Dispose(VuruzEngine_Experimental_Rendering_RenderPipeline* self);
// Lock-free from any thread; a handler of another delegate type raises InvalidCastException.
void RenderPipeline_add_beginCameraRendering(VuruzEngine_Experimental_Rendering_CameraAction* value);
void RenderPipeline_remove_beginCameraRendering(VuruzEngine_Experimental_Rendering_CameraAction* value);
// The begin-frame event, subscribed the same way.
void RenderPipeline_add_beginFrameRendering(VuruzEngine_Experimental_Rendering_CamerasAction* value);
void RenderPipeline_remove_beginFrameRendering(VuruzEngine_Experimental_Rendering_CamerasAction* value);
// Raises it with the cameras, as an event: the first exception goes on to the caller.
void RenderPipeline_BeginFrameRendering(ScriptingArray* cameras);
// The engine's entry, once a frame before the cameras render: the event with every enabled camera
// (none is an empty array); nothing is gathered while no one listens.
void RenderPipeline_InvokeBeginFrameRendering();

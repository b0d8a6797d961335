#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.ICanvasRaycastFilter: a component that may veto a UI hit at a screen point. Here, with
// the canvas group that implements it, rather than in the UI library above.
VO2ROD_DECLARE_CLASS(VuruzEngine_ICanvasRaycastFilter);

// Dispatched through the filter's class; a null filter raises NullReferenceException.
bool ICanvasRaycastFilter_IsRaycastLocationValid(ScriptingObject* filter, VuruzEngine_Vector2 screenPoint,
                                                 VuruzEngine_Camera* eventCamera);

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.UI.ICanvasElement: what the canvas update registry asks of a queued element. The calls
// dispatch through the element's class; a null element raises NullReferenceException.
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ICanvasElement);

void ICanvasElement_Rebuild(ScriptingObject* element, int32_t stage);
VuruzEngine_Transform* ICanvasElement_get_transform(ScriptingObject* element);
void ICanvasElement_LayoutComplete(ScriptingObject* element);
void ICanvasElement_GraphicUpdateComplete(ScriptingObject* element);
bool ICanvasElement_IsDestroyed(ScriptingObject* element);

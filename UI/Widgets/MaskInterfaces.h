#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"

// VuruzEngine.UI.IMaskable and VuruzEngine.UI.IClippable: what stencil masks and rectangular clippers
// ask of the graphics below them. Calls dispatch through the receiver's class.
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_IMaskable);
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_IClippable);
void IMaskable_RecalculateMasking(ScriptingObject* maskable);
void IClippable_RecalculateClipping(ScriptingObject* clippable);
void IClippable_Cull(ScriptingObject* clippable, VuruzEngine_Rect clipRect, bool validRect);
void IClippable_SetClipRect(ScriptingObject* clippable, VuruzEngine_Rect clipRect, bool validRect);

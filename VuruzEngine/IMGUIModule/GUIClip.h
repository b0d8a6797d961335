#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.GUIClip: the current display's clip stack as managed code reaches it.
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIClip);

void GUIClip_Push(VuruzEngine_Rect screenRect, VuruzEngine_Vector2 scrollOffset, VuruzEngine_Vector2 renderOffset,
                  bool resetOffset);
void GUIClip_Pop();
VuruzEngine_Rect GUIClip_get_visibleRect();

#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"

// VuruzEngine.UI.Clipping: rectangle arithmetic of the rectangular clippers.
struct VuruzEngine_UI_Clipping
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Clipping);

// The overlap of a and b; all zero when they are apart. Touching rectangles give a zero width or
// height, which the clippers treat as culled.
VuruzEngine_Rect Clipping_RectIntersect(VuruzEngine_Rect a, VuruzEngine_Rect b);

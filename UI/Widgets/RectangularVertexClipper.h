#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/UIModule/Canvas.h"

// VuruzEngine.UI.RectangularVertexClipper: a rect transform's rectangle in a canvas's space.
struct VuruzEngine_UI_RectangularVertexClipper
{
    ScriptingObject header;
    ScriptingArray* m_WorldCorners;
    ScriptingArray* m_CanvasCorners;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_RectangularVertexClipper);

VuruzEngine_UI_RectangularVertexClipper* RectangularVertexClipper_New();
// All zero without a canvas.
VuruzEngine_Rect RectangularVertexClipper_GetCanvasRect(VuruzEngine_UI_RectangularVertexClipper* self,
                                                        VuruzEngine_RectTransform* t, VuruzEngine_Canvas* c);

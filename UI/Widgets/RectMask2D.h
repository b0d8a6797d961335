#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Widgets/RectangularVertexClipper.h"

// VuruzEngine.UI.RectMask2D: clips the graphics below it to its rectangle, intersected with those of
// the enabled rect masks above it, without the stencil; targets wholly outside are culled.
struct VuruzEngine_UI_RectMask2D
{
    VuruzEngine_EventSystems_UIBehaviour base;
    VuruzEngine_UI_RectangularVertexClipper* m_VertexClipper;
    VuruzEngine_RectTransform* m_RectTransform;
    ManagedList<ScriptingObject*>* m_ClipTargets;
    bool m_ShouldRecalculateClipRects;
    ManagedList<struct VuruzEngine_UI_RectMask2D*>* m_Clippers;
    VuruzEngine_Rect m_LastClipRectCanvasSpace;
    bool m_ForceClip;
    VuruzEngine_Canvas* m_Canvas;
    ScriptingArray* m_Corners;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_RectMask2D);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_RectMask2D*, "VuruzEngine.UI.RectMask2D", VuruzEngine_UI_RectMask2D);

void RectMask2D_ctor(VuruzEngine_UI_RectMask2D* self);
// The outermost canvas above it, cached.
VuruzEngine_Canvas* RectMask2D_get_Canvas(VuruzEngine_UI_RectMask2D* self);
VuruzEngine_Rect RectMask2D_get_canvasRect(VuruzEngine_UI_RectMask2D* self);
void RectMask2D_AddClippable(VuruzEngine_UI_RectMask2D* self, ScriptingObject* clippable);
// The target's rectangle clipping goes off at once.
void RectMask2D_RemoveClippable(VuruzEngine_UI_RectMask2D* self, ScriptingObject* clippable);
// Pushes the rectangle only when it changed or a target came or went; unmoved targets are not
// culled again while it stays.
void RectMask2D_PerformClipping(VuruzEngine_UI_RectMask2D* self);

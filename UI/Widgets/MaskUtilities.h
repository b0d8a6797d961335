#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.UI.MaskUtilities: the hierarchy walks stencil masks share.
struct VuruzEngine_UI_MaskUtilities
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_MaskUtilities);
// Every maskable on the component's object and below it, except on its own object, recomputes.
void MaskUtilities_NotifyStencilStateChanged(VuruzEngine_Component* mask);
void MaskUtilities_Notify2DMaskStateChanged(VuruzEngine_Component* mask);
// The first override-sorting canvas from the transform up, else the outermost canvas, else null.
VuruzEngine_Transform* MaskUtilities_FindRootSortOverrideCanvas(VuruzEngine_Transform* start);
// Active masks with an active graphic on the parents of transform, up to and including stopAfter.
int32_t MaskUtilities_GetStencilDepth(VuruzEngine_Transform* transform, VuruzEngine_Transform* stopAfter);
bool MaskUtilities_IsDescendantOrSelf(VuruzEngine_Transform* father, VuruzEngine_Transform* child);
// The nearest active rect mask above the clippable (not on its own object), unless an
// override-sorting canvas lies between them.
struct VuruzEngine_UI_RectMask2D* MaskUtilities_GetRectMaskForClippable(ScriptingObject* clippable);
// The eligible rect masks from the clipper up, outermost first.
void MaskUtilities_GetRectMasksForClip(struct VuruzEngine_UI_RectMask2D* clipper,
                                       ManagedList<struct VuruzEngine_UI_RectMask2D*>* masks);

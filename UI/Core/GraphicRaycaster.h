#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/Core/Graphic.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

// VuruzEngine.UI.GraphicRaycaster: the raycaster of a canvas. Finds the canvas's registered graphics
// under a pointer, deepest-drawn first, optionally behind physics objects in front of the canvas.
struct VuruzEngine_UI_GraphicRaycaster
{
    VuruzEngine_EventSystems_BaseRaycaster base;
    bool m_IgnoreReversedGraphics;
    int32_t m_BlockingObjects;
    int32_t m_BlockingMask;
    VuruzEngine_Canvas* m_Canvas;
    ManagedList<ScriptingObject*>* m_RaycastResults;
};

struct VuruzEngine_UI_GraphicRaycaster_StaticFields
{
    // Shared by every graphic raycaster, emptied before each call returns.
    ManagedList<ScriptingObject*>* s_SortedGraphics;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_GraphicRaycaster);

typedef VuruzEngine_UI_GraphicRaycaster UIGraphicRaycaster;

// Which physics objects may hide graphics behind them.
enum UIBlockingObjects : int32_t
{
    kUIBlockingNone = 0,
    kUIBlockingTwoD = 1,
    kUIBlockingThreeD = 2,
    kUIBlockingAll = 3,
};

void GraphicRaycaster_ctor(UIGraphicRaycaster* self);
// The canvas's sorting order and root render order on an overlay canvas; the base value otherwise.
int32_t GraphicRaycaster_get_sortOrderPriority(UIGraphicRaycaster* self);
int32_t GraphicRaycaster_get_renderOrderPriority(UIGraphicRaycaster* self);
// None on an overlay canvas and on a camera canvas without its camera; else the canvas's camera or
// the main camera.
VuruzEngine_Camera* GraphicRaycaster_get_eventCamera(UIGraphicRaycaster* self);
void GraphicRaycaster_Raycast(UIGraphicRaycaster* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                              UIRaycastResults* resultAppendList);
// The hit test alone: the graphics under position, greatest depth first, appended to results.
void GraphicRaycaster_RaycastGraphics(VuruzEngine_Camera* eventCamera, VuruzEngine_Vector2 pointerPosition,
                                      VuruzEngine_UI_UniqueList* foundGraphics, ManagedList<ScriptingObject*>* results);

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "UI/Core/CanvasUpdate.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

// VuruzEngine.UI.CanvasUpdateRegistry: the elements to bring up to date before the canvases render,
// and the once-a-frame pass that does it (layout, then clipping, then graphics). Main thread only.
struct VuruzEngine_UI_CanvasUpdateRegistry
{
    ScriptingObject header;
    bool m_PerformingLayoutUpdate;
    bool m_PerformingGraphicUpdate;
    VuruzEngine_UI_UniqueList* m_LayoutRebuildQueue;
    VuruzEngine_UI_UniqueList* m_GraphicRebuildQueue;
};

struct VuruzEngine_UI_CanvasUpdateRegistry_StaticFields
{
    VuruzEngine_UI_CanvasUpdateRegistry* s_Instance;
    System_MulticastDelegate* s_SortLayoutFunction;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_CanvasUpdateRegistry);

// Created on first use; it subscribes its pass to the canvases' will-render event for good.
VuruzEngine_UI_CanvasUpdateRegistry* CanvasUpdateRegistry_get_instance();
void CanvasUpdateRegistry_RegisterForLayoutRebuild(ScriptingObject* element);
bool CanvasUpdateRegistry_TryRegisterForLayoutRebuild(ScriptingObject* element);
// Refused with an error while the graphic pass runs.
void CanvasUpdateRegistry_RegisterForGraphicRebuild(ScriptingObject* element);
bool CanvasUpdateRegistry_TryRegisterForGraphicRebuild(ScriptingObject* element);
// Each half is refused with an error while its own pass runs; the element hears LayoutComplete and
// GraphicUpdateComplete even when it was not queued.
void CanvasUpdateRegistry_UnregisterForRebuild(ScriptingObject* element);
bool CanvasUpdateRegistry_IsRebuildingLayout();
bool CanvasUpdateRegistry_IsRebuildingGraphics();

void CanvasUpdateRegistry_PerformUpdate(VuruzEngine_UI_CanvasUpdateRegistry* self);
// Ancestor count of a's transform minus b's.
int32_t CanvasUpdateRegistry_SortLayoutList(ScriptingObject* a, ScriptingObject* b);

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"

// Typeset.TYP_UpdateRegistry: rebuild queues of the text engine's canvas elements, run when the
// canvases are about to render. Elements must be engine objects (they are keyed by instance id).
// Made on first use. Main thread only.
struct Typeset_TYP_UpdateRegistry
{
    ScriptingObject header;
    ManagedList<ScriptingObject*>* m_LayoutRebuildQueue; // ICanvasElement
    ManagedDictionary<int32_t, int32_t>* m_LayoutQueueLookup;
    ManagedList<ScriptingObject*>* m_GraphicRebuildQueue;
    ManagedDictionary<int32_t, int32_t>* m_GraphicQueueLookup;
};
struct Typeset_TYP_UpdateRegistry_StaticFields
{
    Typeset_TYP_UpdateRegistry* s_Instance;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_UpdateRegistry);

Typeset_TYP_UpdateRegistry* TYP_UpdateRegistry_get_instance();
bool TYP_UpdateRegistry_RegisterCanvasElementForLayoutRebuild(ScriptingObject* element);
bool TYP_UpdateRegistry_RegisterCanvasElementForGraphicRebuild(ScriptingObject* element);
void TYP_UpdateRegistry_UnRegisterCanvasElementForRebuild(ScriptingObject* element);
void TYP_UpdateRegistry_PerformUpdateForCanvasRendererObjects(Typeset_TYP_UpdateRegistry* self);
void TYP_UpdateRegistry_PerformUpdateForMeshRendererObjects(Typeset_TYP_UpdateRegistry* self);

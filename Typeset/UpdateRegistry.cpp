/*
 * Queues canvas elements for layout and graphic rebuilds and runs both queues when the canvases
 * are about to render. A single registry, made by the first call that needs it, owns the queues
 * and subscribes itself to the canvas event in its constructor. Elements enter through the
 * register functions, which report whether the element was added, and leave through the run or
 * through unregistering. Each queue pairs a list, which holds the elements, with an integer
 * dictionary used as its lookup, so the two must always be passed to Queue together.
 */
#include "Typeset/UpdateRegistry.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/RebuildQueue.h"
#include "Typeset/TypesetImage.h"
#include "UI/Core/ICanvasElement.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
typedef Typeset_TYP_UpdateRegistry Registry;
// Elements are held as plain managed objects, so ICanvasElement_Rebuild fits as the run callback
// without an adapter.
typedef RebuildQueue<ScriptingObject*> Queue;

constexpr int32_t kStagePreLayout = 0;
constexpr int32_t kStagePreRender = 3;

Typeset_TYP_UpdateRegistry_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_UpdateRegistry));
    return VO2ROD_STATICS(Typeset_TYP_UpdateRegistry);
}

// Subscribing is the last step, so the callback cannot meet a registry whose queues are still
// null.
void Ctor(Registry* self)
{
    self->m_LayoutRebuildQueue = List_New<ScriptingObject*>();
    self->m_LayoutQueueLookup = Dictionary_New<int32_t, int32_t>();
    self->m_GraphicRebuildQueue = List_New<ScriptingObject*>();
    self->m_GraphicQueueLookup = Dictionary_New<int32_t, int32_t>();
    // The method is found by its name and an argument count of 0, and both must agree with the
    // entry in the class definition below. The delegate carries the registry as its target, which
    // is how the callback receives self.
    Canvas_add_willRenderCanvases(reinterpret_cast<VuruzEngine_Canvas_WillRenderCanvases*>(ManagedDelegate::Create(
        VO2ROD_CLASS(VuruzEngine_Canvas_WillRenderCanvases), &self->header,
        scripting_class_get_method_from_name(VO2ROD_CLASS(Typeset_TYP_UpdateRegistry),
                                             "PerformUpdateForCanvasRendererObjects", 0))));
}
} // namespace

Typeset_TYP_UpdateRegistry* TYP_UpdateRegistry_get_instance()
{
    Typeset_TYP_UpdateRegistry_StaticFields* statics = Statics();
    if (statics->s_Instance == nullptr)
    {
        Registry* registry = vo2rod_collections::NewObject<Registry>(VO2ROD_CLASS(Typeset_TYP_UpdateRegistry));
        // The static is set before the constructor runs, so a nested request during construction
        // gets this same registry and the canvas event is subscribed to once.
        statics->s_Instance = registry;
        Ctor(registry);
    }
    return statics->s_Instance;
}

bool TYP_UpdateRegistry_RegisterCanvasElementForLayoutRebuild(ScriptingObject* element)
{
    Registry* self = TYP_UpdateRegistry_get_instance();
    return Queue::Register(self->m_LayoutRebuildQueue, self->m_LayoutQueueLookup, element);
}

bool TYP_UpdateRegistry_RegisterCanvasElementForGraphicRebuild(ScriptingObject* element)
{
    Registry* self = TYP_UpdateRegistry_get_instance();
    // Separate from the layout queue: an element may wait in both, and being refused by one says
    // nothing about the other.
    return Queue::Register(self->m_GraphicRebuildQueue, self->m_GraphicQueueLookup, element);
}

// Clears the element from both queues, whichever it was registered in. Like the register functions
// it goes through get_instance, so it creates the registry if none exists yet.
void TYP_UpdateRegistry_UnRegisterCanvasElementForRebuild(ScriptingObject* element)
{
    Registry* self = TYP_UpdateRegistry_get_instance();
    Queue::Unregister(self->m_LayoutRebuildQueue, self->m_LayoutQueueLookup, element);
    Queue::Unregister(self->m_GraphicRebuildQueue, self->m_GraphicQueueLookup, element);
}

// Layout goes first so that graphics are rebuilt from up-to-date layout. The graphic queue is not
// started until the layout run has returned, so an element that a layout rebuild adds to it is
// still handled in this pass. An element in both queues is called with 0, then with 3.
void TYP_UpdateRegistry_PerformUpdateForCanvasRendererObjects(Typeset_TYP_UpdateRegistry* self)
{
    Queue::Run(self->m_LayoutRebuildQueue, self->m_LayoutQueueLookup, kStagePreLayout, &ICanvasElement_Rebuild);
    Queue::Run(self->m_GraphicRebuildQueue, self->m_GraphicQueueLookup, kStagePreRender, &ICanvasElement_Rebuild);
}

// Subscribed to nothing.
void TYP_UpdateRegistry_PerformUpdateForMeshRendererObjects(Typeset_TYP_UpdateRegistry*)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new("Updating mesh renderer text objects.")));
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_UpdateRegistry, VUZ_TYPESET_IMAGE, "Typeset", "TYP_UpdateRegistry",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    const uint32_t field = kFieldAttrPrivate | kFieldAttrInitOnly;
    // The lists are declared with object as element type, matching the ScriptingObject pointers
    // stored in them, while the method signatures below name the interface.
    const char* list = "System.Collections.Generic.List`1<System.Object>"; // ICanvasElement
    const char* lookup = "System.Collections.Generic.Dictionary`2<System.Int32,System.Int32>";
    VO2ROD_FIELD(m_LayoutRebuildQueue, list, field);
    VO2ROD_FIELD(m_LayoutQueueLookup, lookup, field);
    VO2ROD_FIELD(m_GraphicRebuildQueue, list, field);
    VO2ROD_FIELD(m_GraphicQueueLookup, lookup, field);
    VO2ROD_STATIC_FIELD(Typeset_TYP_UpdateRegistry_StaticFields, s_Instance, "Typeset.TYP_UpdateRegistry",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_instance", TYP_UpdateRegistry_get_instance, "Typeset.TYP_UpdateRegistry", "",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("RegisterCanvasElementForLayoutRebuild", TYP_UpdateRegistry_RegisterCanvasElementForLayoutRebuild,
                  "System.Boolean", "VuruzEngine.UI.ICanvasElement", shared);
    VO2ROD_METHOD("RegisterCanvasElementForGraphicRebuild", TYP_UpdateRegistry_RegisterCanvasElementForGraphicRebuild,
                  "System.Boolean", "VuruzEngine.UI.ICanvasElement", shared);
    VO2ROD_METHOD("UnRegisterCanvasElementForRebuild", TYP_UpdateRegistry_UnRegisterCanvasElementForRebuild,
                  "System.Void", "VuruzEngine.UI.ICanvasElement", shared);
    // Private, yet it has to be listed: the constructor resolves the canvas callback through this
    // entry.
    VO2ROD_METHOD("PerformUpdateForCanvasRendererObjects", TYP_UpdateRegistry_PerformUpdateForCanvasRendererObjects,
                  "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("PerformUpdateForMeshRendererObjects", TYP_UpdateRegistry_PerformUpdateForMeshRendererObjects,
                  "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

/*
 * Keeps two queues of texts that wait for a rebuild, one for layout and one for graphics, inside a
 * single manager built on first use. The register functions fetch that manager and put a text in
 * one queue; unregistering takes it out of both. The camera and frame handlers both end in
 * DoRebuilds, which passes each queued text to ICanvasElement_Rebuild with the stage of its queue.
 * The class definition at the end publishes the functions by name, and the constructor finds its
 * two handlers through those names.
 */
#include "Typeset/UpdateManager.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/RebuildQueue.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetImage.h"
#include "UI/Core/ICanvasElement.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/RenderPipeline.h"

namespace
{
typedef Typeset_TYP_UpdateManager Manager;
typedef RebuildQueue<Typeset_TYP_Text*> Queue;

// Both queues run through the same callback, so this number is all that tells a text which queue
// it is being rebuilt from.
constexpr int32_t kStagePreLayout = 0;
constexpr int32_t kStagePreRender = 3;

Typeset_TYP_UpdateManager_StaticFields* Statics()
{
    // Class initialisation comes before the statics are handed out, so s_Instance is not read from
    // a class that has yet to be set up.
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_UpdateManager));
    return VO2ROD_STATICS(Typeset_TYP_UpdateManager);
}

// Adapter that gives Queue::Run a callback taking a text, since ICanvasElement_Rebuild takes a
// plain managed object.
void RebuildText(Typeset_TYP_Text* text, int32_t stage)
{
    ICanvasElement_Rebuild(reinterpret_cast<ScriptingObject*>(text), stage);
}

// The queues are made before the handlers are attached, because a handler goes straight to all
// four fields. The delegates are bound to self, so the manager stays reachable for as long as they
// are subscribed.
void Ctor(Manager* self)
{
    self->m_LayoutRebuildQueue = List_New<Typeset_TYP_Text*>();
    self->m_LayoutQueueLookup = Dictionary_New<int32_t, int32_t>();
    self->m_GraphicRebuildQueue = List_New<Typeset_TYP_Text*>();
    self->m_GraphicQueueLookup = Dictionary_New<int32_t, int32_t>();
    // Fired before each camera culls, so the first camera of a frame runs the queues.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Camera));
    // The address of the field is kept, not its value, because the combined delegate has to be
    // written back to it.
    VuruzEngine_Camera_CameraCallback** preCull = &VO2ROD_STATICS(VuruzEngine_Camera)->onPreCull;
    System_MulticastDelegate* handler = ManagedDelegate::Create(
        VO2ROD_CLASS(VuruzEngine_Camera_CameraCallback), &self->header,
        scripting_class_get_method_from_name(VO2ROD_CLASS(Typeset_TYP_UpdateManager), "OnCameraPreCull", 1));
    // Combine yields a delegate that holds the earlier subscribers and then this one: with A and B
    // present the result calls A, B, handler. Storing the handler directly would drop A and B. The
    // release store pairs with acquire loads, so a reader that sees the new pointer also sees the
    // finished delegate.
    __atomic_store_n(preCull,
                     reinterpret_cast<VuruzEngine_Camera_CameraCallback*>(ManagedDelegate::Combine(
                         reinterpret_cast<System_MulticastDelegate*>(__atomic_load_n(preCull, __ATOMIC_ACQUIRE)),
                         handler)),
                     __ATOMIC_RELEASE);
    // Raised once a frame before the cameras render, so texts rebuild in frames without a camera too.
    RenderPipeline_add_beginFrameRendering(reinterpret_cast<VuruzEngine_Experimental_Rendering_CamerasAction*>(
        ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_CamerasAction), &self->header,
                                scripting_class_get_method_from_name(VO2ROD_CLASS(Typeset_TYP_UpdateManager),
                                                                     "OnBeginFrameRendering", 1))));
}
} // namespace

Typeset_TYP_UpdateManager* TYP_UpdateManager_get_instance()
{
    Typeset_TYP_UpdateManager_StaticFields* statics = Statics();
    if (statics->s_Instance == nullptr)
    {
        Manager* manager = vo2rod_collections::NewObject<Manager>(VO2ROD_CLASS(Typeset_TYP_UpdateManager));
        // Stored before Ctor runs, so a nested get_instance call would return this object and not
        // build a second one with its own subscriptions. The queue fields are filled only once
        // Ctor has run.
        statics->s_Instance = manager;
        Ctor(manager);
    }
    return statics->s_Instance;
}

bool TYP_UpdateManager_RegisterTextElementForLayoutRebuild(Typeset_TYP_Text* element)
{
    Manager* self = TYP_UpdateManager_get_instance();
    return Queue::Register(self->m_LayoutRebuildQueue, self->m_LayoutQueueLookup, element);
}

bool TYP_UpdateManager_RegisterTextElementForGraphicRebuild(Typeset_TYP_Text* element)
{
    Manager* self = TYP_UpdateManager_get_instance();
    // This queue has its own lookup, so a text already waiting for layout can be queued here as
    // well.
    return Queue::Register(self->m_GraphicRebuildQueue, self->m_GraphicQueueLookup, element);
}

void TYP_UpdateManager_UnRegisterTextElementForRebuild(Typeset_TYP_Text* element)
{
    Manager* self = TYP_UpdateManager_get_instance();
    Queue::Unregister(self->m_LayoutRebuildQueue, self->m_LayoutQueueLookup, element);
    Queue::Unregister(self->m_GraphicRebuildQueue, self->m_GraphicQueueLookup, element);
}

// A text in both queues gets stage 0 and then stage 3 within one call.
void TYP_UpdateManager_DoRebuilds(Typeset_TYP_UpdateManager* self)
{
    Queue::Run(self->m_LayoutRebuildQueue, self->m_LayoutQueueLookup, kStagePreLayout, &RebuildText);
    Queue::Run(self->m_GraphicRebuildQueue, self->m_GraphicQueueLookup, kStagePreRender, &RebuildText);
}

// The camera is ignored: the queues are shared by all cameras, so whichever culls first triggers
// the work.
void TYP_UpdateManager_OnCameraPreCull(Typeset_TYP_UpdateManager* self, VuruzEngine_Camera*)
{
    TYP_UpdateManager_DoRebuilds(self);
}

void TYP_UpdateManager_OnBeginFrameRendering(Typeset_TYP_UpdateManager* self, ScriptingArray*)
{
    TYP_UpdateManager_DoRebuilds(self);
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_UpdateManager, VUZ_TYPESET_IMAGE, "Typeset", "TYP_UpdateManager",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    const uint32_t field = kFieldAttrPrivate | kFieldAttrInitOnly;
    VO2ROD_FIELD(m_LayoutRebuildQueue, "System.Collections.Generic.List`1<Typeset.TYP_Text>", field);
    VO2ROD_FIELD(m_LayoutQueueLookup, "System.Collections.Generic.Dictionary`2<System.Int32,System.Int32>", field);
    VO2ROD_FIELD(m_GraphicRebuildQueue, "System.Collections.Generic.List`1<Typeset.TYP_Text>", field);
    VO2ROD_FIELD(m_GraphicQueueLookup, "System.Collections.Generic.Dictionary`2<System.Int32,System.Int32>", field);
    VO2ROD_STATIC_FIELD(Typeset_TYP_UpdateManager_StaticFields, s_Instance, "Typeset.TYP_UpdateManager",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_instance", TYP_UpdateManager_get_instance, "Typeset.TYP_UpdateManager", "",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("RegisterTextElementForLayoutRebuild", TYP_UpdateManager_RegisterTextElementForLayoutRebuild,
                  "System.Boolean", "Typeset.TYP_Text", shared);
    VO2ROD_METHOD("RegisterTextElementForGraphicRebuild", TYP_UpdateManager_RegisterTextElementForGraphicRebuild,
                  "System.Boolean", "Typeset.TYP_Text", shared);
    VO2ROD_METHOD("UnRegisterTextElementForRebuild", TYP_UpdateManager_UnRegisterTextElementForRebuild, "System.Void",
                  "Typeset.TYP_Text", shared);
    // The private handlers are listed too, since the constructor looks them up by name and
    // argument count; a rename here must be matched there.
    VO2ROD_METHOD("DoRebuilds", TYP_UpdateManager_DoRebuilds, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnCameraPreCull", TYP_UpdateManager_OnCameraPreCull, "System.Void", "VuruzEngine.Camera",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("OnBeginFrameRendering", TYP_UpdateManager_OnBeginFrameRendering, "System.Void",
                  "VuruzEngine.Camera[]", kMethodAttrPrivate);
VO2ROD_CLASS_END()

/*
 * Collects elements that need a layout or graphic rebuild and processes both queues in one pass
 * before canvases render. The single registry is created on first use and subscribes PerformUpdate
 * to the canvas callback. Static entry points put elements into the queues; the pass drops
 * destroyed ones, runs the layout stages parents first, culls clippers, then runs the graphic
 * stages and empties the queues. Two flags mark which half is running, and registration and
 * removal consult them to refuse changes to a queue being walked.
 */
#include "UI/Core/CanvasUpdateRegistry.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/ClipperRegistry.h"
#include "UI/Core/ICanvasElement.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"

namespace
{
const UniqueListInstance s_ElementList{"VuruzEngine.UI.ICanvasElement"};

// Runs the class initialiser before handing out the statics, so that s_SortLayoutFunction is set
// by the time the pass reads it.
VuruzEngine_UI_CanvasUpdateRegistry_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_CanvasUpdateRegistry));
    return VO2ROD_STATICS(VuruzEngine_UI_CanvasUpdateRegistry);
}

// Finds a method by its managed name, with -1 accepting any number of parameters. The names passed
// in must match the strings registered at the end, so renaming one means changing both.
const ScriptingMethod* Member(const char* name)
{
    return scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_CanvasUpdateRegistry), name, -1);
}

// Both queues exist before the subscription, since PerformUpdate uses them without a null check.
// The delegate's target is this registry.
void CanvasUpdateRegistry_ctor(VuruzEngine_UI_CanvasUpdateRegistry* self)
{
    self->m_LayoutRebuildQueue = UniqueList_New(s_ElementList.Class());
    self->m_GraphicRebuildQueue = UniqueList_New(s_ElementList.Class());
    Canvas_add_willRenderCanvases(reinterpret_cast<VuruzEngine_Canvas_WillRenderCanvases*>(ManagedDelegate::Create(
        VO2ROD_CLASS(VuruzEngine_Canvas_WillRenderCanvases), &self->header, Member("PerformUpdate"))));
}

// SortLayoutList is static, hence the null target. The delegate is made once and reused by every
// pass.
void CanvasUpdateRegistry_cctor()
{
    Statics()->s_SortLayoutFunction =
        ManagedDelegate::Create(VO2ROD_CLASS(System_Comparison_1_Object), nullptr, Member("SortLayoutList"));
}

// Despite its name, format is a plain prefix: it ends in an opening parenthesis, which the final
// string closes after the element's text.
ScriptingObject* Message(const char* format, ScriptingObject* element)
{
    return reinterpret_cast<ScriptingObject*>(
        String_Concat3(scripting_string_new(format), VirtualToString(element), scripting_string_new(")")));
}

// Unlike the graphic queue, this one accepts elements during its own pass. RebuildStage and the
// completion loop read the count again on each step, so a growing queue is allowed for.
bool InternalRegisterForLayoutRebuild(VuruzEngine_UI_CanvasUpdateRegistry* self, ScriptingObject* element)
{
    return UniqueList_AddUnique(self->m_LayoutRebuildQueue, element);
}

// During the graphic pass the request is logged and dropped rather than deferred, so the caller
// has to ask again after the pass.
bool InternalRegisterForGraphicRebuild(VuruzEngine_UI_CanvasUpdateRegistry* self, ScriptingObject* element)
{
    if (self->m_PerformingGraphicUpdate)
    {
        Debug_LogError(Message("Cannot queue a graphic for rebuild while the graphics are being rebuilt (", element));
        return false;
    }
    return UniqueList_AddUnique(self->m_GraphicRebuildQueue, element);
}

const char kUnregisterDuringPass[] = "Cannot take an element out of the rebuild queue while its pass runs (";

// Refused while the queue's own pass walks it.
void InternalUnregister(VuruzEngine_UI_UniqueList* queue, bool performing, void (*complete)(ScriptingObject*),
                        ScriptingObject* element)
{
    if (performing)
    {
        Debug_LogError(Message(kUnregisterDuringPass, element));
        return;
    }
    // The completion callback runs whether or not the element was queued, because membership is
    // not tested first.
    complete(element);
    UniqueList_Remove(queue, element);
}

// Checks the layout flag alone, so leaving the layout queue is still allowed while graphics are
// being rebuilt.
void InternalUnregisterForLayoutRebuild(VuruzEngine_UI_CanvasUpdateRegistry* self, ScriptingObject* element)
{
    InternalUnregister(self->m_LayoutRebuildQueue, self->m_PerformingLayoutUpdate, &ICanvasElement_LayoutComplete,
                       element);
}

void InternalUnregisterForGraphicRebuild(VuruzEngine_UI_CanvasUpdateRegistry* self, ScriptingObject* element)
{
    InternalUnregister(self->m_GraphicRebuildQueue, self->m_PerformingGraphicUpdate,
                       &ICanvasElement_GraphicUpdateComplete, element);
}

// An engine object can be destroyed while its managed object is still referenced, so a null test
// alone is not enough for it. Elements of other classes count as valid whenever they are not null.
bool ObjectValidForUpdate(ScriptingObject* element)
{
    if (element == nullptr)
        return false;
    if (scripting_class_is_subclass_of(scripting_object_get_class(element), VO2ROD_CLASS(VuruzEngine_Object)))
        return !UIComponentLookup_IsNull(element);
    return true;
}

// Depth in the hierarchy: a root gives 0, and a label inside a panel under that root gives 2. A
// missing transform also gives 0 and so sorts with the roots.
int32_t ParentCount(VuruzEngine_Transform* transform)
{
    if (UIComponentLookup_IsNull(transform))
        return 0;
    int32_t count = 0;
    for (VuruzEngine_Transform* parent = Transform_get_parent(transform); parent != nullptr;
         parent = Transform_get_parent(parent))
        ++count;
    return count;
}

// Walks downwards, so that swap-with-last removal skips nothing.
void CleanInvalidItems(VuruzEngine_UI_UniqueList* queue, void (*complete)(ScriptingObject*))
{
    for (int32_t i = UniqueList_get_Count(queue) - 1; i >= 0; --i)
    {
        ScriptingObject* element = UniqueList_get_Item(queue, i);
        // A null entry is dropped without a completion call, as there is no object to receive it.
        if (element == nullptr)
        {
            UniqueList_RemoveAt(queue, i);
            continue;
        }
        if (ICanvasElement_IsDestroyed(element))
        {
            // With A, B, C queued, removing B at index 1 moves C into its place; C was checked
            // first, and the walk goes on to A at 0. The entry is out of the queue before its
            // completion callback runs.
            UniqueList_RemoveAt(queue, i);
            complete(element);
        }
    }
}

// One element's failure is logged against it and the pass goes on.
void RebuildStage(VuruzEngine_UI_UniqueList* queue, int32_t stage)
{
    // The count is read on each step because a Rebuild call may queue further elements.
    for (int32_t j = 0; j < UniqueList_get_Count(queue); ++j)
    {
        try
        {
            ScriptingObject* element = UniqueList_get_Item(queue, j);
            if (ObjectValidForUpdate(element))
                ICanvasElement_Rebuild(element, stage);
        }
        catch (const ManagedException& thrown)
        {
            // The element is fetched again because the variable inside the try block is out of
            // scope here. Its transform becomes the log entry's context.
            ScriptingObject* context =
                reinterpret_cast<ScriptingObject*>(ICanvasElement_get_transform(UniqueList_get_Item(queue, j)));
            Debug_LogExceptionWithContext(thrown.GetException(), context);
        }
    }
}
} // namespace

VuruzEngine_UI_CanvasUpdateRegistry* CanvasUpdateRegistry_get_instance()
{
    if (Statics()->s_Instance == nullptr)
    {
        auto* registry = vo2rod_collections::NewObject<VuruzEngine_UI_CanvasUpdateRegistry>(
            VO2ROD_CLASS(VuruzEngine_UI_CanvasUpdateRegistry));
        // Published before the constructor runs, so that a request for the instance made during
        // construction gets this object and does not create a second one.
        Statics()->s_Instance = registry;
        CanvasUpdateRegistry_ctor(registry);
    }
    return Statics()->s_Instance;
}

// Drops the result; callers that need to know whether the element was added use the Try form.
void CanvasUpdateRegistry_RegisterForLayoutRebuild(ScriptingObject* element)
{
    InternalRegisterForLayoutRebuild(CanvasUpdateRegistry_get_instance(), element);
}

bool CanvasUpdateRegistry_TryRegisterForLayoutRebuild(ScriptingObject* element)
{
    return InternalRegisterForLayoutRebuild(CanvasUpdateRegistry_get_instance(), element);
}

void CanvasUpdateRegistry_RegisterForGraphicRebuild(ScriptingObject* element)
{
    InternalRegisterForGraphicRebuild(CanvasUpdateRegistry_get_instance(), element);
}

bool CanvasUpdateRegistry_TryRegisterForGraphicRebuild(ScriptingObject* element)
{
    return InternalRegisterForGraphicRebuild(CanvasUpdateRegistry_get_instance(), element);
}

// The two queues are handled independently. During the layout pass, for example, the layout
// removal is logged and refused while the graphic removal still goes through.
void CanvasUpdateRegistry_UnregisterForRebuild(ScriptingObject* element)
{
    VuruzEngine_UI_CanvasUpdateRegistry* self = CanvasUpdateRegistry_get_instance();
    InternalUnregisterForLayoutRebuild(self, element);
    InternalUnregisterForGraphicRebuild(self, element);
}

// Asking creates the registry if there is none yet, which also subscribes it to the canvas
// callback.
bool CanvasUpdateRegistry_IsRebuildingLayout()
{
    return CanvasUpdateRegistry_get_instance()->m_PerformingLayoutUpdate;
}

bool CanvasUpdateRegistry_IsRebuildingGraphics()
{
    return CanvasUpdateRegistry_get_instance()->m_PerformingGraphicUpdate;
}

// Orders by depth, parents before children: depth 1 against depth 3 gives -2, so the shallower
// element comes first. Elements at equal depth compare as 0.
int32_t CanvasUpdateRegistry_SortLayoutList(ScriptingObject* a, ScriptingObject* b)
{
    return ParentCount(ICanvasElement_get_transform(a)) - ParentCount(ICanvasElement_get_transform(b));
}

void CanvasUpdateRegistry_PerformUpdate(VuruzEngine_UI_CanvasUpdateRegistry* self)
{
    UISystemProfilerApi_BeginSample(kUISampleTypeLayout);
    // Cleaning comes before the sort, whose comparison asks each element for its transform without
    // checking it for null or destruction.
    CleanInvalidItems(self->m_LayoutRebuildQueue, &ICanvasElement_LayoutComplete);
    CleanInvalidItems(self->m_GraphicRebuildQueue, &ICanvasElement_GraphicUpdateComplete);

    // Stays set through the sort, the stages, the completion calls and the clearing, so removals
    // from the layout queue are refused for that whole span.
    self->m_PerformingLayoutUpdate = true;
    UniqueList_Sort(self->m_LayoutRebuildQueue, Statics()->s_SortLayoutFunction);
    // The whole queue finishes one stage before the next begins, so all elements have had
    // Prelayout before any gets Layout.
    for (int32_t stage = kPrelayout; stage <= kPostLayout; ++stage)
        RebuildStage(self->m_LayoutRebuildQueue, stage);
    for (int32_t i = 0; i < UniqueList_get_Count(self->m_LayoutRebuildQueue); ++i)
        ICanvasElement_LayoutComplete(UniqueList_get_Item(self->m_LayoutRebuildQueue, i));
    // Emptied while the flag is still set. An element that needs layout again has to be registered
    // anew for the next pass.
    UniqueList_Clear(self->m_LayoutRebuildQueue);
    self->m_PerformingLayoutUpdate = false;

    // Culling sits between the halves so that it works with the finished layout and its outcome is
    // ready before graphics are rebuilt.
    ClipperRegistry_Cull(ClipperRegistry_get_instance());

    // Set no earlier than this, so graphics queued by the layout stages or by culling are still
    // accepted and rebuilt in the same pass.
    self->m_PerformingGraphicUpdate = true;
    // Runs stages 3 and 4; kMaxUpdateValue is 5 and serves as the excluded upper bound. This queue
    // is not sorted by depth.
    for (int32_t stage = kPreRender; stage < kMaxUpdateValue; ++stage)
        RebuildStage(self->m_GraphicRebuildQueue, stage);
    for (int32_t i = 0; i < UniqueList_get_Count(self->m_GraphicRebuildQueue); ++i)
        ICanvasElement_GraphicUpdateComplete(UniqueList_get_Item(self->m_GraphicRebuildQueue, i));
    UniqueList_Clear(self->m_GraphicRebuildQueue);
    self->m_PerformingGraphicUpdate = false;
    // Must name the same sample type as the BeginSample call at the top, so the measured span
    // covers culling and graphics as well as layout.
    UISystemProfilerApi_EndSample(kUISampleTypeLayout);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_CanvasUpdateRegistry, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "CanvasUpdateRegistry",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(m_PerformingLayoutUpdate, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_PerformingGraphicUpdate, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_LayoutRebuildQueue, "VuruzEngine.UI.UniqueList`1<VuruzEngine.UI.ICanvasElement>",
                 kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_FIELD(m_GraphicRebuildQueue, "VuruzEngine.UI.UniqueList`1<VuruzEngine.UI.ICanvasElement>",
                 kFieldAttrPrivate | kFieldAttrInitOnly);
    // Inside this block the alias hides the Statics function above; the static field macros need
    // the struct type.
    typedef VuruzEngine_UI_CanvasUpdateRegistry_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "VuruzEngine.UI.CanvasUpdateRegistry", kFieldAttrPrivate | kFieldAttrStatic);
    // Declared over System.Object to match the System_Comparison_1_Object delegate made by the
    // class constructor, although SortLayoutList itself is registered with ICanvasElement
    // parameters.
    VO2ROD_STATIC_FIELD(Statics, s_SortLayoutFunction, "System.Comparison`1<System.Object>",
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    builder.ClassConstructor(&CanvasUpdateRegistry_cctor);
    VO2ROD_METHOD(".ctor", CanvasUpdateRegistry_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_instance", CanvasUpdateRegistry_get_instance, "VuruzEngine.UI.CanvasUpdateRegistry", "",
                  shared | kMethodAttrSpecialName);
    // Private to managed code, yet it must stay registered: the constructor looks it up by this
    // name to build the canvas callback.
    VO2ROD_METHOD("PerformUpdate", CanvasUpdateRegistry_PerformUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SortLayoutList", CanvasUpdateRegistry_SortLayoutList, "System.Int32",
                  "VuruzEngine.UI.ICanvasElement,VuruzEngine.UI.ICanvasElement", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("RegisterForLayoutRebuild", CanvasUpdateRegistry_RegisterForLayoutRebuild, "System.Void",
                  "VuruzEngine.UI.ICanvasElement", shared);
    VO2ROD_METHOD("TryRegisterForLayoutRebuild", CanvasUpdateRegistry_TryRegisterForLayoutRebuild, "System.Boolean",
                  "VuruzEngine.UI.ICanvasElement", shared);
    VO2ROD_METHOD("RegisterForGraphicRebuild", CanvasUpdateRegistry_RegisterForGraphicRebuild, "System.Void",
                  "VuruzEngine.UI.ICanvasElement", shared);
    VO2ROD_METHOD("TryRegisterForGraphicRebuild", CanvasUpdateRegistry_TryRegisterForGraphicRebuild, "System.Boolean",
                  "VuruzEngine.UI.ICanvasElement", shared);
    VO2ROD_METHOD("UnregisterForRebuild", CanvasUpdateRegistry_UnregisterForRebuild, "System.Void",
                  "VuruzEngine.UI.ICanvasElement", shared);
    VO2ROD_METHOD("IsRebuildingLayout", CanvasUpdateRegistry_IsRebuildingLayout, "System.Boolean", "", shared);
    VO2ROD_METHOD("IsRebuildingGraphics", CanvasUpdateRegistry_IsRebuildingGraphics, "System.Boolean", "", shared);
VO2ROD_CLASS_END()

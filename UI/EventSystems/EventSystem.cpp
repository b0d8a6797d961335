/*
 * Keeps the list of enabled event systems, whose head is the current one, and lets only that head
 * drive input. Update ticks the live modules, settles which one is current, and calls Process on
 * it unless the choice changed in that frame. UpdateModules has to fill m_InputModules first,
 * because Update only reads that list. Selection changes pass through one guarded method that
 * tells the old object before the new one. RaycastAll gathers hits from the registered raycasters
 * and orders them with RaycastComparer. The table at the end exposes these functions to managed
 * code by name and signature.
 */
#include "UI/EventSystems/EventSystem.h"
#include <algorithm>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/EventSystems/RaycasterManager.h"
#include "UI/EventSystems/UIText.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"

namespace
{
typedef VuruzEngine_EventSystems_EventSystem Self;
typedef VuruzEngine_EventSystems_RaycastResult Result;

void EventSystem_cctor()
{
    // Runs as the class constructor, so the shared list exists before the first system is enabled
    // or looked up.
    VO2ROD_STATICS(VuruzEngine_EventSystems_EventSystem)->s_EventSystems =
        List_New<VuruzEngine_EventSystems_EventSystem*>();
}

ManagedList<Self*>* EventSystems()
{
    // The class must be initialized before its statics are read, or the list might not have been
    // created yet. The functions below reach the list through this accessor for that reason.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem));
    return VO2ROD_STATICS(VuruzEngine_EventSystems_EventSystem)->s_EventSystems;
}

// Greater first, as signed 32-bit values.
int32_t GreaterFirst(int32_t a, int32_t b)
{
    // Compares instead of subtracting, so distant values cannot overflow. For a = 3 and b = 7 the
    // result is 1, which places 7 first.
    return a < b ? 1 : (a == b ? 0 : -1);
}

// Smaller first; a NaN orders before every number.
int32_t SmallerFirst(float a, float b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if (a == b)
        return 0;
    // Reached only when at least one value is NaN, since the three comparisons above are all false
    // then. NaN against 5 gives -1, 5 against NaN gives 1, and two NaNs tie at 0.
    const bool aNaN = a != a;
    const bool bNaN = b != b;
    return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
}

// Hands control from one module to another. The old module is deactivated before the new one is
// activated, and m_CurrentInputModule still names the old one during both calls.
void ChangeEventModule(Self* self, VuruzEngine_EventSystems_BaseInputModule* module)
{
    // Choosing the module that is already current must not put it through a deactivate and
    // activate cycle.
    if (UISameObject(self->m_CurrentInputModule, module))
        return;
    if (UIExists(self->m_CurrentInputModule))
        UIInputModule::DeactivateModule(self->m_CurrentInputModule);
    if (UIExists(module))
        UIInputModule::ActivateModule(module);
    self->m_CurrentInputModule = module;
}

// Gives every live module its update, not just the current one, so that an idle module can notice
// input and ask for activation later in the same Update.
void TickModules(Self* self)
{
    // The count is read again on each pass, so the loop follows a list that changes while a module
    // updates.
    for (int32_t i = 0; i < List_get_Count(self->m_InputModules); ++i)
    {
        VuruzEngine_EventSystems_BaseInputModule* module = List_get_Item(self->m_InputModules, i);
        if (UIExists(module))
            UIInputModule::UpdateModule(module);
    }
}

// Creates the event data on first use and keeps it for this system. Selection calls that bring no
// data of their own share this one object.
VuruzEngine_EventSystems_BaseEventData* DefaultEventData(Self* self)
{
    if (self->m_DefaultEventData == nullptr)
        self->m_DefaultEventData = BaseEventData_New(self);
    return self->m_DefaultEventData;
}
} // namespace

void EventSystem_ctor(Self* self)
{
    UIBehaviour_ctor(&self->base);
    self->m_InputModules = List_New<VuruzEngine_EventSystems_BaseInputModule*>();
    self->m_SendNavigationEvents = true;
    // Starting value only; the setter stores whatever it is given, without a range check.
    self->m_DragThreshold = 10;
    self->m_HasFocus = true;
}

// Returns null when no system is enabled, so callers have to check the result.
Self* EventSystem_get_current()
{
    ManagedList<Self*>* systems = EventSystems();
    return List_get_Count(systems) > 0 ? List_get_Item(systems, 0) : nullptr;
}

void EventSystem_set_current(Self* value)
{
    ManagedList<Self*>* systems = EventSystems();
    const int32_t index = List_IndexOf(systems, value);
    // A system that is not in the list, such as a disabled one, cannot become current.
    if (index < 0)
        return;
    // Removing before inserting keeps each entry single and the others in order: with A, B, C in
    // the list, making C current gives C, A, B.
    List_RemoveAt(systems, index);
    List_Insert(systems, 0, value);
}

bool EventSystem_get_sendNavigationEvents(Self* self)
{
    return self->m_SendNavigationEvents;
}

void EventSystem_set_sendNavigationEvents(Self* self, bool value)
{
    self->m_SendNavigationEvents = value;
}

int32_t EventSystem_get_pixelDragThreshold(Self* self)
{
    return self->m_DragThreshold;
}

void EventSystem_set_pixelDragThreshold(Self* self, int32_t value)
{
    self->m_DragThreshold = value;
}

VuruzEngine_EventSystems_BaseInputModule* EventSystem_get_currentInputModule(Self* self)
{
    return self->m_CurrentInputModule;
}

VuruzEngine_GameObject* EventSystem_get_firstSelectedGameObject(Self* self)
{
    return self->m_FirstSelected;
}

void EventSystem_set_firstSelectedGameObject(Self* self, VuruzEngine_GameObject* value)
{
    self->m_FirstSelected = value;
}

VuruzEngine_GameObject* EventSystem_get_currentSelectedGameObject(Self* self)
{
    return self->m_CurrentSelected;
}

bool EventSystem_get_isFocused(Self* self)
{
    return self->m_HasFocus;
}

bool EventSystem_get_alreadySelecting(Self* self)
{
    return self->m_SelectionGuard;
}

// Rebuilds the module list from the components on this game object. It does not touch
// m_CurrentInputModule; the next Update makes any switch.
void EventSystem_UpdateModules(Self* self)
{
    GameObject_GetComponents<VuruzEngine_EventSystems_BaseInputModule>(UIGameObjectOf(self), self->m_InputModules);
    // Walks backwards so that a removal shifts only entries already checked. With A, B, C,
    // dropping B at index 1 moves C to index 1, and the loop goes on to A at index 0.
    for (int32_t i = List_get_Count(self->m_InputModules) - 1; i >= 0; --i)
    {
        VuruzEngine_EventSystems_BaseInputModule* module = List_get_Item(self->m_InputModules, i);
        if (!UIExists(module) || !UIBehaviour_CallIsActive(module))
            List_RemoveAt(self->m_InputModules, i);
    }
}

void EventSystem_SetSelectedGameObject(Self* self, VuruzEngine_GameObject* selected,
                                       VuruzEngine_EventSystems_BaseEventData* pointer)
{
    // Select and deselect handlers run while the guard is set. A handler that tries to change the
    // selection lands here: the attempt is logged and dropped, and the outer change carries on.
    if (self->m_SelectionGuard)
    {
        const std::string message = "Attempting to select " + UIText::Of(selected) + " while already selecting an object.";
        Debug_LogError(reinterpret_cast<ScriptingObject*>(scripting_string_new(message.c_str())));
        return;
    }
    self->m_SelectionGuard = true;
    // Selecting the same object again sends no events, but the guard still has to be released
    // before returning.
    if (UISameObject(selected, self->m_CurrentSelected))
    {
        self->m_SelectionGuard = false;
        return;
    }
    // During deselect handlers m_CurrentSelected still names the old object. It is replaced before
    // the select handlers run, so those already see the new one.
    UIExecute(self->m_CurrentSelected, pointer, ExecuteEvents_get_deselectHandler());
    self->m_CurrentSelected = selected;
    UIExecute(self->m_CurrentSelected, pointer, ExecuteEvents_get_selectHandler());
    self->m_SelectionGuard = false;
}

void EventSystem_SetSelectedGameObject(Self* self, VuruzEngine_GameObject* selected)
{
    EventSystem_SetSelectedGameObject(self, selected, DefaultEventData(self));
}

// Orders two hits by a chain of keys, each used only when the earlier ones tie. Keys of the
// raycasters come first, then keys of the hits themselves. A negative result puts lhs in front.
int32_t EventSystem_RaycastComparer(Result* lhs, Result* rhs)
{
    // Two hits from the same raycaster would tie on all of its keys, so the virtual calls are
    // skipped.
    if (lhs->module != rhs->module)
    {
        VuruzEngine_Camera* lhsCamera = BaseRaycaster_CallEventCamera(lhs->module);
        VuruzEngine_Camera* rhsCamera = BaseRaycaster_CallEventCamera(rhs->module);
        // Camera depth counts only when both raycasters have a camera; otherwise the priorities
        // below decide.
        if (UIExists(lhsCamera) && UIExists(rhsCamera))
        {
            const float lhsDepth = Camera_get_depth(lhsCamera);
            const float rhsDepth = Camera_get_depth(rhsCamera);
            // The greater depth comes first: lhs at 0 and rhs at 1 gives 1, so rhs leads.
            if (lhsDepth != rhsDepth)
                return lhsDepth < rhsDepth ? 1 : (lhsDepth == rhsDepth ? 0 : -1);
        }
        // Both priorities are asked of the raycaster's own class, and the greater value wins.
        // Render order matters only when sort order is equal.
        const int32_t sortOrder = GreaterFirst(BaseRaycaster_CallSortOrderPriority(lhs->module),
                                               BaseRaycaster_CallSortOrderPriority(rhs->module));
        if (sortOrder != 0)
            return sortOrder;
        const int32_t renderOrder = GreaterFirst(BaseRaycaster_CallRenderOrderPriority(lhs->module),
                                                 BaseRaycaster_CallRenderOrderPriority(rhs->module));
        if (renderOrder != 0)
            return renderOrder;
    }
    if (lhs->sortingLayer != rhs->sortingLayer)
    {
        // A layer ID identifies a layer but does not say where it ranks, so both are turned into
        // layer values before comparing. If the values are equal, the comparison moves on to the
        // next key.
        const int32_t layer = GreaterFirst(Binding::SortingLayer_GetLayerValueFromID::Call(lhs->sortingLayer),
                                           Binding::SortingLayer_GetLayerValueFromID::Call(rhs->sortingLayer));
        if (layer != 0)
            return layer;
    }
    if (lhs->sortingOrder != rhs->sortingOrder)
        return GreaterFirst(lhs->sortingOrder, rhs->sortingOrder);
    if (lhs->depth != rhs->depth)
        return GreaterFirst(lhs->depth, rhs->depth);
    // Here the smaller value wins, unlike the keys above: a hit at distance 2 comes before one at
    // distance 5.
    if (lhs->distance != rhs->distance)
        return SmallerFirst(lhs->distance, rhs->distance);
    // Last resort for hits equal in everything else: the lower index goes first.
    return SmallerFirst(lhs->index, rhs->index);
}

// Fills the caller's list with the hits of all live, active raycasters and sorts it in place. The
// system itself is not consulted, so the result does not depend on which one is asked.
void EventSystem_RaycastAll(Self*, VuruzEngine_EventSystems_PointerEventData* eventData, UIRaycastResults* raycastResults)
{
    // Results of an earlier raycast must not mix with the new ones, so the list can be reused
    // between calls.
    List_Clear(raycastResults);
    ManagedList<VuruzEngine_EventSystems_BaseRaycaster*>* raycasters = RaycasterManager_GetRaycasters();
    for (int32_t i = 0; i < List_get_Count(raycasters); ++i)
    {
        VuruzEngine_EventSystems_BaseRaycaster* raycaster = List_get_Item(raycasters, i);
        if (!UIExists(raycaster) || !UIBehaviour_CallIsActive(raycaster))
            continue;
        BaseRaycaster_CallRaycast(raycaster, eventData, raycastResults);
    }
    // Sorts the list's backing array directly. The range ends at the count, not at the array
    // length, because a list may hold spare capacity behind its last element.
    Result* items = vo2rod_collections::Elements<Result>(raycastResults->_items);
    // The sort needs a yes or no answer to whether a precedes b, so the three-way result is
    // reduced to a test for negative. The sort is not stable: hits that compare as 0 may end up in
    // either order.
    std::sort(items, items + List_get_Count(raycastResults),
              [](Result& a, Result& b) { return EventSystem_RaycastComparer(&a, &b) < 0; });
}

bool EventSystem_IsPointerOverGameObject(Self* self, int32_t pointerId)
{
    // Without a live current module nothing tracks pointers, so the answer is false for every
    // pointerId.
    if (!UIExists(self->m_CurrentInputModule))
        return false;
    return UIInputModule::IsPointerOverGameObject(self->m_CurrentInputModule, pointerId);
}

namespace
{
// This wrapper and the two after it give each overload a distinct function name for the method
// table.
bool EventSystem_IsPointerOverAnyGameObject(Self* self)
{
    return EventSystem_IsPointerOverGameObject(self, -1);
}
void EventSystem_SetSelectedDefault(Self* self, VuruzEngine_GameObject* selected)
{
    EventSystem_SetSelectedGameObject(self, selected);
}
void EventSystem_SetSelectedWithData(Self* self, VuruzEngine_GameObject* selected,
                                     VuruzEngine_EventSystems_BaseEventData* pointer)
{
    EventSystem_SetSelectedGameObject(self, selected, pointer);
}
VuruzEngine_GameObject* EventSystem_get_lastSelectedGameObject(Self*)
{
    return nullptr;
}
} // namespace

void EventSystem_OnEnable(Self* self)
{
    UIBehaviour_Hook(&self->base);
    // Appends at the end, so enabling a second system does not displace the current one.
    List_Add(EventSystems(), self);
}

void EventSystem_OnDisable(Self* self)
{
    // The module is shut down and forgotten before the system leaves the list. After the system is
    // enabled again, Update finds no current module and chooses afresh.
    if (UIExists(self->m_CurrentInputModule))
    {
        UIInputModule::DeactivateModule(self->m_CurrentInputModule);
        self->m_CurrentInputModule = nullptr;
    }
    List_Remove(EventSystems(), self);
    UIBehaviour_Hook(&self->base);
}

void EventSystem_OnApplicationFocus(Self* self, bool hasFocus)
{
    self->m_HasFocus = hasFocus;
}

void EventSystem_Update(Self* self)
{
    // Systems behind the head do nothing here, so two enabled systems do not both process the same
    // input.
    if (EventSystem_get_current() != self)
        return;
    TickModules(self);
    bool changedModule = false;
    for (int32_t i = 0; i < List_get_Count(self->m_InputModules); ++i)
    {
        VuruzEngine_EventSystems_BaseInputModule* module = List_get_Item(self->m_InputModules, i);
        // The first supported module that wants activation wins, and list order decides between
        // several. The loop stops there even if that module is already current.
        if (UIInputModule::IsModuleSupported(module) && UIInputModule::ShouldActivateModule(module))
        {
            if (!UISameObject(self->m_CurrentInputModule, module))
            {
                ChangeEventModule(self, module);
                changedModule = true;
            }
            break;
        }
    }
    // Fallback for when nothing is current and no module asked to be: the first supported one is
    // taken without calling ShouldActivateModule. With A and B both supported and neither asking,
    // A becomes current.
    if (self->m_CurrentInputModule == nullptr)
    {
        for (int32_t i = 0; i < List_get_Count(self->m_InputModules); ++i)
        {
            VuruzEngine_EventSystems_BaseInputModule* module = List_get_Item(self->m_InputModules, i);
            if (UIInputModule::IsModuleSupported(module))
            {
                ChangeEventModule(self, module);
                changedModule = true;
                break;
            }
        }
    }
    // A module that became current in this frame is not processed until a later Update, so
    // activation and processing never fall in the same step.
    if (!changedModule && UIExists(self->m_CurrentInputModule))
        UIInputModule::Process(self->m_CurrentInputModule);
}

ScriptingString* EventSystem_ToString(Self* self)
{
    std::string text = "<b>Selected:</b>" + UIText::Of(self->m_CurrentSelected) + "\n\n\n";
    // With no module set, fixed text takes the place of the module's description.
    text += self->m_CurrentInputModule != nullptr ? UIText::Of(self->m_CurrentInputModule) : "No module";
    return scripting_string_new(text.c_str());
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_EventSystem, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems", "EventSystem",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(m_InputModules, "System.Collections.Generic.List`1<VuruzEngine.EventSystems.BaseInputModule>",
                 kFieldAttrPrivate);
    VO2ROD_FIELD(m_CurrentInputModule, "VuruzEngine.EventSystems.BaseInputModule", kFieldAttrPrivate);
    VO2ROD_FIELD(m_FirstSelected, "VuruzEngine.GameObject", kFieldAttrPrivate);
    // A field attribute applies to the field declared just before it. The three fields marked this
    // way are the stored settings; the others hold run-time state.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SendNavigationEvents, "System.Boolean", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_DragThreshold, "System.Int32", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_CurrentSelected, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_FIELD(m_HasFocus, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SelectionGuard, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_DefaultEventData, "VuruzEngine.EventSystems.BaseEventData", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_EventSystems_EventSystem_StaticFields, s_EventSystems,
                        "System.Collections.Generic.List`1<VuruzEngine.EventSystems.EventSystem>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // Registers the function that creates s_EventSystems, which the class initialization in
    // EventSystems relies on.
    builder.ClassConstructor(&EventSystem_cctor);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t staticAccessor = accessor | kMethodAttrStatic;
    // Protected and virtual, so derived classes can override these callbacks.
    const uint32_t hook = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", EventSystem_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_current", EventSystem_get_current, "VuruzEngine.EventSystems.EventSystem", "", staticAccessor);
    VO2ROD_METHOD("set_current", EventSystem_set_current, "System.Void", "VuruzEngine.EventSystems.EventSystem",
                  staticAccessor);
    VO2ROD_METHOD("get_sendNavigationEvents", EventSystem_get_sendNavigationEvents, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_sendNavigationEvents", EventSystem_set_sendNavigationEvents, "System.Void", "System.Boolean",
                  accessor);
    VO2ROD_METHOD("get_pixelDragThreshold", EventSystem_get_pixelDragThreshold, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_pixelDragThreshold", EventSystem_set_pixelDragThreshold, "System.Void", "System.Int32", accessor);
    VO2ROD_METHOD("get_currentInputModule", EventSystem_get_currentInputModule,
                  "VuruzEngine.EventSystems.BaseInputModule", "", accessor);
    VO2ROD_METHOD("get_firstSelectedGameObject", EventSystem_get_firstSelectedGameObject, "VuruzEngine.GameObject", "",
                  accessor);
    VO2ROD_METHOD("set_firstSelectedGameObject", EventSystem_set_firstSelectedGameObject, "System.Void",
                  "VuruzEngine.GameObject", accessor);
    VO2ROD_METHOD("get_currentSelectedGameObject", EventSystem_get_currentSelectedGameObject, "VuruzEngine.GameObject",
                  "", accessor);
    VO2ROD_METHOD("get_lastSelectedGameObject", EventSystem_get_lastSelectedGameObject, "VuruzEngine.GameObject", "",
                  accessor);
    VO2ROD_METHOD("get_isFocused", EventSystem_get_isFocused, "System.Boolean", "", accessor);
    VO2ROD_METHOD("get_alreadySelecting", EventSystem_get_alreadySelecting, "System.Boolean", "", accessor);
    VO2ROD_METHOD("UpdateModules", EventSystem_UpdateModules, "System.Void", "", kMethodAttrPublic);
    // Both overloads share one managed name and are told apart by their parameter lists, so each
    // signature string must match the function beside it.
    VO2ROD_METHOD("SetSelectedGameObject", EventSystem_SetSelectedWithData, "System.Void",
                  "VuruzEngine.GameObject,VuruzEngine.EventSystems.BaseEventData", kMethodAttrPublic);
    VO2ROD_METHOD("SetSelectedGameObject", EventSystem_SetSelectedDefault, "System.Void", "VuruzEngine.GameObject",
                  kMethodAttrPublic);
    VO2ROD_METHOD("RaycastAll", EventSystem_RaycastAll, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,"
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                  kMethodAttrPublic);
    VO2ROD_METHOD("RaycastComparer", EventSystem_RaycastComparer, "System.Int32",
                  "VuruzEngine.EventSystems.RaycastResult,VuruzEngine.EventSystems.RaycastResult",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("IsPointerOverGameObject", EventSystem_IsPointerOverAnyGameObject, "System.Boolean", "",
                  kMethodAttrPublic);
    VO2ROD_METHOD("IsPointerOverGameObject", EventSystem_IsPointerOverGameObject, "System.Boolean", "System.Int32",
                  kMethodAttrPublic);
    VO2ROD_METHOD("OnEnable", EventSystem_OnEnable, "System.Void", "", hook);
    VO2ROD_METHOD("OnDisable", EventSystem_OnDisable, "System.Void", "", hook);
    VO2ROD_METHOD("OnApplicationFocus", EventSystem_OnApplicationFocus, "System.Void", "System.Boolean", hook);
    VO2ROD_METHOD("Update", EventSystem_Update, "System.Void", "", hook);
    VO2ROD_METHOD("ToString", EventSystem_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

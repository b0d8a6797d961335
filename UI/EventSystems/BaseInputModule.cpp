/*
 * Provides the shared groundwork for input modules: choosing an input source, telling the event
 * system when a module comes or goes, reusing event data objects, and sending pointer enter and
 * exit events as the pointer moves between objects. Enabling a module finds the event system on
 * the same game object and stores it, and the event data getters later hand that stored pointer to
 * the data they create. The UIInputModule functions dispatch to the receiver's own class, while
 * the BaseInputModule functions are the base behaviour itself. Hover state lives in the pointer
 * event data, not in the module, so each pointer's data keeps its own hovered list.
 */
#include "UI/EventSystems/BaseInputModule.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIManagedTypes.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef VuruzEngine_EventSystems_BaseInputModule Self;

VuruzEngine_Transform* TransformOf(VuruzEngine_GameObject* gameObject)
{
    return reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(gameObject));
}

VuruzEngine_GameObject* GameObjectOfTransform(VuruzEngine_Transform* transform)
{
    return UIGameObjectOf(transform);
}

void SendExit(VuruzEngine_GameObject* target, VuruzEngine_EventSystems_PointerEventData* data)
{
    UIExecute(target, data, ExecuteEvents_get_pointerExitHandler());
}

void SendEnter(VuruzEngine_GameObject* target, VuruzEngine_EventSystems_PointerEventData* data)
{
    UIExecute(target, data, ExecuteEvents_get_pointerEnterHandler());
}

// Process is registered as abstract, so this body is never bound to the managed method. It exists
// to give the dispatcher its function pointer type, and since decltype does not count as a use,
// the attribute keeps the compiler quiet.
[[maybe_unused]] void BaseInputModule_Process(Self*) {}
bool BaseInputModule_IsPointerOverGameObject(Self*, int32_t)
{
    return false;
}
// One empty body serves DeactivateModule, ActivateModule and UpdateModule, which share the same
// signature and do nothing unless a subclass overrides them.
void BaseInputModule_Nothing(Self*) {}
bool BaseInputModule_IsModuleSupported(Self*)
{
    return true;
}

ScriptingClass* Declaring()
{
    return VO2ROD_CLASS(VuruzEngine_EventSystems_BaseInputModule);
}
} // namespace

// Only the raycast list is created up front. The event data objects and the default input are made
// on first request, and the event system is found in OnEnable.
void BaseInputModule_ctor(Self* self)
{
    UIBehaviour_ctor(&self->base);
    self->m_RaycastResultCache = List_New<VuruzEngine_EventSystems_RaycastResult>();
}

// Tries the override first, then the remembered default, and only then searches the components.
// Liveness is tested on each call, so when the override or the default is no longer live the next
// source takes over without anyone resetting the field.
VuruzEngine_EventSystems_BaseInput* BaseInputModule_get_input(Self* self)
{
    if (UIExists(self->m_InputOverride))
        return self->m_InputOverride;
    if (UIExists(self->m_DefaultInput))
        return self->m_DefaultInput;
    VuruzEngine_GameObject* gameObject = UIGameObjectOf(self);
    ScriptingArray* inputs = GameObject_GetComponents<VuruzEngine_EventSystems_BaseInput>(gameObject);
    // Comparing the exact class leaves out subclasses. If the object holds only a subclass of
    // BaseInput, the loop finds no match and a plain BaseInput is added beside it; the subclass is
    // used only when set as the override.
    ScriptingClass* plain = VO2ROD_CLASS(VuruzEngine_EventSystems_BaseInput);
    for (int32_t i = 0; i < scripting_array_length32(inputs); ++i)
    {
        // The managed array holds references, so the stride is the size of a pointer and the
        // element address is dereferenced once to get the component.
        auto* input = *static_cast<VuruzEngine_EventSystems_BaseInput**>(
            scripting_array_element_address(inputs, sizeof(void*), static_cast<uintptr_t>(i)));
        // Only the plain class: a subclass is there for another module to override with.
        if (UIExists(input) && scripting_object_get_class(&input->base.base.base.base.base.header) == plain)
        {
            self->m_DefaultInput = input;
            return input;
        }
    }
    // Adding the component changes the game object, so this getter has a side effect. Storing the
    // result keeps later calls from searching or adding again while it stays live.
    self->m_DefaultInput = GameObject_AddComponent<VuruzEngine_EventSystems_BaseInput>(gameObject);
    return self->m_DefaultInput;
}

VuruzEngine_EventSystems_BaseInput* BaseInputModule_get_inputOverride(Self* self)
{
    return self->m_InputOverride;
}

void BaseInputModule_set_inputOverride(Self* self, VuruzEngine_EventSystems_BaseInput* value)
{
    self->m_InputOverride = value;
}

VuruzEngine_EventSystems_EventSystem* BaseInputModule_get_eventSystem(Self* self)
{
    return self->m_EventSystem;
}

// The event system must be stored before the update call, which takes it as its argument. The
// lookup covers only this module's own game object, and a missing event system raises the managed
// null reference exception.
void BaseInputModule_OnEnable(Self* self)
{
    UIBehaviour_Hook(&self->base);
    self->m_EventSystem = GameObject_GetComponent<VuruzEngine_EventSystems_EventSystem>(UIGameObjectOf(self));
    if (self->m_EventSystem == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    EventSystem_UpdateModules(self->m_EventSystem);
}

// Works in the reverse order of OnEnable, updating the module list before running the base hook.
// It uses the event system stored at enable time and leaves the field set.
void BaseInputModule_OnDisable(Self* self)
{
    if (self->m_EventSystem == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    EventSystem_UpdateModules(self->m_EventSystem);
    UIBehaviour_Hook(&self->base);
}

// Goes by list order and does no sorting, so the caller has to pass candidates with the preferred
// hit first. The result is returned by value and stays valid if the list is changed later. With
// candidates whose objects are gone, gone, live, it returns the third.
VuruzEngine_EventSystems_RaycastResult BaseInputModule_FindFirstRaycast(UIRaycastResults* candidates)
{
    for (int32_t i = 0; i < List_get_Count(candidates); ++i)
    {
        const VuruzEngine_EventSystems_RaycastResult& result =
            vo2rod_collections::Elements<VuruzEngine_EventSystems_RaycastResult>(candidates->_items)[i];
        if (UIExists(result.m_GameObject))
            return result;
    }
    return VuruzEngine_EventSystems_RaycastResult{};
}

// Uses the same helper as GetAxisEventData, so both give the same direction for the same x, y and
// dead zone.
int32_t BaseInputModule_DetermineMoveDirection(float x, float y, float deadZone)
{
    return UIMoveDirectionOf(x, y, deadZone);
}

// Climbs from g1 and, at each step, scans the whole chain above g2, so the first match is the
// nearest shared ancestor. For Panel/Button/Label and Panel/Icon, Label and Button match nothing
// and Panel is returned. Each object counts as its own ancestor: equal inputs give that object,
// and a parent with its child gives the parent. Objects in separate hierarchies give null.
VuruzEngine_GameObject* BaseInputModule_FindCommonRoot(VuruzEngine_GameObject* g1, VuruzEngine_GameObject* g2)
{
    if (!UIExists(g1) || !UIExists(g2))
        return nullptr;
    for (VuruzEngine_Transform* t1 = TransformOf(g1); UIExists(t1); t1 = Transform_get_parent(t1))
        for (VuruzEngine_Transform* t2 = TransformOf(g2); UIExists(t2); t2 = Transform_get_parent(t2))
            if (UISameObject(t1, t2))
                return GameObjectOfTransform(t1);
    return nullptr;
}

// Moves the hover from data->pointerEnter to the new target. Going from Panel/A to Panel/B, with
// hovered holding A and Panel, the common root is Panel: A gets an exit and is removed, B gets an
// enter and is added, and Panel gets neither event, leaving Panel and B in the list.
void BaseInputModule_HandlePointerExitAndEnter(Self*, VuruzEngine_EventSystems_PointerEventData* data,
                                               VuruzEngine_GameObject* newEnterTarget)
{
    // With either end missing there is no path between the two to walk, so everything recorded as
    // hovered is exited from the list itself. This also covers an old target that was destroyed,
    // whose parents can no longer be reached through it. If a new target exists, the code goes on
    // and enters its whole chain.
    if (!UIExists(newEnterTarget) || !UIExists(data->pointerEnter))
    {
        for (int32_t i = 0; i < List_get_Count(data->hovered); ++i)
            SendExit(List_get_Item(data->hovered, i), data);
        List_Clear(data->hovered);
        if (!UIExists(newEnterTarget))
        {
            data->pointerEnter = nullptr;
            return;
        }
    }
    // Staying on the same object sends nothing, so the method can be called repeatedly without
    // repeating events.
    if (UISameObject(data->pointerEnter, newEnterTarget) && UIExists(newEnterTarget))
        return;
    VuruzEngine_GameObject* root = BaseInputModule_FindCommonRoot(data->pointerEnter, newEnterTarget);
    if (UIExists(data->pointerEnter))
    {
        for (VuruzEngine_Transform* t = TransformOf(data->pointerEnter); UIExists(t); t = Transform_get_parent(t))
        {
            // Stops before the shared ancestor, which remains hovered. Without a common root the
            // walk runs to the top of the hierarchy. When the new target is a child of the old
            // one, the root is the old target and the loop ends at once with no exits.
            if (UIExists(root) && UISameObject(TransformOf(root), t))
                break;
            VuruzEngine_GameObject* exited = GameObjectOfTransform(t);
            SendExit(exited, data);
            List_Remove(data->hovered, exited);
        }
    }
    // Set between the two walks, so exit handlers still see the old target in the event data and
    // enter handlers see the new one.
    data->pointerEnter = newEnterTarget;
    if (UIExists(newEnterTarget))
    {
        for (VuruzEngine_Transform* t = TransformOf(newEnterTarget); UIExists(t); t = Transform_get_parent(t))
        {
            VuruzEngine_GameObject* entered = GameObjectOfTransform(t);
            // Objects from the root upwards were entered earlier and are still in the hovered
            // list; going on would add them twice. Moving from a child to its parent makes the
            // root the new target itself, so no enter is sent.
            if (UISameObject(entered, root))
                break;
            SendEnter(entered, data);
            List_Add(data->hovered, entered);
        }
    }
}

// Returns one shared object per module, so the next call overwrites what an earlier caller still
// holds. It is reset before the move values are filled in.
VuruzEngine_EventSystems_AxisEventData* BaseInputModule_GetAxisEventData(Self* self, float x, float y, float moveDeadZone)
{
    // The data is bound to whatever event system is stored at this first call, so OnEnable should
    // have run before it.
    if (self->m_AxisEventData == nullptr)
        self->m_AxisEventData = AxisEventData_New(self->m_EventSystem);
    AbstractEventData_Reset(&self->m_AxisEventData->base.base);
    self->m_AxisEventData->moveVector = VuruzEngine_Vector2{x, y};
    self->m_AxisEventData->moveDir = UIMoveDirectionOf(x, y, moveDeadZone);
    return self->m_AxisEventData;
}

// Reuses a single object in the same way as GetAxisEventData; callers should finish with it before
// asking again.
VuruzEngine_EventSystems_BaseEventData* BaseInputModule_GetBaseEventData(Self* self)
{
    if (self->m_BaseEventData == nullptr)
        self->m_BaseEventData = BaseEventData_New(self->m_EventSystem);
    AbstractEventData_Reset(&self->m_BaseEventData->base);
    return self->m_BaseEventData;
}

// The default answer is whether the component is active. An override can call this function
// directly and add its own conditions; going through UIInputModule from there would land in the
// override again.
bool BaseInputModule_ShouldActivateModule(Self* self)
{
    return UIBehaviour_IsActive(&self->base);
}

void UIInputModule::Process(Self* module)
{
    UI_VIRTUAL(decltype(&BaseInputModule_Process), module, Declaring(), "Process", 0)(module);
}
bool UIInputModule::IsPointerOverGameObject(Self* module, int32_t pointerId)
{
    return UI_VIRTUAL(decltype(&BaseInputModule_IsPointerOverGameObject), module, Declaring(),
                      "IsPointerOverGameObject", 1)(module, pointerId);
}
bool UIInputModule::ShouldActivateModule(Self* module)
{
    return UI_VIRTUAL(decltype(&BaseInputModule_ShouldActivateModule), module, Declaring(), "ShouldActivateModule",
                      0)(module);
}
void UIInputModule::DeactivateModule(Self* module)
{
    UI_VIRTUAL(decltype(&BaseInputModule_Nothing), module, Declaring(), "DeactivateModule", 0)(module);
}
void UIInputModule::ActivateModule(Self* module)
{
    UI_VIRTUAL(decltype(&BaseInputModule_Nothing), module, Declaring(), "ActivateModule", 0)(module);
}
void UIInputModule::UpdateModule(Self* module)
{
    UI_VIRTUAL(decltype(&BaseInputModule_Nothing), module, Declaring(), "UpdateModule", 0)(module);
}
bool UIInputModule::IsModuleSupported(Self* module)
{
    return UI_VIRTUAL(decltype(&BaseInputModule_IsModuleSupported), module, Declaring(), "IsModuleSupported", 0)(module);
}

// The names and parameter counts must match those the UIInputModule wrappers look up. The struct's
// fields are listed in the same order as in the header.
VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_BaseInputModule, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "BaseInputModule", VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour),
                   kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(m_RaycastResultCache, "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                 kFieldAttrFamily | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_AxisEventData, "VuruzEngine.EventSystems.AxisEventData", kFieldAttrPrivate);
    VO2ROD_FIELD(m_EventSystem, "VuruzEngine.EventSystems.EventSystem", kFieldAttrPrivate);
    VO2ROD_FIELD(m_BaseEventData, "VuruzEngine.EventSystems.BaseEventData", kFieldAttrPrivate);
    VO2ROD_FIELD(m_InputOverride, "VuruzEngine.EventSystems.BaseInput", kFieldAttrFamily);
    VO2ROD_FIELD(m_DefaultInput, "VuruzEngine.EventSystems.BaseInput", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t method = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", BaseInputModule_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_input", BaseInputModule_get_input, "VuruzEngine.EventSystems.BaseInput", "", accessor);
    VO2ROD_METHOD("get_inputOverride", BaseInputModule_get_inputOverride, "VuruzEngine.EventSystems.BaseInput", "",
                  accessor);
    VO2ROD_METHOD("set_inputOverride", BaseInputModule_set_inputOverride, "System.Void",
                  "VuruzEngine.EventSystems.BaseInput", accessor);
    VO2ROD_METHOD("get_eventSystem", BaseInputModule_get_eventSystem, "VuruzEngine.EventSystems.EventSystem", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("OnEnable", BaseInputModule_OnEnable, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("OnDisable", BaseInputModule_OnDisable, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    // Has no body to register, so a concrete module must supply Process itself.
    VO2ROD_ABSTRACT_METHOD("Process", "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("FindFirstRaycast", BaseInputModule_FindFirstRaycast, "VuruzEngine.EventSystems.RaycastResult",
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                  kMethodAttrFamily | kMethodAttrStatic);
    VO2ROD_METHOD("DetermineMoveDirection", BaseInputModule_DetermineMoveDirection,
                  "VuruzEngine.EventSystems.MoveDirection", "System.Single,System.Single,System.Single",
                  kMethodAttrFamily | kMethodAttrStatic);
    VO2ROD_METHOD("FindCommonRoot", BaseInputModule_FindCommonRoot, "VuruzEngine.GameObject",
                  "VuruzEngine.GameObject,VuruzEngine.GameObject", kMethodAttrFamily | kMethodAttrStatic);
    VO2ROD_METHOD("HandlePointerExitAndEnter", BaseInputModule_HandlePointerExitAndEnter, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,VuruzEngine.GameObject", kMethodAttrFamily);
    // This and GetBaseEventData can be overridden by managed classes, but a direct C++ call to the
    // function above runs the base version whatever the receiver's class.
    VO2ROD_METHOD("GetAxisEventData", BaseInputModule_GetAxisEventData, "VuruzEngine.EventSystems.AxisEventData",
                  "System.Single,System.Single,System.Single", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("GetBaseEventData", BaseInputModule_GetBaseEventData, "VuruzEngine.EventSystems.BaseEventData", "",
                  kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("IsPointerOverGameObject", BaseInputModule_IsPointerOverGameObject, "System.Boolean", "System.Int32",
                  method);
    VO2ROD_METHOD("ShouldActivateModule", BaseInputModule_ShouldActivateModule, "System.Boolean", "", method);
    VO2ROD_METHOD("DeactivateModule", BaseInputModule_Nothing, "System.Void", "", method);
    VO2ROD_METHOD("ActivateModule", BaseInputModule_Nothing, "System.Void", "", method);
    VO2ROD_METHOD("UpdateModule", BaseInputModule_Nothing, "System.Void", "", method);
    VO2ROD_METHOD("IsModuleSupported", BaseInputModule_IsModuleSupported, "System.Boolean", "", method);
VO2ROD_CLASS_END()

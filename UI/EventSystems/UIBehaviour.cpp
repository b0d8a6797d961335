/*
 * Gives UI components their common base: empty script messages, an activity test and a destruction
 * test, along with small helpers that take untyped pointers so that callers need no casts. The
 * helpers compare through the engine's equality, not by address, which is why a destroyed object
 * counts as missing.
 */
#include "UI/EventSystems/UIBehaviour.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"

void UIBehaviour_ctor(VuruzEngine_EventSystems_UIBehaviour*) {}

// One empty body serves all the message entries of the class record, since each of them returns
// nothing and takes no arguments.
void UIBehaviour_Hook(VuruzEngine_EventSystems_UIBehaviour*) {}

bool UIBehaviour_IsActive(VuruzEngine_EventSystems_UIBehaviour* self)
{
    return Behaviour_get_isActiveAndEnabled(&self->base.base);
}

bool UIBehaviour_IsDestroyed(VuruzEngine_EventSystems_UIBehaviour* self)
{
    // The pointer itself is not null here; the engine's operator is what reports a destroyed
    // object as equal to null. A plain pointer comparison would miss that.
    return EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(self), nullptr);
}

bool UIBehaviour_CallIsActive(const void* component)
{
    typedef bool (*Fn)(const void*);
    // The method is looked up by name and argument count for the component at hand, so a
    // subclass's own IsActive runs. Calling UIBehaviour_IsActive directly would skip such an
    // override.
    return UI_VIRTUAL(Fn, component, VO2ROD_CLASS(VuruzEngine_EventSystems_UIBehaviour), "IsActive", 0)(component);
}

bool UIExists(const void* engineObject)
{
    return EngineObject_op_Implicit(static_cast<VuruzEngine_Object*>(const_cast<void*>(engineObject)));
}

bool UISameObject(const void* a, const void* b)
{
    return EngineObject_op_Equality(static_cast<VuruzEngine_Object*>(const_cast<void*>(a)),
                                    static_cast<VuruzEngine_Object*>(const_cast<void*>(b)));
}

VuruzEngine_GameObject* UIGameObjectOf(const void* component)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(
        Component_get_gameObject(static_cast<VuruzEngine_Component*>(const_cast<void*>(component))));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_UIBehaviour, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems", "UIBehaviour",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
    const uint32_t hook = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", UIBehaviour_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    // The hooks are virtual, so a subclass replaces the ones it needs and inherits the empty ones.
    VO2ROD_METHOD("Awake", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnEnable", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("Start", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnDisable", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnDestroy", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("IsActive", UIBehaviour_IsActive, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnBeforeTransformParentChanged", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnTransformParentChanged", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnCanvasGroupChanged", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("OnCanvasHierarchyChanged", UIBehaviour_Hook, "System.Void", "", hook);
    VO2ROD_METHOD("IsDestroyed", UIBehaviour_IsDestroyed, "System.Boolean", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

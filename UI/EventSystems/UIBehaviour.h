#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

// VuruzEngine.EventSystems.UIBehaviour: the base of every managed UI component. Its hooks are the
// engine's script messages and do nothing here; subclasses override them and call the base step.
struct VuruzEngine_EventSystems_UIBehaviour
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_UIBehaviour);

void UIBehaviour_ctor(VuruzEngine_EventSystems_UIBehaviour* self);
void UIBehaviour_Hook(VuruzEngine_EventSystems_UIBehaviour* self);
// Enabled and its game object active in the hierarchy.
bool UIBehaviour_IsActive(VuruzEngine_EventSystems_UIBehaviour* self);
// The component has been destroyed (it compares equal to null).
bool UIBehaviour_IsDestroyed(VuruzEngine_EventSystems_UIBehaviour* self);

// The virtual activity test of any UI component.
bool UIBehaviour_CallIsActive(const void* component);
// Engine equality: a destroyed engine object is null.
bool UIExists(const void* engineObject);
bool UISameObject(const void* a, const void* b);
VuruzEngine_GameObject* UIGameObjectOf(const void* component);

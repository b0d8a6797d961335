#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The interface look-ups the managed UI makes on a component's object: the list is replaced by the
// components that are, or implement, the class, in component order.
void UIComponentLookup_OnObject(VuruzEngine_GameObject* gameObject, ScriptingClass* klass,
                                ManagedList<ScriptingObject*>* results);
void UIComponentLookup_OnSameObject(VuruzEngine_Component* component, ScriptingClass* klass,
                                    ManagedList<ScriptingObject*>* results);
// Drops the behaviours that are not active and enabled; other components stay.
void UIComponentLookup_RemoveInactiveBehaviours(ManagedList<ScriptingObject*>* results);
// False only for a behaviour that is disabled or on an inactive object.
bool UIComponentLookup_IsActiveOrNotBehaviour(ScriptingObject* component);
// The engine's equality with null: a destroyed object counts as null.
bool UIComponentLookup_IsNull(const void* engineObject);

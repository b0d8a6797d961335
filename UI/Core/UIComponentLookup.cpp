#include "UI/Core/UIComponentLookup.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"

void UIComponentLookup_OnObject(VuruzEngine_GameObject* gameObject, ScriptingClass* klass,
                                ManagedList<ScriptingObject*>* results)
{
    GameObject_GetComponentsInternal(gameObject, scripting_class_get_type_object(klass), false, false, true, false,
                                     reinterpret_cast<ScriptingObject*>(results));
}

void UIComponentLookup_OnSameObject(VuruzEngine_Component* component, ScriptingClass* klass,
                                    ManagedList<ScriptingObject*>* results)
{
    UIComponentLookup_OnObject(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(component)), klass,
                               results);
}

bool UIComponentLookup_IsActiveOrNotBehaviour(ScriptingObject* component)
{
    if (component == nullptr || !scripting_class_is_subclass_of(scripting_object_get_class(component),
                                                                VO2ROD_CLASS(VuruzEngine_Behaviour)))
        return true;
    return Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(component));
}

void UIComponentLookup_RemoveInactiveBehaviours(ManagedList<ScriptingObject*>* results)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < List_get_Count(results); ++i)
    {
        ScriptingObject* component = List_get_Item(results, i);
        if (UIComponentLookup_IsActiveOrNotBehaviour(component))
            List_set_Item(results, kept++, component);
    }
    while (List_get_Count(results) > kept)
        List_RemoveAt(results, List_get_Count(results) - 1);
}

bool UIComponentLookup_IsNull(const void* engineObject)
{
    return EngineObject_op_Equality(static_cast<VuruzEngine_Object*>(const_cast<void*>(engineObject)), nullptr);
}

#include "VuruzEngine/CoreModule/EngineObjects.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/ComponentFastPathSlot.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"
#include "VuruzEngine/CoreModule/Object.h"

static_assert(offsetof(VuruzEngine_Object, m_CachedPtr) == 2 * sizeof(void*), "m_CachedPtr follows the header");

// The engine writes the result into this thread's slot of its own, the only address it accepts;
// it is taken out at once, before anything can allocate.
ScriptingObject* GameObject_GetComponentFastPath(VuruzEngine_GameObject* self, ScriptingObject* type)
{
    Binding::GameObject_GetComponentFastPath::Call(reinterpret_cast<ScriptingObject*>(self), type,
                                                   GetComponentFastPathSlotAddress());
    return TakeComponentFastPathResult();
}

ScriptingObject* Component_GetComponentFastPath(VuruzEngine_Component* self, ScriptingObject* type)
{
    Binding::Component_GetComponentFastPath::Call(reinterpret_cast<ScriptingObject*>(self), type,
                                                  GetComponentFastPathSlotAddress());
    return TakeComponentFastPathResult();
}

VuruzEngine_Component* GameObject_AddComponent(VuruzEngine_GameObject* self, ScriptingObject* componentType)
{
    return reinterpret_cast<VuruzEngine_Component*>(Binding::GameObject_Internal_AddComponentWithType::Call(
        reinterpret_cast<ScriptingObject*>(self), componentType));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Object, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Object", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_CachedPtr, "System.IntPtr", kFieldAttrPrivate);
    DescribeEngineObjectMembers(builder);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Component, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Component",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    DescribeComponentMembers(builder);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Behaviour, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Behaviour",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
    DescribeBehaviourMembers(builder);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_MonoBehaviour, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "MonoBehaviour",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic)
    DescribeMonoBehaviourMembers(builder);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_GameObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GameObject",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("AddComponent", GameObject_AddComponent, "VuruzEngine.Component", "System.Type", kMethodAttrPublic);
    DescribeGameObjectMembers(builder);
VO2ROD_CLASS_END()

// VuruzEngine.Transform and its child enumerator: Transform.cpp.

VO2ROD_CLASS_BEGIN(VuruzEngine_ScriptableObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ScriptableObject",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    DescribeScriptableObjectMembers(builder);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_DisallowMultipleInclusion, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "DisallowMultipleInclusion", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

#include "VuruzEngine/CoreModule/EngineObjects.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/ComponentFastPathSlot.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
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
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Behaviour, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Behaviour",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_MonoBehaviour, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "MonoBehaviour",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_GameObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GameObject",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("AddComponent", GameObject_AddComponent, "VuruzEngine.Component", "System.Type", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
int32_t Transform_get_childCount(VuruzEngine_Transform* self)
{
    return Binding::Transform_get_childCount::Call(reinterpret_cast<ScriptingObjectPtr>(self));
}

ScriptingObject* Transform_GetChild(VuruzEngine_Transform* self, int32_t index)
{
    return Binding::Transform_GetChild::Call(reinterpret_cast<ScriptingObjectPtr>(self), index);
}

ScriptingObject* Transform_GetEnumerator(VuruzEngine_Transform* self)
{
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Transform_Enumerator));
    VuruzEngine_Transform_Enumerator* enumerator = reinterpret_cast<VuruzEngine_Transform_Enumerator*>(object);
    enumerator->outer = self;
    enumerator->currentIndex = -1;
    return object;
}

bool TransformEnumerator_MoveNext(VuruzEngine_Transform_Enumerator* self)
{
    const int32_t count = Transform_get_childCount(self->outer);
    return ++self->currentIndex < count;
}

ScriptingObject* TransformEnumerator_get_Current(VuruzEngine_Transform_Enumerator* self)
{
    return Transform_GetChild(self->outer, self->currentIndex);
}

void TransformEnumerator_Reset(VuruzEngine_Transform_Enumerator* self)
{
    self->currentIndex = -1;
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_Transform, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Transform",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
    builder.Interface("System.Collections.IEnumerable");
    VO2ROD_METHOD("get_childCount", Transform_get_childCount, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetChild", Transform_GetChild, "VuruzEngine.Transform", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("GetEnumerator", Transform_GetEnumerator, "System.Collections.IEnumerator", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Transform_Enumerator, VUZ_CORE_MODULE_IMAGE, "", "Enumerator",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Transform));
    builder.Interface("System.Collections.IEnumerator");
    VO2ROD_FIELD(outer, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(currentIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("MoveNext", TransformEnumerator_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_Current", TransformEnumerator_get_Current, "System.Object", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", TransformEnumerator_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_ScriptableObject, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ScriptableObject",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_DisallowMultipleComponent, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "DisallowMultipleComponent", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

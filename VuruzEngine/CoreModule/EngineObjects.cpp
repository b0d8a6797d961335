#include "VuruzEngine/CoreModule/EngineObjects.h"
#include <cstddef>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(offsetof(VuruzEngine_Object, m_CachedPtr) == 2 * sizeof(void*), "m_CachedPtr follows the header");

VO2ROD_CLASS_BEGIN(VuruzEngine_Object, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Object", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_CachedPtr, "System.IntPtr", kFieldAttrPrivate);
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
VO2ROD_CLASS_END()

namespace
{
// Compiled code binds an internal call on first use; an unregistered one is a missing method.
template <typename Function>
Function InternalCall(const char* name)
{
    void* function = runtime_resolve_internal_call(name);
    if (function == nullptr)
        scripting_raise_exception(
            scripting_exception_from_name_msg(scripting_get_corlib(), "System", "MissingMethodException", name));
    return reinterpret_cast<Function>(function);
}

int32_t Transform_get_childCount(VuruzEngine_Transform* self)
{
    typedef int32_t (*Call)(VuruzEngine_Transform*);
    return InternalCall<Call>("VuruzEngine.Transform::get_childCount")(self);
}

ScriptingObject* Transform_GetChild(VuruzEngine_Transform* self, int32_t index)
{
    typedef ScriptingObject* (*Call)(VuruzEngine_Transform*, int32_t);
    return InternalCall<Call>("VuruzEngine.Transform::GetChild")(self, index);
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

#include "VuruzEngine/CoreModule/RuntimeCallBase.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RuntimeCallGeneric.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

static_assert(offsetof(RuntimeCallWithDelegate, Delegate) == sizeof(ScriptingObject), "the delegate follows the header");

void RuntimeCallBase_ctor(VuruzEngine_Events_RuntimeCallBase*)
{
}

void RuntimeCallBase_ctor(VuruzEngine_Events_RuntimeCallBase*, ScriptingObject* target, const ScriptingMethod* method)
{
    if (target == nullptr)
        vo2rod_collections::RaiseArgumentNull("target");
    if (method == nullptr)
        vo2rod_collections::RaiseArgumentNull("method");
}

bool RuntimeCallBase_AllowInvoke(System_Delegate* callback)
{
    if (callback == nullptr)
        vo2rod_collections::RaiseNullReference();
    ScriptingObject* target = callback->m_target;
    if (target != nullptr && scripting_class_is_subclass_of(target->klass, VO2ROD_CLASS(VuruzEngine_Object)))
        return !EngineObject_CompareBaseObjects(reinterpret_cast<VuruzEngine_Object*>(target), nullptr);
    return true;
}

void RuntimeCallBase_Invoke(VuruzEngine_Events_RuntimeCallBase* self, ScriptingArray* args)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    static ScriptingMethodPtr invoke =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Events_RuntimeCallBase), "Invoke", 1);
    void* arguments[] = {args};
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(scripting_object_get_virtual_method(&self->header, invoke), &self->header, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

bool RuntimeCallBase_Find(VuruzEngine_Events_RuntimeCallBase* self, ScriptingObject* target, const ScriptingMethod* method)
{
    const System_MulticastDelegate* callback = reinterpret_cast<RuntimeCallWithDelegate*>(self)->Delegate;
    return callback != nullptr && callback->base.m_target == target &&
           reinterpret_cast<const ScriptingMethod*>(callback->base.method) == method;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_RuntimeCallBase, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "RuntimeCallBase",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract)
    VO2ROD_ABSTRACT_METHOD("Invoke", "System.Void", "System.Object[]", kMethodAttrPublic);
    VO2ROD_METHOD("AllowInvoke", RuntimeCallBase_AllowInvoke, "System.Boolean", "System.Delegate",
                  kMethodAttrFamily | kMethodAttrStatic);
    VO2ROD_GENERIC_METHOD("CheckArgumentType", "System.Void", "System.Object", kMethodAttrFamily | kMethodAttrStatic, 1);
#define VUZ_CHECK_ARGUMENT_TYPE(T)                                                                                     \
    VO2ROD_GENERIC_METHOD_INSTANCE("CheckArgumentType", RuntimeCallBase_CheckArgumentType<T>, "System.Void",              \
                                   "System.Object", kMethodAttrFamily | kMethodAttrStatic, ManagedTypeTraits<T>::kName)
    // One per one-argument call kind.
    VUZ_CHECK_ARGUMENT_TYPE(bool);
    VUZ_CHECK_ARGUMENT_TYPE(int32_t);
    VUZ_CHECK_ARGUMENT_TYPE(ScriptingObject*);
    VUZ_CHECK_ARGUMENT_TYPE(float);
    VUZ_CHECK_ARGUMENT_TYPE(VuruzEngine_Color);
    VUZ_CHECK_ARGUMENT_TYPE(VuruzEngine_Vector2);
#undef VUZ_CHECK_ARGUMENT_TYPE
VO2ROD_CLASS_END()

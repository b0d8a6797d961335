#include "VuruzEngine/CoreModule/RuntimeCall.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(offsetof(VuruzEngine_Events_RuntimeCall, Delegate) == offsetof(RuntimeCallWithDelegate, Delegate),
              "the delegate sits where the removal reads it");

// The field is a managed field that other threads may publish into.
void RuntimeCall_UpdateCallback(System_MulticastDelegate** field, System_MulticastDelegate* value, bool add)
{
    System_MulticastDelegate* current = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    for (;;)
    {
        System_MulticastDelegate* next =
            add ? ManagedDelegate::Combine(current, value) : ManagedDelegate::Remove(current, value);
        if (__atomic_compare_exchange_n(field, &current, next, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return;
    }
}

bool MethodFitsDelegate(ScriptingClass* delegateClass, const ScriptingMethod* method)
{
    const ScriptingMethod* invoke = scripting_class_get_method_from_name(delegateClass, "Invoke", -1);
    if (invoke == nullptr || method->parameters.size() != invoke->parameters.size())
        return false;
    if (method->returnType->klass != invoke->returnType->klass)
        return false;
    for (size_t i = 0; i < method->parameters.size(); ++i)
        if (method->parameters[i]->klass != invoke->parameters[i]->klass ||
            method->parameters[i]->byref != invoke->parameters[i]->byref)
            return false;
    return true;
}

System_MulticastDelegate* CreateDelegateForMethod(ScriptingClass* delegateClass, ScriptingObject* target,
                                                  const ScriptingMethod* method)
{
    if (!MethodFitsDelegate(delegateClass, method))
        vo2rod_collections::RaiseArgument("method arguments are incompatible");
    return ManagedDelegate::Create(delegateClass, target, method);
}

VuruzEngine_Events_RuntimeCall* RuntimeCall_New(VuruzEngine_Events_EventCallback* action)
{
    VuruzEngine_Events_RuntimeCall* call =
        vo2rod_collections::NewObject<VuruzEngine_Events_RuntimeCall>(VO2ROD_CLASS(VuruzEngine_Events_RuntimeCall));
    RuntimeCall_ctor(call, action);
    return call;
}

VuruzEngine_Events_RuntimeCall* RuntimeCall_New(ScriptingObject* target, const ScriptingMethod* method)
{
    VuruzEngine_Events_RuntimeCall* call =
        vo2rod_collections::NewObject<VuruzEngine_Events_RuntimeCall>(VO2ROD_CLASS(VuruzEngine_Events_RuntimeCall));
    RuntimeCall_ctor(call, target, method);
    return call;
}

void RuntimeCall_ctor(VuruzEngine_Events_RuntimeCall* self, VuruzEngine_Events_EventCallback* action)
{
    RuntimeCallBase_ctor(&self->base);
    RuntimeCall_add_Delegate(self, action);
}

void RuntimeCall_ctor(VuruzEngine_Events_RuntimeCall* self, ScriptingObject* target, const ScriptingMethod* method)
{
    RuntimeCallBase_ctor(&self->base, target, method);
    System_MulticastDelegate* callback =
        CreateDelegateForMethod(VO2ROD_CLASS(VuruzEngine_Events_EventCallback), target, method);
    RuntimeCall_add_Delegate(self, reinterpret_cast<VuruzEngine_Events_EventCallback*>(callback));
}

void RuntimeCall_add_Delegate(VuruzEngine_Events_RuntimeCall* self, VuruzEngine_Events_EventCallback* value)
{
    RuntimeCall_UpdateCallback(reinterpret_cast<System_MulticastDelegate**>(&self->Delegate),
                               reinterpret_cast<System_MulticastDelegate*>(value), true);
}

void RuntimeCall_remove_Delegate(VuruzEngine_Events_RuntimeCall* self, VuruzEngine_Events_EventCallback* value)
{
    RuntimeCall_UpdateCallback(reinterpret_cast<System_MulticastDelegate**>(&self->Delegate),
                               reinterpret_cast<System_MulticastDelegate*>(value), false);
}

void RuntimeCall_Invoke(VuruzEngine_Events_RuntimeCall* self)
{
    if (RuntimeCallBase_AllowInvoke(reinterpret_cast<System_Delegate*>(self->Delegate)))
        EventCallback_Invoke(self->Delegate);
}

void RuntimeCall_InvokeWithArgs(VuruzEngine_Events_RuntimeCall* self, ScriptingArray*)
{
    RuntimeCall_Invoke(self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_RuntimeCall, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "RuntimeCall",
                   VO2ROD_DEF(VuruzEngine_Events_RuntimeCallBase), kTypeAttrNotPublic)
    VO2ROD_FIELD(Delegate, "VuruzEngine.Events.EventCallback", kFieldAttrPrivate);
    VO2ROD_METHOD("add_Delegate", RuntimeCall_add_Delegate, "System.Void", "VuruzEngine.Events.EventCallback",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("remove_Delegate", RuntimeCall_remove_Delegate, "System.Void", "VuruzEngine.Events.EventCallback",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("Invoke", RuntimeCall_InvokeWithArgs, "System.Void", "System.Object[]",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Invoke", RuntimeCall_Invoke, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

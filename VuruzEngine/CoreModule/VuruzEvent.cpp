#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
intptr_t VuruzEvent_FindEventMethod(VuruzEngine_Events_VuruzEvent*, ScriptingString* name, ScriptingObject* target)
{
    return reinterpret_cast<intptr_t>(VuruzEventBase_FindMethodInHierarchy(target, name, {}));
}

VuruzEngine_Events_RuntimeCallBase* VuruzEvent_CallForMethod(VuruzEngine_Events_VuruzEvent*, ScriptingObject* target,
                                                             intptr_t method)
{
    return &RuntimeCall_New(target, reinterpret_cast<const ScriptingMethod*>(method))->base;
}
} // namespace

void InvokePreparedCall(VuruzEngine_Events_RuntimeCallBase* call, ScriptingArray* arguments)
{
    try
    {
        RuntimeCallBase_Invoke(call, arguments);
    }
    catch (const ManagedException& thrown)
    {
        // One faulty listener must not silence the others.
        Debug_LogException(thrown.GetException());
    }
}

VuruzEngine_Events_VuruzEvent* VuruzEvent_New()
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_Events_VuruzEvent>(VO2ROD_CLASS(VuruzEngine_Events_VuruzEvent));
    VuruzEvent_ctor(self);
    return self;
}

void VuruzEvent_ctor(VuruzEngine_Events_VuruzEvent* self)
{
    self->m_InvokeArray = nullptr;
    VuruzEventBase_ctor(&self->base);
}

void VuruzEvent_AddListener(VuruzEngine_Events_VuruzEvent* self, VuruzEngine_Events_EventCallback* call)
{
    VuruzEventBase_AddCall(&self->base, &VuruzEvent_WrapCallback(call)->base);
}

void VuruzEvent_RemoveListener(VuruzEngine_Events_VuruzEvent* self, VuruzEngine_Events_EventCallback* call)
{
    if (call == nullptr)
        vo2rod_collections::RaiseNullReference();
    VuruzEventBase_RemoveListener(&self->base, call->base.base.m_target,
                                  reinterpret_cast<const ScriptingMethod*>(call->base.base.method));
}

VuruzEngine_Events_RuntimeCall* VuruzEvent_WrapCallback(VuruzEngine_Events_EventCallback* call)
{
    return RuntimeCall_New(call);
}

void VuruzEvent_Invoke(VuruzEngine_Events_VuruzEvent* self)
{
    ManagedList<VuruzEngine_Events_RuntimeCallBase*>* calls = VuruzEventBase_PrepareInvoke(&self->base);
    for (int32_t i = 0; i < calls->_size; ++i)
    {
        VuruzEngine_Events_RuntimeCallBase* call = List_get_Item(calls, i);
        if (call == nullptr)
            vo2rod_collections::RaiseNullReference();
        if (scripting_class_is_subclass_of(call->header.klass, VO2ROD_CLASS(VuruzEngine_Events_RuntimeCall)))
        {
            try
            {
                RuntimeCall_Invoke(reinterpret_cast<VuruzEngine_Events_RuntimeCall*>(call));
            }
            catch (const ManagedException& thrown)
            {
                Debug_LogException(thrown.GetException());
            }
            continue;
        }
        if (self->m_InvokeArray == nullptr)
            self->m_InvokeArray = vo2rod_collections::NewArray<ScriptingObject*>(0);
        InvokePreparedCall(call, self->m_InvokeArray);
    }
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_VuruzEvent, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "VuruzEvent",
                   VO2ROD_DEF(VuruzEngine_Events_VuruzEventBase), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_InvokeArray, "System.Object[]", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", VuruzEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("AddListener", VuruzEvent_AddListener, "System.Void", "VuruzEngine.Events.EventCallback",
                  kMethodAttrPublic);
    VO2ROD_METHOD("RemoveListener", VuruzEvent_RemoveListener, "System.Void", "VuruzEngine.Events.EventCallback",
                  kMethodAttrPublic);
    VO2ROD_METHOD("WrapCallback", VuruzEvent_WrapCallback, "VuruzEngine.Events.RuntimeCall",
                  "VuruzEngine.Events.EventCallback", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Invoke", VuruzEvent_Invoke, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("FindEventMethod", VuruzEvent_FindEventMethod, "System.IntPtr", "System.String,System.Object",
                  kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("CallForMethod", VuruzEvent_CallForMethod, "VuruzEngine.Events.RuntimeCallBase",
                  "System.Object,System.IntPtr", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

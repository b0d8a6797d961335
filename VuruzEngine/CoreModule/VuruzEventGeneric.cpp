#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

void VuruzEventOf_RemoveCallback(VuruzEngine_Events_VuruzEventBase* self, System_MulticastDelegate* callback)
{
    if (callback == nullptr)
        vo2rod_collections::RaiseNullReference();
    VuruzEventBase_RemoveListener(self, callback->base.m_target, reinterpret_cast<const ScriptingMethod*>(callback->base.method));
}

void VuruzEventOf_InvokeSlots(VuruzEngine_Events_VuruzEventBase* self, ScriptingArray** argumentArray,
                              const RuntimeCallShape& shape, void** slots)
{
    ManagedList<VuruzEngine_Events_RuntimeCallBase*>* calls = VuruzEventBase_PrepareInvoke(self);
    // The count is read at every step: a nested invoke may rebuild the list under this walk.
    for (int32_t i = 0; i < calls->_size; ++i)
    {
        VuruzEngine_Events_RuntimeCallBase* call = List_get_Item(calls, i);
        if (call == nullptr)
            vo2rod_collections::RaiseNullReference();
        ScriptingClass* klass = call->header.klass;
        if (klass == shape.call || scripting_class_is_subclass_of(klass, shape.call))
        {
            RuntimeCallOf_InvokeTyped(call, shape, slots);
            continue;
        }
        if (scripting_class_is_subclass_of(klass, VO2ROD_CLASS(VuruzEngine_Events_RuntimeCall)))
        {
            RuntimeCall_Invoke(reinterpret_cast<VuruzEngine_Events_RuntimeCall*>(call));
            continue;
        }
        // One array per event: only boxing a value argument allocates here.
        if (*argumentArray == nullptr)
            *argumentArray = vo2rod_collections::NewArray<ScriptingObject*>(static_cast<int32_t>(shape.count));
        ScriptingObject** elements = vo2rod_collections::Elements<ScriptingObject*>(*argumentArray);
        for (size_t a = 0; a < shape.count; ++a)
            elements[a] = shape.values[a] ? scripting_value_box(shape.types[a], slots[a])
                                          : static_cast<ScriptingObject*>(slots[a]);
        RuntimeCallBase_Invoke(call, *argumentArray);
    }
}

#define VUZ_TYPED_EVENT_SHAPE(...) template struct VuruzEventRecords<__VA_ARGS__>;
#include "VuruzEngine/CoreModule/TypedEventShapes.inc"
#undef VUZ_TYPED_EVENT_SHAPE

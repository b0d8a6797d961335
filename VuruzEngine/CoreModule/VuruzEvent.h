#pragma once
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/RuntimeCall.h"
#include "VuruzEngine/CoreModule/VuruzEventBase.h"

// The parameterless serializable event.
struct VuruzEngine_Events_VuruzEvent
{
    VuruzEngine_Events_VuruzEventBase base;
    ScriptingArray* m_InvokeArray; // the empty argument array, made on first need
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_VuruzEvent);

VuruzEngine_Events_VuruzEvent* VuruzEvent_New();
void VuruzEvent_ctor(VuruzEngine_Events_VuruzEvent* self);
void VuruzEvent_AddListener(VuruzEngine_Events_VuruzEvent* self, VuruzEngine_Events_EventCallback* call);
// Removes the runtime calls with the callback's target and method.
void VuruzEvent_RemoveListener(VuruzEngine_Events_VuruzEvent* self, VuruzEngine_Events_EventCallback* call);
VuruzEngine_Events_RuntimeCall* VuruzEvent_WrapCallback(VuruzEngine_Events_EventCallback* call);
// Persistent calls in stored order, then runtime calls in the order added. A listener that throws
// is logged and the later ones still run; a call added meanwhile runs from the next invoke on.
void VuruzEvent_Invoke(VuruzEngine_Events_VuruzEvent* self);
// Runs one prepared call; its exception is logged, never passed on.
void InvokePreparedCall(VuruzEngine_Events_RuntimeCallBase* call, ScriptingArray* arguments);

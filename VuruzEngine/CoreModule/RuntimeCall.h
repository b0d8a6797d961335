#pragma once
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/RuntimeCallBase.h"

// A parameterless call: a runtime listener, or a persistent one without argument.
struct VuruzEngine_Events_RuntimeCall
{
    VuruzEngine_Events_RuntimeCallBase base;
    VuruzEngine_Events_EventCallback* Delegate; // possibly null or combined
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_RuntimeCall);

VuruzEngine_Events_RuntimeCall* RuntimeCall_New(VuruzEngine_Events_EventCallback* action);
// For a target and method: raises when either is null, or when the method does not fit EventCallback.
VuruzEngine_Events_RuntimeCall* RuntimeCall_New(ScriptingObject* target, const ScriptingMethod* method);
void RuntimeCall_ctor(VuruzEngine_Events_RuntimeCall* self, VuruzEngine_Events_EventCallback* action);
void RuntimeCall_ctor(VuruzEngine_Events_RuntimeCall* self, ScriptingObject* target, const ScriptingMethod* method);
// Combine or remove, published with a compare-and-exchange that retries while another thread changes it.
void RuntimeCall_add_Delegate(VuruzEngine_Events_RuntimeCall* self, VuruzEngine_Events_EventCallback* value);
void RuntimeCall_remove_Delegate(VuruzEngine_Events_RuntimeCall* self, VuruzEngine_Events_EventCallback* value);
// The same for any call's callback field: the typed calls share it.
void RuntimeCall_UpdateCallback(System_MulticastDelegate** field, System_MulticastDelegate* value, bool add);
// Calls the delegate when its target is still alive; the argument array form ignores its argument.
void RuntimeCall_Invoke(VuruzEngine_Events_RuntimeCall* self);
void RuntimeCall_InvokeWithArgs(VuruzEngine_Events_RuntimeCall* self, ScriptingArray* args);

// Whether the method can be called as the delegate type's Invoke: same parameter and result types.
bool MethodFitsDelegate(ScriptingClass* delegateClass, const ScriptingMethod* method);
// A delegate of that class over the target's method, as the class library makes it for a method
// description: ArgumentException when the method does not fit.
System_MulticastDelegate* CreateDelegateForMethod(ScriptingClass* delegateClass, ScriptingObject* target,
                                                  const ScriptingMethod* method);

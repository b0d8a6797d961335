#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

struct ScriptingMethod;

// One callable entry of an event. The calls with a target keep their delegate right after the
// header, which is where the (target, method) comparison of a listener removal reads it.
struct VuruzEngine_Events_RuntimeCallBase
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_RuntimeCallBase);

// A call whose delegate sits right after the header: RuntimeCall and every typed call.
struct RuntimeCallWithDelegate
{
    VuruzEngine_Events_RuntimeCallBase base;
    System_MulticastDelegate* Delegate;
};

void RuntimeCallBase_ctor(VuruzEngine_Events_RuntimeCallBase* self);
// Refuses a null target, then a null method, each with ArgumentNullException naming it.
void RuntimeCallBase_ctor(VuruzEngine_Events_RuntimeCallBase* self, ScriptingObject* target, const ScriptingMethod* method);
// False only when the delegate's target is an engine object that is gone; static methods and other
// targets always pass. A null delegate raises NullReferenceException.
bool RuntimeCallBase_AllowInvoke(System_Delegate* callback);
// The virtual invoke with an argument array, through the call's method table.
void RuntimeCallBase_Invoke(VuruzEngine_Events_RuntimeCallBase* self, ScriptingArray* args);
// Whether the call was made for this pair: its delegate has this target (by reference) and has this target (by reference) and this method.
// this method. Every call kind keeps its delegate at the same place, so one reading serves all.
bool RuntimeCallBase_Find(VuruzEngine_Events_RuntimeCallBase* self, ScriptingObject* target, const ScriptingMethod* method);

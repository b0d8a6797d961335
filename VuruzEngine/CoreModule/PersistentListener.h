#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/ListenerArguments.h"
#include "VuruzEngine/CoreModule/RuntimeCallBase.h"

struct VuruzEngine_Events_VuruzEventBase;

// A listener stored with the scene: target, method name, mode and stored arguments. It becomes a
// call lazily, by looking the method up by name.
struct VuruzEngine_Events_PersistentListener
{
    ScriptingObject header;
    VuruzEngine_Object* m_Target;
    ScriptingString* m_MethodName;
    int32_t m_Mode; // ListenerMode
    VuruzEngine_Events_ListenerArguments* m_Arguments;
    int32_t m_CallState; // 0 off, anything else on
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_PersistentListener);

// Mode 0, a new empty argument record, call state 2.
VuruzEngine_Events_PersistentListener* PersistentListener_New();
void PersistentListener_ctor(VuruzEngine_Events_PersistentListener* self);
// A live target and a method name.
bool PersistentListener_IsValid(VuruzEngine_Events_PersistentListener* self);
// The call for this listener, or null when it is off, its method is not found or its mode unknown.
VuruzEngine_Events_RuntimeCallBase* PersistentListener_GetRuntimeCall(VuruzEngine_Events_PersistentListener* self,
                                                                      VuruzEngine_Events_VuruzEventBase* theEvent);
// A call with the stored object argument, or null when its type does not fit the method's.
VuruzEngine_Events_RuntimeCallBase* PersistentListener_GetObjectCall(VuruzEngine_Object* target,
                                                                     const ScriptingMethod* method,
                                                                     VuruzEngine_Events_ListenerArguments* arguments);

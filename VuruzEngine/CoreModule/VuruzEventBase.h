#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/PersistentListener.h"
#include "VuruzEngine/CoreModule/PersistentListenerGroup.h"
#include "VuruzEngine/CoreModule/RuntimeCallList.h"

// The base of the engine's serializable events: stored listeners turned into calls on demand, and
// runtime listeners added by scripts. Method descriptions cross these functions as the runtime's
// method records.
struct VuruzEngine_Events_VuruzEventBase
{
    ScriptingObject header;
    VuruzEngine_Events_RuntimeCallList* m_Calls; // not serialized
    VuruzEngine_Events_PersistentListenerGroup* m_PersistentCalls;
    ScriptingString* m_TypeName; // only carried through serialization
    bool m_CallsDirty;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_VuruzEventBase);

void VuruzEventBase_ctor(VuruzEngine_Events_VuruzEventBase* self);
void VuruzEventBase_AddCall(VuruzEngine_Events_VuruzEventBase* self, VuruzEngine_Events_RuntimeCallBase* call);
// Removes the runtime calls made for (target, method); stored listeners are never removed this way.
void VuruzEventBase_RemoveListener(VuruzEngine_Events_VuruzEventBase* self, ScriptingObject* target,
                                   const ScriptingMethod* method);
// Builds the persistent calls when dirty, then gives the prepared call list.
ManagedList<VuruzEngine_Events_RuntimeCallBase*>* VuruzEventBase_PrepareInvoke(VuruzEngine_Events_VuruzEventBase* self);
void VuruzEventBase_RebuildPersistentCalls(VuruzEngine_Events_VuruzEventBase* self);
// Drops the persistent calls; the next preparation builds them afresh. Runtime listeners stay.
void VuruzEventBase_MarkPersistentCallsDirty(VuruzEngine_Events_VuruzEventBase* self);
void VuruzEventBase_OnBeforeSerialize(VuruzEngine_Events_VuruzEventBase* self);
void VuruzEventBase_OnAfterDeserialize(VuruzEngine_Events_VuruzEventBase* self);
ScriptingString* VuruzEventBase_ToString(VuruzEngine_Events_VuruzEventBase* self);

// The listener's method: its stored object-argument type resolved first (VuruzEngine.Object when
// the name is empty or unknown). A listener without argument record raises NullReferenceException.
const ScriptingMethod* VuruzEventBase_FindMethod(VuruzEngine_Events_VuruzEventBase* self,
                                                 VuruzEngine_Events_PersistentListener* listener);
// By mode: 0 the event's own arguments, 1 none, 2 one of argumentType (VuruzEngine.Object when
// null), 3 to 6 int32, float, string, bool; other modes find nothing.
const ScriptingMethod* VuruzEventBase_FindMethod(VuruzEngine_Events_VuruzEventBase* self, ScriptingString* name,
                                                 ScriptingObject* listener, int32_t mode, ScriptingClass* argumentType);
// Walks from the object's class up to (not including) System.Object. On each class the class
// library's lookup (instance, public and non-public, default binder) may pick a method whose
// parameters only accept the arguments; it counts when each parameter's is-primitive property
// equals its argument's, else the walk goes on with the base class.
const ScriptingMethod* VuruzEventBase_FindMethodInHierarchy(ScriptingObject* object, ScriptingString* functionName,
                                                            const std::vector<ScriptingClass*>& argumentTypes);
// The event's virtual members for mode 0, through its method table.
const ScriptingMethod* VuruzEventBase_FindEventMethod(VuruzEngine_Events_VuruzEventBase* self, ScriptingString* name,
                                                      ScriptingObject* target);
VuruzEngine_Events_RuntimeCallBase* VuruzEventBase_CallForMethod(VuruzEngine_Events_VuruzEventBase* self,
                                                                 ScriptingObject* target, const ScriptingMethod* method);

// The stored argument type: a name without assembly is first tried in the engine's core module;
// then the name as stored. Null when neither resolves.
ScriptingClass* ResolveListenerArgumentType(ScriptingString* typeName);
// Type.GetType(name, throwOnError: false) over the compiled-in classes.
ScriptingClass* FindTypeByAssemblyQualifiedName(const std::string& name);

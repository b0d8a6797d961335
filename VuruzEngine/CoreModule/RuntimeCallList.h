#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/RuntimeCallBase.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_Events_RuntimeCallBase*, "VuruzEngine.Events.RuntimeCallBase",
                    VuruzEngine_Events_RuntimeCallBase);

// An event's calls: the persistent ones built from its stored listeners, the runtime ones that
// scripts added, and the prepared list handed to invocation (persistent first), rebuilt only when
// one of the others changed.
struct VuruzEngine_Events_RuntimeCallList
{
    ScriptingObject header;
    ManagedList<VuruzEngine_Events_RuntimeCallBase*>* m_PersistentCalls;
    ManagedList<VuruzEngine_Events_RuntimeCallBase*>* m_RuntimeCalls;
    ManagedList<VuruzEngine_Events_RuntimeCallBase*>* m_PreparedCalls;
    bool m_NeedsUpdate;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_RuntimeCallList);

VuruzEngine_Events_RuntimeCallList* RuntimeCallList_New();
void RuntimeCallList_AddPersistentCall(VuruzEngine_Events_RuntimeCallList* self, VuruzEngine_Events_RuntimeCallBase* call);
void RuntimeCallList_AddListener(VuruzEngine_Events_RuntimeCallList* self, VuruzEngine_Events_RuntimeCallBase* call);
// Takes out every runtime call made for (target, method); persistent calls stay.
void RuntimeCallList_RemoveListener(VuruzEngine_Events_RuntimeCallList* self, ScriptingObject* target,
                                    const ScriptingMethod* method);
void RuntimeCallList_ClearPersistent(VuruzEngine_Events_RuntimeCallList* self);
// The prepared list, reused while nothing changed and replaced by a new one when stale. Changes made
// while a list is being walked only mark it stale, so they take effect at the next preparation; a
// walk already under way keeps its own list.
ManagedList<VuruzEngine_Events_RuntimeCallBase*>* RuntimeCallList_PrepareInvoke(VuruzEngine_Events_RuntimeCallList* self);

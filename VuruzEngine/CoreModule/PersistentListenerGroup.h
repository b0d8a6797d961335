#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/PersistentListener.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_Events_PersistentListener*, "VuruzEngine.Events.PersistentListener",
                    VuruzEngine_Events_PersistentListener);

struct VuruzEngine_Events_RuntimeCallList;

// An event's stored listeners, in stored order.
struct VuruzEngine_Events_PersistentListenerGroup
{
    ScriptingObject header;
    ManagedList<VuruzEngine_Events_PersistentListener*>* m_Listeners;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Events_PersistentListenerGroup);

VuruzEngine_Events_PersistentListenerGroup* PersistentListenerGroup_New();
// Adds the call of every valid listener whose call can be made to the persistent calls. The walk
// uses the list's enumerator: changing the list meanwhile raises InvalidOperationException.
void PersistentListenerGroup_Initialize(VuruzEngine_Events_PersistentListenerGroup* self,
                                        VuruzEngine_Events_RuntimeCallList* calls,
                                        VuruzEngine_Events_VuruzEventBase* theEvent);

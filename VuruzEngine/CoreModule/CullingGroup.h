#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/CullingGroupEvent.h"

// CullingGroup/StateChanged: delegate void (CullingGroupEvent sphere)
struct VuruzEngine_CullingGroup_StateChanged
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CullingGroup_StateChanged);

// VuruzEngine.CullingGroup: owns an engine culling group through its first field (0 once disposed).
// The finaliser runs on the runtime's finalizer thread.
struct VuruzEngine_CullingGroup
{
    ScriptingObject header;
    intptr_t m_Ptr;
    VuruzEngine_CullingGroup_StateChanged* m_OnStateChanged;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CullingGroup);

void CullingGroup_Dispose(VuruzEngine_CullingGroup* self);
// An undisposed group reports itself to the engine, which frees it on the main thread.
void CullingGroup_Finalize(VuruzEngine_CullingGroup* self);

VuruzEngine_CullingGroup_StateChanged* CullingGroup_get_onStateChanged(VuruzEngine_CullingGroup* self);
void CullingGroup_set_onStateChanged(VuruzEngine_CullingGroup* self, VuruzEngine_CullingGroup_StateChanged* value);

// Entry point the engine calls by name: each record in order, the callback read again for each; a
// callback cleared meanwhile raises NullReferenceException and the rest are not delivered.
void CullingGroup_SendEvents(VuruzEngine_CullingGroup* group, intptr_t eventsPtr, int32_t count);

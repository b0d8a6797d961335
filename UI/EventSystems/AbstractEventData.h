#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

// VuruzEngine.EventSystems.AbstractEventData: the used flag every event carries.
struct VuruzEngine_EventSystems_AbstractEventData
{
    ScriptingObject header;
    bool m_Used;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_AbstractEventData);

void AbstractEventData_ctor(VuruzEngine_EventSystems_AbstractEventData* self);
void AbstractEventData_Reset(VuruzEngine_EventSystems_AbstractEventData* self);
void AbstractEventData_Use(VuruzEngine_EventSystems_AbstractEventData* self);
bool AbstractEventData_get_used(VuruzEngine_EventSystems_AbstractEventData* self);

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RemoteConfigSettings: one native configuration set and its update event.
struct VuruzEngine_RemoteConfigSettings
{
    ScriptingObject header;
    intptr_t m_Ptr;
    System_MulticastDelegate* Updated; // Action<bool>
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RemoteConfigSettings);

void RemoteConfigSettings_Dispose(VuruzEngine_RemoteConfigSettings* self);
// Called by the engine; a null settings object raises NullReferenceException.
void RemoteConfigSettings_RemoteConfigSettingsUpdated(VuruzEngine_RemoteConfigSettings* settings,
                                                      bool wasLastUpdatedFromServer);

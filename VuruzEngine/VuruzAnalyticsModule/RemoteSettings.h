#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// RemoteSettings/UpdatedEventHandler: delegate void ()
struct VuruzEngine_RemoteSettings_UpdatedEventHandler
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RemoteSettings_UpdatedEventHandler);

// Action<bool, bool, int>, the type of Completed.
VO2ROD_DECLARE_CLASS(System_Action_3_Boolean_Boolean_Int32);

// VuruzEngine.RemoteSettings: the engine's remote-configuration news for scripts.
struct VuruzEngine_RemoteSettings
{
    ScriptingObject header;
};
struct VuruzEngine_RemoteSettings_StaticFields
{
    VuruzEngine_RemoteSettings_UpdatedEventHandler* Updated;
    System_MulticastDelegate* BeforeFetchFromServer; // Action
    System_MulticastDelegate* Completed;             // Action<bool, bool, int>
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RemoteSettings);

// Called by the engine. Updated's subscribers take no arguments, so the flag stops here.
void RemoteSettings_RemoteSettingsUpdated(bool wasLastUpdatedFromServer);
void RemoteSettings_RemoteSettingsBeforeFetchFromServer();
void RemoteSettings_RemoteSettingsUpdateCompleted(bool wasLastUpdatedFromServer, bool settingsChanged,
                                                  int32_t serverResponse);
